#pragma once
// The statements of the production cycle (what the reading thread runs for each box), in
// the database's Oracle dialect, as lines of a query. Keys and values are bound parameters.

#include <QStringList>

namespace korva::automation::ciclo_sql {

// --- the box and its line -------------------------------------------------------------
/// A success row of the pre-label (:id_pre_etiqueta): the box it produced.
QStringList CaixaJaProduzida();
/// The pre-label (:id_pre_etiqueta) with its line and the line's company.
QStringList PreEtiquetaELinha();
/// Q_LinhaProducao: the line (:id_linha_producao) when it is an active automated line of
/// the session's user in a company the user may see.
QStringList Q_LinhaProducao();
/// The inspection number of a company (:codigo_empresa).
QStringList SifEmpresa();
/// Q_Parametros: the company's production parameters (:codigo_empresa), its times of day
/// as "HH24:MI" texts.
QStringList Q_Parametros();

// --- orders and products ----------------------------------------------------------------
/// Q_OrdemProducaoDefault: the company's default order and the line's orders programmed
/// for the day (:codigo_produto, :id_linha_producao, :codigo_empresa, :data, :id_processo).
QStringList Q_OrdemProducaoDefault();
/// Q_Prioridade_OP: the line's orders for the product whatever their day
/// (:codigo_produto, :id_linha_producao, :id_processo).
QStringList Q_Prioridade_OP();
/// Q_OrdemProducao: the orders of key list 9 with their item for the product
/// (:codigo_produto, :permite_selecionar_op).
QStringList Q_OrdemProducao();
/// Q_DetalhesProduto: the product and the order item (:ordem_producao,
/// :id_item_tabela_pcp, :codigo_produto, :origem).
QStringList Q_DetalhesProduto();
/// The state of an order item (:id_item_tabela_pcp).
QStringList SituacaoItem();
/// Q_Tara: the packaging of the product and item (:p_qtd_pc, :id_item_tabela_pcp,
/// :codigo_produto).
QStringList Q_Tara();
/// Q_Layout_Ordem (:layout_reprocesso, :codigo_produto, :id_tabela_pcp) and Q_Layout
/// (:codigo_produto).
QStringList Q_Layout_Ordem();
QStringList Q_Layout();
/// The piece control of the item's destination (:id_ordem_venda, null: the domestic one).
QStringList ControlePecaDestino();
/// Q_ValidarEtiqueta: the pieces the boxes of an item (:id_item_tabela_pcp) of a product
/// (:codigo_produto) may still report, QUANTIDADE_PC_RESTANTE: the heads taken into
/// production for the item times the pieces one head gives, less the pieces of the order's
/// production boxes of the product, its product group or its composition family. One row;
/// none when the item or the product is not there.
QStringList Q_ValidarEtiqueta();
/// An item (:id_item_tabela_pcp): its planned quantity, the weight of its boxes and their count.
QStringList QuantidadeProduzidaItem();
/// Closes an item (:id_item_tabela_pcp, :sequencial_produto).
QStringList ConcluiItem();

// --- lots and sampling --------------------------------------------------------------------
QStringList Q_DestinoOP();
QStringList Q_LoteSeparacao();
QStringList Q_PreEtiquetaQtdAmostra();
QStringList Q_PreEtiqueta();
QStringList Q_BuscaOPAtiva();
QStringList AtualizaLoteSeparacao();
QStringList FechaLoteSeparacao();
QStringList UltimaSequenciaLote();
QStringList Q_InsereLoteSeparacao();
QStringList Q_AlteraPreEtiqueta();

// --- registration -----------------------------------------------------------------------
QStringList ProximoIdLoteEntrada();
QStringList Q_InsereLoteEntrada();
QStringList ProximoIdProducaoAutomatica();
QStringList Q_InsereProducao_Automatica();

}  // namespace korva::automation::ciclo_sql
