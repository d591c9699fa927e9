/*
 * Builds the SQL text that account and history lookup dialogs open, and runs the single-row
 * lookups that check a typed account number or history code. The dialog text embeds the company as
 * a numeric literal. The direct lookups bind it as a parameter instead. Accounts are limited to
 * the company's own and to those of companies listed in FILIAL with it as CODIGO_EMPRESA_FILIAL. A
 * stored code is turned back into the number the user sees through BuscaValor.
 */
#include "lines/common/account_rule.h"

#include "host/database_helpers.h"
#include "platform/db/query.h"

namespace korva {

namespace {

// A company code as the literal the lookup queries carry (they are built as text).
QString companyLiteral(const db::Value &company)
{
    // Only the integer form reaches the SQL text, e.g. company 12 becomes "12".
    return QString::number(company.toInt64());
}

std::optional<FoundAccount> firstRow(db::Query &q)
{
    // Columns are read by position (code, number, description) and only the first row is used.
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return FoundAccount{q.field(0).value(), q.field(1).value(), q.field(2).value()};
}

}  // namespace

QString AccountRule::companyClause(const db::Value &company)
{
    const QString code = companyLiteral(company);
    // Both %1 markers take the same company literal.
    return QStringLiteral(" AND ((C.CODIGO_EMPRESA = %1) OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM "
                          "KORVA_FIS.FILIAL E WHERE E.CODIGO_EMPRESA_FILIAL = %1)))")
        .arg(code);
}

QString AccountRule::lookupSql(const db::Value &company, bool lastLevelOnly)
{
    const QString head = QStringLiteral(
        "Select c.codigo_conta_contabil \"Código\", c.conta \"Conta\", c.descricao \"Descrição\", c.codigo_empresa \"Empresa\" "
        "from korva_fis.conta_contabil c where ");
    // With lastLevelOnly the filter also requires visivel_financeiro = 1 and no child accounts.
    // Otherwise only ativa = 1 applies. For example, company 12 without lastLevelOnly gives "...
    // where c.ativa = 1 AND ((C.CODIGO_EMPRESA = 12) OR ...".
    const QString filter = lastLevelOnly ? QStringLiteral("c.visivel_financeiro = 1 and c.ativa = 1 and "
                                                          "KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0")
                                         : QStringLiteral("c.ativa = 1");
    return head + filter + companyClause(company);
}

std::optional<FoundAccount> AccountRule::findAccount(const db::Value &number, const db::Value &company, bool lastLevelOnly)
{
    db::Query q;
    q.sql() = QStringList{
        QStringLiteral("SELECT CC.CODIGO_CONTA_CONTABIL, CC.CONTA, CC.DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL CC"),
        QStringLiteral("WHERE CC.CONTA = :CONTA AND CC.ATIVA = 1"),
        QStringLiteral("AND ((CC.CODIGO_EMPRESA = :CODIGO_EMPRESA) OR (CC.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM "
                       "KORVA_FIS.FILIAL E WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"),
    };
    if (lastLevelOnly)
        q.sql().add(QStringLiteral("AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"));
    // The typed number is bound as a number: text that is no number finds nothing.
    bool isNumber = false;
    // " 1101 " trims to 1101, while "abc" fails to parse and returns nothing without opening the
    // query.
    const double typed = number.toText().trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    q.param(QStringLiteral("CONTA")).setAsFloat(typed);
    // CODIGO_EMPRESA appears twice in the text and takes one value, the company as a float.
    q.param(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(company.toInt64()));
    return firstRow(q);
}

db::Value AccountRule::accountNumber(const db::Value &code)
{
    // Reads conta of the row whose CODIGO_CONTA_CONTABIL equals code, with no extra condition (the
    // empty fourth argument).
    return BuscaValor(QStringLiteral("KORVA_FIS.CONTA_CONTABIL"), QStringLiteral("conta"),
                      QStringLiteral("CODIGO_CONTA_CONTABIL"), QString(), code);
}

QString AccountRule::historyLookupSql()
{
    return QStringLiteral("Select c.id_HISTORICO \"Código\", c.codigo_historico \"Histórico\", c.descricao \"Descrição\" "
                          "from korva_fis.historico c order by descricao");
}

std::optional<FoundAccount> AccountRule::findHistory(const db::Value &code)
{
    bool isNumber = false;
    // The code is parsed before any query is built, so non-numeric text costs no database round
    // trip.
    const double typed = code.toText().trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    db::Query q;
    q.sql() = QStringList{QStringLiteral(
        "SELECT CC.CODIGO_HISTORICO, CC.ID_HISTORICO, CC.DESCRICAO FROM KORVA_FIS.HISTORICO CC WHERE CC.CODIGO_HISTORICO = :CODIGO")};
    q.param(QStringLiteral("CODIGO")).setAsFloat(typed);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Fields are read by name: code takes ID_HISTORICO and number takes CODIGO_HISTORICO, matching
    // how an account fills FoundAccount.
    return FoundAccount{q.field(QStringLiteral("ID_HISTORICO")).value(), q.field(QStringLiteral("CODIGO_HISTORICO")).value(),
                        q.field(QStringLiteral("DESCRICAO")).value()};
}

db::Value AccountRule::historyCode(const db::Value &id)
{
    return BuscaValor(QStringLiteral("KORVA_FIS.historico"), QStringLiteral("codigo_historico"), QStringLiteral("id_historico"),
                      QString(), id);
}

}  // namespace korva
