#pragma once
// db::Database: a database reached by its alias ("Data_Base"), as the system's queries name
// it. On the user-interface thread the alias resolves to the connection the host bound (or,
// before binding, to a standalone connection opened from the parameters); on any other
// thread to a connection of that thread's own to the same database, so that a transaction
// a window opens never carries, or rolls back, another thread's rows. Aliases are matched
// without regard to case.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

namespace korva::db {

class Query;

class Database {
public:
    /// Registers the alias. The creating thread is the user-interface thread. Throws when
    /// the alias is taken.
    explicit Database(const QString &alias);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString alias() const;

    /// The parameter list: "KEY=value" lines.
    QStringList params() const;
    void setParams(const QStringList &lines);
    /// The value of the first line with that key (case-insensitive), empty when none.
    QString paramValue(const QString &key) const;

    /// Binds the user-interface thread's connection (usually one lent by the host). Binding
    /// and unbinding happen on that thread.
    void bind(std::unique_ptr<Connection> connection);
    /// Forgets the bound connection; a borrowed handle stays open with its owner.
    void unbind();
    bool isBound() const;

    /// Opens the standalone connection when a statement needs one and nothing is bound.
    void setStandaloneOpener(std::function<std::unique_ptr<Connection>(const Database &)> opener);
    /// Runs right after the standalone connection is established (not for bound ones).
    void setAfterConnect(std::function<void(Connection &)> handler);
    /// Runs on each connection a worker thread opens, before its first statement.
    void setThreadConnectionSetup(std::function<void(Connection &)> setup);

    /// The connection for the calling thread. Throws db::Error when none can be had.
    Connection &connection();
    bool isUserInterfaceThread() const;

    /// Datasets the user-interface thread has open on this database; closeDatasets()
    /// closes them all. Called on that thread.
    void datasetOpened(Query *query);
    void datasetClosed(Query *query);
    void closeDatasets();

    /// Changes whenever a database is registered or removed: a cached find() result is
    /// still valid while this stays the same.
    static quint64 registryGeneration();
    /// The database of an alias, or nullptr.
    static Database *find(const QString &alias);
    /// The database of an alias; throws db::Error "Unknown database: ..." when none.
    static Database &byAlias(const QString &alias);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace korva::db
