#pragma once
// The database of a benchmark: a file in a temporary folder, bound as "Data_Base" for the
// system's side, and a raw sqlite3 handle on the same file for the baseline. The raw handle
// gets the durability settings and the SQL functions the database layer's connection has,
// so that both sides run the same statements on equal terms.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/oracle_functions.h"
#include "raw_fetch.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

struct BenchDatabase {
    /// Makes the database file at `path` and returns the system's connection to it.
    using Create = std::unique_ptr<korva::db::Connection> (*)(const QString &path);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.db"));
    std::unique_ptr<korva::db::Database> data = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    sqlite3 *raw = nullptr;

    explicit BenchDatabase(Create create)
    {
        data->bind(create(path));
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        korva::db::registerOracleFunctions(raw);
    }
    ~BenchDatabase() { sqlite3_close(raw); }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    /// A plain file the database layer opens on its own.
    static std::unique_ptr<korva::db::Connection> plainFile(const QString &path)
    {
        return korva::db::Connection::open(QStringLiteral("sqlite:") + path);
    }

    /// Fetches the rows of a statement of a window as the raw API does.
    int fetch(const QString &oracleSql, const std::vector<std::pair<const char *, double>> &params = {})
    {
        return rawFetch(raw, oracleSql, params);
    }
};
