/*
 * Splits SQL scripts into statements at lines whose trimmed text ends in ";" and reads bundled
 * scripts from the ":/hostdb/schema/" resource folder. It runs each statement either through a
 * db::Connection or, on a raw SQLite handle, after DialectTranslator::toSqlite, which may turn one
 * statement into several.
 */
#include "hostdb/sql_script.h"

#include "platform/db/connection.h"
#include "platform/db/dialect_translator.h"
#include "platform/db/error.h"
#include "platform/db/sqlite_statement.h"

#include <QFile>

namespace korva::hostdb {

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Blank and "--" lines are skipped only between statements; inside a statement they are
        // kept as part of its text.
        if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        if (trimmed.endsWith(u';')) {
            // Because the trimmed line ends with ";", only whitespace follows the last ";", so
            // dropping from there removes just the terminator; an earlier ";" on the line stays in
            // the statement.
            current += line.left(line.lastIndexOf(u';'));
            statements << current;
            current.clear();
        } else {
            current += line + u'\n';
        }
    }
    // A final statement without ";" is still returned.
    if (!current.trimmed().isEmpty())
        statements << current;
    return statements;
}

QString bundledScript(const QString &name)
{
    QFile file(QStringLiteral(":/hostdb/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Bundled script %1 is missing").arg(name));
    return QString::fromUtf8(file.readAll());
}

void runScript(db::Connection &connection, const QString &script)
{
    for (const QString &statement : splitScript(script))
        connection.execute(statement);
}

void runScript(sqlite3 *handle, const QString &script)
{
    for (const QString &statement : splitScript(script)) {
        for (const QString &sql : db::DialectTranslator::toSqlite(statement))
            db::SqliteStatement::execute(handle, sql.toUtf8());
    }
}

}  // namespace korva::hostdb
