#pragma once
// Statements a test runs on the bound "Data_Base" to set up rows and read them back, through
// the same query layer as the code under test.

#include "platform/db/query.h"

#include <QStringList>
#include <map>

namespace korva::test {

using Binds = std::map<QString, db::Value>;

/// Runs a statement with binds by name; the rows it changed.
inline int runSql(const QString &sql, const Binds &binds = {})
{
    db::Query q;
    q.sql().setText(sql);
    for (const auto &[name, value] : binds)
        q.param(name).setValue(value);
    return q.execSql();
}

/// The first column of a select's first row, Null when there is no row.
inline db::Value firstValue(const QString &sql, const Binds &binds = {})
{
    db::Query q;
    q.sql().setText(sql);
    for (const auto &[name, value] : binds)
        q.param(name).setValue(value);
    q.open();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

/// The first column of every row of a select, as text.
inline QStringList firstColumn(const QString &sql)
{
    db::Query q;
    q.sql().setText(sql);
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << q.field(0).asString();
    return values;
}

}  // namespace korva::test
