/*
 * Maps the parameter names a layout's data query may use to a data type and a function that reads
 * the value from the label record, in one static table keyed by upper-case name. labelParameter
 * looks a name up, hides template-only entries from line layouts, narrows DATA_VALIDADE to a date
 * on line layouts and evaluates the value. bindParameter then turns the chosen data type into a
 * query field type and sets the value. Some values come from database lookups, such as the line's
 * company and the station's scale parameter, which run each time they are asked for.
 */
#include "labels/label_parameters.h"

#include "host/database_helpers.h"
#include "platform/db/query.h"

#include <cmath>
#include <functional>
#include <map>

namespace korva::labels {

namespace {

using Source = std::function<db::Value(const TEtiqueta &, LayoutPath)>;

struct Entry {
    int tipoDados;
    Source value;
    // Entries marked true exist only for LayoutPath::Template; line layouts get nothing for them,
    // as if the name were unknown.
    bool templateOnly = false;
};

db::Value number(double v)
{
    return db::Value::real(v);
}

db::Value text(const QString &v)
{
    return db::Value::string(v);
}

db::Value date(DayCount v)
{
    return db::Value::dateTime(v);
}

// The company of the line when the record names one, else the record's company.
db::Value company(const TEtiqueta &e, LayoutPath path)
{
    // An id of 0 means the record names no line, so no lookup is made.
    if (e.idLinhaProducao == 0)
        return e.codigoEmpresa;
    const db::Value ofLine = BuscaValor(QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                        QStringLiteral("ID_LINHA_PRODUCAO"), {}, db::Value::real(e.idLinhaProducao));
    // On line layouts, a line whose company is blank falls back to the record's company; on
    // templates the line's value is returned even when blank.
    if (path == LayoutPath::Lines && ofLine.toText().trimmed().isEmpty())
        return e.codigoEmpresa;
    return ofLine;
}

const std::map<QString, Entry> &table()
{
    // Built once on first use; keys are upper case because labelParameter upper-cases names. DATA
    // is a template-only alias of the production date. The lambdas run on each lookup, not when
    // the map is built.
    static const std::map<QString, Entry> entries = {
        {QStringLiteral("ID_LOTE_ENTRADA"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idLoteEntrada; }}},
        {QStringLiteral("NUMERO_CAIXA"), {tdTexto, [](const TEtiqueta &e, LayoutPath) { return text(e.numeroCaixa); }}},
        {QStringLiteral("ID_IDIOMA"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idIdioma; }}},
        {QStringLiteral("MAQUINA"),
         {tdTexto,
          [](const TEtiqueta &, LayoutPath) {
              // The station's name is matched against the upper-cased ESTACAO column, so letter
              // case never decides the match.
              const db::Value id = BuscaValor(QStringLiteral("KORVA_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                                              QStringLiteral("upper(ESTACAO)"), {}, db::Value(NomeEstacao().toUpper()));
              // A null id stays null instead of becoming empty text; otherwise the id is given as
              // text.
              return id.isNull() ? id : text(id.toText());
          }}},
        {QStringLiteral("DATA_IMPRESSA"), {tdDataHora, [](const TEtiqueta &e, LayoutPath) { return date(e.dataImpressa); }}},
        {QStringLiteral("DATA_PRODUCAO"), {tdDataHora, [](const TEtiqueta &e, LayoutPath) { return date(e.dataProducao); }}},
        {QStringLiteral("DATA"), {tdDataHora, [](const TEtiqueta &e, LayoutPath) { return date(e.dataProducao); }, true}},
        {QStringLiteral("PESO"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.pesoLiquido); }}},
        {QStringLiteral("PESO_LIQUIDO"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.pesoLiquido); }}},
        {QStringLiteral("NUMERO_LOTE"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.numeroLote); }}},
        // A date on line layouts, a date-time on templates (see the type chosen in labelParameter).
        {QStringLiteral("DATA_VALIDADE"), {tdDataHora, [](const TEtiqueta &e, LayoutPath) { return date(e.dataValidade); }}},
        {QStringLiteral("QUANTIDADE"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.qtdPC); }}},
        {QStringLiteral("CODIGO_PRODUTO"), {tdTexto, [](const TEtiqueta &e, LayoutPath) { return text(e.codigoProduto); }}},
        {QStringLiteral("TARA_CAIXA"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.taraCaixa); }}},
        {QStringLiteral("TARA_EMBALAGEM"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.taraEmbalagem); }}},
        {QStringLiteral("PESO_BRUTO"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.pesoBruto); }}},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return number(e.sequencialProduto); }}},
        {QStringLiteral("CODIGO_EMPRESA"), {tdNumero, company}},
        {QStringLiteral("EMPRESA"),
         {tdTexto, [](const TEtiqueta &e, LayoutPath p) {
              // The same company that CODIGO_EMPRESA gives, as text, with null kept null.
              const db::Value v = company(e, p);
              return v.isNull() ? v : text(v.toText());
          }}},
        {QStringLiteral("CLIENTE"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.codigoCliente; }}},
        {QStringLiteral("CODIGO_FABRICA"), {tdTexto, [](const TEtiqueta &e, LayoutPath) { return text(e.codigoFabricaCodBar); }}},
        {QStringLiteral("PRODUTO_SIMILAR"),
         {tdTexto, [](const TEtiqueta &e, LayoutPath) {
              // Null stays null, as with MAQUINA and EMPRESA, so the type is only changed for a
              // real value.
              return e.codigoProdutoSimilar.isNull() ? e.codigoProdutoSimilar : text(e.codigoProdutoSimilar.toText());
          }}},
        {QStringLiteral("SEQUENCIAL_PRODUTO_SIMILAR"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.sequencialProdutoSimilar; }}},
        {QStringLiteral("ID_CARCACA_PESAGEM"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idCarcacaPesagem; }}},
        {QStringLiteral("CRACHA"), {tdTexto, [](const TEtiqueta &e, LayoutPath) { return text(e.cracha); }}},
        {QStringLiteral("DATA_ABATE"), {tdDataHora, [](const TEtiqueta &e, LayoutPath) { return e.dataAbate; }}},
        {QStringLiteral("EMPRESA_CONECTADA"), {tdNumero, [](const TEtiqueta &, LayoutPath) { return EmpresaAtual(); }}},
        {QStringLiteral("ID_PALLET"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idPallet; }}},
        {QStringLiteral("ID_GANCHEIRA"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idGancheira; }}},
        {QStringLiteral("BANDA"), {tdInteiro, [](const TEtiqueta &e, LayoutPath) { return db::Value::int32(e.banda); }}},
        {QStringLiteral("RASTREABILIDADE"), {tdTexto, [](const TEtiqueta &e, LayoutPath) { return text(e.rastreabilidade); }, true}},
        {QStringLiteral("ID_TABELA_PCP"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idTabelaPcp; }, true}},
        {QStringLiteral("ID_ITEM_TABELA_PCP"), {tdNumero, [](const TEtiqueta &e, LayoutPath) { return e.idItemTabelaPcp; }, true}},
    };
    return entries;
}

// Dates and date-times both bind as DateTime; bindParameter strips the time for tdData. Any other
// code gives Unknown.
db::FieldType fieldTypeOf(int tipoDados)
{
    switch (tipoDados) {
    case tdTexto: return db::FieldType::String;
    case tdInteiro: return db::FieldType::Integer;
    case tdNumero: return db::FieldType::Float;
    case tdData:
    case tdDataHora: return db::FieldType::DateTime;
    default: return db::FieldType::Unknown;
    }
}

}  // namespace

std::optional<TParametrosEtiqueta> labelParameter(const QString &name, const TEtiqueta &etiqueta, LayoutPath path)
{
    const QString key = name.toUpper();
    const auto it = table().find(key);
    // An unknown name and a template-only name on a line layout both give nullopt, so the caller
    // cannot tell them apart.
    if (it == table().end() || (it->second.templateOnly && path != LayoutPath::Template))
        return std::nullopt;
    int type = it->second.tipoDados;
    // Only this key changes type by path: on line layouts it becomes tdData, so bindParameter
    // drops its time.
    if (key == QLatin1String("DATA_VALIDADE") && path == LayoutPath::Lines)
        type = tdData;
    // The stored name is the upper-case key, not the caller's spelling. The value function runs
    // here, so database lookups happen now and may throw.
    return TParametrosEtiqueta{key, it->second.value(etiqueta, path), type};
}

void bindParameter(db::Param &param, const TParametrosEtiqueta &value)
{
    param.setDataType(fieldTypeOf(value.tipoDados));
    db::Value v = value.valor;
    if (value.tipoDados == tdData && !v.isNull())
        v = db::Value::dateTime(std::floor(v.toDateTime()));
    param.setValue(v);
}

}  // namespace korva::labels
