/*
 * Sets up the criteria dataset. The statement's rpad widths fix the column sizes, and "where 1 =
 * 0" makes every open return no row. Cached updates together with comment-only statements let rows
 * be edited, inserted and deleted while nothing reaches a table.
 */
#include "framework/criteria_query.h"

#include "platform/db/query.h"

namespace korva {

void prepareCriteriaQuery(db::Query &query, db::UpdateSql &updates)
{
    query.sql() = QStringList{
        QStringLiteral("select  rpad(' ',2) conector, "),
        QStringLiteral("           rpad(' ',30) campo,"),
        QStringLiteral("           rpad(' ',15) operador,"),
        QStringLiteral("           rpad(' ',40) valor1,"),
        QStringLiteral("           rpad(' ',40) valor2"),
        QStringLiteral("    from dual"),
        QStringLiteral("where 1 = 0"),
    };
    // Each statement's whole text is a comment, so applying the cached changes runs no command
    // against a table.
    updates.modifySql = QStringList{QStringLiteral("/* inserido para permitir alterar */")};
    updates.insertSql = QStringList{QStringLiteral("/* inserido para permitir inserir */")};
    updates.deleteSql = QStringList{QStringLiteral("/* inserido para permitir excluir */")};
    query.setCachedUpdates(true);
    query.setUpdateObject(&updates);
}

}  // namespace korva
