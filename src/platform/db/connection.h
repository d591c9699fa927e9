#pragma once
// db::Connection: one connection to the plant's database (SQLite backend). It opens a file
// or binds to a handle a host lends it, translates the system's Oracle-dialect SQL before
// running it, serializes its statements with a mutex (several threads may share one), and
// owns the transaction state. Sequences are kept outside the database's transactions, as
// Oracle keeps them: a number once handed out is never handed out again, even when the
// transaction that took it rolls back.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

/// One column of a result, as the engine describes it.
struct ResultColumn {
    QString name;          // as Oracle names it: unquoted aliases upper case
    QString declaredType;  // declared type of a table column ("VARCHAR2(40)"), empty for expressions
    bool dateResult = false;  // an expression whose value is a date (SYSDATE, TO_DATE ...)
    friend bool operator==(const ResultColumn &, const ResultColumn &) = default;
};

/// Rows fetched by a select, each value in the engine's own kind (Int64, Double,
/// UnicodeString, Bytes or Null).
struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<Value>> rows;
};

/// Gives the value for a bind name (upper case, without the colon), or nullptr when the
/// caller has no parameter of that name.
using BindLookup = std::function<const Value *(const QString &name)>;

class Connection {
public:
    /// Opens a database. The connection string is "sqlite:" followed by a file path (a bare
    /// path is taken as one too); ":memory:" gives a private in-memory database.
    /// Throws db::Error when the file cannot be opened.
    static std::unique_ptr<Connection> open(const QString &connectionString);
    /// Works on a connection the host opened and keeps. Nothing the host registered on the
    /// handle is replaced; what this connection adds is removed again when it is destroyed.
    static std::unique_ptr<Connection> bind(sqlite3 *borrowed);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// A string from which open() reaches the same database (empty for a private
    /// in-memory database, which no other connection can reach).
    QString connectionString() const { return connectionString_; }
    sqlite3 *nativeHandle() const { return db_; }
    bool isBorrowed() const { return borrowed_; }

    /// Runs a select (or any statement) and fetches all its rows. Binds come from `lookup`.
    /// Throws db::Error with the engine's message.
    ResultSet select(const QString &oracleSql, const BindLookup &lookup = {});
    /// Runs a statement or anonymous block; returns the rows it changed.
    int execute(const QString &oracleSql, const BindLookup &lookup = {});

    void startTransaction();  // throws when one is already active
    void commit();
    void rollback();
    bool inTransaction() const;

    /// The lock that serializes this connection's statements. Hold it to run several
    /// statements without another thread's in between.
    std::recursive_mutex &mutex() { return mutex_; }

    /// Milliseconds a statement waits for another connection's lock before failing.
    void setBusyTimeout(int milliseconds);

private:
    Connection(sqlite3 *db, bool borrowed, QString connectionString);
    void configure();
    int run(const QString &oracleSql, const BindLookup &lookup, ResultSet *result);
    [[noreturn]] void fail(int rc, const QString &sql) const;

    class StatementCache;
    sqlite3 *db_ = nullptr;
    bool borrowed_ = false;
    QString connectionString_;
    std::recursive_mutex mutex_;
    std::unique_ptr<StatementCache> statements_;
    std::vector<std::pair<QByteArray, int>> addedFunctions_;  // removed again from a borrowed handle
};

/// Runs an Oracle-dialect statement on a bare handle, without a Connection's lock or
/// statement cache: for code that runs inside the engine (functions of the bundled host
/// database) while the connection is busy with the statement that called it.
int executeOnHandle(sqlite3 *handle, const QString &oracleSql, const BindLookup &lookup = {}, ResultSet *result = nullptr);

/// Rolls back unless committed, as a scope guard:
///   db::Transaction tx(conn); ...; tx.commit();
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &connection_;
    bool done_ = false;
};

}  // namespace korva::db
