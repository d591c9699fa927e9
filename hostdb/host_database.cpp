/*
 * Creates, opens, checks and deletes the host database as an SQLite file. The schema comes from
 * bundled scripts run in a fixed order. A SHA-1 of those scripts, cut to a positive 31-bit number,
 * is written in the file's user version, so hasCurrentSchema can tell whether a file was built
 * from the present scripts. Demo plants carry a separate mark in the application id. Opening
 * checks the path, the file header and one host table before handing back a connection, with a
 * Portuguese message for each failure.
 */
#include "hostdb/host_database.h"

#include "hostdb/host_packages.h"
#include "hostdb/sql_script.h"
#include "platform/db/error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace korva::hostdb {

namespace {

// Every SQLite database file starts with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";

// Compares 16 bytes, the literal's terminating NUL included; a shorter file reads fewer bytes and
// fails the comparison. An unreadable file throws instead of returning false.
bool looksLikeSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("O banco da planta %1 não pode ser lido: %2.").arg(path, file.errorString()));
    return file.read(sizeof kSqliteHeader) == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

// A file whose tables do not include this one is treated as not a host database, even if it holds
// other tables.
bool holdsHostObjects(db::Connection &connection)
{
    return connection
               .select(QStringLiteral("select count(*) from sqlite_master where type = 'table' and upper(name) = 'KORVA__USUARIO'"))
               .rows.at(0)
               .at(0)
               .toInt64()
        > 0;
}

// The engine keeps two numbers in a database file's header for its application: the schema
// stamp goes in the user version, the demo mark in the application id.
constexpr qint32 kDemoPlantId = 0x4b44454d;  // "KDEM"

qint32 headerNumber(db::Connection &connection, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    qint32 value = 0;
    if (sqlite3_prepare_v2(connection.nativeHandle(), pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

void setHeaderNumber(db::Connection &connection, const char *pragma, qint32 value)
{
    const QByteArray sql = QByteArray(pragma) + " = " + QByteArray::number(value);
    char *message = nullptr;
    if (sqlite3_exec(connection.nativeHandle(), sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The engine's message is copied and freed before throwing; a null message becomes "?".
        const QString text = QString::fromUtf8(message ? message : "?");
        sqlite3_free(message);
        throw db::Error(QStringLiteral("Não foi possível gravar %1 no banco da planta: %2").arg(QString::fromLatin1(pragma), text));
    }
}

}  // namespace

qint32 schemaStamp()
{
    // Computed once, on the first call. Any change to a script gives a new stamp, so files built
    // from older scripts stop matching in hasCurrentSchema.
    static const qint32 stamp = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const QString &script : schemaScripts())
            hash.addData(bundledScript(script).toUtf8());
        const QByteArray digest = hash.result();
        qint32 value = 0;
        // The first four digest bytes are read big-endian. Bytes 9A 12 34 56 give 0x9A123456,
        // which the mask turns into 0x1A123456, keeping the stamp positive.
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | quint8(digest.at(i));
        value &= 0x7fffffff;
        return value == 0 ? 1 : value;  // 0 is a file made before files were stamped
    }();
    return stamp;
}

bool hasCurrentSchema(db::Connection &connection)
{
    return headerNumber(connection, "PRAGMA user_version") == schemaStamp();
}

void markDemoPlant(db::Connection &connection)
{
    setHeaderNumber(connection, "PRAGMA application_id", kDemoPlantId);
}

bool isDemoPlant(db::Connection &connection)
{
    return headerNumber(connection, "PRAGMA application_id") == kDemoPlantId;
}

QStringList schemaScripts()
{
    // One script per schema, in an order where every foreign key finds its table.
    return {QStringLiteral("korva.sql"),     QStringLiteral("korva_fis.sql"), QStringLiteral("korva_rh.sql"),
            QStringLiteral("korva_ger.sql"), QStringLiteral("korva_mat.sql"), QStringLiteral("korva_pec.sql"),
            QStringLiteral("korva_ven.sql"), QStringLiteral("korva_pcp.sql"), QStringLiteral("demo_framework.sql")};
}

// Refuses a file that already holds any table, so an existing database is never scripted again.
// The scripts and the stamp are written in one transaction, committed only after all of them ran.
std::unique_ptr<db::Connection> createHostDatabase(const QString &path)
{
    installHostPackages();
    auto connection = db::Connection::open(QStringLiteral("sqlite:") + path);
    const auto existing = connection->select(QStringLiteral("select count(*) from sqlite_master where type = 'table'"));
    if (existing.rows.at(0).at(0).toInt64() > 0)
        throw db::Error(QStringLiteral("O arquivo %1 já contém um banco de dados.").arg(path));
    db::Transaction tx(*connection);
    for (const QString &script : schemaScripts())
        runScript(*connection, bundledScript(script));
    setHeaderNumber(*connection, "PRAGMA user_version", schemaStamp());
    tx.commit();
    return connection;
}

// Checks run in order: existence, regular file, SQLite header, and, only after opening, the host
// table.
std::unique_ptr<db::Connection> openHostDatabase(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw db::Error(QStringLiteral("O banco da planta %1 não existe.").arg(path));
    if (!file.isFile())
        throw db::Error(QStringLiteral("%1 não é um arquivo de banco de dados (é uma pasta ou um dispositivo).").arg(path));
    // Checked before opening: the engine would only fail later, in English, while
    // installing the packages.
    if (!looksLikeSqlite(path))
        throw db::Error(QStringLiteral("O arquivo %1 não é um banco de dados SQLite.").arg(path));
    installHostPackages();
    auto connection = db::Connection::open(QStringLiteral("sqlite:") + path);
    if (!holdsHostObjects(*connection)) {
        throw db::Error(QStringLiteral("O arquivo %1 é um banco SQLite, mas não tem as tabelas do sistema "
                                       "(crie o banco da planta com korva-hostdb create).")
                            .arg(path));
    }
    return connection;
}

void removeHostDatabase(const QString &path)
{
    // The empty suffix is the database itself; the others are the engine's side files and the
    // sequence database with its own side files. Absent files are skipped. The first file that
    // cannot be removed throws, leaving the later ones in place.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                  QStringLiteral("-sequences"), QStringLiteral("-sequences-wal"),
                                  QStringLiteral("-sequences-shm"), QStringLiteral("-sequences-journal")}) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove())
            throw db::Error(QStringLiteral("O arquivo %1 não pode ser removido: %2.").arg(file.fileName(), file.errorString()));
    }
}

}  // namespace korva::hostdb
