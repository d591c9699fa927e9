/*
 * Builds the integration data module, which holds one db::Query per question the integration asks.
 * All queries are children of the module on the same database name, and each gets its fixed SQL
 * here. Callers bind the named parameters and open or run each query. Purchase-order queries share
 * :ID_ORDEM_COMPRA_GADO, slaughter-day queries share :data_abate, lot queries share
 * :id_lote_abate, and the line, contingency and log queries each take their own key.
 */
#include "integration/U_DataModuleVelquoraAPI.h"

namespace korva::integration {

namespace {

// The SQL literals are UTF-8, and setText replaces any text the query held before.
void setSql(db::Query &query, const char *sql)
{
    query.sql().setText(QString::fromUtf8(sql));
}

}  // namespace

// Each query gets this module as its parent, so all of them are destroyed with it.
TDMVelquoraAPI::TDMVelquoraAPI(const QString &databaseName, QObject *parent)
    : QObject(parent),
      q_recebimento_gado(databaseName, this),
      q_recebimento_gado_item(databaseName, this),
      q_recebimento_curral(databaseName, this),
      q_recebimento_balancao(databaseName, this),
      q_recebimento_nota_produtor(databaseName, this),
      q_recebimento_nota_produtor_item(databaseName, this),
      Q_OrdemCompraGado(databaseName, this),
      Q_recebimento_cnpj(databaseName, this),
      q_lote_abate(databaseName, this),
      q_lote_abate_curral(databaseName, this),
      q_carcaca_pesagem(databaseName, this),
      q_carcaca_pesagem_lote(databaseName, this),
      q_lote_abate_cnpj(databaseName, this),
      Q_LinhaProducao(databaseName, this),
      Q_LinhaProducaoOrdemCompra(databaseName, this),
      Q_VelquoraApi_Contingencia(databaseName, this),
      q_log_integracao(databaseName, this),
      Q_InsereLog(databaseName, this)
{
    // The receipts of one purchase order. The inner join adds the order's integration id and
    // slaughter date, and drops any receipt whose order row is missing.
    setSql(q_recebimento_gado,
           "SELECT R.ID_RECEBIMENTO_GADO, R.DATA_EMISSAO, R.CONFERENTE, R.ID_PROPRIEDADE_RURAL, R.ID_ORDEM_COMPRA_GADO,\n"
           "       R.ID_ENTIDADE_PROPRIETARIO, R.OBSERVACAO, R.ID_PESAGEM_GADO, R.MEIO_TRANSPORTE, R.PECUARISTA_PRINCIPAL,\n"
           "       R.KM_RECEBIMENTO, R.KM_NEGOCIADO, R.DATA_EMBARQUE, R.DATA_CHEGADA, R.PLACA_CAMINHAO, R.VALOR_FRETE,\n"
           "       R.KM_NEGOCIADO_TERRA, R.TEMPO_VIAGEM, R.CABECAS_NEGOCIADA, R.UF_PLACA, R.USUARIO_FECHAMENTO,\n"
           "       R.DATA_FECHAMENTO, O.ID_ORDEM_COMPRA_INTEGRACAO, O.DATA_ABATE\n"
           "  FROM KORVA_PEC.RECEBIMENTO_GADO R\n"
           " INNER JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO\n"
           " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
           " ORDER BY R.ID_RECEBIMENTO_GADO");
    // The items of every receipt of the order, reached through the receipt. Ordering by item id
    // keeps the same order on every run.
    setSql(q_recebimento_gado_item,
           "SELECT I.ID_ITEM_RECEBIMENTO_GADO, I.ID_ESPECIE_GADO, I.ID_RECEBIMENTO_GADO, I.QUANTIDADE, I.ID_RACA\n"
           "  FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I\n"
           " INNER JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO\n"
           " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
           " ORDER BY I.ID_ITEM_RECEBIMENTO_GADO");
    // The pens tied to those receipt items, joined up through item and receipt to the order.
    setSql(q_recebimento_curral,
           "SELECT C.ID_LOTE_ABATE_CURRAL, C.ID_LOTE_ABATE, C.QUANTIDADE, C.NUMERO_CURRAL, C.OBSERVACAO,\n"
           "       C.ID_ITEM_RECEBIMENTO_GADO, C.SITUACAO, C.QUANTIDADE_MORTO, C.QUANTIDADE_REJEITADO, C.RASTREADO,\n"
           "       C.QUANTIDADE_EMERGENCIA\n"
           "  FROM KORVA_PEC.LOTE_ABATE_CURRAL C\n"
           " INNER JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO I ON I.ID_ITEM_RECEBIMENTO_GADO = C.ID_ITEM_RECEBIMENTO_GADO\n"
           " INNER JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = I.ID_RECEBIMENTO_GADO\n"
           " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
           " ORDER BY C.ID_LOTE_ABATE_CURRAL");
    // The weighings that the order's receipts point to. Because of the IN subquery, a weighing
    // shared by two receipts comes out once.
    setSql(q_recebimento_balancao,
           "SELECT P.*\n"
           "  FROM korva_pec.pesagem_gado P\n"
           " WHERE P.id_pesagem_gado IN (SELECT R.id_pesagem_gado FROM korva_pec.recebimento_gado R\n"
           "                              WHERE R.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)\n"
           " ORDER BY P.id_pesagem_gado");
    // The producer invoices of the order, with all their columns.
    setSql(q_recebimento_nota_produtor,
           "SELECT N.*\n"
           "  FROM korva_pec.nota_fiscal_produtor N\n"
           " WHERE N.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
           " ORDER BY N.id_nota_fiscal_produtor");
    // The items of those invoices, selected through an IN subquery on the order.
    setSql(q_recebimento_nota_produtor_item,
           "SELECT I.*\n"
           "  FROM korva_pec.item_nota_fiscal_produtor I\n"
           " WHERE I.id_nota_fiscal_produtor IN (SELECT N.id_nota_fiscal_produtor FROM korva_pec.nota_fiscal_produtor N\n"
           "                                      WHERE N.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)\n"
           " ORDER BY I.id_item_nota_fiscal_produtor");
    // Gives the order's integration id, or no row when the order does not exist.
    setSql(Q_OrdemCompraGado,
           "SELECT o.id_ordem_compra_integracao FROM korva_pec.ordem_compra_gado o\n"
           " WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO");
    // The company's tax number reduced to digits by so_numero and cut to 20 characters, found
    // through the order's company.
    setSql(Q_recebimento_cnpj,
           "SELECT substr(korva.so_numero(e.cgc),1,20) cnpj\n"
           "  FROM korva_pec.ordem_compra_gado o\n"
           " INNER JOIN korva_fis.empresa e ON e.codigo_empresa = o.codigo_empresa\n"
           " WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO");
    // The lots of one slaughter day. trunc drops the time on both sides, so a lot at 14:30 matches
    // a :data_abate of that day at 00:00. Lots whose order has no integration id are left out.
    setSql(q_lote_abate,
           "SELECT o.id_ordem_compra_integracao, l.id_lote_abate, l.data, l.sequencia, l.numero_lote, l.id_ordem_compra_gado,\n"
           "       l.integral, l.situacao_lote, l.rastreado, l.habilitado_ue, l.qtde_graxa_boi, l.qtde_graxa_vaca,\n"
           "       l.data_fechamento, l.usuario_fechamento\n"
           "  FROM korva_pec.lote_abate l\n"
           " INNER JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
           " WHERE trunc(l.data) = trunc(:data_abate)\n"
           "   AND o.id_ordem_compra_integracao IS NOT NULL\n"
           " ORDER BY l.sequencia, l.id_lote_abate");
    // The pens of the same lots, under the same day and integration filter, ordered by lot and
    // then by pen.
    setSql(q_lote_abate_curral,
           "SELECT c.id_lote_abate_curral, c.id_lote_abate, c.id_item_recebimento_gado, c.numero_curral, c.quantidade,\n"
           "       c.quantidade_morto, c.quantidade_rejeitado, c.quantidade_emergencia, c.situacao\n"
           "  FROM korva_pec.lote_abate_curral c\n"
           " INNER JOIN korva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate\n"
           " INNER JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
           " WHERE trunc(l.data) = trunc(:data_abate)\n"
           "   AND o.id_ordem_compra_integracao IS NOT NULL\n"
           " ORDER BY c.id_lote_abate, c.id_lote_abate_curral");
    // The carcass weighings of one lot, in weighing order.
    setSql(q_carcaca_pesagem,
           "SELECT C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.CARCACA1, C.CARCACA2, C.PESO1, C.PESO2,\n"
           "       C.ID_QUALIDADE_CARCACA, C.ID_TIPIFICACAO_GADO, C.ID_LOTE_ABATE, C.ID_ESPECIE_GADO,\n"
           "       C.ID_TIPIFICACAO_CARCACA, C.ID_ENDERECO_ALMOXARIFADO, C.ORIGEM, C.MODIFICADO, C.TARA,\n"
           "       C.ID_OCORRENCIA_ABATE, C.NOME_TERMINAL\n"
           "  FROM KORVA_PEC.CARCACA_PESAGEM C\n"
           " WHERE C.ID_LOTE_ABATE = :id_lote_abate\n"
           " ORDER BY C.ID_CARCACA_PESAGEM");
    // The lot's closing data. There is no row when the lot's order has no integration id.
    setSql(q_carcaca_pesagem_lote,
           "SELECT o.id_ordem_compra_integracao, l.id_lote_abate, l.data_encerramento, l.usuario_encerramento\n"
           "  FROM korva_pec.lote_abate l\n"
           " INNER JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
           " WHERE l.id_lote_abate = :id_lote_abate\n"
           "   AND o.id_ordem_compra_integracao IS NOT NULL");
    // The tax number as above, taken through the lot's own company instead of the order's.
    setSql(q_lote_abate_cnpj,
           "SELECT substr(korva.so_numero(e.cgc),1,20) cnpj\n"
           "  FROM korva_pec.lote_abate l\n"
           " INNER JOIN korva_fis.empresa e ON e.codigo_empresa = l.codigo_empresa\n"
           " WHERE l.id_lote_abate = :id_lote_abate");
    // MAX folds the lines of all the day's integrated orders into a single row, taking each
    // column's maximum on its own. When there is no such order, the row holds nulls.
    setSql(Q_LinhaProducao,
           "SELECT MAX(lp.utiliza_integ_api_velquora) utiliza_integ_api_velquora,\n"
           "       MAX(lp.modo_operacao_integracao) modo_operacao_integracao,\n"
           "       MAX(lp.id_linha_producao) id_linha_producao\n"
           "  FROM korva_pcp.linha_producao lp\n"
           " WHERE lp.id_linha_producao IN (SELECT o.id_linha_producao\n"
           "                                  FROM korva_pec.ordem_compra_gado o\n"
           "                                 INNER JOIN korva_pec.lote_abate l ON l.id_ordem_compra_gado = o.id_ordem_compra_gado\n"
           "                                 WHERE trunc(l.data) = trunc(:data_abate)\n"
           "                                   AND o.id_ordem_compra_integracao IS NOT NULL)");
    // The production line of one order. An order without a line gives no row because of the inner
    // join.
    setSql(Q_LinhaProducaoOrdemCompra,
           "SELECT lp.utiliza_integ_api_velquora, lp.modo_operacao_integracao, lp.id_linha_producao,\n"
           "       o.id_ordem_compra_integracao\n"
           "  FROM korva_pec.ordem_compra_gado o\n"
           " INNER JOIN korva_pcp.linha_producao lp ON lp.id_linha_producao = o.id_linha_producao\n"
           " WHERE o.id_ordem_compra_gado = :id_ordem_compra_gado");
    // The highest id among the line's open contingencies, those with no end date. MAX always gives
    // one row, which is null when none is open.
    setSql(Q_VelquoraApi_Contingencia,
           "SELECT MAX(c.id_velquoraapi_contingencia) id_velquoraapi_contingencia\n"
           "  FROM korva_pcp.velquoraapi_contingencia c\n"
           " WHERE c.id_linha_producao = :id_linha_producao\n"
           "   AND c.data_fim IS NULL");
    // One log entry with its API's name, reached through its resource. nvl prefers the text key
    // and falls back to the numeric key.
    setSql(q_log_integracao,
           "SELECT l.identificador, a.nome nomeAPI, nvl(l.chave_caracter, l.chave) chave, l.id_velquoraapi_contingencia\n"
           "  FROM korva_mat.integracao_log l\n"
           " INNER JOIN korva_mat.integracao_recurso r ON r.id_integracao_recurso = l.id_integracao_recurso\n"
           " INNER JOIN korva_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api\n"
           " WHERE l.id_integracao_log = :id_integracao_log");
    // A PL/SQL block with no result set that passes its nine named parameters to the log package's
    // insert procedure.
    setSql(Q_InsereLog,
           "BEGIN\n"
           "  korva_mat.pkg_integracao_log.inserir_log(:p_id_integracao_recurso, :p_identificador, :p_chave, :p_situacao,\n"
           "    :p_jsonenvio, :p_jsonretorno, :p_mensagemretorno, :p_resolve_pendencia, :p_id_velquoraapi_contingencia);\n"
           "END;");
}

}  // namespace korva::integration
