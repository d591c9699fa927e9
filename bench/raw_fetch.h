#pragma once
// The baseline of the benchmarks: a statement of a window (Oracle dialect, translated as the
// database layer does, or one already in the engine's dialect) fetched with the raw sqlite3
// API, every value read into an owned Qt value, parameters bound as numbers by name (":ATIVA").
#include "platform/db/dialect_translator.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// Fetches the rows of a statement already in the engine's own dialect.
inline int rawFetchNative(sqlite3 *raw, const QByteArray &sql, const std::vector<std::pair<const char *, double>> &params = {})
{
    sqlite3_stmt *stmt = nullptr;
    // A baseline that fails to prepare would measure nothing and flatter the ratio.
    if (sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("raw fetch: ") + sqlite3_errmsg(raw) + " in " + sql.toStdString());
    for (const auto &[name, value] : params)
        sqlite3_bind_double(stmt, sqlite3_bind_parameter_index(stmt, name), value);
    std::vector<std::vector<QVariant>> rows;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row.emplace_back(qint64(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
                break;
            default: row.emplace_back(); break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return int(rows.size());
}

inline int rawFetch(sqlite3 *raw, const QString &oracleSql, const std::vector<std::pair<const char *, double>> &params = {})
{
    return rawFetchNative(raw, korva::db::DialectTranslator::toSqlite(oracleSql).front().toUtf8(), params);
}
