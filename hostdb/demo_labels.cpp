/*
 * Fills the label tables: a box-number rule per company, three layouts, and the records and fields
 * of the line-oriented layout. Each printer template is drawn once in 203-dpi dots with every
 * length marked {n}. scaled() rewrites those marks so each template layout row carries 203, 300
 * and 600 dpi versions. Layout ids come from a sequence, while the record rows name layout
 * kDemoLineBoxLayout directly. That matches only if the three layout inserts take 1, 2 and 3 in
 * the order they are listed.
 */
#include "hostdb/demo_labels.h"

#include "platform/db/bind_map.h"

#include <QRegularExpression>
#include <tuple>
#include <vector>

namespace korva::hostdb {

namespace {

// A template drawn in dots of a 203 dpi printer ({n} marks a length), for a printer of
// `dpi`: every length scaled, so the label keeps its size (100 x 60 mm).
QString scaled(const QString &drawnAt203, int dpi)
{
    // Captures the digits inside each {n}. It is static, so the pattern is compiled once for all
    // calls.
    static const QRegularExpression length(QStringLiteral("\\{(\\d+)\\}"));
    QString out;
    qsizetype from = 0;
    // Copies the text between matches unchanged and replaces each match with round(n × dpi / 203).
    // For {800}, 203 dpi gives 800 and only drops the braces, 300 dpi gives 1182.27 → 1182, and
    // 600 dpi gives 2364.53 → 2365.
    for (auto it = length.globalMatch(drawnAt203); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(drawnAt203).mid(from, m.capturedStart() - from);
        out += QString::number(qRound(m.captured(1).toInt() * dpi / 203.0));
        from = m.capturedEnd();
    }
    // Appends whatever follows the last match. A string with no {n} marks comes back unchanged.
    out += QStringView(drawnAt203).mid(from);
    return out;
}

// Only {digits} are rewritten, so the <<NAME>> placeholders pass through scaled() intact. Each one
// names a column of kBoxSql. The bar module width ^BY{2} is scaled too, becoming 3 at 300 dpi and
// 6 at 600.
const char *const kBoxTemplate =
    "^XA\n"
    "^CI28\n"
    "^PW{800}\n"
    "^LL{480}\n"
    "^FO{30},{30}^A0N,{32},{32}^FD<<RAZAO_SOCIAL>>^FS\n"
    "^FO{30},{75}^A0N,{28},{28}^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS\n"
    "^FO{30},{125}^A0N,{40},{40}^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS\n"
    "^FO{30},{175}^A0N,{24},{24}^FDPeso bruto: <<PESO_BRUTO>> kg^FS\n"
    "^FO{30},{210}^A0N,{24},{24}^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS\n"
    "^FO{30},{245}^A0N,{24},{24}^FDSIF <<CODIGO_SIF>>^FS\n"
    "^FO{30},{290}^BY{2}^BCN,{110},Y,N,N^FD<<NUMERO_CAIXA>>^FS\n"
    "^XZ\n";

// Gross weight comes from the :PESO_BRUTO bind, not from a column. The company row is picked by
// the :CODIGO_EMPRESA bind alone. FM drops padding and the NLS setting makes the comma the decimal
// mark, so 12.5 prints as "12,500".
const char *const kBoxSql =
    "select le.numero_caixa, p.codigo_produto, p.descricao, e.razao_social, le.codigo_sif,\n"
    "       to_char(le.peso, 'FM999990D000', 'NLS_NUMERIC_CHARACTERS='',.''') peso_liquido,\n"
    "       to_char(:PESO_BRUTO, 'FM999990D000', 'NLS_NUMERIC_CHARACTERS='',.''') peso_bruto,\n"
    "       to_char(le.data_producao, 'DD/MM/YYYY') data_producao,\n"
    "       to_char(le.data_validade, 'DD/MM/YYYY') data_validade\n"
    "  from korva_pcp.lote_entrada le, korva_ven.produto p, korva_fis.empresa e\n"
    " where p.sequencial_produto = le.sequencial_produto\n"
    "   and e.codigo_empresa = :CODIGO_EMPRESA\n"
    "   and le.numero_caixa = :NUMERO_CAIXA";

// The filled ^GB box under the reversed ^FR text makes the heading light on dark. ^FB wraps the
// error message over up to four lines in the 740-dot width.
const char *const kErrorTemplate =
    "^XA\n"
    "^CI28\n"
    "^PW{800}\n"
    "^LL{480}\n"
    "^FO{30},{30}^GB{740},{70},{70}^FS\n"
    "^FO{50},{45}^A0N,{44},{44}^FR^FDCAIXA REJEITADA^FS\n"
    "^FO{30},{130}^A0N,{28},{28}^FB{740},4,0,L^FD<<MENSAGEM_ERRO>>^FS\n"
    "^FO{30},{270}^A0N,{24},{24}^FD<<DATA_HORA>>  Leitura: <<STRING_PLC>>^FS\n"
    "^FO{30},{310}^BY{2}^BCN,{100},Y,N,N^FD<<ID_PRODUCAO_AUTOMATICA>>^FS\n"
    "^XZ\n";

// Uses the same bind name as the box queries, so a caller that fills NUMERO_CAIXA can print any of
// the three layouts. Here that value is matched against id_producao_automatica.
const char *const kErrorSql =
    "select pa.id_producao_automatica, pa.mensagem_erro, pa.string_plc,\n"
    "       to_char(pa.data_criacao, 'DD/MM/YYYY HH24:MI:SS') data_hora\n"
    "  from korva_pcp.producao_automatica pa\n"
    " where pa.id_producao_automatica = :NUMERO_CAIXA";

// Returns weight and dates unformatted. The line layout's fields carry FORMATO values
// ("99990D000", "DD/MM/YYYY") instead of formatting in SQL.
const char *const kLineSql =
    "select le.numero_caixa, p.codigo_produto, p.descricao, le.peso, le.data_producao, le.data_validade\n"
    "  from korva_pcp.lote_entrada le, korva_ven.produto p\n"
    " where p.sequencial_produto = le.sequencial_produto\n"
    "   and le.numero_caixa = :NUMERO_CAIXA";

// One field of a line-oriented layout: TIPO, CONTEUDO, FORMATO, TAMANHO, trimmed.
struct Field {
    // The code is "C" where conteudo is literal printer text and "V" where conteudo names a column
    // of kLineSql.
    const char *tipo;
    const char *conteudo;
    const char *formato;
    // A zero length is stored as SQL null. Where it is set, it equals the constant's length:
    // "A30,150,0,2,1,1,N,\"" has 19 characters and "\"" has 1.
    int tamanho;
    // Stored in elimina_espaco_vazio. It is 1 only on the description, net weight and box number
    // values.
    int elimina;
};

struct Line {
    // Stored in layout_exp_registro.fixo. Only the product-code line sets it, and that is the only
    // line whose fields carry lengths (19 + 12 + 1 = 32).
    int fixo;
    std::vector<Field> fields;
};

}  // namespace

void fillDemoLabels(db::Connection &c)
{
    // Company 1 numbers its boxes with eight digits and the line's factory code; company 2
    // with six digits only.
    c.execute(QStringLiteral("insert into korva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa) "
                             "values (1, '00000000', 1)"));
    c.execute(QStringLiteral("insert into korva_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa) "
                             "values (2, '000000', 0)"));

    // The id comes from korva_ven.sq_layout_exp. Type 'E', language 1 and ativo 1 are fixed for
    // all three layouts.
    const QString insertLayout = QStringLiteral(
        "insert into korva_ven.layout_exp (id_layout_exp, descricao, tipo, id_idioma, sql, ativo, novo_layout, "
        "layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) "
        "values (korva_ven.sq_layout_exp.nextval, :descricao, 'E', 1, :sql, 1, :novo, :t203, :t300, :t600)");
    // List order sets sequence order and therefore the layout ids. The line layout has an empty
    // drawing.
    for (const auto &[description, sql, drawing] :
         {std::tuple{"Etiqueta de caixa (ZPL)", kBoxSql, kBoxTemplate}, std::tuple{"Etiqueta de caixa (linhas)", kLineSql, ""},
          std::tuple{"Etiqueta de caixa rejeitada", kErrorSql, kErrorTemplate}}) {
        const QString at203 = QString::fromUtf8(drawing);
        // An empty drawing means no template: novo_layout is 0 and all three template columns are
        // null. Template layouts get 1 and the three scaled versions.
        const bool isTemplate = !at203.isEmpty();
        c.execute(insertLayout,
                  db::BindMap{{QStringLiteral("DESCRICAO"), db::Value(QString::fromUtf8(description))},
                         {QStringLiteral("SQL"), db::Value(QString::fromUtf8(sql))},
                         {QStringLiteral("NOVO"), db::Value::int32(isTemplate ? 1 : 0)},
                         {QStringLiteral("T203"), isTemplate ? db::Value(scaled(at203, 203)) : db::Value()},
                         {QStringLiteral("T300"), isTemplate ? db::Value(scaled(at203, 300)) : db::Value()},
                         {QStringLiteral("T600"), isTemplate ? db::Value(scaled(at203, 600)) : db::Value()}});
    }

    // The line-oriented box label: EPL commands, one record per printer line.
    const std::vector<Line> lines = {
        {0, {{"C", "N", nullptr, 0, 0}}},
        {0, {{"C", "A30,20,0,4,1,1,N,\"", nullptr, 0, 0}, {"V", "DESCRICAO", nullptr, 0, 1}, {"C", "\"", nullptr, 0, 0}}},
        {0, {{"C", "A30,70,0,3,1,1,N,\"Peso liquido: ", nullptr, 0, 0}, {"V", "PESO", "99990D000", 0, 1}, {"C", " kg\"", nullptr, 0, 0}}},
        {0,
         {{"C", "A30,110,0,3,1,1,N,\"Producao: ", nullptr, 0, 0},
          {"V", "DATA_PRODUCAO", "DD/MM/YYYY", 0, 0},
          {"C", "  Validade: ", nullptr, 0, 0},
          {"V", "DATA_VALIDADE", "DD/MM/YYYY", 0, 0},
          {"C", "\"", nullptr, 0, 0}}},
        {1, {{"C", "A30,150,0,2,1,1,N,\"", nullptr, 19, 0}, {"V", "CODIGO_PRODUTO", nullptr, 12, 0}, {"C", "\"", nullptr, 1, 0}}},
        {0, {{"C", "B30,190,0,1,2,4,80,B,\"", nullptr, 0, 0}, {"V", "NUMERO_CAIXA", nullptr, 0, 1}, {"C", "\"", nullptr, 0, 0}}},
        {0, {{"C", "P1", nullptr, 0, 0}}},
    };
    // Both counters run across the whole layout. Record ids are kDemoLineBoxLayout × 100 + record,
    // giving 201–207. Field ids are kDemoLineBoxLayout × 1000 + running count, so the 19 fields
    // become 2001–2019.
    int record = 0;
    int field = 0;
    for (const Line &line : lines) {
        ++record;
        c.execute(QStringLiteral("insert into korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
                                 "values (:id, :layout, :ordem, :fixo)"),
                  db::BindMap{{QStringLiteral("ID"), db::Value::int32(kDemoLineBoxLayout * 100 + record)},
                         {QStringLiteral("LAYOUT"), db::Value::int32(kDemoLineBoxLayout)},
                         {QStringLiteral("ORDEM"), db::Value::int32(record)},
                         {QStringLiteral("FIXO"), db::Value::int32(line.fixo)}});
        int order = 0;
        // Order restarts at 1 in each record. NOME is conteudo cut to 60 characters, while
        // CONTEUDO keeps the full text. A null formato pointer is stored as SQL null.
        for (const Field &f : line.fields) {
            c.execute(QStringLiteral("insert into korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, "
                                     "nome, tipo, conteudo, formato, tamanho, elimina_espaco_vazio) "
                                     "values (:id, :registro, :ordem, :nome, :tipo, :conteudo, :formato, :tamanho, :elimina)"),
                      db::BindMap{{QStringLiteral("ID"), db::Value::int32(++field + kDemoLineBoxLayout * 1000)},
                             {QStringLiteral("REGISTRO"), db::Value::int32(kDemoLineBoxLayout * 100 + record)},
                             {QStringLiteral("ORDEM"), db::Value::int32(++order)},
                             {QStringLiteral("NOME"), db::Value(QString::fromUtf8(f.conteudo).left(60))},
                             {QStringLiteral("TIPO"), db::Value(QString::fromUtf8(f.tipo))},
                             {QStringLiteral("CONTEUDO"), db::Value(QString::fromUtf8(f.conteudo))},
                             {QStringLiteral("FORMATO"), f.formato ? db::Value(QString::fromUtf8(f.formato)) : db::Value()},
                             {QStringLiteral("TAMANHO"), f.tamanho ? db::Value::int32(f.tamanho) : db::Value()},
                             {QStringLiteral("ELIMINA"), db::Value::int32(f.elimina)}});
        }
    }
}

}  // namespace korva::hostdb
