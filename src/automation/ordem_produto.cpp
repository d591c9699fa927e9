/*
 * Finds the production order of a box's product and loads the product into the shared cycle state
 * e, where later steps read it. BuscaOrdemProducao tries the company's default order for the
 * production day, then the line's orders by priority, and reopens e.Q_OrdemProducao.
 * CarregaProduto builds on it to open e.Q_DetalhesProduto, check the item's situation and set
 * limits, dates, tare and piece control. The order of calls matters: lerParametros feeds
 * diaProducao, and DefineDatas sets p_data before the validity date adds days to it. BuscaLayout
 * and VerificaQuantidadeProduzida read the details query that CarregaProduto leaves open.
 */
#include "automation/ordem_produto.h"

#include "automation/cycle_queries.h"
#include "automation/error_catalogue.h"
#include "host/database_helpers.h"

#include <cmath>

namespace korva::automation {

namespace {

constexpr int kListaOrdens = 9;  // the key list of KORVA.CLAUSULA_IN that holds the candidate orders

// Keeps only the whole day of a day count and drops the time of day held in the fraction, so
// 45123.75 becomes 45123.
DayCount dia(DayCount instante)
{
    return std::floor(instante);
}

bool nuloOuZero(const db::Value &v)
{
    return v.isNull() || v.toDouble() == 0;
}

}  // namespace

// Reads a column of the current row. It returns an empty value when the query is closed or has no
// rows, so optional columns can be read without checking the query first.
db::Value EstadoCiclo::campo(db::Query &q, const QString &nome)
{
    if (!q.isActive() || q.isEmpty())
        return {};
    return q.field(nome).value();
}

// Every parameter is reset before reading, so a company without a row keeps the defaults and not
// the last company's values. lidos records whether a row came back.
void OrdemProduto::lerParametros(double empresa)
{
    db::Query q;
    q.sql() = ciclo_sql::Q_Parametros();
    q.param(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    q.open();
    ParametrosEmpresa &p = e.parametros;
    p = ParametrosEmpresa{};
    p.lidos = !q.isEmpty();
    p.id_tabela_pcp = EstadoCiclo::campo(q, QStringLiteral("ID_TABELA_PCP"));
    p.PRODUCAO = EstadoCiclo::campo(q, QStringLiteral("PRODUCAO")).toDouble();
    p.REPROCESSAMENTO = EstadoCiclo::campo(q, QStringLiteral("REPROCESSAMENTO"));
    p.RECLASSIFICACAO = EstadoCiclo::campo(q, QStringLiteral("RECLASSIFICACAO"));
    p.hora_inicio_dia = EstadoCiclo::campo(q, QStringLiteral("HORA_INICIO_DIA")).toText();
    p.hora_transacao = EstadoCiclo::campo(q, QStringLiteral("HORA_TRANSACAO")).toText();
    p.informar_layout_reprocesso = int(EstadoCiclo::campo(q, QStringLiteral("INFORMAR_LAYOUT_REPROCESSO")).toDouble());
    p.tara_carretilha = EstadoCiclo::campo(q, QStringLiteral("TARA_CARRETILHA")).toDouble();
    p.tara_gancheira = EstadoCiclo::campo(q, QStringLiteral("TARA_GANCHEIRA")).toDouble();
    p.imprime_empresa = int(EstadoCiclo::campo(q, QStringLiteral("IMPRIME_EMPRESA")).toDouble());
}

// Needs lerParametros to have run, and with an empty hora_inicio_dia the day is always today. With
// hora_inicio_dia "06:00", a hora_transacao of "05:30" gives yesterday, while "06:00" gives today.
DayCount OrdemProduto::diaProducao() const
{
    const DayCount hoje = dia(DataHoraServidor());
    const ParametrosEmpresa &p = e.parametros;
    // "HH24:MI" texts sort as the times they write.
    if (!p.hora_inicio_dia.isEmpty() && p.hora_transacao < p.hora_inicio_dia)
        return hoje - 1;
    return hoje;
}

// Takes the order from the query's current row, so the caller must first check that a row with an
// id exists.
void OrdemProduto::tomarOrdem(db::Query &q)
{
    e.generica = q.field(QStringLiteral("GENERICA")).asFloat();
    e.vIdTabelaPcP = q.field(QStringLiteral("ID_TABELA_PCP")).asFloat();
    e.data_etiqueta_informada_op = !q.field(QStringLiteral("DATA_ETIQUETA")).isNull();
}

// The list is cleared even for a closed query, so it never keeps the previous box's orders. The
// query is rewound so later reads see its first row.
void OrdemProduto::preencherClausula(db::Query &q)
{
    LimpaClausulaIn(kListaOrdens);
    if (!q.isActive())
        return;
    for (q.first(); !q.eof(); q.next())
        InsereClausulaIn(kListaOrdens, db::Value::real(q.field(QStringLiteral("ID_TABELA_PCP")).asFloat()));
    q.first();
}

void OrdemProduto::BuscaOrdemProducao(const QString &codigoProduto)
{
    // -1 marks that no order was found. An "RE" operation stops here with that mark and leaves
    // Q_OrdemProducao as it was.
    e.vIdTabelaPcP = -1;
    if (e.Operacao == QLatin1String("RE"))
        return;
    const QString codigo = codigoProduto.isEmpty() ? QStringLiteral("0") : codigoProduto;
    const double idProcesso = estacao.processo ? estacao.processo->ID_PROCESSO : 0;

    // Parameters are reloaded first because diaProducao, bound as the date below, reads them.
    lerParametros(e.vEmpresa);
    db::Query padrao;
    padrao.sql() = ciclo_sql::Q_OrdemProducaoDefault();
    padrao.param(QStringLiteral("codigo_empresa")).setAsInteger(estacao.empresaLinhaJanela);
    padrao.param(QStringLiteral("codigo_produto")).setAsString(codigo);
    padrao.param(QStringLiteral("data")).setAsDateTime(diaProducao());
    padrao.param(QStringLiteral("id_linha_producao")).setAsInteger(e.vLinhaProducao);
    padrao.param(QStringLiteral("id_processo")).setAsFloat(idProcesso);
    padrao.open();

    const QString tipoProcesso = EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("TIPO_PROCESSO")).toText();
    // The default order is taken only when it has a row with an id and the line's process type is
    // not "I". Otherwise the priority order is tried.
    if (!padrao.isEmpty() && !padrao.field(QStringLiteral("ID_TABELA_PCP")).isNull() && tipoProcesso != QLatin1String("I")) {
        tomarOrdem(padrao);
        preencherClausula(padrao);
    } else {
        db::Query prioridade;
        prioridade.sql() = ciclo_sql::Q_Prioridade_OP();
        prioridade.param(QStringLiteral("codigo_produto")).setAsString(codigo);
        prioridade.param(QStringLiteral("id_linha_producao")).setAsInteger(e.vLinhaProducao);
        prioridade.param(QStringLiteral("id_processo")).setAsFloat(idProcesso);
        prioridade.open();
        if (!prioridade.isEmpty() && !prioridade.field(QStringLiteral("ID_TABELA_PCP")).isNull())
            tomarOrdem(prioridade);
        else
            BuscaOrdemPrioridade(codigo);
        // The order list comes from this query even when BuscaOrdemPrioridade chose the order with
        // its own query on the trimmed code.
        preencherClausula(prioridade);
    }

    // The query is reopened for e.FCodigoProduto rather than for the argument. When it yields no
    // order id, or an id of 0, ERROR_0006 is left in vERRO.
    e.Q_OrdemProducao.close();
    e.Q_OrdemProducao.sql() = ciclo_sql::Q_OrdemProducao();
    e.Q_OrdemProducao.param(QStringLiteral("codigo_produto")).setAsString(e.FCodigoProduto);
    e.Q_OrdemProducao.param(QStringLiteral("permite_selecionar_op"))
        .setAsInteger(int(EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("PERMITE_SELECIONAR_OP")).toDouble()));
    e.Q_OrdemProducao.open();
    if (nuloOuZero(EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP"))))
        e.vERRO = erro::ERROR_0006;
}

void OrdemProduto::BuscaOrdemPrioridade(const QString &codigoProduto)
{
    const QString codigo = codigoProduto.trimmed();
    db::Query prioridade;
    prioridade.sql() = ciclo_sql::Q_Prioridade_OP();
    prioridade.param(QStringLiteral("codigo_produto")).setAsString(codigo);
    prioridade.param(QStringLiteral("id_linha_producao")).setAsInteger(e.vLinhaProducao);
    prioridade.param(QStringLiteral("id_processo")).setAsFloat(estacao.processo ? estacao.processo->ID_PROCESSO : 0);
    prioridade.open();
    // If there is no priority order, or it has no id, the state is left untouched.
    if (prioridade.isEmpty() || prioridade.field(QStringLiteral("ID_TABELA_PCP")).isNull())
        return;
    tomarOrdem(prioridade);
    try {
        abrirDetalhesProduto(EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP")),
                             prioridade.field(QStringLiteral("ID_ITEM_TABELA_PCP")).value(), codigo);
    } catch (...) {
        // Only a first look: CarregaProduto opens the product again.
    }
}

// Closes first so the shared details query takes the new SQL and parameters. The values are bound
// as given, null included.
void OrdemProduto::abrirDetalhesProduto(const db::Value &ordem, const db::Value &item, const QString &codigo)
{
    db::Query &d = e.Q_DetalhesProduto;
    d.close();
    d.sql() = ciclo_sql::Q_DetalhesProduto();
    d.param(QStringLiteral("ordem_producao")).setValue(ordem);
    d.param(QStringLiteral("id_item_tabela_pcp")).setValue(item);
    d.param(QStringLiteral("codigo_produto")).setAsString(codigo);
    d.param(QStringLiteral("origem")).setAsString(e.Origem);
    d.open();
}

void OrdemProduto::CarregaProduto(const QString &codigoProduto)
{
    // An empty code or "0" means no product, so nothing is searched and the state is left as it
    // was.
    if (codigoProduto.isEmpty() || codigoProduto == QLatin1String("0"))
        return;
    BuscaOrdemProducao(codigoProduto);
    e.Q_DetalhesProduto.close();

    const db::Value ordem = EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("ID_TABELA_PCP"));
    if (nuloOuZero(ordem)) {
        e.vERRO = erro::ERROR_0006;
        return;
    }
    e.numero_op = QString::number(ordem.toInt64());
    abrirDetalhesProduto(ordem, EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("ID_ITEM_TABELA_PCP")), codigoProduto);
    db::Query &d = e.Q_DetalhesProduto;

    db::Query situacao;
    situacao.sql() = ciclo_sql::SituacaoItem();
    situacao.param(QStringLiteral("id_item_tabela_pcp")).setDataType(db::FieldType::Integer);
    situacao.param(QStringLiteral("id_item_tabela_pcp")).setValue(EstadoCiclo::campo(d, QStringLiteral("ID_ITEM_TABELA_PCP")));
    situacao.open();
    // Situation "C" rejects the box with ERROR_0016 before process, language, limits or tare are
    // read.
    if (EstadoCiclo::campo(situacao, QStringLiteral("SITUACAO")).toText() == QLatin1String("C")) {
        e.vERRO = erro::ERROR_0016;
        return;
    }
    e.vIdProcesso = EstadoCiclo::campo(situacao, QStringLiteral("ID_PROCESSO")).toDouble();
    e.idioma_padrao = EstadoCiclo::campo(d, QStringLiteral("ID_IDIOMA")).toDouble();
    e.FSequencialProduto = EstadoCiclo::campo(d, QStringLiteral("SEQUENCIAL_PRODUTO")).toText();

    // Without a details row, the limits, dates and lot keep their earlier values, but tare and
    // piece control still run below.
    if (!d.isEmpty()) {
        const bool reembalagem = e.Operacao == QLatin1String("RE");
        // Lot fields are set only outside "RE", for a v_origem other than "T" and a set
        // ID_PARAMETRO_LOTE. Otherwise they are not cleared.
        if (!reembalagem && e.v_origem != QLatin1String("T") && !d.field(QStringLiteral("ID_PARAMETRO_LOTE")).isNull()) {
            e.parametro_lote = d.field(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
            e.operacao_lote = d.field(QStringLiteral("OPERACAO_LOTE")).asString();
            e.numero_lote = d.field(QStringLiteral("NUMERO_LOTE")).asString();
        }
        const double limiteMaximo = d.field(QStringLiteral("LIMITE_MAXIMO_PESO")).asFloat();
        const double limiteMinimo = d.field(QStringLiteral("LIMITE_MINIMO_PESO")).asFloat();
        const double pesoBruto = d.field(QStringLiteral("PESO_BRUTO")).asFloat();
        // A limit above zero wins. Otherwise the gross weight is scaled, so a PESO_BRUTO of 10
        // gives a maximum of 17 and a minimum of 7.
        e.peso_maximo = limiteMaximo > 0 ? limiteMaximo : pesoBruto * 1.7;
        e.peso_minimo = limiteMinimo > 0 ? limiteMinimo : pesoBruto * 0.7;
        e.peca_minima = d.field(QStringLiteral("QTD_MINIMA_PECAS")).asFloat();
        e.peca_maxima = d.field(QStringLiteral("QTD_MAXIMA_PECAS")).asFloat();
        // Must run before the validity date is set, because that date adds days to the p_data set
        // here.
        DefineDatas();
        const double diasValidade = d.field(QStringLiteral("DIAS_VALIDADE")).asFloat();
        // The item's DATA_VALIDADE comes first, then p_data plus the item's DIAS_VALIDADE when it
        // is above zero, then p_data plus the product table's days. A p_data of 45000 with 30 days
        // gives 45030.
        if (!reembalagem && e.Origem != QLatin1String("T")) {
            if (!d.field(QStringLiteral("DATA_VALIDADE")).isNull())
                e.data_Validade = db::Value::dateTime(d.field(QStringLiteral("DATA_VALIDADE")).asDateTime());
            else if (diasValidade > 0)
                e.data_Validade = db::Value::dateTime(e.p_data + diasValidade);
            else
                e.data_Validade = db::Value::dateTime(
                    e.p_data + BuscaValor(QStringLiteral("KORVA_VEN.PRODUTO"), QStringLiteral("DIAS_VALIDADE"),
                                          QStringLiteral("CODIGO_PRODUTO"), {}, db::Value(codigoProduto))
                                   .toDouble());
        } else {
            // In "RE" or with origin "T", the item's days are added even when they are 0, which
            // gives p_data itself.
            e.data_Validade = db::Value::dateTime(e.p_data + diasValidade);
        }
        e.sexo = d.field(QStringLiteral("SEXO")).asString();
    }
    CalculaTara();
    lerControlePeca();
}

// Piece control is cleared first. It is turned on only for OPERACAO "P" when the destination
// query's first column is 1 and the line has not disabled it. Any failure leaves it off.
void OrdemProduto::lerControlePeca()
{
    e.utilizaControlePC = false;
    if (EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("OPERACAO")).toText() != QLatin1String("P"))
        return;
    try {
        db::Query q;
        q.sql() = ciclo_sql::ControlePecaDestino();
        q.param(QStringLiteral("id_ordem_venda")).setValue(EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("ID_ORDEM_VENDA")));
        q.open();
        const bool desativado =
            EstadoCiclo::campo(e.Q_LinhaProducao, QStringLiteral("DESATIVAR_CONTROLE_PC_PRODUZ")).toDouble() != 0;
        e.utilizaControlePC = !q.isEmpty() && q.field(0).asFloat() == 1 && !desativado;
    } catch (...) {
        e.utilizaControlePC = false;  // no destination to go by: no piece control
    }
}

void OrdemProduto::DefineDatas()
{
    db::Query &d = e.Q_DetalhesProduto;
    // The movement type comes from the company's PRODUCAO parameter, so lerParametros must have
    // run.
    e.tipo_movimento = e.parametros.PRODUCAO;
    DayCount producao = diaProducao();
    if (!EstadoCiclo::campo(d, QStringLiteral("DATA_PRODUCAO")).isNull())
        producao = dia(d.field(QStringLiteral("DATA_PRODUCAO")).asDateTime());
    e.data_producao = db::Value::dateTime(producao);
    const db::Value abate = EstadoCiclo::campo(d, QStringLiteral("DATA_ABATE"));
    // When the item has no slaughter date, the full server time is used, not only the day.
    e.data_abate = db::Value::dateTime(abate.isNull() ? DataHoraServidor() : abate.toDateTime());
    const db::Value etiqueta = EstadoCiclo::campo(d, QStringLiteral("DATA_ETIQUETA"));
    const db::Value producaoItem = EstadoCiclo::campo(d, QStringLiteral("DATA_PRODUCAO"));
    // The printed date prefers DATA_ETIQUETA, then DATA_PRODUCAO with its time, then the
    // production day.
    e.data_impressa = !etiqueta.isNull() ? db::Value::dateTime(etiqueta.toDateTime())
                      : !producaoItem.isNull() ? db::Value::dateTime(producaoItem.toDateTime())
                                               : e.data_producao;
    e.p_data = producao;
}

void OrdemProduto::CalculaTara()
{
    db::Query &d = e.Q_DetalhesProduto;
    if (!d.isActive())
        return;
    // Every part is zeroed so that a part the new product lacks does not carry over from the last
    // box. With the details query closed, none of this runs and the previous tare stands.
    e.p_pesoCarretilha = e.p_pesoGancheira = e.peso_embalagem_externa = e.tara_embalagem = 0;
    e.taraAgregada = e.peso_embalagem_agregado = e.p_tara = 0;

    // A piece count in FPecas, when it is not empty or "0", replaces p_qtd_pc before it is bound.
    if (!e.FPecas.isEmpty() && e.FPecas != QLatin1String("0"))
        e.p_qtd_pc = db::Value::real(e.FPecas.toDouble());
    db::Query &t = e.Q_Tara;
    t.close();
    t.sql() = ciclo_sql::Q_Tara();
    t.param(QStringLiteral("p_qtd_pc")).setValue(e.p_qtd_pc);
    t.param(QStringLiteral("codigo_produto")).setAsString(e.FCodigoProduto);
    t.param(QStringLiteral("id_item_tabela_pcp")).setValue(EstadoCiclo::campo(e.Q_OrdemProducao, QStringLiteral("ID_ITEM_TABELA_PCP")));
    t.open();

    e.vUtilizaEmbalagemPlastica = EstadoCiclo::campo(t, QStringLiteral("UTILIZA_EMBALAGEM_PLASTICA")).toDouble();
    e.peso_embalagem_externa = EstadoCiclo::campo(t, QStringLiteral("PESO_EMBALAGEM")).toDouble();
    e.tara_embalagem = EstadoCiclo::campo(t, QStringLiteral("TARA_EMBALAGEM")).toDouble();
    double deducao = 0;
    if (e.vUtilizaEmbalagemPlastica == 1) {
        // The plastic inside the box weighs with the box, not as the box's own tare.
        e.peso_embalagem_agregado = EstadoCiclo::campo(t, QStringLiteral("PESO_EMBALAGEM_PLASTICA")).toDouble();
        e.taraAgregada = e.peso_embalagem_externa;
        deducao = e.peso_embalagem_externa - e.peso_embalagem_agregado;
    }
    const double taraPrograma = EstadoCiclo::campo(t, QStringLiteral("TARA_EMBALAGEM_PRG")).toDouble();
    // A TARA_EMBALAGEM_PRG above zero replaces TARA_TOTAL. For example, plastic 1, PESO_EMBALAGEM
    // 2.0, PESO_EMBALAGEM_PLASTICA 0.1 and TARA_TOTAL 3.0 give a deduction of 1.9 and a p_tara of
    // 1.1.
    e.p_tara = (taraPrograma > 0 ? taraPrograma : EstadoCiclo::campo(t, QStringLiteral("TARA_TOTAL")).toDouble()) - deducao;

    // Only the "CCO" classification adds the reel, and the hook only when UTILIZA_GANCHEIRA is 1.
    // Each uses the item's tare when it is above zero, else the company's, so a reel of 0.5 turns
    // 1.1 into 1.6.
    if (EstadoCiclo::campo(d, QStringLiteral("TIPO_CLASSIFICACAO")).toText() == QLatin1String("CCO")) {
        const double carretilha = EstadoCiclo::campo(d, QStringLiteral("TARA_CARRETILHA")).toDouble();
        e.p_pesoCarretilha = carretilha > 0 ? carretilha : e.parametros.tara_carretilha;
        if (EstadoCiclo::campo(d, QStringLiteral("UTILIZA_GANCHEIRA")).toDouble() == 1) {
            const double gancheira = EstadoCiclo::campo(d, QStringLiteral("TARA_GANCHEIRA")).toDouble();
            e.p_pesoGancheira = gancheira > 0 ? gancheira : e.parametros.tara_gancheira;
        }
    }
    e.p_tara += e.p_pesoCarretilha + e.p_pesoGancheira;
}

double OrdemProduto::BuscaLayout()
{
    if (!e.layout_padrao)
        return e.layout_impressao;
    db::Query ordem;
    // The order's layout is looked up only outside "RE". The reprocess layout ("S") is used only
    // when the company asks for it and the operation is "RP".
    if (e.Operacao != QLatin1String("RE")) {
        const bool reprocesso = e.parametros.informar_layout_reprocesso == 1 && e.Operacao == QLatin1String("RP");
        ordem.sql() = ciclo_sql::Q_Layout_Ordem();
        ordem.param(QStringLiteral("layout_reprocesso")).setAsString(reprocesso ? QStringLiteral("S") : QStringLiteral("N"));
        ordem.param(QStringLiteral("codigo_produto")).setValue(EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("CODIGO_PRODUTO")));
        ordem.param(QStringLiteral("id_tabela_pcp")).setValue(EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("ID_TABELA_PCP")));
        ordem.open();
    }
    // With no order row, or in "RE" where the query was never opened, the product's own layout is
    // used, and 0 when the product is not active.
    if (!ordem.isActive() || ordem.isEmpty()) {
        db::Query produto;
        produto.sql() = ciclo_sql::Q_Layout();
        produto.param(QStringLiteral("codigo_produto")).setAsString(e.FCodigoProduto);
        produto.open();
        if (EstadoCiclo::campo(produto, QStringLiteral("ATIVO")).toDouble() == 0)
            return 0;
        return EstadoCiclo::campo(produto, QStringLiteral("ID_LAYOUT_EXP")).toDouble();
    }
    return ordem.field(QStringLiteral("ID_LAYOUT_EXP")).asFloat();
}

void OrdemProduto::VerificaQuantidadeProduzida()
{
    const db::Value item = EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("ID_ITEM_TABELA_PCP"));
    db::Query q;
    q.sql() = ciclo_sql::QuantidadeProduzidaItem();
    q.param(QStringLiteral("id_item_tabela_pcp")).setValue(item);
    q.open();
    if (q.isEmpty())
        return;
    const bool porUnidade =
        EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("TIPO_UNIDADE_MEDIDA")).toText() == QLatin1String("U");
    const double produzido = porUnidade ? q.field(QStringLiteral("CAIXAS")).asFloat() : q.field(QStringLiteral("PESO")).asFloat();
    const double planejado = q.field(QStringLiteral("PLANEJADO")).asFloat();
    // The item is closed once production reaches the plan. With 100 planned, 99.5 produced returns
    // here, while 100 produced closes it.
    if (planejado > produzido)
        return;
    db::Query conclui;
    conclui.sql() = ciclo_sql::ConcluiItem();
    conclui.param(QStringLiteral("id_item_tabela_pcp")).setValue(item);
    conclui.param(QStringLiteral("sequencial_produto"))
        .setValue(EstadoCiclo::campo(e.Q_DetalhesProduto, QStringLiteral("SEQUENCIAL_PRODUTO")));
    conclui.execSql();
}

}  // namespace korva::automation
