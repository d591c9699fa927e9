#pragma once
// U_GeraEtiquetaProducao: the label job record (TEtiqueta) and the label generation thread
// (TGeraEtiquetaTesteira) that runs one job: box numbers, the layout rendered and printed
// for each label, progress and messages shown through the user-interface thread, the
// confirmation flash, and the print lock for runs that write to a port themselves.
//
//   labels::TEtiqueta etq;               // filled by the caller
//   labels::LabelJob job = labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
//   job.wait(stopToken);                 // the labels are on the printer
//
// A run never raises to its creator; what the operator must know is shown as a message.

#include "labels/label_controls.h"
#include "labels/label_job.h"
#include "platform/core/date_time.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace korva::db {
class Query;
}

namespace korva::labels {

/// One slaughter lot of a box and its piece count.
class TLoteAbate {
public:
    db::Value idLoteAbate;
    db::Value quantidadePeca;
};

/// An item of a box's slaughter-lot list: its text and its lot (shared by copies of the list).
struct ItemLoteAbate {
    QString texto;
    std::shared_ptr<TLoteAbate> lote;
};

/// Everything one label run needs: the values printed, the layouts and printer, the
/// controls that show progress (borrowed, may be null), and the switches of further box
/// work (always off in this system: the station writes the box itself). Copied into the
/// thread; controls and datasets are shared, never freed by it.
struct TEtiqueta {
    ProgressGauge *BarraProgressao = nullptr;
    StatusBar *BarraStatus = nullptr;
    db::Query *Q_Rastreabilidade = nullptr;
    db::Query *Q_Resumo = nullptr;
    db::Query *Q_BuscaPallet = nullptr;
    db::Query *Q_SaldoProducao = nullptr;
    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    db::Value idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    db::Value idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    DayCount dataProducao = 0;
    DayCount dataImpressa = 0;
    bool validarDataValidade = false;
    DayCount dataValidade = 0;
    db::Value dataAbate;
    db::Value dataCongelamento;
    db::Value sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    db::Value idLocalProducao;
    db::Value tipoEmbalagem;
    db::Value idOrdemVenda;
    db::Value idTabelaPcp;
    db::Value idItemTabelaPcp;
    db::Value idLoteAnteriorRep;
    QString cracha;
    db::Value idCarcacaPesagem;
    db::Value idLoteEntrada;
    int banda = 0;
    double idLinhaProducao = 0;
    db::Value codigoEmpresa;
    bool validaIdiomaProduto = false;
    db::Value idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    db::Value codigoCliente;
    db::Value codigoProdutoSimilar;
    db::Value sequencialProdutoSimilar;
    db::Value idPallet;
    db::Value idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    QList<ItemLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    ConfirmationPanel *pnlConfirmaPesagem = nullptr;
    QObject *TimerConfirmaPesagem = nullptr;  // not used by the thread
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    db::Query *Q_EtiquetaInterna = nullptr;
    QString rastreabilidade;
    db::Query *Q_ParametrosAdicionais = nullptr;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    db::Value idRecepcaoOrigem;
    db::Value idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};

/// The label generation thread: one run of one job record, in a thread of its own that
/// releases itself when the run ends. Its creator keeps the LabelJob handle.
class TGeraEtiquetaTesteira {
public:
    /// Creates the thread with a copy of `etq` and starts the run (once the copy is made).
    /// With `etqInterna` false, what every caller of this system passes, the internal-label
    /// fields of the copy are cleared.
    static LabelJob CriarEtq(const TEtiqueta &etq, bool etqInterna);

    /// How long the confirmation panel stays up after each printed label (800 ms unless
    /// set; the whole process). A run waits this long per label even without a panel.
    static void setConfirmationTime(std::chrono::milliseconds time);
    static std::chrono::milliseconds confirmationTime();

    ~TGeraEtiquetaTesteira();
    TGeraEtiquetaTesteira(const TGeraEtiquetaTesteira &) = delete;
    TGeraEtiquetaTesteira &operator=(const TGeraEtiquetaTesteira &) = delete;

private:
    TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna);

    void Execute();
    void IniciarProcesso();
    bool stopRequested() const;

    // Box numbers and printing.
    QString GeraNumeroCaixa();
    bool ImprimirLayout(bool segunda);
    bool ImprimirLayoutModelo(double idLayout, const QString &sqlLayout);
    bool ImprimirLayoutLinhas(double idLayout, const QString &descricao, const QString &sqlLayout, bool ativo);
    void MontarCampoLayout(db::Query &campo, db::Query &dados, QStringList &expressoes);
    bool ImprimirArquivoPorta(const QString &arquivo, const QString &porta);
    int ImprimirArquivoSpool(const QString &arquivo, const QString &impressora);

    // Steps run on the user-interface thread while this thread waits.
    bool Sincronizar(const std::function<void()> &step);
    void IniciarStatus();
    void IniciarBarraProgresso();
    void AvancarProgresso();
    void AtualizarStatus();
    void ReabrirConsultas();
    void PiscarConfirmacao();
    void ExibirMensagem();
    /// Sets the three message fields and shows the message.
    void Mensagem(const QString &texto, int tamanhoFonte, bool somErro);

    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    int quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    TLoteAbate *loteAbate = nullptr;  // not used

    std::shared_ptr<LabelJob::State> state_;
};

}  // namespace korva::labels
