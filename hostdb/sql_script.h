#pragma once
// Scripts of Oracle-dialect statements, as the bundled host database keeps its schema:
// each statement ends with ";" at the end of a line; "--" lines are comments.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace korva::db {
class Connection;
}

namespace korva::hostdb {

/// The statements of a script, without their final ";".
QStringList splitScript(const QString &script);
/// The text of a script bundled with the host database (":/hostdb/schema/<name>").
QString bundledScript(const QString &name);
/// Runs every statement of a script through the connection's translation.
void runScript(db::Connection &connection, const QString &script);
/// The same on a raw handle (used while a connection is still being opened).
void runScript(sqlite3 *handle, const QString &script);

}  // namespace korva::hostdb
