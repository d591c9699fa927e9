#pragma once
// What the production cycle of one reading thread knows: the station's choices handed over
// at the start of the run (EstacaoCiclo), where its outcomes go (SaidaCiclo), and the
// per-box fields that its steps share (EstadoCiclo): the record string's fields, the line
// and company of the pre-label, the chosen order and item, the product's limits, tares and
// dates, the weights, the lot and the box row written. Field names are the system's own.

#include "platform/core/date_time.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

namespace korva::automation {

/// The current row of the window's process list (Q_Processo).
struct ProcessoAtual {
    double ID_PROCESSO = 0;
    double CODIGO_ALMOXARIFADO = 0;
    QString AGRUPAR;
    int POSSUI_PROCESSO_IRMAO = 0;
};

/// What the window hands the cycle when the run starts.
struct EstacaoCiclo {
    /// The line's conveyor vendor: "Asuan", "Aplipack", "Torfresma", "WR Automação", "Serial".
    QString vEsteira;
    /// The window's current line (0: "TODAS") and its company.
    int idLinhaJanela = 0;
    int empresaLinhaJanela = 0;
    /// The station name shown in the window.
    QString nomeEstacao;
    /// PORTA_IMPRESSORA_1 of the station's parameters (Q_ParametrosProducao).
    QString portaImpressora;
    /// The current process row, when the line has one.
    std::optional<ProcessoAtual> processo;
    /// The state of cbReiniciaThread.
    bool reiniciaThread = false;
    /// The system configuration's utiliza_rendimento as the window read it (null: read here).
    db::Value utiliza_rendimento;
    /// The label language chosen for the run (0: the order's).
    double idioma = 0;
};

/// Where the cycle's outcomes go. The reading thread queues each one to the window; a test
/// records them.
class SaidaCiclo {
public:
    virtual ~SaidaCiclo() = default;
    /// A line of the monitoring log.
    virtual void Log(const QString &texto) = 0;
    /// The step of a box just read (the PLC's handshake, the progress text); the cycle goes
    /// on once it has run.
    virtual void Sincronizar() {}
    /// A reply to the controller ("200: ", "400: ", "500: " texts; socket vendors only).
    virtual void responderControlador(const QString &texto) = 0;
    /// The inspection number of the current box's company (the window's codigoSIF).
    virtual void codigoSIF(const QString &sif) = 0;
    /// Queued screen steps: the waiting texts and the list's refresh.
    virtual void Aguardando() = 0;
    virtual void ExecutaBotaoAtualizar() = 0;
    /// An unexpected failure ended the cycle: the window's vErroThread and vReiniciaThread.
    virtual void erroThread(bool reiniciaThread) = 0;
};

/// The company's production parameters (the window's Q_Parametros, reopened per box).
struct ParametrosEmpresa {
    bool lidos = false;
    db::Value id_tabela_pcp;
    double PRODUCAO = 0;
    db::Value REPROCESSAMENTO;
    db::Value RECLASSIFICACAO;
    QString hora_inicio_dia;
    QString hora_transacao;
    int informar_layout_reprocesso = 0;
    double tara_carretilha = 0;
    double tara_gancheira = 0;
    int imprime_empresa = 0;
};

struct EstadoCiclo {
    // The record string and its fields.
    QString FRetorno, FStringAnterior;
    QString FCodigoProduto, FNumeroCaixa, FTemperatura, FTipoLinha, FPecas, FPeso, FPesoUN, FSequencialProduto;
    QString vERRO;
    // The pre-label's line.
    int vLinhaProducao = 0;
    double vEmpresa = 0;
    int vImprimiEtiquetaErro = 0;
    QString codigoSIF;
    // Weights.
    double Peso_Gravar = 0;
    double vPesoPadraoReal = 0;
    // Process, origin, warehouse, movement.
    QString Operacao, v_origem, Origem;
    double codigo_almoxarifado = 0;
    bool producao = false, reprocessa = false, reimpressao = false, reclassifica = false;
    db::Value utiliza_rendimento;
    QString v_especieMovimento;
    // Order and item.
    QString numero_op;
    double vIdTabelaPcP = -1;
    double generica = 0;
    bool data_etiqueta_informada_op = false;
    double vIdProcesso = 0;
    double idioma = 0, idioma_padrao = 0;
    double parametro_lote = 0;
    QString operacao_lote, numero_lote;
    // Product limits (kept from the previous box when the product is not found).
    double peso_minimo = 0, peso_maximo = 0, peca_minima = 0, peca_maxima = 0;
    double tipo_movimento = 0;
    // Dates (null until set for the box).
    db::Value data_producao, data_abate, data_impressa, data_Validade;
    DayCount p_data = 0;
    QString sexo;
    // Tares.
    double p_tara = 0, tara_embalagem = 0, peso_embalagem_externa = 0, peso_embalagem_agregado = 0, taraAgregada = 0;
    double vUtilizaEmbalagemPlastica = 0, p_pesoCarretilha = 0, p_pesoGancheira = 0;
    db::Value p_qtd_pc;  // pieces of the last box that reported some
    bool utilizaControlePC = false;
    // Layout.
    bool layout_padrao = true;
    double layout_impressao = 0;
    // The box row written (0 until then).
    double vIdLoteEntrada = 0;
    QString numeroCaixa;

    ParametrosEmpresa parametros;

    // The thread's query copies that later steps read (rows of the box's order and product).
    db::Query Q_LinhaProducao;
    db::Query Q_OrdemProducao;
    db::Query Q_DetalhesProduto;
    db::Query Q_Tara;

    /// A column of a query's current row; null when the query is closed or empty.
    static db::Value campo(db::Query &q, const QString &nome);
};

}  // namespace korva::automation
