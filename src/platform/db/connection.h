#pragma once
// db::Connection: one connection to the plant's database (SQLite backend). It opens a file
// or binds to a handle a host lends it, translates the system's Oracle-dialect SQL before
// running it, serializes its statements with a mutex (several threads may share one), and
// owns the transaction state. Sequences are kept outside the database's transactions, as
// Oracle keeps them: a number once handed out is never handed out again, even when the
// transaction that took it rolls back.

#include "platform/db/bind_map.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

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

class Connection {
public:
    /// Opens a database. The connection string is "sqlite:" followed by a file path (a bare
    /// path is taken as one too); ":memory:" gives a private in-memory database. A file that
    /// does not exist yet is created owner-only (see DatabaseFile). Throws db::Error when
    /// the file cannot be opened.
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
    /// Throws when none is active, and when a part of the transaction failed inside a
    /// joined Transaction guard: the transaction is then rolled back instead.
    void commit();
    void rollback();
    bool inTransaction() const;

    /// The lock that serializes this connection's statements. Hold it to run several
    /// statements without another thread's in between.
    std::recursive_mutex &mutex() { return mutex_; }

    /// Milliseconds a statement waits for another connection's lock before failing.
    void setBusyTimeout(int milliseconds);

private:
    friend class Transaction;
    Connection(sqlite3 *db, bool borrowed, QString connectionString);
    void configure();
    int run(const QString &oracleSql, const BindLookup &lookup, ResultSet *result);

    class StatementCache;
    sqlite3 *db_ = nullptr;
    bool borrowed_ = false;
    bool rollbackOnly_ = false;  // a joined guard failed: the transaction may only roll back
    QString connectionString_;
    std::recursive_mutex mutex_;
    std::unique_ptr<StatementCache> statements_;
    std::vector<std::pair<QByteArray, int>> addedFunctions_;  // removed again from a borrowed handle
};

/// Runs an Oracle-dialect statement on a bare handle, without a Connection's lock or
/// statement cache: for code that runs inside the engine (functions of the bundled host
/// database) while the connection is busy with the statement that called it.
int executeOnHandle(sqlite3 *handle, const QString &oracleSql, const BindLookup &lookup = {}, ResultSet *result = nullptr);

/// A scope guard over the connection's transaction:
///   db::Transaction tx(conn); ...; tx.commit();   // rolled back unless committed
///
/// With Mode::JoinOrBegin a guard takes part in a transaction that is already open (one a
/// caller began), or begins one when none is. Only the guard that began the transaction
/// ends it: a joined guard's commit() leaves the commit to the outer guard, and a joined
/// guard that ends without commit() (its work failed) marks the transaction so that the
/// outer commit rolls everything back and throws: a part that failed never commits half
/// of the whole.
class Transaction {
public:
    enum class Mode { Begin, JoinOrBegin };

    /// Mode::Begin throws db::Error when a transaction is already active.
    explicit Transaction(Connection &connection, Mode mode = Mode::Begin);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    /// Commits the transaction this guard began; on a joined guard, marks its part done.
    void commit();
    /// Rolls back the transaction this guard began; on a joined guard, marks the
    /// transaction so that the outer commit rolls it back. What the destructor does
    /// without commit(), at a moment the caller chooses.
    void rollback();
    /// True when the guard took part in a transaction someone else began.
    bool joined() const { return joined_; }

private:
    Connection &connection_;
    bool joined_ = false;
    bool done_ = false;
};

}  // namespace korva::db
