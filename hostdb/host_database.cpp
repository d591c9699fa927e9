#include "hostdb/host_database.h"

#include "hostdb/host_packages.h"
#include "hostdb/sql_script.h"
#include "platform/db/error.h"

#include <QFileInfo>

namespace korva::hostdb {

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
        throw db::Error(QStringLiteral("%1 already holds a database").arg(path));
    db::Transaction tx(*connection);
    for (const QString &script : schemaScripts())
        runScript(*connection, bundledScript(script));
    tx.commit();
    return connection;
}

std::unique_ptr<db::Connection> openHostDatabase(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw db::Error(QStringLiteral("Plant database %1 does not exist").arg(path));
    installHostPackages();
    return db::Connection::open(QStringLiteral("sqlite:") + path);
}

}  // namespace korva::hostdb
