/*
 * Builds the SQL text, as lists of lines, for the station's line, parameter, process, scale and
 * history queries and for an inline catalogue of error codes. The shared fragments colunasLinha,
 * linhasDoUsuario and kPortaDoItem are concatenated so that queries reading lines return the same
 * columns and apply the same user filter. Parameters are named with a colon and bound by the
 * caller. Only Q_ListError embeds values, quoting them with literal.
 */
#include "automation/station_queries.h"


namespace korva::automation::sql {

namespace {

// The columns of a line as the window and the thread read them (Q_Empresa's order).
QStringList colunasLinha()
{
    // The order must match the synthetic row in Q_Empresa, because the union pairs columns by
    // position, not by name.
    return {
        QStringLiteral("select l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_almoxarifado_producao,"),
        QStringLiteral("       l.FORNECEDOR_ESTEIRA_AUTOMAT, l.UTILIZA_ESTEIRA_AUTOMATIZADA, l.ID_LAYOUT_PRE_ETQ_PRODUTO,"),
        QStringLiteral("       l.ID_LAYOUT_PRE_ETQ_QUANTIDADE LAYOUT_PRE_ETQ_QUANTIDADE, l.TIPO_PROCESSO, l.CODIGO_FABRICA,"),
        QStringLiteral("       l.DESATIVAR_CONTROLE_PC_PRODUZ, l.PERMITE_SELECIONAR_OP, l.LOTE_ABATE_ETIQUETA_OP_DESTINO,"),
        QStringLiteral("       l.INFORMAR_QTDE_PECAS, l.POSSUI_ETAPAS_PRODUCAO, l.LOCALIZA_OP_SAID_PROD_CODBARRA,"),
        QStringLiteral("       l.IDENTIFICA_PRODUTO_PRODUZIR, l.PERMITE_ALT_DT_IMPRES_SD_PRD, l.ID_LAYOUT_ETQ_ENTRADA_DESOSSA,"),
        QStringLiteral("       l.ID_LAYOUT_PRE_ETQ_ERRO, l.IMPRIME_ETIQUETA_ERRO, l.timeout_pesagem, l.host_automatizacao,"),
        QStringLiteral("       l.port_automatizacao"),
    };
}

// The user's active automated lines of the companies the user may see.
QStringList linhasDoUsuario()
{
    // Keeps active lines with the automated belt flag, in permitted companies and assigned to the
    // current database user. The inner join on empresa also drops lines whose company row is
    // missing. It ends inside the where clause so callers can append more "and" conditions.
    return {
        QStringLiteral("  from korva_pcp.linha_producao l"),
        QStringLiteral("  join korva_fis.empresa e on e.codigo_empresa = l.codigo_empresa"),
        QStringLiteral("  join korva_pcp.usuario_linha_producao u on u.id_linha_producao = l.id_linha_producao"),
        QStringLiteral(" where l.codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)"),
        QStringLiteral("   and l.ativa = 1"),
        QStringLiteral("   and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1"),
        QStringLiteral("   and u.usuario = TRIM(USER)"),
    };
}

QString literal(const QString &texto)
{
    // Doubles each single quote and wraps the text in quotes: it's becomes 'it''s'.
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace

QStringList Q_Empresa()
{
    // A synthetic "TODAS" row with id 0 is prepended, carrying a 7000 weighing timeout and
    // error-label printing on; MainTable treats line id 0 as every line. Plain union also removes
    // duplicate rows, and "order by 3" sorts by description.
    return QStringList{
               QStringLiteral("select 0 id_linha_producao, 1 codigo_empresa, 'TODAS' descricao, null codigo_almoxarifado_producao,"),
               QStringLiteral("       null FORNECEDOR_ESTEIRA_AUTOMAT, 1 UTILIZA_ESTEIRA_AUTOMATIZADA, null ID_LAYOUT_PRE_ETQ_PRODUTO,"),
               QStringLiteral("       null LAYOUT_PRE_ETQ_QUANTIDADE, null TIPO_PROCESSO, null CODIGO_FABRICA,"),
               QStringLiteral("       null DESATIVAR_CONTROLE_PC_PRODUZ, null PERMITE_SELECIONAR_OP, null LOTE_ABATE_ETIQUETA_OP_DESTINO,"),
               QStringLiteral("       null INFORMAR_QTDE_PECAS, null POSSUI_ETAPAS_PRODUCAO, null LOCALIZA_OP_SAID_PROD_CODBARRA,"),
               QStringLiteral("       null IDENTIFICA_PRODUTO_PRODUZIR, null PERMITE_ALT_DT_IMPRES_SD_PRD, null ID_LAYOUT_ETQ_ENTRADA_DESOSSA,"),
               QStringLiteral("       null ID_LAYOUT_PRE_ETQ_ERRO, 1 IMPRIME_ETIQUETA_ERRO, 7000 timeout_pesagem, null host_automatizacao,"),
               QStringLiteral("       null port_automatizacao"),
               QStringLiteral("  from dual"),
               QStringLiteral("union"),
           }
        + colunasLinha() + linhasDoUsuario() + QStringList{QStringLiteral(" order by 3")};
}

QStringList Q_LinhaProducao()
{
    // Same columns and filter narrowed to one line; the result is empty when the user cannot see
    // that line.
    return colunasLinha() + linhasDoUsuario() + QStringList{QStringLiteral("   and l.id_linha_producao = :id_linha_producao")};
}

QStringList Q_ValidaTodasLinhas()
{
    // A shorter column list for lines of one belt supplier, sorted by description.
    return QStringList{QStringLiteral("select l.id_linha_producao, l.codigo_empresa, l.descricao, l.timeout_pesagem,"),
                       QStringLiteral("       l.host_automatizacao, l.port_automatizacao")}
        + linhasDoUsuario()
        + QStringList{QStringLiteral("   and l.fornecedor_esteira_automat = :fornecedor"), QStringLiteral(" order by l.descricao")};
}

QStringList Q_Processo()
{
    // Only processes with exit weighing 'M', in SEQUENCIA order. POSSUI_PROCESSO_IRMAO counts the
    // line's processes that share AGRUPAR, including the row itself, so 1 means no sibling. A null
    // AGRUPAR counts 0, since null never equals null.
    return {
        QStringLiteral("select lp.ID_PROCESSO, lp.CODIGO_ALMOXARIFADO, lp.AGRUPAR,"),
        QStringLiteral("       (select count(*) from korva_pcp.linha_producao_processo i"),
        QStringLiteral("         where i.id_linha_producao = lp.id_linha_producao and i.agrupar = lp.agrupar) POSSUI_PROCESSO_IRMAO"),
        QStringLiteral("  from korva_pcp.linha_producao_processo lp"),
        QStringLiteral("  join korva_pcp.processo p on p.id_processo = lp.id_processo"),
        QStringLiteral(" where lp.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   and lp.PESAGEM_SAIDA = 'M'"),
        QStringLiteral(" order by lp.SEQUENCIA"),
    };
}

QStringList Q_Parametros()
{
    // The start-of-day hour and the current database time both come back as HH24:MI text. The left
    // join keeps a company without a label-numbering row, with imprime_empresa null.
    return {
        QStringLiteral("select p.PRODUCAO, p.REPROCESSAMENTO, p.RECLASSIFICACAO,"),
        QStringLiteral("       to_char(p.hora_inicio_dia, 'HH24:MI') hora_inicio_dia, to_char(sysdate, 'HH24:MI') hora_transacao,"),
        QStringLiteral("       p.informar_layout_reprocesso, p.tara_carretilha, p.tara_gancheira, p.habilitado_ue,"),
        QStringLiteral("       n.imprime_empresa, e.sif"),
        QStringLiteral("  from korva_pcp.parametros p"),
        QStringLiteral("  join korva_fis.empresa e on e.codigo_empresa = p.codigo_empresa"),
        QStringLiteral("  left join korva_pcp.parametro_numero_etiqueta n on n.codigo_empresa = p.codigo_empresa"),
        QStringLiteral(" where p.codigo_empresa = :codigo_empresa"),
    };
}

QStringList Q_ParametrosPLC()
{
    // One row per company and station name, or none when the station has no scale parameters.
    return {
        QStringLiteral("select plc_comunicacao, PLC_TAG_SERVER, PLC_TAG_IDENTIFICADOR, PLC_TAG_READ_ITEM1, PLC_TAG_WRITE_ITEM1"),
        QStringLiteral("  from korva_pcp.parametro_balanca"),
        QStringLiteral(" where codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and estacao = :estacao"),
    };
}

// A port is its name, or for a network scale without one its address and TCP port.
static const QString kPortaDoItem = QStringLiteral("NVL(i.porta, i.ip || ':' || i.ip_porta)");

QStringList Q_Balanca()
{
    // Only default items (PADRAO 1) are returned. INDICE counts the station's distinct ports whose
    // text sorts before this item's port, with a network scale's port taken as its address and TCP
    // port. Example: with ports COM1, COM2 and COM3, an item on COM3 gets INDICE 2.
    return {
        QStringLiteral("select b.DESCRICAO DESCRICAO_BALANCA, i.ID_BALANCA, i.ID_PARAMETRO_BALANCA_ITEM, i.PORTA,"),
        QStringLiteral("       i.ID_PARAMETRO_BALANCA, i.PADRAO, p.CODIGO_EMPRESA, b.NOME_MODELO_BALANCA,"),
        QStringLiteral("       (select count(distinct NVL(i2.porta, i2.ip || ':' || i2.ip_porta))"),
        QStringLiteral("          from korva_pcp.parametro_balanca_item i2 join korva_pcp.parametro_balanca p2"),
        QStringLiteral("            on p2.id_parametro_balanca = i2.id_parametro_balanca"),
        QStringLiteral("         where p2.estacao = p.estacao and p2.codigo_empresa = p.codigo_empresa"),
        QStringLiteral("           and NVL(i2.porta, i2.ip || ':' || i2.ip_porta) < ") + kPortaDoItem + QStringLiteral(") INDICE"),
        QStringLiteral("  from korva_pcp.parametro_balanca_item i"),
        QStringLiteral("  join korva_pcp.parametro_balanca p on p.id_parametro_balanca = i.id_parametro_balanca"),
        QStringLiteral("  left join korva_pcp.balanca b on b.id_balanca = i.id_balanca"),
        QStringLiteral(" where p.estacao = :NOME_ESTACAO"),
        QStringLiteral("   and p.codigo_empresa = :CODIGO_EMPRESA"),
        QStringLiteral("   and i.PADRAO = 1"),
        QStringLiteral(" order by i.id_parametro_balanca_item"),
    };
}

// Returns one row per distinct port with its lowest item id, ordered by port text. INDICE uses the
// same comparison, so it counts the rows before it.
QStringList Q_ListaBalanca()
{
    // INDICE: the position of the port among the station's ports, from 0.
    return {
        QStringLiteral("select (select count(distinct NVL(i2.porta, i2.ip || ':' || i2.ip_porta))"),
        QStringLiteral("          from korva_pcp.parametro_balanca_item i2 join korva_pcp.parametro_balanca p2"),
        QStringLiteral("            on p2.id_parametro_balanca = i2.id_parametro_balanca"),
        QStringLiteral("         where p2.estacao = :NOME_ESTACAO and p2.codigo_empresa = :CODIGO_EMPRESA"),
        QStringLiteral("           and NVL(i2.porta, i2.ip || ':' || i2.ip_porta) < x.PORTA) INDICE,"),
        QStringLiteral("       x.PORTA, x.ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("  from (select ") + kPortaDoItem + QStringLiteral(" PORTA, min(i.id_parametro_balanca_item) ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("          from korva_pcp.parametro_balanca_item i"),
        QStringLiteral("          join korva_pcp.parametro_balanca p on p.id_parametro_balanca = i.id_parametro_balanca"),
        QStringLiteral("         where p.estacao = :NOME_ESTACAO"),
        QStringLiteral("           and p.codigo_empresa = :CODIGO_EMPRESA"),
        QStringLiteral("         group by ") + kPortaDoItem + QStringLiteral(") x"),
        QStringLiteral(" order by x.PORTA"),
    };
}

QStringList MainTable()
{
    return {
        QStringLiteral("select * from ("),
        QStringLiteral("select pa.id_producao_automatica, to_char(pa.id_pre_etiqueta) id_pre_etiqueta, pa.id_linha_producao,"),
        QStringLiteral("       pa.data_criacao, pa.mensagem_erro mensagem, le.data_etiqueta,"),
        QStringLiteral("       NVL(le.id_tabela_pcp, pa.id_tabela_pcp) op, le.numero_caixa,"),
        QStringLiteral("       le.peso + decode(NVL(pr.tara_producao, 0), 0, le.tara_total, pr.tara_producao) peso,"),
        QStringLiteral("       decode(NVL(pr.tara_producao, 0), 0, le.tara_total, pr.tara_producao) tara,"),
        QStringLiteral("       NVL(le.peso, pe.peso_liquido) peso_liquido, pr.codigo_produto, pr.descricao descproduto,"),
        QStringLiteral("       le.quantidade qtd_pecas"),
        QStringLiteral("  from korva_pcp.producao_automatica pa"),
        QStringLiteral("  left join korva_pcp.pre_etiqueta pe on pe.id_pre_etiqueta = pa.id_pre_etiqueta"),
        QStringLiteral("  left join korva_pcp.lote_entrada le on le.id_lote_entrada = pa.id_lote_entrada"),
        QStringLiteral("  left join korva_ven.produto pr on pr.sequencial_produto = NVL(le.sequencial_produto, pe.sequencial_produto)"),
        QStringLiteral(" where pa.origem_automatica = 1"),
        QStringLiteral("   and pa.id_pre_etiqueta is not null"),
        QStringLiteral("   and trunc(pa.data_criacao) = trunc(:data_criacao)"),
        QStringLiteral("   and (:id_linha_producao = 0 or pa.id_linha_producao = :id_linha_producao)"),
        QStringLiteral("union all"),
        QStringLiteral("select pa.id_producao_automatica, null, pa.id_linha_producao, pa.data_criacao, pa.mensagem_erro, null,"),
        QStringLiteral("       pa.id_tabela_pcp, null, null, null, null, null, null, null"),
        QStringLiteral("  from korva_pcp.producao_automatica pa"),
        QStringLiteral(" where pa.id_pre_etiqueta is null"),
        QStringLiteral("   and trunc(pa.data_criacao) = trunc(:data_criacao)"),
        QStringLiteral("   and (:id_linha_producao = 0 or pa.id_linha_producao = :id_linha_producao)"),
        QStringLiteral(")"),
        QStringLiteral(" order by id_producao_automatica desc"),
    };
}

QStringList Q_ListError()
{
    // Example label and reading texts shared by several codes below; they are embedded as they
    // stand.
    const QString label3 = QStringLiteral("CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g");
    const QString texto3 = QStringLiteral("CCCCCCCCCSSSSSSSSSSTPP%12345g");
    // Each row holds a code, a description and two optional example texts; an empty text becomes
    // SQL null.
    const struct {
        const char *codigo;
        const char *descricao;
        QString label1, label2;
    } linhas[] = {
        {"ERROR_0001", "Não leitura de pré-etiqueta na balança",
         QStringLiteral("CB1_Balanza = 0000000000000000000000 Peso = 12345g"), QStringLiteral("0000000000000000000000%12345g")},
        {"ERROR_0002", "Não leitura de peso na balança", QStringLiteral("CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 00000g"),
         QStringLiteral("CCCCCCCCCSSSSSSSSSSTPP%00000g")},
        {"ERROR_0003", "Peso fora do range ou diferente com o primário", label3, texto3},
        {"ERROR_0004", "Código não gerado no encaixotamento (Caixa não existe)", label3, texto3},
        {"ERROR_0005", "Código com etiqueta de caixa gerada (Caixa já utilizada)", label3, texto3},
        {"ERROR_0006", "Código sem ordem de produção", label3, QStringLiteral("CCCCCCCCCSSSSSSSSSSTPP")},
        {"ERROR_0007", "Peso médio não coincide com pesagem", label3, texto3},
        {"ERROR_0008", "Peso abaixo do permitido", label3, texto3},
        {"ERROR_0009", "Peso acima do permitido", label3, texto3},
        {"ERROR_0010", "ERROR_0010: Não leitura de quantidade de peças", label3, QStringLiteral("CCCCCCCCCSSSSSSSSSST00%12345g")},
        {"ERROR_0011", "Quantidade de peças abaixo do permitido", {}, {}},
        {"ERROR_0012", "Quantidade de peças acima do permitido", {}, {}},
        {"ERROR_0013", "Quantidade de OP acima do permitido", {}, {}},
        {"ERROR_0014", "Linha de produção não está ativa ou não pertence a linha automática", {}, {}},
        {"ERROR_0015", "Utilização de peso padrão fora do limite mínimo e máximo permitidos", {}, {}},
        {"ERROR_0016", "Item já concluído!", {}, {}},
        {"ERROR_0017",
         "Quantidade de peça informada ultrapassou a quantidade restante possível em relação a matéria prima que entrou na "
         "produção!",
         {}, {}},
        {"ERROR_0018", "Coleta de amostra não realizada!", {}, {}},
        {"ERROR_0019", "Layout de etiqueta com diferença no tamanho de caracteres permitidos.", {}, {}},
        {"ERROR_0020", "Caixa selecionada para Coleta de Amostra.", {}, {}},
        {"ERROR_0021", "O.P já atingiu a quantidade de peso programada para este produto.", {}, {}},
        {"ERROR_0022", "Falta pesar o restante da O.P", {}, {}},
        {"ERROR_9992", "Erro na impressão da etiqueta testeira", {}, {}},
        {"ERROR_9993", "Erro ao montar estrutura de leitura: Quantidade de tag's divergente", {}, {}},
        {"ERROR_9994", "Erro ao buscar nomes da tag's na tabela de parâmetros", {}, {}},
        {"ERROR_9995", "Tag referente ao servidor divergente ou não parametrizada", {}, {}},
        {"ERROR_9996", "Tag referente ao identificador de leitura divergente ou não parametrizada", {}, {}},
        {"ERROR_9997", "Tag referente aos dados da balança divergente ou não parametrizada", {}, {}},
        {"ERROR_9998", "Tag referente a confirmação de leitura divergente ou não parametrizada", {}, {}},
        {"ERROR_9999", "Erro geral", {}, {}},
    };
    // Each entry becomes one select from dual joined by union all, which keeps the catalogue's
    // order and any duplicates. Codes are read as Latin-1, and descriptions are decoded as UTF-8
    // so accented text survives.
    QStringList sql;
    for (const auto &l : linhas) {
        if (!sql.isEmpty())
            sql << QStringLiteral("union all");
        sql << QStringLiteral("select %1 CODIGO, %2 DESCRICAO, %3 LABEL1, %4 LABEL2 from dual")
                   .arg(literal(QString::fromLatin1(l.codigo)), literal(QString::fromUtf8(l.descricao)),
                        l.label1.isEmpty() ? QStringLiteral("null") : literal(l.label1),
                        l.label2.isEmpty() ? QStringLiteral("null") : literal(l.label2));
    }
    return sql;
}

QStringList PreEtiquetaPorIdAlfa()
{
    // Finds a pre-label by its alphanumeric id, returning its line, sample flag and sample
    // collection date.
    return {
        QStringLiteral("select pe.id_pre_etiqueta, pe.id_linha_producao, pe.amostra, pe.data_coleta_amostra"),
        QStringLiteral("  from korva_pcp.pre_Etiqueta pe"),
        QStringLiteral(" where  pe.id_alfa    = :vIdAlfanumerico      "),
    };
}

QStringList PreEtiquetaPorNumero()
{
    // Same columns as the alphanumeric lookup, keyed by the numeric pre-label id.
    return {
        QStringLiteral("select pe.id_pre_etiqueta, pe.id_linha_producao, pe.amostra, pe.data_coleta_amostra"),
        QStringLiteral("  from korva_pcp.pre_Etiqueta pe"),
        QStringLiteral(" where  pe.id_pre_etiqueta    = :id_pre_etiqueta      "),
    };
}

}  // namespace korva::automation::sql
