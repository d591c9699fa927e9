/*
 * Keeps a process-wide registry of Database objects, keyed by upper-cased alias, and gives each
 * thread its connection. The thread that built the Database gets the bound connection or, failing
 * that, a standalone one made by the opener and then the after-connect handler. Any other thread
 * opens its own connection from the same connection string and keeps it in a thread-local list
 * that points back at the shared State through a weak_ptr. The State's mutex guards parameters,
 * handlers and connection slots, the registry has its own lock, and a generation counter moves
 * with each registration or removal.
 */
#include "platform/db/database.h"

#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <atomic>
#include <vector>

namespace korva::db {

// Held by shared_ptr so that worker threads' entries can hold a weak_ptr to it and find out when
// the Database has been destroyed.
struct Database::State {
    mutable QMutex mutex;
    QString alias;
    QStringList params;
    QThread *uiThread = nullptr;
    std::unique_ptr<Connection> bound;
    std::unique_ptr<Connection> standalone;
    std::function<std::unique_ptr<Connection>(const Database &)> standaloneOpener;
    std::function<void(Connection &)> afterConnect;
    std::function<void(Connection &)> threadSetup;
    // Only the user-interface thread adds or removes entries (datasetOpened and datasetClosed
    // check the thread), so the mutex is not taken for it.
    QSet<Query *> datasets;

    // The connection the user-interface thread uses now; the string other threads open.
    QString sharedConnectionString() const
    {
        // A bound connection wins over a standalone one. The result is empty when neither is open
        // or when the active one is a private in-memory database, and an empty string makes worker
        // threads refuse to connect.
        if (bound)
            return bound->connectionString();
        if (standalone)
            return standalone->connectionString();
        return {};
    }
};

namespace {

QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> r;
    return r;
}

// Starts at 1 and is incremented under the registry lock by every constructor and destructor, so
// two equal loads mean no registration changed in between.
std::atomic<quint64> generation{1};

// Worker threads' own connections, closed when the thread ends.
struct ThreadConnection {
    std::weak_ptr<Database::State> owner;
    QString connectionString;
    std::unique_ptr<Connection> connection;
};

std::vector<ThreadConnection> &threadConnections()
{
    // Each thread has its own list, and when the thread exits, the unique_ptrs in it close that
    // thread's connections.
    static thread_local std::vector<ThreadConnection> connections;
    return connections;
}

}  // namespace

Database::Database(const QString &alias) : state_(std::make_shared<State>())
{
    state_->alias = alias;
    state_->uiThread = QThread::currentThread();
    QMutexLocker locker(&registryLock());
    // Upper-casing makes "Data_Base" and "DATA_BASE" the same key, so the second of them throws.
    const QString key = alias.toUpper();
    if (registry().contains(key))
        throw Error(QStringLiteral("Duplicate database name '%1'").arg(alias));
    registry().insert(key, this);
    ++generation;
}

Database::~Database()
{
    // Datasets are closed while the alias is still registered and the connections are still alive.
    closeDatasets();
    QMutexLocker locker(&registryLock());
    registry().remove(state_->alias.toUpper());
    ++generation;
}

quint64 Database::registryGeneration()
{
    return generation.load();
}

QString Database::alias() const
{
    return state_->alias;
}

QStringList Database::params() const
{
    QMutexLocker locker(&state_->mutex);
    return state_->params;
}

void Database::setParams(const QStringList &lines)
{
    QMutexLocker locker(&state_->mutex);
    state_->params = lines;
}

QString Database::paramValue(const QString &key) const
{
    QMutexLocker locker(&state_->mutex);
    // The first line whose name matches wins. With lines "Server=db1" and "USER",
    // paramValue("server") gives "db1", and paramValue("user") gives an empty string because the
    // line has no '='.
    for (const QString &line : std::as_const(state_->params)) {
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

void Database::bind(std::unique_ptr<Connection> connection)
{
    QMutexLocker locker(&state_->mutex);
    state_->bound = std::move(connection);
    // Binding drops the standalone connection. Worker threads whose stored string no longer
    // matches the shared one drop their own connection on their next call.
    state_->standalone.reset();
}

void Database::unbind()
{
    QMutexLocker locker(&state_->mutex);
    state_->bound.reset();
}

bool Database::isBound() const
{
    QMutexLocker locker(&state_->mutex);
    return state_->bound != nullptr;
}

void Database::setStandaloneOpener(std::function<std::unique_ptr<Connection>(const Database &)> opener)
{
    QMutexLocker locker(&state_->mutex);
    state_->standaloneOpener = std::move(opener);
}

void Database::setAfterConnect(std::function<void(Connection &)> handler)
{
    QMutexLocker locker(&state_->mutex);
    state_->afterConnect = std::move(handler);
}

void Database::setThreadConnectionSetup(std::function<void(Connection &)> setup)
{
    QMutexLocker locker(&state_->mutex);
    state_->threadSetup = std::move(setup);
}

bool Database::isUserInterfaceThread() const
{
    return QThread::currentThread() == state_->uiThread;
}

Connection &Database::connection()
{
    if (isUserInterfaceThread()) {
        // The connections are only replaced on this thread, so reading them needs no lock.
        if (state_->bound)
            return *state_->bound;
        if (state_->standalone)
            return *state_->standalone;
        // The opener and handler are copied under the lock and called without it. QMutex is not
        // recursive, so an opener that calls params() would otherwise deadlock.
        std::function<std::unique_ptr<Connection>(const Database &)> opener;
        std::function<void(Connection &)> afterConnect;
        {
            QMutexLocker locker(&state_->mutex);
            opener = state_->standaloneOpener;
            afterConnect = state_->afterConnect;
        }
        if (!opener)
            throw Error(QStringLiteral("Database %1 is not connected").arg(state_->alias));
        std::unique_ptr<Connection> opened = opener(*this);
        // Registered before the handler runs: the handler's own statements use it.
        Connection &c = *opened;
        {
            QMutexLocker locker(&state_->mutex);
            state_->standalone = std::move(opened);
        }
        if (afterConnect) {
            try {
                afterConnect(c);
            } catch (...) {
                QMutexLocker locker(&state_->mutex);
                state_->standalone.reset();
                throw;
            }
        }
        return c;
    }

    QString connectionString;
    std::function<void(Connection &)> setup;
    {
        QMutexLocker locker(&state_->mutex);
        connectionString = state_->sharedConnectionString();
        setup = state_->threadSetup;
    }
    auto &mine = threadConnections();
    // Drop connections of databases that are gone, or that now lead elsewhere.
    std::erase_if(mine, [&](const ThreadConnection &t) {
        auto owner = t.owner.lock();
        return !owner || (owner == state_ && t.connectionString != connectionString);
    });
    for (ThreadConnection &t : mine) {
        if (t.owner.lock() == state_)
            return *t.connection;
    }
    if (connectionString.isEmpty()) {
        throw Error(QStringLiteral("Database %1 cannot be reached from this thread: it is not connected, "
                                   "or it is a private in-memory database")
                        .arg(state_->alias));
    }
    // If setup throws, `opened` is destroyed and nothing is stored, so the next call on this
    // thread tries again.
    auto opened = Connection::open(connectionString);
    if (setup)
        setup(*opened);
    mine.push_back({state_, connectionString, std::move(opened)});
    return *mine.back().connection;
}

// Only the user-interface thread's datasets are kept: closing another thread's dataset
// from here would pull its rows away while that thread reads them.
void Database::datasetOpened(Query *query)
{
    if (isUserInterfaceThread())
        state_->datasets.insert(query);
}

void Database::datasetClosed(Query *query)
{
    if (isUserInterfaceThread())
        state_->datasets.remove(query);
}

void Database::closeDatasets()
{
    // The loop runs over a copy, so it is unaffected if closing a query changes the set.
    const QSet<Query *> open = state_->datasets;
    for (Query *q : open)
        q->close();
}

Database *Database::find(const QString &alias)
{
    QMutexLocker locker(&registryLock());
    return registry().value(alias.toUpper(), nullptr);
}

Database &Database::byAlias(const QString &alias)
{
    if (Database *d = find(alias))
        return *d;
    throw Error(QStringLiteral("Unknown database: %1").arg(alias));
}

}  // namespace korva::db
