#include "platform/db/connection.h"

#include "platform/db/dialect_translator.h"
#include "platform/db/error.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/sequence_store.h"
#include "platform/db/sqlite_exec.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace korva::db {

namespace {

constexpr int kDefaultBusyTimeoutMs = 30000;
constexpr qsizetype kStatementCacheLimit = 256;

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

using FunctionList = QSet<QPair<QByteArray, int>>;

// The functions registered on a handle, from the engine's own list.
FunctionList registeredFunctions(sqlite3 *db)
{
    FunctionList list;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, narg FROM pragma_function_list", -1, &stmt, nullptr) != SQLITE_OK)
        return list;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        list.insert({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toUpper(),
                     sqlite3_column_int(stmt, 1)});
    }
    sqlite3_finalize(stmt);
    return list;
}

bool functionExists(sqlite3 *db, const char *probe)
{
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

void bindValue(sqlite3_stmt *stmt, int index, const Value &value)
{
    switch (value.kind()) {
    case ValueKind::Null:
        sqlite3_bind_null(stmt, index);
        return;
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Currency:
    case ValueKind::DateTime:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case ValueKind::Bytes: {
        const QByteArray bytes = value.toBytes();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case ValueKind::AnsiString:
    case ValueKind::UnicodeString:
    case ValueKind::WideString: {
        const QString text = value.toText();
        if (text.isEmpty()) {
            // Oracle has no empty string: an empty text is NULL.
            sqlite3_bind_null(stmt, index);
        } else {
            sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        }
        return;
    }
    default:  // the integer kinds and Boolean
        sqlite3_bind_int64(stmt, index, value.toInt64());
        return;
    }
}

Value columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return Value::int64(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return Value::real(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(stmt, i));
        const int bytes = sqlite3_column_bytes16(stmt, i);
        return Value::string(QString::fromUtf16(text, bytes / qsizetype(sizeof(char16_t))));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, i));
        return Value::bytes(QByteArray(data, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return {};
    }
}


}  // namespace

namespace {

// What a prepared statement's shape is: its result columns and its bind names. Read once
// per prepared statement, not per run.
struct StatementShape {
    std::vector<ResultColumn> columns;
    QStringList bindNames;  // without the colon

    explicit StatementShape(sqlite3_stmt *stmt)
    {
        const int count = sqlite3_column_count(stmt);
        columns.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const char *decl = sqlite3_column_decltype(stmt, i);
            columns.push_back({QString::fromUtf8(sqlite3_column_name(stmt, i)), decl ? QString::fromUtf8(decl) : QString(), false});
        }
        const int params = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= params; ++i) {
            const char *rawName = sqlite3_bind_parameter_name(stmt, i);
            bindNames << (rawName ? QString::fromUtf8(rawName + 1) : QString::number(i));
        }
    }
};

}  // namespace

// The statements of one Oracle text, translated once and prepared at first use, kept by
// that text: a dataset reopened with new parameter values neither translates nor parses
// its SQL again. A prepared statement in use (a host function that runs the same SQL
// while an outer statement steps) is never handed out twice.
class Connection::StatementCache {
public:
    explicit StatementCache(sqlite3 *db) : db_(db) {}
    ~StatementCache() { clear(); }

    struct Entry {
        sqlite3_stmt *stmt = nullptr;
        StatementShape shape;
        bool busy = false;
        explicit Entry(sqlite3_stmt *s) : stmt(s), shape(s) {}
    };

    struct Statement {
        QString sql;                   // SQLite dialect
        bool transactionControl = false;  // COMMIT or ROLLBACK
        std::shared_ptr<Entry> prepared;  // none until first use, or for a comment
        bool preparedOnce = false;
    };

    using Translation = std::vector<Statement>;

    // A statement lent for one run: reset and given back (or finalized when it was not
    // kept) at the end of the scope.
    struct Lease {
        std::shared_ptr<Entry> entry;
        bool cached = false;
        ~Lease()
        {
            if (!entry)
                return;
            // Bindings stay: every run binds every parameter again.
            sqlite3_reset(entry->stmt);
            if (cached)
                entry->busy = false;
            else
                sqlite3_finalize(entry->stmt);
        }
    };

    // The translation of a text, from the cache or made now. Throws TranslationError.
    std::shared_ptr<Translation> translation(const QString &oracleSql)
    {
        if (auto it = translations_.constFind(oracleSql); it != translations_.constEnd())
            return *it;
        auto made = std::make_shared<Translation>();
        for (const QString &sql : DialectTranslator::toSqlite(oracleSql)) {
            Statement st;
            st.sql = sql;
            const QStringView t = QStringView(sql).trimmed();
            st.transactionControl = t.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ||
                                    t.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
            made->push_back(std::move(st));
        }
        if (translations_.size() >= kStatementCacheLimit)
            evictIdle();
        translations_.insert(oracleSql, made);
        return made;
    }

    // Returns SQLITE_OK and fills lease (left empty for a statement that is only a
    // comment), or the engine's code.
    int acquire(Statement &st, Lease &lease)
    {
        if (st.preparedOnce && (!st.prepared || !st.prepared->busy)) {
            if (st.prepared)
                st.prepared->busy = true;
            lease.entry = st.prepared;
            lease.cached = true;
            return SQLITE_OK;
        }
        sqlite3_stmt *stmt = nullptr;
        const int rc = sqlite3_prepare16_v3(db_, st.sql.utf16(), int(st.sql.size() * sizeof(char16_t)),
                                            SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return rc;
        }
        auto entry = stmt ? std::make_shared<Entry>(stmt) : nullptr;
        lease.entry = entry;
        if (!st.preparedOnce) {
            st.prepared = entry;
            st.preparedOnce = true;
            if (entry)
                entry->busy = true;
            lease.cached = true;
        }
        return SQLITE_OK;
    }

    void clear()
    {
        for (const auto &t : std::as_const(translations_)) {
            for (Statement &st : *t) {
                if (st.prepared)
                    sqlite3_finalize(st.prepared->stmt);
            }
        }
        translations_.clear();
    }

private:
    void evictIdle()
    {
        for (auto it = translations_.begin(); it != translations_.end();) {
            const bool busy = std::any_of((*it)->begin(), (*it)->end(),
                                          [](const Statement &st) { return st.prepared && st.prepared->busy; });
            if (busy) {
                ++it;
                continue;
            }
            for (Statement &st : **it) {
                if (st.prepared)
                    sqlite3_finalize(st.prepared->stmt);
            }
            it = translations_.erase(it);
        }
    }

    sqlite3 *db_;
    QHash<QString, std::shared_ptr<Translation>> translations_;
};

std::unique_ptr<Connection> Connection::open(const QString &connectionString)
{
    QString path = connectionString.trimmed();
    if (path.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        path = path.mid(7);
    if (path.isEmpty())
        throw Error(QStringLiteral("No database file given in the connection string"));
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    // The engine's own per-call locking is left out: every use of the handle goes through
    // this connection's mutex.
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // The message comes from the half-opened handle, which must be closed all the same.
        const QString message = db ? errorText(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(QStringLiteral("Cannot open database %1: %2").arg(path, message), rc);
    }
    const bool inMemory = path == QLatin1String(":memory:");
    std::unique_ptr<Connection> c(new Connection(db, false, inMemory ? QString() : QStringLiteral("sqlite:") + path));
    c->configure();
    return c;
}

std::unique_ptr<Connection> Connection::bind(sqlite3 *borrowed)
{
    if (!borrowed)
        throw Error(QStringLiteral("No database handle to bind to"));
    const char *file = sqlite3_db_filename(borrowed, "main");
    const QString path = file && *file ? QString::fromUtf8(file) : QString();
    std::unique_ptr<Connection> c(new Connection(borrowed, true, path.isEmpty() ? QString() : QStringLiteral("sqlite:") + path));
    c->configure();
    return c;
}

Connection::Connection(sqlite3 *db, bool borrowed, QString connectionString)
    : db_(db), borrowed_(borrowed), connectionString_(std::move(connectionString)),
      statements_(std::make_unique<StatementCache>(db))
{
}

Connection::~Connection()
{
    statements_.reset();
    if (borrowed_) {
        for (const auto &[name, args] : addedFunctions_)
            sqlite3_create_function_v2(db_, name.constData(), args, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    } else {
        sqlite3_close_v2(db_);
    }
}

void Connection::configure()
{
    auto pragma = [this](const char *sql) { execSqlite(db_, sql); };
    sqlite3_busy_timeout(db_, kDefaultBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    if (!borrowed_) {
        // Several stations' processes share one file: write-ahead log, and every commit on
        // disk before it returns (a registered box must survive a power cut).
        if (!connectionString_.isEmpty())
            pragma("PRAGMA journal_mode=WAL");
        pragma("PRAGMA synchronous=FULL");
        pragma("PRAGMA foreign_keys=ON");
    }
    // Oracle compares text case-sensitively, LIKE included.
    pragma("PRAGMA case_sensitive_like=ON");
    // Oracle reads "X" only as a column name: a name that is no column fails the statement
    // instead of turning into the text 'X'.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    const FunctionList before = borrowed_ ? registeredFunctions(db_) : FunctionList();
    if (!borrowed_ || !functionExists(db_, "SELECT DECODE(1, 1, 1), SYSDATE()"))
        registerOracleFunctions(db_);
    if (!borrowed_ || !functionExists(db_, "SELECT NEXTVAL(NULL)")) {
        const char *file = sqlite3_db_filename(db_, "main");
        SequenceStore::registerFunctions(db_, SequenceStore::forDatabase(file ? QString::fromUtf8(file) : QString()));
    }
    if (borrowed_) {
        const FunctionList after = registeredFunctions(db_);
        for (const auto &f : after) {
            if (!before.contains(f))
                addedFunctions_.push_back({f.first, f.second});
        }
    }
}

void Connection::setBusyTimeout(int milliseconds)
{
    std::lock_guard guard(mutex_);
    sqlite3_busy_timeout(db_, milliseconds);
}

void Connection::fail(int rc, const QString &sql) const
{
    throw Error(errorText(db_), rc, sqlite3_extended_errcode(db_), sql);
}


namespace {

[[noreturn]] void failOn(sqlite3 *db, int rc, const QString &sql)
{
    throw Error(errorText(db), rc, sqlite3_extended_errcode(db), sql);
}

// Binds, steps and fetches one prepared statement; returns the rows it changed.
int stepStatement(sqlite3 *db, sqlite3_stmt *stmt, const StatementShape &shape, const QString &sql,
                  const BindLookup &lookup, ResultSet *result)
{
    for (qsizetype i = 0; i < shape.bindNames.size(); ++i) {
        const Value *value = lookup ? lookup(shape.bindNames[i]) : nullptr;
        if (!value)
            throw Error(QStringLiteral("No value for parameter '%1'").arg(shape.bindNames[i]), 0, 0, sql);
        bindValue(stmt, int(i + 1), *value);
    }
    const int columns = int(shape.columns.size());
    if (result && columns > 0) {
        result->columns = shape.columns;
        result->rows.clear();
    }
    int rc;
    bool firstRow = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!result)
            continue;
        if (firstRow) {
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_value_subtype(sqlite3_column_value(stmt, i)) == kDateSubtype)
                    result->columns[size_t(i)].dateResult = true;
            }
            firstRow = false;
        }
        std::vector<Value> row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(columnValue(stmt, i));
        result->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        failOn(db, rc, sql);
    return columns == 0 ? sqlite3_changes(db) : 0;
}

}  // namespace

int Connection::run(const QString &oracleSql, const BindLookup &lookup, ResultSet *result)
{
    std::lock_guard guard(mutex_);
    // Held while it runs: a host function running other SQL may evict it from the cache.
    const std::shared_ptr<StatementCache::Translation> translation = statements_->translation(oracleSql);
    int changed = 0;
    for (StatementCache::Statement &st : *translation) {
        // Oracle's COMMIT or ROLLBACK with no transaction open does nothing.
        if (st.transactionControl && sqlite3_get_autocommit(db_))
            continue;
        StatementCache::Lease lease;
        if (const int rc = statements_->acquire(st, lease); rc != SQLITE_OK)
            fail(rc, st.sql);
        if (lease.entry)  // none for a statement that is only a comment
            changed += stepStatement(db_, lease.entry->stmt, lease.entry->shape, st.sql, lookup, result);
    }
    return changed;
}

int executeOnHandle(sqlite3 *handle, const QString &oracleSql, const BindLookup &lookup, ResultSet *result)
{
    int changed = 0;
    for (const QString &sql : DialectTranslator::toSqlite(oracleSql)) {
        sqlite3_stmt *stmt = nullptr;
        const int rc = sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            failOn(handle, rc, sql);
        }
        if (!stmt)
            continue;
        try {
            changed += stepStatement(handle, stmt, StatementShape(stmt), sql, lookup, result);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
        sqlite3_finalize(stmt);
    }
    return changed;
}

ResultSet Connection::select(const QString &oracleSql, const BindLookup &lookup)
{
    ResultSet result;
    run(oracleSql, lookup, &result);
    return result;
}

int Connection::execute(const QString &oracleSql, const BindLookup &lookup)
{
    return run(oracleSql, lookup, nullptr);
}

void Connection::startTransaction()
{
    std::lock_guard guard(mutex_);
    if (!sqlite3_get_autocommit(db_))
        throw Error(QStringLiteral("A transaction is already active"));
    // Take the write lock at once: upgrading a read transaction later can fail with
    // another station writing in between.
    execSqlite(db_, "BEGIN IMMEDIATE");
}

void Connection::commit()
{
    std::lock_guard guard(mutex_);
    if (sqlite3_get_autocommit(db_))
        throw Error(QStringLiteral("No transaction is active"));
    execSqlite(db_, "COMMIT");
}

void Connection::rollback()
{
    std::lock_guard guard(mutex_);
    if (sqlite3_get_autocommit(db_))
        return;
    execSqlite(db_, "ROLLBACK");
}

bool Connection::inTransaction() const
{
    return !sqlite3_get_autocommit(db_);
}

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    connection_.startTransaction();
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            connection_.rollback();
        } catch (...) {
            // A destructor never throws; the engine has undone the transaction anyway
            // when its rollback fails.
        }
    }
}

void Transaction::commit()
{
    connection_.commit();
    done_ = true;
}

}  // namespace korva::db
