/*
 * Fills the host database with demo rows for production processes: fixed registry rows, extra
 * scale stations and products, and then, for each company's lowest-numbered active deboning line,
 * that line's processes, stations, station products, inputs accounts and indicators.
 * fillProcessesDemo has to add its rows before it calls fillProcessesDemoLine, because the line
 * code finds stations by computer name and products by code. Ids of line children come from the
 * database's sequences. The id is fetched first through nextval when a later insert must bind it,
 * and is taken inline in the insert when no row refers back. All writes go through the caller's
 * connection, inside the caller's transaction.
 */
#include "hostdb/demo_processes.h"

#include "platform/db/bind_map.h"
#include "platform/db/connection.h"

#include <QStringList>

namespace korva::hostdb {

namespace {

// Reads the next value of the named sequence with a one-row select. The name is pasted into the
// SQL text, and every call in this file passes a fixed literal.
qint64 nextval(db::Connection &c, const char *sequence)
{
    return c.select(QStringLiteral("select %1.nextval from dual").arg(QString::fromLatin1(sequence))).rows.at(0).at(0).toInt64();
}

// Registry rows with fixed keys, run in order as plain SQL: processes, material families and their
// groups (one inactive), and indicators (the last one inactive), then names for two scale
// stations. The line code below refers to process ids 1, 2, 4 and 6, indicator ids 1 and 2, and
// family/group pairs 1/1, 1/2 and 2/1.
const char *const kRegistry[] = {
    "insert into korva_pcp.processo (id_processo, descricao) values "
    "(1, 'Recepção de Matéria-Prima'), (2, 'Desossa'), (3, 'Refile'), (4, 'Embalagem Primária'), "
    "(5, 'Embalagem Secundária'), (6, 'Congelamento'), (7, 'Expedição')",

    "insert into korva_mat.familia (codigo_familia, nome) values "
    "(1, 'Embalagens'), (2, 'Condimentos e Aditivos'), (3, 'Materiais de Limpeza')",
    "insert into korva_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) values "
    "(1, 1, 'Caixas de Papelão', 1), (1, 2, 'Filmes Plásticos', 1), (1, 3, 'Etiquetas Adesivas', 1), "
    "(1, 4, 'Sacos a Vácuo (descontinuado)', 0), (2, 1, 'Sal e Temperos', 1), (2, 2, 'Conservantes', 1), "
    "(3, 1, 'Detergentes', 1)",

    "insert into korva_pcp.indicador (id_indicador, descricao, tipo, ativo) values "
    "(1, 'Classificação por Gordura', 1, 1), (2, 'Faixa de Peso da Caixa', 2, 1), (3, 'Rendimento da Desossa', 1, 1), "
    "(4, 'Peso Médio da Peça', 2, 1), (5, 'Temperatura da Câmara', 2, 1), (6, 'Conformidade da Embalagem', 1, 1), "
    "(7, 'Tipificação de Carcaça', 1, 1), (8, 'Faixa de pH', 2, 1), (9, 'Indicador Desativado', 1, 0)",

    // Work stations: the scale stations get the names people know them by.
    "update korva_pcp.parametro_balanca set nome_alias = 'Balança Desossa 1' where estacao = 'ESTAC01' and nome_alias is null",
    "update korva_pcp.parametro_balanca set nome_alias = 'Balança Embalagem' where estacao = 'ESTAC02' and nome_alias is null",
};

// A scale station to add: the computer name stored in estacao and the name shown for it.
struct DemoStation {
    const char *computer;
    const char *alias;
};
// The line processes use ESTAC03 and ESTAC04. ESTAC01 and ESTAC02 are not added here; the updates
// above only name them where they already exist and have no alias.
const DemoStation kStations[] = {{"ESTAC03", "Mesa de Refile"}, {"ESTAC04", "Túnel de Congelamento"}, {"ESTAC05", "Expedição Doca 2"}};

struct DemoProduct {
    const char *code;
    const char *description;
    const char *unit;
};
// Products 10101 to 10103 are the ones the deboning scale is restricted to on each line.
const DemoProduct kProducts[] = {
    {"10101", "Picanha Bovina Resfriada", "KG"}, {"10102", "Contrafilé Bovino Resfriado", "KG"},
    {"10103", "Alcatra Bovina Congelada", "KG"}, {"10104", "Fraldinha Bovina Resfriada", "KG"},
    {"10105", "Costela Bovina Congelada", "KG"}, {"20101", "Lombo Suíno Resfriado", "KG"},
};

}  // namespace

void fillProcessesDemo(db::Connection &c)
{
    for (const char *sql : kRegistry)
        c.execute(QString::fromUtf8(sql));
    // Each added station gets a new id from the station sequence and belongs to company 1.
    for (const DemoStation &s : kStations) {
        c.execute(QStringLiteral("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, nome_alias) "
                                 "values (korva_pcp.sq_parametro_balanca.nextval, 1, :estacao, :alias)"),
                  db::BindMap{{QStringLiteral("ESTACAO"), db::Value(QString::fromUtf8(s.computer))},
                              {QStringLiteral("ALIAS"), db::Value(QString::fromUtf8(s.alias))}});
    }
    // Other areas may bring products of their own: codes already there are left alone.
    int sequence = 9001;
    // The sequence number advances for every product, skipped ones included. 10101 is always
    // offered 9001 and 20101 always 9006, whether or not the earlier codes were inserted. The
    // insert-select yields zero rows when the code already exists.
    for (const DemoProduct &p : kProducts) {
        c.execute(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida) "
                                 "select :seq, :code, :descricao, :unidade from dual where not exists "
                                 "(select 1 from korva_ven.produto where codigo_produto = :code)"),
                  db::BindMap{{QStringLiteral("SEQ"), db::Value::int32(sequence++)},
                              {QStringLiteral("CODE"), db::Value(QString::fromUtf8(p.code))},
                              {QStringLiteral("DESCRICAO"), db::Value(QString::fromUtf8(p.description))},
                              {QStringLiteral("UNIDADE"), db::Value(QString::fromUtf8(p.unit))}});
    }
    // One row per company: the lowest id among its active deboning lines ('D'), in company order.
    // A company without such a line gets no children, and a company with several gets them only on
    // the first.
    const db::ResultSet lines =
        c.select(QStringLiteral("select min(id_linha_producao) from korva_pcp.linha_producao where tipo_processo = 'D' "
                                "and ativa = 1 group by codigo_empresa order by codigo_empresa"));
    for (const auto &row : lines.rows)
        fillProcessesDemoLine(c, int(row.at(0).toInt64()));
}

// The process and inputs-account inserts select from the line row, so an id with no line inserts
// none of those rows. The indicator rows are inserted with plain values and do not check the line.
void fillProcessesDemoLine(db::Connection &c, int idLinha)
{
    const db::Value line = db::Value::int32(idLinha);
    // Receiving (manual in, manual out), deboning (manual in, automatic out) feeding
    // packing (automatic in and out) in group A; freezing on its own in group B.
    const struct {
        int process;
        int sequence;
        const char *entry;
        const char *exit;
        const char *group;
        int label;
        const char *entryStation;
        const char *exitStation;
    } processes[] = {{1, 1, "M", "M", "A", 0, nullptr, "ESTAC03"},
                     {2, 2, "M", "A", "A", 0, "ESTAC03", "ESTAC01"},
                     {4, 3, "A", "A", "A", 1, "ESTAC01", "ESTAC02"},
                     {6, 5, "M", "M", "B", 0, "ESTAC02", "ESTAC04"}};
    // Each process row takes the line's production warehouse and always sets gerar_resultado_custo
    // to 1. Its id is fetched first because the station rows below bind it.
    for (const auto &p : processes) {
        const qint64 id = nextval(c, "korva_pcp.sq_linha_producao_processo");
        c.execute(QStringLiteral("insert into korva_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao, "
                                 "id_processo, sequencia, pesagem_entrada, pesagem_saida, agrupar, imprimir_etiqueta, "
                                 "codigo_almoxarifado, gerar_resultado_custo) select :id, l.id_linha_producao, :processo, "
                                 ":sequencia, :entrada, :saida, :agrupar, :etiqueta, l.codigo_almoxarifado_producao, 1 "
                                 "from korva_pcp.linha_producao l where l.id_linha_producao = :linha"),
                  db::BindMap{{QStringLiteral("ID"), db::Value::int64(id)},
                              {QStringLiteral("PROCESSO"), db::Value::int32(p.process)},
                              {QStringLiteral("SEQUENCIA"), db::Value::int32(p.sequence)},
                              {QStringLiteral("ENTRADA"), db::Value(QString::fromLatin1(p.entry))},
                              {QStringLiteral("SAIDA"), db::Value(QString::fromLatin1(p.exit))},
                              {QStringLiteral("AGRUPAR"), db::Value(QString::fromLatin1(p.group))},
                              {QStringLiteral("ETIQUETA"), db::Value::int32(p.label)},
                              {QStringLiteral("LINHA"), line}});
        // Entry ('E') then exit ('S') station of the process. A null computer means that side has
        // no station, as for receiving's entry.
        for (const auto &[type, computer] : {std::pair{"E", p.entryStation}, std::pair{"S", p.exitStation}}) {
            if (!computer)
                continue;
            // Fetched first because the station's product rows below bind this id.
            const qint64 station = nextval(c, "korva_pcp.sq_linha_producao_proc_term");
            // min() without group by always returns one row. A station row is therefore written
            // even when no scale station has that computer name, with a null scale id. When
            // several stations match, the lowest id is taken.
            c.execute(QStringLiteral("insert into korva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term, "
                                     "id_linha_producao_processo, tipo, id_parametro_balanca) select :id, :processo, :tipo, "
                                     "min(id_parametro_balanca) from korva_pcp.parametro_balanca where estacao = :estacao"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int64(station)},
                                  {QStringLiteral("PROCESSO"), db::Value::int64(id)},
                                  {QStringLiteral("TIPO"), db::Value(QString::fromLatin1(type))},
                                  {QStringLiteral("ESTACAO"), db::Value(QString::fromLatin1(computer))}});
            // Only the exit side of ESTAC01, which is deboning's exit, gets products. ESTAC01 as
            // packing's entry gets none.
            if (QLatin1String(computer) != QLatin1String("ESTAC01") || QLatin1String(type) != QLatin1String("S"))
                continue;
            // The deboning scale weighs only the prime cuts.
            for (const char *product : {"10101", "10102", "10103"}) {
                // A code missing from korva_ven.produto inserts nothing. The :estacao bind carries
                // the id of the station row, not a computer name.
                c.execute(QStringLiteral("insert into korva_pcp.linha_proc_terminal_produto (id_linha_proc_terminal_produto, "
                                         "sequencial_produto, id_linha_producao_proc_term) select "
                                         "korva_pcp.sq_linha_proc_terminal_produto.nextval, p.sequencial_produto, :estacao "
                                         "from korva_ven.produto p where p.codigo_produto = :codigo"),
                          db::BindMap{{QStringLiteral("ESTACAO"), db::Value::int64(station)},
                                      {QStringLiteral("CODIGO"), db::Value(QString::fromLatin1(product))}});
            }
        }
    }

    // Inputs accounts: the company's last-level consumption accounts, where it has them.
    const struct {
        int family;
        int group;
        qint64 account;
    } inputs[] = {{1, 1, 31010003}, {1, 2, 31010003}, {2, 1, 31010004}};
    // The grouped join yields one row when the line's company has the account number and none
    // otherwise, so a missing account skips that family/group pair. When several accounts match,
    // the lowest code is used. Pairs 1/1 and 1/2 share one account.
    for (const auto &i : inputs) {
        c.execute(QStringLiteral("insert into korva_pcp.linha_producao_contabil (id_linha_producao_contabil, id_linha_producao, "
                                 "codigo_familia, codigo_grupo, codigo_conta_debito) select "
                                 "korva_pcp.sq_linha_producao_contabil.nextval, l.id_linha_producao, :familia, :grupo, "
                                 "min(c.codigo_conta_contabil) from korva_pcp.linha_producao l, korva_fis.conta_contabil c "
                                 "where l.id_linha_producao = :linha and c.codigo_empresa = l.codigo_empresa "
                                 "and c.conta = :conta group by l.id_linha_producao"),
                  db::BindMap{{QStringLiteral("FAMILIA"), db::Value::int32(i.family)},
                              {QStringLiteral("GRUPO"), db::Value::int32(i.group)},
                              {QStringLiteral("CONTA"), db::Value::int64(i.account)},
                              {QStringLiteral("LINHA"), line}});
    }

    // Indicators: fat classes in segments, box weights in ranges.
    const struct {
        int indicator;
        const char *segment;
        double from;
        double to;
        int rgb;
    } items[] = {{1, "Magra", 0, 0, 0x00A000}, {1, "Média", 8, 0, 0xFFFF00}, {1, "Gorda", 15, 0, 0xFF0000},
                 {2, nullptr, 0, 9.999, 0xFF8000}, {2, nullptr, 10, 25, 0x00A000}, {2, nullptr, 25.001, 30, 0xFF0000}};
    qint64 indicatorRow = 0;
    int indicator = 0;
    // Items must stay sorted by indicator, because a parent row is inserted whenever the indicator
    // differs from the previous item's. The list 1,1,1,2,2,2 gives two parents with three items
    // each, and an indicator that came back later would get a second parent. The starting value 0
    // forces a parent for the first item.
    for (const auto &item : items) {
        if (item.indicator != indicator) {
            indicator = item.indicator;
            indicatorRow = nextval(c, "korva_pcp.sq_linha_producao_indicador");
            c.execute(QStringLiteral("insert into korva_pcp.linha_producao_indicador (id_linha_producao_indicador, id_indicador, "
                                     "id_linha_producao) values (:id, :indicador, :linha)"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int64(indicatorRow)},
                                  {QStringLiteral("INDICADOR"), db::Value::int32(indicator)},
                                  {QStringLiteral("LINHA"), line}});
        }
        // Segment items store only a lower limit, with a null upper limit, so each class runs from
        // its own limit up to the next one's: Magra from 0, Média from 8, Gorda from 15. Range
        // items store both limits and no segment name, e.g. 10 to 25.
        c.execute(QStringLiteral("insert into korva_pcp.linha_producao_indicador_item (id_linha_producao_indicador_it, "
                                 "id_linha_producao_indicador, descricao_segmento, limite_inicial, limite_final, cor) values "
                                 "(korva_pcp.sq_linha_producao_indicador_it.nextval, :indicador, :segmento, :inicial, :final, :cor)"),
                  db::BindMap{{QStringLiteral("INDICADOR"), db::Value::int64(indicatorRow)},
                              {QStringLiteral("SEGMENTO"), item.segment ? db::Value(QString::fromUtf8(item.segment)) : db::Value()},
                              {QStringLiteral("INICIAL"), db::Value::real(item.from)},
                              {QStringLiteral("FINAL"), item.segment ? db::Value() : db::Value::real(item.to)},
                              {QStringLiteral("COR"), db::Value::int32(item.rgb)}});
    }
}

}  // namespace korva::hostdb
