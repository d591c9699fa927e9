/*
 * Runs SQL text through sqlite3_exec and, on failure, throws db::Error with the engine's message,
 * both result codes and the SQL.
 */
#include "platform/db/sqlite_exec.h"

#include "platform/db/error.h"

#include <sqlite3.h>

namespace korva::db {

void execSqlite(sqlite3 *handle, const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        // The message is copied into text before it is freed.
        sqlite3_free(message);
        throw Error(text, rc, sqlite3_extended_errcode(handle), QString::fromUtf8(sql));
    }
}

void execSqlite(sqlite3 *handle, const QString &sql)
{
    execSqlite(handle, sql.toUtf8().constData());
}

}  // namespace korva::db
