#include "hostdb/host_database.h"

#include "hostdb/host_packages.h"
#include "hostdb/sql_script.h"
#include "platform/db/error.h"

#include <QFile>
#include <QFileInfo>

namespace korva::hostdb {

namespace {

// Every SQLite database file starts with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";

bool looksLikeSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("O banco da planta %1 não pode ser lido: %2.").arg(path, file.errorString()));
    return file.read(sizeof kSqliteHeader) == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

bool holdsHostObjects(db::Connection &connection)
{
    return connection
               .select(QStringLiteral("select count(*) from sqlite_master where type = 'table' and upper(name) = 'KORVA__USUARIO'"))
               .rows.at(0)
               .at(0)
               .toInt64()
        > 0;
}

}  // namespace

QStringList schemaScripts()
{
    // One script per schema, in an order where every foreign key finds its table.
    return {QStringLiteral("korva.sql"),     QStringLiteral("korva_fis.sql"), QStringLiteral("korva_rh.sql"),
            QStringLiteral("korva_ger.sql"), QStringLiteral("korva_mat.sql"), QStringLiteral("korva_pec.sql"),
            QStringLiteral("korva_ven.sql"), QStringLiteral("korva_pcp.sql"), QStringLiteral("demo_framework.sql")};
}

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
    tx.commit();
    return connection;
}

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
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                  QStringLiteral("-sequences"), QStringLiteral("-sequences-wal"),
                                  QStringLiteral("-sequences-shm"), QStringLiteral("-sequences-journal")}) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove())
            throw db::Error(QStringLiteral("O arquivo %1 não pode ser removido: %2.").arg(file.fileName(), file.errorString()));
    }
}

}  // namespace korva::hostdb
