/*
 * Writes the demo production catalogue, programs a production day on automated lines, and finds
 * which pre-labels of that day are still free. fillDemoProduction runs a fixed list of SQL
 * statements: rows other areas may share are guarded by not exists, and catalogue rows have fixed
 * keys. programDemoDay derives every key from the line id: order line*1000+1, items order*10+n,
 * pre-labels line*100000+n. preEtiquetasLivresDoDia can therefore find a line's pre-labels by that
 * range alone. kDemoPreEtiquetasDoDia sets both the number of pre-labels and, through
 * kDemoCabecasPorItem, the heads taken in per item.
 */
#include "hostdb/demo_production.h"

#include "platform/db/bind_map.h"

#include <cmath>

namespace korva::hostdb {

void fillDemoProduction(db::Connection &c)
{
    const char *const linhas[] = {
        // Rows another area may already have made are added only when missing.
        "insert into korva.usuario_empresa (usuario, codigo_empresa) "
        "select u.usuario, e.codigo_empresa from korva.usuario u, korva_fis.empresa e "
        " where not exists (select 1 from korva.usuario_empresa x where x.usuario = u.usuario and x.codigo_empresa = e.codigo_empresa)",
        "insert into korva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, operacao, codigo_especie) "
        "select 10, 'Entrada de produção', 'E', 'PRD' from dual "
        " where not exists (select 1 from korva_mat.tipo_movimentacao where codigo_tipo_movimentacao = 10)",
        "insert into korva_pcp.parametros (codigo_empresa, producao, hora_inicio_dia) "
        "select e.codigo_empresa, 10, to_date('01/01/2000 05:00', 'DD/MM/YYYY HH24:MI') from korva_fis.empresa e "
        " where not exists (select 1 from korva_pcp.parametros p where p.codigo_empresa = e.codigo_empresa)",
        "update korva_fis.empresa set sif = '1234' where codigo_empresa = 1 and sif is null",
        "insert into korva_ven.linha (codigo_linha, descricao, origem) values (1, 'Bovinos desossa', 'P')",
        "insert into korva_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) "
        "values (101, 'Contrafilé resfriado', 1, 1)",
        "insert into korva_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) "
        "values (102, 'Picanha resfriada', 1, 1)",
        "insert into korva_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) "
        "values (103, 'Costela congelada', 1, 1)",
        "insert into korva_ven.embalagem (id_embalagem, descricao, peso_embalagem) values (1, 'Caixa de papelão 20 kg', 0.5)",
        "insert into korva_ven.embalagem (id_embalagem, descricao, peso_embalagem, utiliza_embalagem_plastica, "
        "peso_embalagem_plastica) values (2, 'Caixa com saco plástico', 0.5, 1, 0.05)",
        // Contrafilé: weighed boxes of about 20 kg. Picanha: standard weight of 10 kg.
        // Costela: counted in boxes. A head gives two pieces of each (one per side).
        "insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_unidade_medida, codigo_linha, "
        "codigo_material, id_embalagem, peso_liquido, peso_bruto, dias_validade, qtde_pecas_cabeca) "
        "values (101, '12345', 'Contrafilé resfriado', 'P', 1, 101, 1, 20, 20, 90, 2)",
        "insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_unidade_medida, codigo_linha, "
        "codigo_material, id_embalagem, peso_liquido, peso_bruto, permite_peso_padrao, tipo_peso_padrao, "
        "variacao_peso_padrao_minimo, variacao_peso_padrao_maximo, dias_validade, qtde_pecas_cabeca) "
        "values (102, '12346', 'Picanha resfriada', 'P', 1, 102, 2, 10, 10, 1, 'V', 0.5, 0.5, 60, 2)",
        "insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, tipo_unidade_medida, codigo_linha, "
        "codigo_material, id_embalagem, peso_liquido, peso_bruto, dias_validade, dias_congelamento, qtde_pecas_cabeca) "
        "values (103, '12347', 'Costela congelada', 'U', 1, 103, 1, 25, 25, 365, 2, 2)",
        // The home market checks the pieces of its boxes against the heads taken into
        // production.
        "insert into korva_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, mercado_interno, "
        "utiliza_controle_peca) values (1, 'MI', 'Mercado interno', 'D', 1, 1)",
        "insert into korva_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, utiliza_separacao_lote, "
        "qtde_maxima_kg_lote, tempo_parada_lote, utiliza_coleta_lote, coleta_primeira_caixa_lote, "
        "coleta_aleatoria_caixa_lote, qtde_caixa_coleta_lote) "
        "values (2, 'UE', 'União Europeia', 'E', 1, 500, 0.0417, 1, 1, 1, 2)",
        "insert into korva_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate) values (1, 1, 2)",
    };
    // Run in list order, so each referenced row is inserted before the rows that use it.
    for (const char *sql : linhas)
        c.execute(QString::fromUtf8(sql));
}

void programDemoDay(db::Connection &c, DayCount dia)
{
    // Lines that already have order line*1000+1 are left out here, so a repeated call programs
    // only lines added since the last one.
    const db::ResultSet linhas = c.select(QStringLiteral(
        "select l.id_linha_producao, l.codigo_empresa from korva_pcp.linha_producao l where l.utiliza_esteira_automatizada = 1 "
        "and not exists (select 1 from korva_pcp.tabela_pcp t where t.id_tabela_pcp = l.id_linha_producao * 1000 + 1) "
        "order by l.id_linha_producao"));
    for (const auto &linha : linhas.rows) {
        const qint64 id = linha[0].toInt64();
        const db::BindMap chaves{{QStringLiteral("LINHA"), linha[0]},
                                 {QStringLiteral("EMPRESA"), linha[1]},
                                 {QStringLiteral("ORDEM"), db::Value::int64(id * 1000 + 1)},
                                 {QStringLiteral("DIA"), db::Value::dateTime(std::floor(dia))}};
        c.execute(QStringLiteral("insert into korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao, "
                                 "data_programacao, prioridade, operacao) "
                                 "values (:ordem, :empresa, :linha, 'Desossa do dia', :dia, 1, 'P')"),
                  chaves);
        // Contrafilé for the home market, picanha for export (lots and samples), costela by
        // the box.
        const struct {
            int item;
            int produto;
            const char *quantidade;
            const char *ordemVenda;
        } itens[] = {{1, 101, "4000", "null"}, {2, 102, "2000", "1"}, {3, 103, "150", "null"}};
        for (const auto &i : itens) {
            // Each .arg fills the lowest remaining placeholder. The item goes into both %1 places
            // (key suffix and priority), the product into %2, then quantity and sales order into
            // %3 and %4 as SQL text, so "null" becomes SQL null. For order 7001, item 2 gets id
            // 70012, product 102, quantity 2000 and sales order 1. Each item's heads row then
            // takes kDemoCabecasPorItem, 200 * 12 / 2 = 1200.
            c.execute(QStringLiteral("insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, "
                                     "operacao, quantidade_produzir, qtd_minima_pecas, qtd_maxima_pecas, sexo, id_ordem_venda, "
                                     "prioridade_producao) values (:ordem * 10 + %1, :ordem, %2, 'P', %3, 1, 30, 'M', %4, %1)")
                          .arg(i.item)
                          .arg(i.produto)
                          .arg(QLatin1String(i.quantidade), QLatin1String(i.ordemVenda)),
                      chaves);
            // The heads taken into production for the item: enough for every pre-label of
            // the day to carry a box of up to 12 pieces of it.
            c.execute(QStringLiteral("insert into korva_pcp.entrada_materia_prima (id_entrada_materia_prima, id_item_tabela_pcp, "
                                     "quantidade_cabecas, data_entrada) "
                                     "values (korva_pcp.sq_entrada_materia_prima.nextval, :ordem * 10 + %1, %2, :dia)")
                          .arg(i.item)
                          .arg(kDemoCabecasPorItem),
                      chaves);
        }
        for (int n = 1; n <= kDemoPreEtiquetasDoDia; ++n) {
            const qint64 numero = id * 100000 + n;
            c.execute(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, id_linha_producao, "
                                     "sequencial_produto) values (:id, :alfa, :linha, :produto)"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int64(numero)},
                                  {QStringLiteral("ALFA"), numero <= 9999999 ? db::Value(QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')))
                                                                             : db::Value()},
                                  {QStringLiteral("LINHA"), linha[0]},
                                  {QStringLiteral("PRODUTO"), db::Value::int32(100 + (n - 1) % 3 + 1)}});
        }
    }
}

PreEtiquetasLivres preEtiquetasLivresDoDia(db::Connection &c, const QString &descricaoLinha)
{
    const db::ResultSet r = c.select(
        QStringLiteral("select min(pe.id_pre_etiqueta), max(l.id_linha_producao) * 100000 + :quantas "
                       "from korva_pcp.pre_etiqueta pe "
                       "join korva_pcp.linha_producao l on l.id_linha_producao = pe.id_linha_producao "
                       "where l.descricao = :descricao "
                       "and pe.id_pre_etiqueta between l.id_linha_producao * 100000 + 1 and l.id_linha_producao * 100000 + :quantas "
                       "and not exists (select 1 from korva_pcp.producao_automatica p "
                       "                 where p.id_pre_etiqueta = pe.id_pre_etiqueta and p.id_lote_entrada is not null)"),
        db::BindMap{{QStringLiteral("DESCRICAO"), db::Value(descricaoLinha)},
                    {QStringLiteral("QUANTAS"), db::Value::int32(kDemoPreEtiquetasDoDia)}});
    if (r.rows.empty() || r.rows.front().front().isNull())
        return {};
    return {r.rows.front()[0].toInt64(), r.rows.front()[1].toInt64()};
}

}  // namespace korva::hostdb
