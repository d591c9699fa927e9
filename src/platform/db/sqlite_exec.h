#pragma once
// Runs SQLite-dialect SQL (one or more statements, no parameters, no rows wanted) on a
// handle and turns a failure into db::Error with the engine's message and codes.

struct sqlite3;
class QString;

namespace korva::db {

void execSqlite(sqlite3 *handle, const QString &sql);
void execSqlite(sqlite3 *handle, const char *sql);

}  // namespace korva::db
