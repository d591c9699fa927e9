/*
 * Builds the label job records for a box and starts and waits for their print runs. registroCaixa
 * copies the cycle's shared state (the weights, dates, limits, tares, the movement and the
 * process) and the current rows of the line and product queries into a TEtiqueta. GeraEtiqueta
 * prints that record and throws on any failure. registroErro and ImpressaoErro build and print the
 * error label, logging failures instead of throwing. Both print paths go through aguardar, so the
 * reading thread blocks until the run ends or the stop is requested.
 */
#include "automation/etiqueta_caixa.h"

#include "automation/ordem_produto.h"
#include "host/database_helpers.h"
#include "platform/core/failure_handler.h"

#include <cmath>

namespace korva::automation {

namespace {

// The movement species of reprocessed and reclassified boxes.
const QString kEspecieReprocessamento = QStringLiteral("REP");
const QString kEspecieReclassificacao = QStringLiteral("RCL");

// Waits for a label run; false when it did not end or printed fewer labels than asked.
bool aguardar(const labels::LabelJob &job, int quantidade, std::stop_token parada)
{
    // An invalid job or a wait that returns false (for example when the stop is requested first)
    // counts as not printed.
    if (!job.isValid() || !job.wait(parada))
        return false;
    // A run that ended is accepted only with no failure text and at least as many labels printed
    // as asked: asking for 2 and printing 1 gives false.
    return job.falha().isEmpty() && job.etiquetasImpressas() >= quantidade;
}

}  // namespace

double arredonda(double valor, int casas)
{
    // For example, casas 3 gives a scale of 1000, so 1.23456 becomes round(1234.56...) / 1000 =
    // 1.235.
    const double escala = std::pow(10.0, casas);
    // The nudge keeps values stored in binary just below a half (2.0125) rounding as written.
    return std::round(valor * escala + (valor >= 0 ? 1e-9 : -1e-9)) / escala;
}

// Example: p_tara 0.5, trolley 0.1, hook 0.05, plastic 0.02 and outer packaging 0.3 give 0.4,
// 0.35, 0.33 and then 0.63, each step rounded to 3 decimals.
double EtiquetaCaixa::taraEtiqueta(double p_tara, double carretilha, double gancheira, double agregado, double taraAgregada)
{
    double tara = arredonda(p_tara, 3);
    for (double termo : {carretilha, gancheira, agregado})
        tara = arredonda(tara - arredonda(termo, 3), 3);
    return arredonda(tara + arredonda(taraAgregada, 3), 3);
}

labels::TEtiqueta EtiquetaCaixa::registroCaixa(int quantidade, const QString &numeroCaixa)
{
    db::Query &d = e.Q_DetalhesProduto;
    const auto detalhe = [&d](const char *nome) { return EstadoCiclo::campo(d, QString::fromLatin1(nome)); };
    // Repacked or transferred boxes skip the slaughter date, the freezing date and the sex below.
    const bool reembalagemOuTransferencia = e.Operacao == QLatin1String("RE") || e.Origem == QLatin1String("T");

    labels::TEtiqueta etq;
    etq.imprimeTesteira = true;
    etq.qtdEtiquetas = quantidade;
    etq.numeroCaixa = numeroCaixa;
    etq.imprimeCodigoFabricaCodBar = e.parametros.imprime_empresa == 1;
    etq.codigoFabricaCodBar = EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("CODIGO_FABRICA")).toText();
    // A null production date goes out as 0 rather than as a date.
    etq.dataProducao = e.data_producao.isNull() ? 0 : e.data_producao.toDateTime();
    etq.dataImpressa = e.p_data;
    etq.OrdemProducaoGenerica = e.generica == 0;
    etq.utilizaRendimento = !e.utiliza_rendimento.isNull() && e.utiliza_rendimento.toDouble() == 1;
    etq.origemProcessoLinha = e.v_origem;
    etq.operacaoProcessoTela = e.Operacao;
    bool loteNumerico = false;
    // A lot text that is not a number, such as "12A", is sent as lot 0.
    const double lote = e.numero_lote.trimmed().toDouble(&loteNumerico);
    etq.numeroLote = loteNumerico ? lote : 0;
    etq.pesoLiquido = e.Peso_Gravar;
    etq.pesoPadraoReal = e.vPesoPadraoReal;
    // The gross weight is the net weight plus the outer packaging tare, e.g. 10.5 + 0.3 = 10.8.
    etq.pesoBruto = e.Peso_Gravar + e.taraAgregada;
    etq.qtdPcMinima = int(detalhe("QTD_MINIMA_PECAS").toDouble());
    etq.qtdPcMaxima = int(detalhe("QTD_MAXIMA_PECAS").toDouble());
    etq.unidadeMedidaProduto = detalhe("TIPO_UNIDADE_MEDIDA").toText();
    // The run's chosen language wins; when it is 0 the default language is used instead.
    etq.idIdioma = db::Value::real(e.idioma != 0 ? e.idioma : e.idioma_padrao);
    etq.idLayoutImpressao = ordem.BuscaLayout();
    etq.portaImpressora = estacao.portaImpressora;
    etq.pesoMinimo = e.peso_minimo;
    etq.pesoMaximo = e.peso_maximo;
    etq.codigoSif = e.codigoSIF;
    etq.idParametroLote = e.parametro_lote;
    etq.tipoEmbalagem = db::Value::int32(1);
    etq.tipoMovimento = e.tipo_movimento;
    etq.especieMovimento = e.v_especieMovimento;
    // Reprocessing is checked first, so a box marked both reprocessed and reclassified gets REP.
    // The parameter's movement type replaces the state's only when it is not null.
    if (e.reprocessa || e.operacao_lote == QLatin1String("RP")) {
        etq.especieMovimento = kEspecieReprocessamento;
        if (!e.parametros.REPROCESSAMENTO.isNull())
            etq.tipoMovimento = e.parametros.REPROCESSAMENTO.toDouble();
    } else if (e.reclassifica || e.operacao_lote == QLatin1String("RC")) {
        etq.especieMovimento = kEspecieReclassificacao;
        if (!e.parametros.RECLASSIFICACAO.isNull())
            etq.tipoMovimento = e.parametros.RECLASSIFICACAO.toDouble();
    }
    etq.tara = taraEtiqueta(e.p_tara, e.p_pesoCarretilha, e.p_pesoGancheira, e.peso_embalagem_agregado, e.taraAgregada);
    etq.taraEmbalagem = e.tara_embalagem;
    etq.taraCaixa = e.peso_embalagem_externa;
    etq.idLinhaProducao = e.vLinhaProducao;
    etq.producao = e.producao;
    etq.reimpressao = e.reimpressao;
    etq.reprocessamento = e.reprocessa;
    etq.reclassificacao = e.reclassifica;
    etq.dataValidade = e.data_Validade.isNull() ? 0 : e.data_Validade.toDateTime();
    if (!reembalagemOuTransferencia) {
        if (!detalhe("DATA_ABATE").isNull())
            etq.dataAbate = db::Value::dateTime(detalhe("DATA_ABATE").toDateTime());
        const double congelamento = detalhe("DIAS_CONGELAMENTO").toDouble();
        // The freezing date is the printed date plus the freezing days, e.g. day N plus 3 gives
        // day N+3. It is set only when the days are positive.
        if (congelamento > 0)
            etq.dataCongelamento = db::Value::dateTime(e.p_data + congelamento);
        etq.sexo = detalhe("SEXO");
    }
    etq.idOrdemVenda = detalhe("ID_ORDEM_VENDA");
    etq.idTabelaPcp = detalhe("ID_TABELA_PCP");
    etq.idItemTabelaPcp = detalhe("ID_ITEM_TABELA_PCP");
    etq.sequencialProduto = detalhe("SEQUENCIAL_PRODUTO").toDouble();
    etq.codigoProduto = detalhe("CODIGO_PRODUTO").toText();
    etq.qtdPC = 0;
    etq.validaPcPrdRastreabilidade = e.utilizaControlePC;
    etq.nomeTerminal = estacao.nomeEstacao;
    // Without a current process row, the process fields keep the record's defaults.
    if (estacao.processo) {
        etq.idProcesso = estacao.processo->ID_PROCESSO;
        etq.agruparProcesso = estacao.processo->AGRUPAR;
        // The production process flag is set only when the process has more than one sibling.
        etq.utilizaProcessoProducao = estacao.processo->POSSUI_PROCESSO_IRMAO > 1;
    }
    return etq;
}

void EtiquetaCaixa::GeraEtiqueta(int quantidade, const QString &numeroCaixa, std::stop_token parada)
{
    // A box with a blank product code prints nothing and does not throw.
    if (e.FCodigoProduto.trimmed().isEmpty())
        return;
    const labels::TEtiqueta etq = registroCaixa(quantidade, numeroCaixa);
    saida.Log(QStringLiteral("Inicio TGeraEtiquetaTesteira.CriarEtq(etq)"));
    const labels::LabelJob job = labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
    saida.Log(QStringLiteral("Fim TGeraEtiquetaTesteira.CriarEtq(etq)"));
    // When the job reports no failure text of its own, the thrown message is a fixed "label not
    // printed" text.
    if (!aguardar(job, quantidade, parada)) {
        // A run that ended without the label (dead printer, missing layout) is a box
        // without its label on the line: the controller must hear of it.
        throw Failure(job.falha().isEmpty() ? QStringLiteral("Etiqueta não impressa") : job.falha());
    }
}

labels::TEtiqueta EtiquetaCaixa::registroErro(int quantidade, const QString &texto, double idioma)
{
    labels::TEtiqueta etq;
    etq.imprimeTesteira = true;
    etq.usaSpoolImpressora = true;
    etq.atualizaLoteAbate = 0;
    etq.portaImpressora = estacao.portaImpressora.trimmed();
    // The error label's layout comes from the line row. A closed or empty line query yields a null
    // field here.
    etq.idLayoutImpressao = EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("ID_LAYOUT_PRE_ETQ_ERRO")).toDouble();
    etq.codigoEmpresa = EmpresaAtual();
    etq.idIdioma = db::Value::real(idioma == 0 ? 14 : idioma);
    etq.qtdEtiquetas = quantidade;
    etq.numeroCaixa = texto;
    etq.dataBaseName = QStringLiteral("data_base");
    etq.nomeTerminal = estacao.nomeEstacao;
    etq.idLayoutImpressaoSecundaria = 0;
    return etq;
}

bool EtiquetaCaixa::ImpressaoErro(int quantidade, const QString &texto, double idioma, std::stop_token parada)
{
    try {
        // Any exception, whether from building the record, starting the job or waiting, is logged
        // with an "ERRO: " prefix and turned into false, so a failed error label never ends the
        // cycle.
        return aguardar(labels::TGeraEtiquetaTesteira::CriarEtq(registroErro(quantidade, texto, idioma), false), quantidade,
                        parada);
    } catch (...) {
        saida.Log(QStringLiteral("ERRO: ") + failureMessage(std::current_exception()));
        return false;
    }
}

}  // namespace korva::automation
