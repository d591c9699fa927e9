/*
 * Processes one text read from a production line: processar clears the per-box state in e, checks
 * the text field by field (product, pre-label, SIF, weight, pieces, process, warehouse, traceable
 * pieces, lot) and, when all pass, writes the lot entry and its success row in one transaction,
 * then prints the box label. A failing check sets e.vERRO, which skips every later check, and
 * caminhoErro records the rejection, may print an error label and answers controller lines with
 * 400. An exception from any step goes to caminhoExcecao, which records ERROR_9999 and answers
 * 500. The ordem, lote and etiqueta helpers are built in the constructor from e and the station,
 * and saida receives logs, controller replies and refresh requests.
 */
#include "automation/ciclo_caixa.h"

#include "automation/cycle_queries.h"
#include "automation/error_catalogue.h"
#include "automation/registro_producao_automatica.h"
#include "devices/Rotinas.h"
#include "host/database_helpers.h"
#include "labels/box_numbering.h"
#include "platform/core/failure_handler.h"
#include "platform/db/database.h"

#include <QHash>

#include <cmath>

namespace korva::automation {

namespace {

// Conveyor names compared with estacao_.vEsteira: Asuan lines keep the previous text, and
// Torfresma and WR lines also get a reply to every text.
const QString kAsuan = QStringLiteral("Asuan");
const QString kTorfresma = QStringLiteral("Torfresma");
const QString kWR = QStringLiteral("WR Automação");
// Alias of the database whose connection holds the registration transaction and from which box
// numbers are drawn.
const QString kBaseDados = QStringLiteral("Data_Base");

// Zero or less stands for none: a lot id still 0 because no lot entry was created is written as
// null, not 0.
db::Value numeroOuNulo(double valor)
{
    return valor > 0 ? db::Value::real(valor) : db::Value();
}

// Weights are kept to the gram: a net weight made by subtracting the tare is rounded so that
// a box weighed exactly at a limit is compared as the scale showed it.
double gramas(double kg)
{
    // For example, 12.3456 - 0.2 gives 12.145599… in floating point and is compared as 12.146.
    return arredonda(kg, 3);
}

}  // namespace

// ordem and etiqueta are built from e and the station; etiqueta also gets ordem and saida, and
// lote gets the seed.
CicloCaixa::CicloCaixa(EstacaoCiclo estacao, SaidaCiclo &saida, std::uint32_t semente)
    : estacao_(std::move(estacao)), saida(saida), ordem(e, estacao_), lote(semente), etiqueta(e, estacao_, ordem, saida)
{
    // Copied once; LimpaVariaveis does not clear these, so they last for every box of the run.
    e.utiliza_rendimento = estacao_.utiliza_rendimento;
    e.idioma = estacao_.idioma;
}

// Resets only the per-box part of e; Q_LinhaProducao, vLinhaProducao, vImprimiEtiquetaErro, Origem
// and FStringAnterior keep the previous box's values.
void CicloCaixa::LimpaVariaveis()
{
    e.vERRO.clear();
    e.FCodigoProduto.clear();
    e.FNumeroCaixa.clear();
    e.FTemperatura.clear();
    e.FTipoLinha.clear();
    e.FPecas.clear();
    e.FPeso.clear();
    e.FPesoUN.clear();
    e.FSequencialProduto.clear();
    e.FRetorno.clear();
    e.numero_op.clear();
    e.numeroCaixa.clear();
    e.layout_padrao = true;
    e.data_producao = e.data_Validade = e.data_abate = db::Value();
    // Zeros here mean none: numeroOuNulo turns vIdLoteEntrada 0 into null in error rows.
    e.vIdLoteEntrada = e.vPesoPadraoReal = e.vIdProcesso = e.vEmpresa = 0;
}

// Lines whose controller expects an answer to each text: 200, 400 or 500 with the code.
bool CicloCaixa::respondeControlador() const
{
    return estacao_.vEsteira == kTorfresma || estacao_.vEsteira == kWR;
}

bool CicloCaixa::guardaAnterior() const
{
    return estacao_.vEsteira == kAsuan || respondeControlador();
}

// Returns false only when an exception escaped; a rejected box still returns true.
bool CicloCaixa::processar(const QString &registro, const QString &erroLeitura, std::stop_token parada)
{
    LimpaVariaveis();
    e.FRetorno = registro;
    e.vERRO = erroLeitura;
    try {
        // Until a box names its own line, the window's line is the box's: an error label
        // of the run's first readings takes its layout.
        if (!e.Q_LinhaProducao.isActive() && estacao_.idLinhaJanela != 0)
            abrirLinha(estacao_.idLinhaJanela);
        // An empty text with no error code leaves no record; with a reader's code it becomes an
        // error row.
        if (e.FRetorno.isEmpty()) {
            if (!e.vERRO.isEmpty())
                caminhoErro(parada);
            return true;
        }
        saida.Log(QStringLiteral("Valor Retorno GetValue(PLC) valido: ") + e.FRetorno);
        saida.Sincronizar();
        if (guardaAnterior())
            e.FStringAnterior = e.FRetorno;
        // A text that came with a reading error (a controller's fault mark) is not checked.
        if (e.vERRO.isEmpty() && verificarERegistrar(parada)) {
            // Success: controller lines get 200, then the window waits for the next box and
            // refreshes its list.
            if (respondeControlador())
                saida.responderControlador(QStringLiteral("200: Transação OK"));
            saida.Aguardando();
            saida.ExecutaBotaoAtualizar();
        }
        // Also reached after a registered box whose label failed to print (ERROR_9992), so that
        // box gets the success reply and then the error path.
        if (!e.vERRO.isEmpty())
            caminhoErro(parada);
        return true;
    } catch (...) {
        caminhoExcecao(failureMessage(std::current_exception()));
        return false;
    }
}

// --- the checks --------------------------------------------------------------------------

void CicloCaixa::verificar()
{
    // Each step runs only while vERRO is empty, so the first failing check decides the recorded
    // code.
    lerRegistro();
    if (e.vERRO.isEmpty())
        verificarPreEtiqueta();
    if (e.vERRO.isEmpty()) {
        // SIF code of the company found from the pre-label; "0" when it has none.
        db::Query sif;
        sif.sql() = ciclo_sql::SifEmpresa();
        sif.param(QStringLiteral("codigo_empresa")).setAsFloat(e.vEmpresa);
        sif.open();
        e.codigoSIF = sif.isEmpty() ? QStringLiteral("0") : sif.field(0).asString();
        saida.codigoSIF(e.codigoSIF);
    }
    if (e.vERRO.isEmpty())
        verificarPeso();
    if (e.vERRO.isEmpty()) {
        // Positions 23-24: piece count; only Asuan lines reject an empty or 00 count here, others
        // meet the minimum check below.
        e.FPecas = e.FRetorno.mid(22, 2);
        if (estacao_.vEsteira == kAsuan && (e.FPecas.isEmpty() || e.FPecas == QLatin1String("00")))
            e.vERRO = erro::ERROR_0010;
    }
    if (e.vERRO.isEmpty()) {
        e.Operacao = e.v_origem = EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("TIPO_PROCESSO")).toText();
        static const QHash<QString, QString> origens{{QStringLiteral("D"), QStringLiteral("P")},
                                                     {QStringLiteral("E"), QStringLiteral("E")},
                                                     {QStringLiteral("M"), QStringLiteral("M")},
                                                     {QStringLiteral("I"), QStringLiteral("I")},
                                                     {QStringLiteral("T"), QStringLiteral("T")}};
        if (origens.contains(e.Operacao))
            e.Origem = origens.value(e.Operacao);
        // Warehouse: the running process's, else the line's production warehouse, else the box's
        // order's after its product is loaded.
        e.codigo_almoxarifado = estacao_.processo ? estacao_.processo->CODIGO_ALMOXARIFADO : 0;
        const db::Value almoxarifadoLinha = EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
        if (e.codigo_almoxarifado <= 0 && !almoxarifadoLinha.isNull())
            e.codigo_almoxarifado = almoxarifadoLinha.toDouble();
        e.producao = e.reprocessa = e.reimpressao = false;
        // From the station, else the configuration, else 0; once set it stays for later boxes.
        if (e.utiliza_rendimento.isNull() || e.utiliza_rendimento.toText().isEmpty()) {
            const db::Value configuracao = ValorConfiguracao(QStringLiteral("utiliza_rendimento"));
            e.utiliza_rendimento = configuracao.isNull() ? db::Value::int32(0) : configuracao;
        }
        ordem.CarregaProduto(e.FCodigoProduto);
        // Else the warehouse of the material of the box's own order (found just now).
        if (e.codigo_almoxarifado <= 0 && almoxarifadoLinha.isNull())
            e.codigo_almoxarifado = EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("CODIGO_ALMOXARIFADO")).toDouble();
    }
    if (e.vERRO.isEmpty()) {
        const double pecas = devices::TextoParaNumero(e.FPecas, 0);
        if (pecas < e.peca_minima)
            e.vERRO = erro::ERROR_0011;
        else if (pecas > e.peca_maxima)
            e.vERRO = erro::ERROR_0012;
    }
    if (e.vERRO.isEmpty()) {
        // Net weight: e.g. 12.500 read minus 0.350 tare gives 12.150 kg.
        e.Peso_Gravar = gramas(e.Peso_Gravar - e.p_tara);
        db::Query &d = e.Q_DetalhesProduto;
        const auto detalhe = [&d](const char *nome) { return EstadoCiclo::campo(d, QString::fromLatin1(nome)); };
        // Standard-weight products (permitted, type V) pass within standard minus/plus its
        // variations and are recorded at the standard, the real net kept in vPesoPadraoReal:
        // standard 10.000 with variations 0.200 and 0.300 accepts 9.800 to 10.300 and writes
        // 10.000. Other products use peso_minimo and peso_maximo.
        if (detalhe("PERMITE_PESO_PADRAO").toDouble() == 1 && detalhe("TIPO_PESO_PADRAO").toText() == QLatin1String("V")) {
            e.vPesoPadraoReal = e.Peso_Gravar;
            const double padrao = detalhe("PESO_LIQUIDO").toDouble();
            const double minimo = gramas(padrao - detalhe("VARIACAO_PESO_PADRAO_MINIMO").toDouble());
            const double maximo = gramas(padrao + detalhe("VARIACAO_PESO_PADRAO_MAXIMO").toDouble());
            if (e.Peso_Gravar < minimo || e.Peso_Gravar > maximo)
                e.vERRO = erro::ERROR_0015;
            else
                e.Peso_Gravar = padrao;
        } else if (e.Peso_Gravar < gramas(e.peso_minimo)) {
            e.vERRO = erro::ERROR_0008;
        } else if (e.Peso_Gravar > gramas(e.peso_maximo)) {
            e.vERRO = erro::ERROR_0009;
        }
    }
    // Only when the company uses piece control and the product code is not blank.
    if (e.vERRO.isEmpty() && e.utilizaControlePC && !e.FCodigoProduto.trimmed().isEmpty())
        verificarPecasRastreaveis();
    // Reached only by a box that passed every check above.
    if (e.vERRO.isEmpty())
        lote.executar(e);
}

void CicloCaixa::verificarPecasRastreaveis()
{
    // The box may not report more pieces than the heads taken into production for its item
    // can still give (no intake recorded: none).
    db::Query &d = e.Q_DetalhesProduto;
    // Product and order item come from the parameters Q_DetalhesProduto was opened with, not its
    // fields.
    db::Query restante;
    restante.sql() = ciclo_sql::Q_ValidarEtiqueta();
    restante.param(QStringLiteral("codigo_produto")).setValue(d.param(QStringLiteral("CODIGO_PRODUTO")).value());
    restante.param(QStringLiteral("id_item_tabela_pcp")).setValue(d.param(QStringLiteral("ID_ITEM_TABELA_PCP")).value());
    restante.open();
    const double pecasRestantes = EstadoCiclo::campo(restante, QStringLiteral("QUANTIDADE_PC_RESTANTE")).toDouble();
    // E.g. 12 pieces against 10 remaining gives ERROR_0017; equal counts pass.
    if (devices::TextoParaNumero(e.FPecas, 0) > pecasRestantes)
        e.vERRO = erro::ERROR_0017;
}

void CicloCaixa::lerRegistro()
{
    // Positions 1-9: the product code, digits; "000012345" is 12345.
    const QString produto = e.FRetorno.mid(0, 9).trimmed();
    // A blank field leaves FCodigoProduto empty and gives ERROR_0001 below; non-digits throw
    // instead and take the exception path.
    if (!produto.isEmpty()) {
        bool ok = false;
        const qlonglong numero = produto.toLongLong(&ok);
        if (!ok)
            throw Failure(QStringLiteral("'%1' is not a valid integer value").arg(produto));
        e.FCodigoProduto = QString::number(numero);
    }
    if (e.FCodigoProduto.isEmpty() || e.FCodigoProduto == QLatin1String("0")) {
        e.vERRO = erro::ERROR_0001;
        return;
    }
    // Positions 10-19: the pre-label number; all zeros means none.
    e.FNumeroCaixa = e.FRetorno.mid(9, 10);
    if (e.FNumeroCaixa.isEmpty() || e.FNumeroCaixa == QLatin1String("0000000000"))
        e.vERRO = erro::ERROR_0001;
}

void CicloCaixa::verificarPreEtiqueta()
{
    // A pre-label already made into a box is rejected (ERROR_0005) before its existence is checked
    // (ERROR_0004).
    const double preEtiqueta = devices::TextoParaNumero(e.FNumeroCaixa, 0);
    db::Query produzida;
    produzida.sql() = ciclo_sql::CaixaJaProduzida();
    produzida.param(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
    produzida.open();
    if (!produzida.isEmpty()) {
        e.vERRO = erro::ERROR_0005;
        return;
    }

    db::Query pe;
    pe.sql() = ciclo_sql::PreEtiquetaELinha();
    pe.param(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
    pe.open();
    if (pe.isEmpty()) {
        e.vERRO = erro::ERROR_0004;
        return;
    }
    // From here the box's own line and company; abrirLinha replaces the window's line opened in
    // processar.
    e.vLinhaProducao = pe.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger();
    e.vEmpresa = pe.field(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    abrirLinha(e.vLinhaProducao);
    // IMPRIME_ETIQUETA_ERRO 1 lets caminhoErro print an error label; with no line the sample check
    // below still runs and can replace ERROR_0014 with ERROR_0018.
    if (!e.Q_LinhaProducao.isEmpty())
        e.vImprimiEtiquetaErro = e.Q_LinhaProducao.field(QStringLiteral("IMPRIME_ETIQUETA_ERRO")).asInteger();
    else
        e.vERRO = erro::ERROR_0014;
    // A sample box not yet collected is held back whatever its line.
    if (pe.field(QStringLiteral("AMOSTRA")).asString() == QLatin1String("S") && pe.field(QStringLiteral("DATA_COLETA_AMOSTRA")).isNull())
        e.vERRO = erro::ERROR_0018;
}

// Reopens the shared Q_LinhaProducao; closed first so it can be reopened with another line's id.
void CicloCaixa::abrirLinha(int idLinha)
{
    db::Query &linha = e.Q_LinhaProducao;
    linha.close();
    linha.sql() = ciclo_sql::Q_LinhaProducao();
    linha.param(QStringLiteral("id_linha_producao")).setAsInteger(idLinha);
    linha.open();
}

// Position 20: temperature; 21: line type; 26 onward: grams with the first 'g' removed, e.g.
// "12500g" gives 12.5 kg; unreadable or zero weight is ERROR_0002.
void CicloCaixa::verificarPeso()
{
    e.FTemperatura = e.FRetorno.mid(19, 1);
    e.FTipoLinha = e.FRetorno.mid(20, 1);
    e.FPeso = e.FRetorno.mid(25);
    const qsizetype g = e.FPeso.indexOf(QLatin1Char('g'));
    if (g >= 0)
        e.FPeso.remove(g, 1);
    bool ok = false;
    const double gramasLidos = e.FPeso.trimmed().toDouble(&ok);
    e.Peso_Gravar = ok ? gramasLidos / 1000 : 0;
    if (e.Peso_Gravar <= 0)
        e.vERRO = erro::ERROR_0002;
}

// --- registration ------------------------------------------------------------------------

void CicloCaixa::registrar()
{
    {
        // Next lot-entry id, the new row's key and used again in the success row.
        db::Query id;
        id.sql() = ciclo_sql::ProximoIdLoteEntrada();
        id.open();
        e.vIdLoteEntrada = id.field(0).asFloat();
    }
    // Movement species of the movement type configured as production.
    e.v_especieMovimento = BuscaValor(QStringLiteral("KORVA_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("CODIGO_ESPECIE"),
                                      QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), {}, db::Value::real(e.parametros.PRODUCAO))
                               .toText();
    saida.Log(QStringLiteral("Gerando Numero Caixa"));
    // Box number drawn for the box's line.
    e.numeroCaixa = GeraNumeroCaixa();
    saida.Log(QStringLiteral("Gerado Numero Caixa:") + e.numeroCaixa);

    db::Query &d = e.Q_DetalhesProduto;
    db::Query insere;
    insere.sql() = ciclo_sql::Q_InsereLoteEntrada();
    const auto p = [&insere](const char *nome) -> db::Param & { return insere.param(QString::fromLatin1(nome)); };
    p("id_lote_entrada").setAsFloat(e.vIdLoteEntrada);
    p("numero_caixa").setAsString(e.numeroCaixa);
    p("data_producao").setValue(e.data_producao);
    p("sequencial_produto").setAsFloat(e.FSequencialProduto.toDouble());
    p("peso").setAsFloat(e.Peso_Gravar);
    p("tipo_movimento").setAsFloat(e.parametros.PRODUCAO);
    p("especie_movimento").setAsString(e.v_especieMovimento);
    p("data_validade").setValue(e.data_Validade);
    p("quantidade").setAsFloat(devices::TextoParaNumero(e.FPecas, 0));
    p("tipo_embalagem").setAsString(QStringLiteral("1"));
    p("tara_total").setAsFloat(e.p_tara);
    p("reprocessamento").setAsInteger(e.reprocessa ? 1 : 0);
    p("reimpressao").setAsInteger(e.reimpressao ? 1 : 0);
    p("codigo_almoxarifado").setAsFloat(e.codigo_almoxarifado);
    p("tara_embalagem").setAsFloat(e.tara_embalagem);
    p("tara_caixa").setAsFloat(e.peso_embalagem_externa);
    p("data_etiqueta").setAsDateTime(DataHoraServidor());
    // Station language, else the default when the station has none (0).
    p("id_idioma").setAsFloat(e.idioma != 0 ? e.idioma : e.idioma_padrao);
    p("data_impressa").setValue(e.data_impressa);
    p("sexo").setAsString(e.sexo);
    p("origem").setAsString(e.Origem);
    p("nome_terminal").setAsString(estacao_.nomeEstacao);
    // Order and item are the parameters Q_DetalhesProduto was opened with.
    p("id_tabela_pcp").setValue(d.param(QStringLiteral("ORDEM_PRODUCAO")).value());
    p("id_item_tabela_pcp").setValue(d.param(QStringLiteral("ID_ITEM_TABELA_PCP")).value());
    p("id_parametro_lote").setValue(numeroOuNulo(e.parametro_lote));
    p("id_linha_producao").setAsInteger(e.vLinhaProducao);
    p("codigo_sif").setAsString(e.codigoSIF);
    p("id_ordem_venda").setValue(EstadoCiclo::campo(d, QStringLiteral("ID_ORDEM_VENDA")));
    // Slaughter date in whole days: floor drops the time of day.
    p("data_abate").setValue(e.data_abate.isNull() ? db::Value() : db::Value::dateTime(std::floor(e.data_abate.toDateTime())));
    p("peso_padrao_real").setAsFloat(e.vPesoPadraoReal);
    p("id_processo").setAsFloat(e.vIdProcesso);
    insere.execSql();

    // Runs after the insert, inside the same transaction, so this box is counted.
    ordem.VerificaQuantidadeProduzida();

    // Success row: order from numero_op when set, else null.
    RegistroProducaoAutomatica sucesso;
    sucesso.id_pre_etiqueta = db::Value::real(devices::TextoParaNumero(e.FNumeroCaixa, 0));
    sucesso.id_lote_entrada = db::Value::real(e.vIdLoteEntrada);
    sucesso.data_producao = e.data_producao;
    sucesso.id_linha_producao = db::Value::int32(e.vLinhaProducao);
    sucesso.string_plc = db::Value(e.FRetorno);
    sucesso.mensagem_erro = db::Value(mensagemSucesso());
    sucesso.id_tabela_pcp = e.numero_op.isEmpty() ? db::Value() : db::Value::real(e.numero_op.toDouble());
    gravarProducaoAutomatica(sucesso);
}

QString CicloCaixa::GeraNumeroCaixa()
{
    return labels::nextBoxNumber(kBaseDados, e.vLinhaProducao).numero;
}

bool CicloCaixa::verificarERegistrar(std::stop_token parada)
{
    {
        // The lot rows, the box row, its success row and the item's state are written
        // together: a station that stops between them leaves none of them, and the
        // pre-label can be read again. Committed before the label is printed.
        db::Transaction tx(db::Database::byAlias(kBaseDados).connection(), db::Transaction::Mode::JoinOrBegin);
        // Committed whether or not the box passed; a rejected box never reaches registrar, so no
        // lot row is inserted.
        verificar();
        if (e.vERRO.isEmpty())
            registrar();
        tx.commit();
    }
    if (!e.vERRO.isEmpty())
        return false;
    // A label failure does not undo the committed box: it is logged, a 9992 row with the lot id is
    // recorded, and true is returned.
    try {
        etiqueta.GeraEtiqueta(1, e.numeroCaixa, parada);
    } catch (...) {
        saida.Log(QStringLiteral("ERRO: ") + failureMessage(std::current_exception()));
        e.vERRO = erro::ERROR_9992;
        RegistroProducaoAutomatica falha;
        falha.id_linha_producao = db::Value::int32(e.vLinhaProducao);
        falha.string_plc = db::Value(e.FRetorno);
        falha.mensagem_erro = db::Value(e.vERRO);
        falha.id_pre_etiqueta = db::Value::real(devices::TextoParaNumero(e.FNumeroCaixa, 0));
        falha.id_lote_entrada = numeroOuNulo(e.vIdLoteEntrada);
        falha.data_producao = e.data_producao;
        gravarProducaoAutomatica(falha);
    }
    return true;
}

bool CicloCaixa::ImpressaoErro(int idProducaoAutomatica, std::stop_token parada)
{
    // Only for lines with IMPRIME_ETIQUETA_ERRO 1, keyed by the error row's id, in the default
    // language.
    return e.vImprimiEtiquetaErro == 1 && etiqueta.ImpressaoErro(1, QString::number(idProducaoAutomatica), e.idioma_padrao, parada);
}

// --- rejections and failures ---------------------------------------------------------------

RegistroProducaoAutomatica CicloCaixa::linhaDeErro(const QString &mensagem, int idLinha) const
{
    RegistroProducaoAutomatica linha;
    linha.id_linha_producao = db::Value::int32(idLinha);
    linha.string_plc = db::Value(e.FRetorno);
    linha.mensagem_erro = db::Value(mensagem);
    // A pre-label not found (ERROR_0004) leaves id_pre_etiqueta unset.
    if (!e.FNumeroCaixa.isEmpty() && e.vERRO != erro::ERROR_0004)
        linha.id_pre_etiqueta = db::Value::real(devices::TextoParaNumero(e.FNumeroCaixa, 0));
    linha.id_lote_entrada = numeroOuNulo(e.vIdLoteEntrada);
    linha.data_producao = e.data_producao;
    return linha;
}

void CicloCaixa::caminhoErro(std::stop_token parada)
{
    if (guardaAnterior())
        e.FStringAnterior = e.FRetorno;
    // The box's line, else the window's; vLinhaProducao is not cleared per box, so a box rejected
    // before its pre-label carries the previous box's line.
    RegistroProducaoAutomatica linha = linhaDeErro(e.vERRO, e.vLinhaProducao != 0 ? e.vLinhaProducao : estacao_.idLinhaJanela);
    if (!e.numero_op.isEmpty())
        linha.id_tabela_pcp = db::Value::real(e.numero_op.toDouble());
    // The id returned for the error row keys the error label.
    ImpressaoErro(gravarProducaoAutomatica(linha), parada);
    if (respondeControlador())
        saida.responderControlador(QStringLiteral("400: ") + e.vERRO);
    saida.Aguardando();
    saida.ExecutaBotaoAtualizar();
}

void CicloCaixa::caminhoExcecao(const QString &mensagem)
{
    saida.Log(QStringLiteral("ERRO: \"except on E : Exception do\"") + mensagem);
    // Replaces any earlier code; the reply 500 also carries the exception's message.
    e.vERRO = erro::ERROR_9999;
    if (respondeControlador())
        saida.responderControlador(QStringLiteral("500: ") + e.vERRO + QLatin1Char('-') + mensagem);
    saida.erroThread(estacao_.reiniciaThread);
    // A failure writing the row is only logged, so the refresh below still runs.
    try {
        gravarProducaoAutomatica(linhaDeErro(e.vERRO + QLatin1Char('-') + mensagem, e.vLinhaProducao));
    } catch (...) {
        saida.Log(QStringLiteral("ERRO: ") + failureMessage(std::current_exception()));
    }
    saida.ExecutaBotaoAtualizar();
}

}  // namespace korva::automation
