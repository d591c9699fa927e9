/*
 * Builds the SQL text used by the automatic box cycle, one statement per function, each returned
 * as a QStringList with one element per line. Statements keep named placeholders (":name") for the
 * caller to bind; nothing here opens a connection or runs a query, and no state is shared between
 * calls. The reads cover the pre-label, line, parameters, orders, product, tare, layout, remaining
 * pieces and lot separation; the writes insert lote_entrada, producao_automatica and
 * lote_separacao rows and update pre_etiqueta, lote_separacao and the order item. The two sequence
 * reads return ids that the matching inserts then take as binds, so each must run before its
 * insert.
 */
#include "automation/cycle_queries.h"

#include <QString>

namespace korva::automation::ciclo_sql {

namespace {

// Decodes the literal as UTF-8 and splits it only on '\n', so each element is one SQL line without
// its newline; a literal without newlines gives a one-element list.
QStringList linhas(const char *texto)
{
    return QString::fromUtf8(texto).split(QLatin1Char('\n'));
}

// The production-control condition of an order (alias t): when its company controls
// production, the order must be started and its last history entry one of `ultimas`.
QString controleProducao(const char *ultimas)
{
    // The condition starts with "and" and uses the aliases pa and t, so it must follow a where
    // clause of a query that defines both. `ultimas` is pasted in verbatim through arg(), so it
    // must already be a quoted SQL list such as "'A', 'S'". When pa has no row (left join) or its
    // flag is not 1, nvl(...,0) <> 1 holds and the history check is skipped. Example with "'S'":
    // an order of a controlling company passes only when the package reports 'Iniciada' and a
    // history row at its latest data_hora has situacao 'S'.
    return QStringLiteral(
               "   and (nvl(pa.utiliza_controle_producao, 0) <> 1\n"
               "        or (korva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'\n"
               "            and exists (select 1 from korva_pcp.historico_horas_tabela_pcp h\n"
               "                         where h.id_tabela_pcp = t.id_tabela_pcp and h.situacao in (%1)\n"
               "                           and h.data_hora = (select max(h2.data_hora) from korva_pcp.historico_horas_tabela_pcp h2\n"
               "                                               where h2.id_tabela_pcp = t.id_tabela_pcp))))")
        .arg(QLatin1String(ultimas));
}

}  // namespace

// Only rows with a non-null id_lote_entrada count, so a pre-label that has producao_automatica
// rows with a null id_lote_entrada still returns nothing. Any returned row means a lote_entrada
// was already recorded for the pre-label.
QStringList CaixaJaProduzida()
{
    return linhas(" select id_lote_entrada from korva_pcp.producao_automatica\n"
                  "  where id_pre_etiqueta = :id_pre_etiqueta\n"
                  "  and id_lote_entrada is not null");
}

// The inner join to linha_producao means a pre-label whose line row is missing returns no row,
// exactly like an unknown pre-label id.
QStringList PreEtiquetaELinha()
{
    return linhas("select pe.id_pre_etiqueta, pe.id_linha_producao, pe.amostra, pe.data_coleta_amostra, l.codigo_empresa\n"
                  "  from korva_pcp.pre_etiqueta pe\n"
                  "  join korva_pcp.linha_producao l on l.id_linha_producao = pe.id_linha_producao\n"
                  " where pe.id_pre_etiqueta = :id_pre_etiqueta");
}

// A row comes back only when the line is active, uses the automated belt, is assigned to the
// session user (trim(user)) and belongs to a company listed in empresas_permitidas. Failing any
// one of these looks the same as an unknown id: no row. A user with several usuario_linha_producao
// rows for the line would get the line once per row.
QStringList Q_LinhaProducao()
{
    return linhas("select l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_almoxarifado_producao,\n"
                  "       l.fornecedor_esteira_automat, l.tipo_processo, l.codigo_fabrica, l.desativar_controle_pc_produz,\n"
                  "       l.permite_selecionar_op, l.id_layout_pre_etq_erro, l.imprime_etiqueta_erro, l.timeout_pesagem\n"
                  "  from korva_pcp.linha_producao l\n"
                  "  join korva_pcp.usuario_linha_producao u on u.id_linha_producao = l.id_linha_producao\n"
                  " where l.id_linha_producao = :id_linha_producao\n"
                  "   and l.ativa = 1\n"
                  "   and l.utiliza_esteira_automatizada = 1\n"
                  "   and u.usuario = trim(user)\n"
                  "   and l.codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)");
}

// One row per company code; no row when the company is absent from korva_fis.empresa.
QStringList SifEmpresa()
{
    return linhas(" select e.sif\n"
                  "   from korva_fis.empresa e\n"
                  "  where e.codigo_empresa     = :codigo_empresa");
}

// Both times come back as 'HH24:MI' text, zero-padded to five characters, so string comparison
// follows clock order, e.g. '07:30' < '13:05'. The inner join to empresa drops the row when the
// company is missing; the left join leaves imprime_empresa null when parametro_numero_etiqueta has
// no row.
QStringList Q_Parametros()
{
    return linhas("select p.codigo_empresa, p.id_tabela_pcp, p.producao, p.reprocessamento, p.reclassificacao,\n"
                  "       to_char(p.hora_inicio_dia, 'HH24:MI') hora_inicio_dia, to_char(sysdate, 'HH24:MI') hora_transacao,\n"
                  "       p.informar_layout_reprocesso, p.tara_carretilha, p.tara_gancheira, p.habilitado_ue,\n"
                  "       p.utiliza_controle_producao, n.imprime_empresa, e.sif\n"
                  "  from korva_pcp.parametros p\n"
                  "  join korva_fis.empresa e on e.codigo_empresa = p.codigo_empresa\n"
                  "  left join korva_pcp.parametro_numero_etiqueta n on n.codigo_empresa = p.codigo_empresa\n"
                  " where p.codigo_empresa = :codigo_empresa");
}

// Candidate orders for the line in two groups: grupo 0 is the company's default order from
// parametros, grupo 1 the orders programmed for :data. Sorting by grupo puts the default order
// first, then by order and item priority. The default branch accepts only a last history of 'S',
// the dated branch 'A' or 'S'. A product code of '0' and a process of 0 act as wildcards.
QStringList Q_OrdemProducaoDefault()
{
    // This filter is pasted into both branches, so every placeholder in it occurs twice in the
    // final text and has to be bound by name. It ends with a newline so the production-control
    // condition starts on its own line.
    const QString filtro = QStringLiteral(
        "   and (p.codigo_produto = :codigo_produto or :codigo_produto = '0')\n"
        "   and i.situacao = 'A'\n"
        "   and t.situacao = 'A'\n"
        "   and t.id_linha_producao = :id_linha_producao\n"
        "   and (i.id_processo = :id_processo or :id_processo = 0)\n");
    // controleProducao ends without a newline, so each following piece starts with "\n" to keep
    // "union all" and "order by" on separate lines. The outer select exists so that order by can
    // use the union's column aliases.
    return (QStringLiteral(
                "select * from (\n"
                "select lpad(t.id_tabela_pcp, 9, '0') id_tabela_pcp, i.id_item_tabela_pcp,\n"
                "       case when t.data_programacao is null then 1 else 0 end generica,\n"
                "       t.id_linha_producao, i.data_etiqueta, 0 grupo, 0 prioridade, 0 prioridade_producao\n"
                "  from korva_pcp.parametros pa\n"
                "  join korva_pcp.tabela_pcp t on t.id_tabela_pcp = pa.id_tabela_pcp\n"
                "  join korva_pcp.item_tabela_pcp i on i.id_tabela_pcp = t.id_tabela_pcp\n"
                "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
                " where pa.codigo_empresa = :codigo_empresa\n")
            + filtro + controleProducao("'S'")
            + QStringLiteral(
                "\nunion all\n"
                "select lpad(t.id_tabela_pcp, 9, '0') id_tabela_pcp, i.id_item_tabela_pcp,\n"
                "       case when t.data_programacao is null then 1 else 0 end generica,\n"
                "       t.id_linha_producao, i.data_etiqueta, 1 grupo, nvl(t.prioridade, 0) prioridade,\n"
                "       nvl(i.prioridade_producao, 0) prioridade_producao\n"
                "  from korva_pcp.tabela_pcp t\n"
                "  join korva_pcp.item_tabela_pcp i on i.id_tabela_pcp = t.id_tabela_pcp\n"
                "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
                "  left join korva_pcp.parametros pa on pa.codigo_empresa = t.codigo_empresa\n"
                " where t.data_programacao = :data\n")
            + filtro + controleProducao("'A', 'S'")
            + QStringLiteral("\n) order by grupo, prioridade, prioridade_producao"))
        .split(QLatin1Char('\n'));
}

// Orders of the product on the line with both order and item active, filtered by visualizaOpTurno,
// whose null result counts as visible through nvl(...,1). "order by ..., 3" sorts on the third
// column, data_etiqueta_ordem, which falls back to today when the item has no label date.
QStringList Q_Prioridade_OP()
{
    return (QStringLiteral(
                "select lpad(t.id_tabela_pcp, 9, '0') id_tabela_pcp, t.prioridade,\n"
                "       nvl(i.data_etiqueta, trunc(sysdate)) data_etiqueta_ordem, i.id_item_tabela_pcp,\n"
                "       case when t.data_programacao is null then 1 else 0 end generica, i.data_etiqueta, t.descricao\n"
                "  from korva_pcp.tabela_pcp t\n"
                "  join korva_pcp.item_tabela_pcp i on i.id_tabela_pcp = t.id_tabela_pcp\n"
                "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
                "  left join korva_pcp.parametros pa on pa.codigo_empresa = t.codigo_empresa\n"
                " where p.codigo_produto = :codigo_produto\n"
                "   and t.id_linha_producao = :id_linha_producao\n"
                "   and i.situacao = 'A'\n"
                "   and t.situacao = 'A'\n"
                "   and (i.id_processo = :id_processo or :id_processo = 0)\n"
                "   and nvl(korva_pcp.pkg_linha_producao.visualizaOpTurno(t.id_tabela_pcp, t.id_linha_producao, 'I'), 1) = 1\n")
            + controleProducao("'A', 'S'")
            + QStringLiteral("\n order by t.prioridade, i.prioridade_producao, 3"))
        .split(QLatin1Char('\n'));
}

// The order ids must already be in korva.clausula_in under chave 9 when this runs. The left joins
// keep an order that has no item of the product, returning it with null item columns.
// unidade_produzida_pallet becomes 'Cx' only for 'C'; every other value, null included, becomes
// 'Kg'.
QStringList Q_OrdemProducao()
{
    // The item: the order's first item of the product (its lowest id), or every item of the
    // product when the line lets the operator choose among them.
    return linhas(
        "select t.id_tabela_pcp, t.id_tabela_pcp || ' - ' || t.descricao descricao, t.operacao,\n"
        "       i.id_item_tabela_pcp, i.situacao, p.codigo_produto, i.prioridade_producao, m.codigo_almoxarifado,\n"
        "       i.imprime_etiqueta_pallet, i.id_layout_etiqueta_pallet, i.quantidade_produzida_pallet,\n"
        "       case when i.unidade_produzida_pallet = 'C' then 'Cx' else 'Kg' end unidade_produzida_pallet,\n"
        "       i.enderecar_automaticamente, i.id_endereco_almoxarifado, i.pallet_distinto, i.exige_etiqueta_interna\n"
        "  from korva_pcp.tabela_pcp t\n"
        "  left join korva_pcp.item_tabela_pcp i on i.id_tabela_pcp = t.id_tabela_pcp\n"
        "        and i.sequencial_produto = (select p2.sequencial_produto from korva_ven.produto p2\n"
        "                                     where p2.codigo_produto = :codigo_produto)\n"
        "        and (:permite_selecionar_op = 1\n"
        "             or i.id_item_tabela_pcp = (select min(i2.id_item_tabela_pcp) from korva_pcp.item_tabela_pcp i2\n"
        "                                         where i2.id_tabela_pcp = t.id_tabela_pcp\n"
        "                                           and i2.sequencial_produto = i.sequencial_produto))\n"
        "  left join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
        "  left join korva_mat.material m on m.codigo_material = p.codigo_material\n"
        " where t.id_tabela_pcp in (select c.numero from korva.clausula_in c where c.chave = 9)\n"
        "   and nvl(korva_pcp.pkg_linha_producao.visualizaOpTurno(t.id_tabela_pcp, t.id_linha_producao, 'I'), 1) = 1\n"
        " order by t.prioridade, t.id_tabela_pcp, i.prioridade_producao");
}

// quantidade_produzir is raised by the item's tolerance percent: 1000 with tolerancia 5 gives 1000
// * (1 + 5/100) = 1050. Item validity days override the product's, and data_validade counts from
// the label date unless calcula_validade_sobre is set to something other than 'E', in which case
// it counts from the slaughter date. The origin test falls back to the product line's origin when
// no item matched; if both are null, no row is returned.
QStringList Q_DetalhesProduto()
{
    return linhas(
        "select p.sequencial_produto, p.codigo_produto, p.permite_peso_padrao, p.tipo_peso_padrao, p.peso_liquido,\n"
        "       p.peso_bruto, p.tipo_classificacao, p.utiliza_gancheira, p.tara_gancheira, p.tara_carretilha,\n"
        "       p.variacao_peso_padrao_minimo, p.variacao_peso_padrao_maximo,\n"
        "       i.id_tabela_pcp, i.id_item_tabela_pcp, i.id_ordem_venda, i.data_producao, i.operacao,\n"
        "       nvl(i.qtd_minima_pecas, 0) qtd_minima_pecas, nvl(i.qtd_maxima_pecas, 0) qtd_maxima_pecas,\n"
        "       nvl(i.quantidade_produzir, 0) * (1 + nvl(i.tolerancia, 0) / 100) quantidade_produzir,\n"
        "       nvl(i.dias_validade, p.dias_validade) dias_validade,\n"
        "       nvl(p.tipo_unidade_medida, 'U') tipo_unidade_medida,\n"
        "       nvl(i.limite_minimo_peso, 0) limite_minimo_peso, nvl(i.limite_maximo_peso, 0) limite_maximo_peso,\n"
        "       pl.numero_lote, pl.operacao operacao_lote, i.id_parametro_lote,\n"
        "       nvl(i.id_idioma, le.id_idioma) id_idioma,\n"
        "       case when nvl(p.calcula_validade_sobre, 'E') = 'E'\n"
        "            then i.data_etiqueta + nvl(i.dias_validade, p.dias_validade)\n"
        "            else i.data_abate + nvl(i.dias_validade, p.dias_validade) end data_validade,\n"
        "       i.data_etiqueta, i.data_abate, p.dias_congelamento, i.sexo\n"
        "  from korva_ven.produto p\n"
        "  left join korva_ven.linha l on l.codigo_linha = p.codigo_linha\n"
        "  left join korva_mat.material m on m.codigo_material = p.codigo_material\n"
        "  left join korva_ven.layout_exp le on le.id_layout_exp = m.id_layout_exp\n"
        "  left join korva_pcp.item_tabela_pcp i on i.sequencial_produto = p.sequencial_produto\n"
        "        and i.id_tabela_pcp = :ordem_producao\n"
        "        and i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
        "  left join korva_pcp.parametro_lote pl on pl.id_parametro_lote = i.id_parametro_lote\n"
        " where p.codigo_produto = :codigo_produto\n"
        "   and nvl(i.origem, l.origem) = :origem");
}

// The join to produto only requires the item's product to exist; the row gives the item's state,
// produced quantity and process.
QStringList SituacaoItem()
{
    return linhas("select i.situacao, i.quantidade_produzida, i.id_processo\n"
                  "  from korva_pcp.item_tabela_pcp i\n"
                  "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
                  " where i.id_item_tabela_pcp = :id_item_tabela_pcp");
}

// peso_embalagem is the order's tare when non-zero, else the packaging weight. tara_embalagem is
// the item's value when set, else the gross weight from peso_bruto_produto for :p_qtd_pc pieces
// minus that peso_embalagem. The item is joined by its id alone, so an unmatched id leaves its
// columns null and the nvl defaults apply. Example: tara_ordem_producao 0.5 and packaging 0.8 give
// peso_embalagem 0.5.
QStringList Q_Tara()
{
    return linhas(
        "select nvl(e.utiliza_embalagem_plastica, 0) utiliza_embalagem_plastica,\n"
        "       nvl(e.peso_embalagem_plastica, 0) peso_embalagem_plastica,\n"
        "       case when nvl(i.tara_ordem_producao, 0) <> 0 then i.tara_ordem_producao\n"
        "            else nvl(e.peso_embalagem, 0) end peso_embalagem,\n"
        "       nvl(i.tara_embalagem, 0) + nvl(i.tara_ordem_producao, 0) tara_embalagem_prg,\n"
        "       nvl(i.tara_embalagem,\n"
        "           korva_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, 1, nvl(i.tara_ordem_producao, 0))\n"
        "           - case when nvl(i.tara_ordem_producao, 0) <> 0 then i.tara_ordem_producao\n"
        "                  else nvl(e.peso_embalagem, 0) end) tara_embalagem,\n"
        "       korva_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, 1, 0) tara_total\n"
        "  from korva_ven.produto p\n"
        "  left join korva_ven.embalagem e on e.id_embalagem = p.id_embalagem\n"
        "  left join korva_pcp.item_tabela_pcp i on i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
        " where p.codigo_produto = :codigo_produto");
}

// :layout_reprocesso 'S' picks the reprocessing layout, any other value the normal one; items
// without the chosen layout are excluded. ativo is null when the layout row is missing.
QStringList Q_Layout_Ordem()
{
    return linhas("select decode(:layout_reprocesso, 'S', i.id_layout_exp_reprocesso, i.id_layout_exp) id_layout_exp,\n"
                  "       i.id_idioma, le.ativo\n"
                  "  from korva_pcp.item_tabela_pcp i\n"
                  "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
                  "  left join korva_ven.layout_exp le\n"
                  "         on le.id_layout_exp = decode(:layout_reprocesso, 'S', i.id_layout_exp_reprocesso, i.id_layout_exp)\n"
                  " where p.codigo_produto = :codigo_produto\n"
                  "   and i.id_tabela_pcp = :id_tabela_pcp\n"
                  "   and decode(:layout_reprocesso, 'S', i.id_layout_exp_reprocesso, i.id_layout_exp) is not null");
}

// The layout comes from the product's material, and ativo defaults to 0 when the layout row is
// missing. No row when the product or its material is missing.
QStringList Q_Layout()
{
    return linhas("select m.id_layout_exp, le.id_idioma, nvl(le.ativo, 0) ativo\n"
                  "  from korva_ven.produto p\n"
                  "  join korva_mat.material m on m.codigo_material = p.codigo_material\n"
                  "  left join korva_ven.layout_exp le on le.id_layout_exp = m.id_layout_exp\n"
                  " where p.codigo_produto = :codigo_produto");
}

// With a sale order, the destination of that order; without one, every domestic-market destination
// of type 'D', which may be several rows.
QStringList ControlePecaDestino()
{
    return linhas("select d.utiliza_controle_peca\n"
                  "  from korva_pec.destino_abate d\n"
                  " where (:id_ordem_venda is not null\n"
                  "        and d.id_destino_abate = (select ov.id_destino_abate from korva_ven.ordem_venda ov\n"
                  "                                   where ov.id_ordem_venda = :id_ordem_venda))\n"
                  "    or (:id_ordem_venda is null and d.mercado_interno = 1 and d.tipo_destino = 'D')");
}

// Remaining pieces = heads taken into production for the item × pieces per head (1 when unset) −
// quantity in non-reversed production lote_entrada rows of the whole order for the same product,
// group or family, rounded to 2 places. Example: 120 heads × 2 = 240, minus 200 already boxed,
// gives 40.
QStringList Q_ValidarEtiqueta()
{
    // A box is counted once even when its product shares both the group and the family.
    return linhas(
        "select round(nvl((select sum(m.quantidade_cabecas) from korva_pcp.entrada_materia_prima m\n"
        "                   where m.id_item_tabela_pcp = i.id_item_tabela_pcp), 0) * nvl(p.qtde_pecas_cabeca, 1)\n"
        "             - nvl((select sum(le.quantidade)\n"
        "                      from korva_pcp.lote_entrada le\n"
        "                      join korva_ven.produto pp on pp.sequencial_produto = le.sequencial_produto\n"
        "                     where le.id_tabela_pcp = i.id_tabela_pcp\n"
        "                       and le.producao = 1\n"
        "                       and nvl(le.estorno, 0) = 0\n"
        "                       and (pp.sequencial_produto = p.sequencial_produto\n"
        "                            or pp.codigo_grupo_produto = p.codigo_grupo_produto\n"
        "                            or pp.codigo_familia_composicao = p.codigo_familia_composicao)), 0),\n"
        "             2) quantidade_pc_restante\n"
        "  from korva_ven.produto p\n"
        "  join korva_pcp.item_tabela_pcp i on i.id_item_tabela_pcp = :id_item_tabela_pcp\n"
        " where p.codigo_produto = :codigo_produto");
}

// The planned quantity here has no tolerance applied, unlike Q_DetalhesProduto. Weight and box
// count sum every production lote_entrada row of the item, whatever its estorno value.
QStringList QuantidadeProduzidaItem()
{
    return linhas("select nvl(i.quantidade_produzir, 0) planejado,\n"
                  "       (select nvl(sum(le.peso), 0) from korva_pcp.lote_entrada le\n"
                  "         where le.id_item_tabela_pcp = i.id_item_tabela_pcp and le.producao = 1) peso,\n"
                  "       (select count(*) from korva_pcp.lote_entrada le\n"
                  "         where le.id_item_tabela_pcp = i.id_item_tabela_pcp and le.producao = 1) caixas\n"
                  "  from korva_pcp.item_tabela_pcp i\n"
                  " where i.id_item_tabela_pcp = :id_item_tabela_pcp");
}

// Marks the item 'C'. If the sequential product does not match, zero rows are updated and no error
// is raised.
QStringList ConcluiItem()
{
    return linhas("update korva_pcp.item_tabela_pcp set situacao = 'C'\n"
                  " where id_item_tabela_pcp = :id_item_tabela_pcp\n"
                  "   and sequencial_produto = :sequencial_produto");
}

// The inner joins drop items without a sale order or destination. The quantity is in the product's
// unit when tipo_unidade_medida is 'P', otherwise multiplied by net weight: 50 × 20.0 gives 1000.
// Sorting by item id puts the lowest item first.
QStringList Q_DestinoOP()
{
    return linhas(
        "select d.id_destino_abate, d.sigla, d.utiliza_separacao_lote, d.qtde_maxima_kg_lote, d.formatacao_lote,\n"
        "       d.tempo_parada_lote, d.coleta_primeira_caixa_lote, d.coleta_aleatoria_caixa_lote,\n"
        "       d.qtde_caixa_coleta_lote, d.coleta_ultima_caixa_lote, d.utiliza_coleta_lote, d.id_familia,\n"
        "       case when p.tipo_unidade_medida = 'P' then nvl(i.quantidade_produzir, 0)\n"
        "            else nvl(i.quantidade_produzir, 0) * nvl(p.peso_liquido, 0) end quantidade_produzir,\n"
        "       d.controle_lote_por_op, nvl(p.peso_liquido, 0) peso_liquido_produto\n"
        "  from korva_pcp.item_tabela_pcp i\n"
        "  join korva_ven.produto p on p.sequencial_produto = i.sequencial_produto\n"
        "  join korva_ven.ordem_venda ov on ov.id_ordem_venda = i.id_ordem_venda\n"
        "  join korva_pec.destino_abate d on d.id_destino_abate = ov.id_destino_abate\n"
        " where i.id_tabela_pcp = :id_tabela_pcp\n"
        "   and i.sequencial_produto = :sequencial_produto\n"
        " order by i.id_item_tabela_pcp");
}

// :id_lote_separacao 0 selects the newest lot (highest id) of the production date and product; any
// other value selects that lot directly. With 0 and no lot for that date and product, no row.
QStringList Q_LoteSeparacao()
{
    return linhas("select l.*\n"
                  "  from korva_pcp.lote_separacao l\n"
                  " where (:id_lote_separacao = 0\n"
                  "        and l.id_lote_separacao = (select max(l2.id_lote_separacao) from korva_pcp.lote_separacao l2\n"
                  "                                    where l2.data_lote = :data_producao\n"
                  "                                      and l2.sequencial_produto = :sequencial_produto))\n"
                  "    or l.id_lote_separacao = :id_lote_separacao");
}

// count(*) always returns one row, with 0 when the lot has no sampled pre-label.
QStringList Q_PreEtiquetaQtdAmostra()
{
    return linhas("select count(*) qtd_amostras\n"
                  "  from korva_pcp.pre_etiqueta pe\n"
                  " where pe.id_lote_separacao = :id_lote_separacao\n"
                  "   and pe.amostra = 'S'");
}

QStringList Q_PreEtiqueta()
{
    return linhas(
        "select pe.id_pre_etiqueta, pe.id_lote_separacao, pe.sequencia_etiqueta, pe.data_criacao, pe.peso_liquido,\n"
        "       pe.amostra_automatica, pe.data_separacao_amostra, pe.user_separacao_amostra,\n"
        "       (select sum(x.peso_liquido) from korva_pcp.pre_etiqueta x\n"
        "         where x.id_lote_separacao = pe.id_lote_separacao) total_peso_liquido,\n"
        "       (select max(x.sequencia_etiqueta) from korva_pcp.pre_etiqueta x\n"
        "         where x.id_lote_separacao = pe.id_lote_separacao) ultima_sequencia,\n"
        "       (select sum(nvl(x.amostra_automatica, 0)) from korva_pcp.pre_etiqueta x\n"
        "         where x.id_lote_separacao = pe.id_lote_separacao) total_amostra_automatica,\n"
        "       (select round(sum(x.peso_liquido) / count(*), 2) from korva_pcp.pre_etiqueta x\n"
        "         where x.id_lote_separacao = pe.id_lote_separacao) media_peso_liquido,\n"
        "       l.data_lote\n"
        "  from korva_pcp.pre_etiqueta pe\n"
        "  join korva_pcp.lote_separacao l on l.id_lote_separacao = pe.id_lote_separacao\n"
        " where (pe.sequencial_produto = :sequencial_produto or :sequencial_produto = 0)\n"
        "   and (pe.id_pre_etiqueta = :id_pre_etiqueta or :id_pre_etiqueta = 0)\n"
        "   and (pe.id_tabela_pcp = :id_tabela_pcp or :id_tabela_pcp = 0)\n"
        "   and l.data_lote = :data_producao\n"
        " order by l.sequencia_lote desc, pe.sequencia_etiqueta desc");
}

// For each order of the product on the line, date and destination, peso_liquido is the net weight
// of its pre-labels already assigned to a lot, and restante is the destination's maximum kg per
// lot minus that: 1000 − 640 = 360. Orders with a pre-label marked as the lot's last are left out.
// Orders with several items of the product appear once per item.
QStringList Q_BuscaOPAtiva()
{
    return linhas(
        "select t.id_tabela_pcp, x.peso_liquido, d.qtde_maxima_kg_lote - x.peso_liquido restante\n"
        "  from korva_pcp.tabela_pcp t\n"
        "  join korva_pcp.item_tabela_pcp i on i.id_tabela_pcp = t.id_tabela_pcp\n"
        "  join korva_ven.ordem_venda ov on ov.id_ordem_venda = i.id_ordem_venda\n"
        "  join korva_pec.destino_abate d on d.id_destino_abate = ov.id_destino_abate\n"
        "  join (select t2.id_tabela_pcp,\n"
        "               nvl((select sum(pe.peso_liquido) from korva_pcp.pre_etiqueta pe\n"
        "                     where pe.id_tabela_pcp = t2.id_tabela_pcp\n"
        "                       and pe.sequencial_produto = :sequencial_produto\n"
        "                       and pe.id_lote_separacao is not null), 0) peso_liquido\n"
        "          from korva_pcp.tabela_pcp t2) x on x.id_tabela_pcp = t.id_tabela_pcp\n"
        " where i.sequencial_produto = :sequencial_produto\n"
        "   and t.id_linha_producao = :id_linha_producao\n"
        "   and d.id_destino_abate = :id_destino_abate\n"
        "   and t.data_programacao = :data_producao\n"
        "   and not exists (select 1 from korva_pcp.pre_etiqueta u\n"
        "                    where u.id_tabela_pcp = t.id_tabela_pcp and u.ultima_etiqueta_lote = 1)\n"
        " order by t.prioridade, t.id_tabela_pcp");
}

// Overwrites peso_produzido rather than adding to it, so the caller binds the lot's new total and
// its situation.
QStringList AtualizaLoteSeparacao()
{
    return linhas(" UPDATE KORVA_PCP.LOTE_SEPARACAO \n"
                  "    SET PESO_PRODUZIDO = :PESO_PRODUZIDO\n"
                  "      , SITUACAO       = :SITUACAO\n"
                  "  WHERE ID_LOTE_SEPARACAO = :ID_LOTE_SEPARACAO ");
}

// 'F' closes the lot; Q_InsereLoteSeparacao always creates lots as 'A'.
QStringList FechaLoteSeparacao()
{
    return linhas(" UPDATE KORVA_PCP.LOTE_SEPARACAO SET SITUACAO = 'F'\n"
                  "  WHERE ID_LOTE_SEPARACAO = :ID_LOTE_SEPARACAO ");
}

// Counts across all products of the date and returns one row, whose value is null when the date
// has no lot yet.
QStringList UltimaSequenciaLote()
{
    return linhas(" select max(l.sequencia_lote) sequencia_lote from korva_pcp.lote_separacao l where l.data_lote = :data_lote");
}

// The lot id is bound by the caller, and the new lot always starts with situacao 'A'.
QStringList Q_InsereLoteSeparacao()
{
    return linhas("insert into korva_pcp.lote_separacao (id_lote_separacao, codigo_empresa, data_lote, sequencial_produto,\n"
                  "       sequencia_lote, peso_limite_lote, peso_produzido, total_amostras, situacao)\n"
                  "values (:id_lote_separacao, :codigo_empresa, :data_lote, :sequencial_produto,\n"
                  "       :sequencia_lote, :peso_limite_lote, :peso_produzido, :total_amostras, 'A')");
}

// Every listed column is overwritten, so the caller binds the current value of each one it keeps
// unchanged.
QStringList Q_AlteraPreEtiqueta()
{
    return linhas("update korva_pcp.pre_etiqueta\n"
                  "   set peso_liquido = :peso_liquido, tara = :tara, pecas = :pecas,\n"
                  "       id_lote_separacao = :id_lote_separacao, data_criacao = :data_criacao,\n"
                  "       sequencia_etiqueta = :sequencia_etiqueta, amostra = :amostra,\n"
                  "       amostra_automatica = :amostra_automatica, user_separacao_amostra = :user_separacao_amostra,\n"
                  "       data_separacao_amostra = :data_separacao_amostra, ultima_etiqueta_lote = :ultima_etiqueta_lote,\n"
                  "       id_tabela_pcp = :id_tabela_pcp\n"
                  " where id_pre_etiqueta = :id_pre_etiqueta");
}

// nextval is consumed even when the transaction that uses it rolls back, so lote_entrada ids can
// have gaps.
QStringList ProximoIdLoteEntrada()
{
    return linhas(" select korva_pcp.sq_lote_entrada.nextval id_lote_entrada from dual");
}

// Fixed values: estorno 0, segunda_via 0, producao 1, liberado 0, and the process and pole fields
// 0; usuario_criacao is the session user. producao 1 makes the row count in Q_ValidarEtiqueta and
// QuantidadeProduzidaItem. A bound 0 for peso_padrao_real or id_processo is stored as null.
QStringList Q_InsereLoteEntrada()
{
    return linhas(
        "insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso,\n"
        "       tipo_movimento, especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, estorno,\n"
        "       segunda_via, reprocessamento, reimpressao, producao, liberado, codigo_almoxarifado, tara_embalagem,\n"
        "       tara_caixa, data_etiqueta, usuario_criacao, id_idioma, data_impressa, sexo, origem, nome_terminal,\n"
        "       id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote, id_linha_producao, codigo_sif,\n"
        "       utiliza_processo_producao, peso_recipiente, qtde_vara, tara_total_vara, id_ordem_venda, data_abate,\n"
        "       peso_padrao_real, id_processo)\n"
        "values (:id_lote_entrada, :numero_caixa, :data_producao, :sequencial_produto, :peso,\n"
        "       :tipo_movimento, :especie_movimento, :data_validade, :quantidade, :tipo_embalagem, :tara_total, 0,\n"
        "       0, :reprocessamento, :reimpressao, 1, 0, :codigo_almoxarifado, :tara_embalagem,\n"
        "       :tara_caixa, :data_etiqueta, user, :id_idioma, :data_impressa, :sexo, :origem, :nome_terminal,\n"
        "       :id_tabela_pcp, :id_item_tabela_pcp, :id_parametro_lote, :id_linha_producao, :codigo_sif,\n"
        "       0, 0, 0, 0, :id_ordem_venda, :data_abate,\n"
        "       decode(:peso_padrao_real, 0, null, :peso_padrao_real), decode(:id_processo, 0, null, :id_processo))");
}

// Same sequence behaviour as ProximoIdLoteEntrada: ids can have gaps after a rollback.
QStringList ProximoIdProducaoAutomatica()
{
    return linhas(" select korva_pcp.sq_producao_automatica.nextval id_producao_automatica from dual");
}

// data_criacao and usuario_criacao come from the session (sysdate, user). Both success and error
// rows are written here, and only rows with a non-null id_lote_entrada are found by
// CaixaJaProduzida.
QStringList Q_InsereProducao_Automatica()
{
    return linhas("insert into korva_pcp.producao_automatica (id_producao_automatica, id_linha_producao, id_pre_etiqueta,\n"
                  "       id_lote_entrada, data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro,\n"
                  "       id_tabela_pcp)\n"
                  "values (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta,\n"
                  "       :id_lote_entrada, :data_producao, sysdate, user, :string_plc, :mensagem_erro,\n"
                  "       :id_tabela_pcp)");
}

}  // namespace korva::automation::ciclo_sql
