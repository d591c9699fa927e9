#include "platform/db/connection.h"

#include "platform/db/database_file.h"
#include "platform/db/dialect_translator.h"
#include "platform/db/error.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/sequence_store.h"
#include "platform/db/sqlite_statement.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace korva::db {

namespace {

constexpr int kDefaultBusyTimeoutMs = 30000;
constexpr qsizetype kStatementCacheLimit = 256;

using FunctionList = QSet<QPair<QByteArray, int>>;

// The functions registered on a handle, from the engine's own list.
FunctionList registeredFunctions(sqlite3 *db)
{
    FunctionList list;
    SqliteStatement stmt(db, "SELECT name, narg FROM pragma_function_list");
    while (stmt.step()) {
        list.insert({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0))).toUpper(),
                     sqlite3_column_int(stmt.get(), 1)});
    }
    return list;
}

bool functionExists(sqlite3 *db, const char *probe)
{
    try {
        SqliteStatement stmt(db, probe);
        return true;
    } catch (const Error &) {
        return false;
    }
}

// Text goes to the engine as UTF-8 made from the QString: a lone surrogate becomes a
// replacement character instead of swallowing the character after it.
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
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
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
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        return Value::string(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, i));
        return Value::bytes(QByteArray(data, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return {};
    }
}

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

// Binds, steps and fetches one prepared statement; returns the rows it changed.
int runStatement(SqliteStatement &stmt, const StatementShape &shape, const BindLookup &lookup, ResultSet *result)
{
    sqlite3_stmt *handle = stmt.get();
    for (qsizetype i = 0; i < shape.bindNames.size(); ++i) {
        const Value *value = lookup ? lookup(shape.bindNames[i]) : nullptr;
        if (!value)
            throw Error(QStringLiteral("No value for parameter '%1'").arg(shape.bindNames[i]), 0, 0,
                        QString::fromUtf8(stmt.sql()));
        bindValue(handle, int(i + 1), *value);
    }
    const int columns = int(shape.columns.size());
    if (result && columns > 0) {
        result->columns = shape.columns;
        result->rows.clear();
    }
    bool firstRow = true;
    while (stmt.step()) {
        if (!result)
            continue;
        if (firstRow) {
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_value_subtype(sqlite3_column_value(handle, i)) == kDateSubtype)
                    result->columns[size_t(i)].dateResult = true;
            }
            firstRow = false;
        }
        std::vector<Value> row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(columnValue(handle, i));
        result->rows.push_back(std::move(row));
    }
    return columns == 0 ? sqlite3_changes(sqlite3_db_handle(handle)) : 0;
}

// The declared types of the columns a FROM item gives, as the engine reads them; none when
// the engine cannot read the item on its own (a correlated subquery, a missing table).
ColumnTypes columnTypesOf(sqlite3 *db, const QString &fromItem)
{
    ColumnTypes types;
    try {
        SqliteStatement probe(db, (QStringLiteral("SELECT * FROM ") + fromItem).toUtf8());
        const StatementShape shape(probe.get());
        for (const ResultColumn &c : shape.columns)
            types.insert(c.name.toUpper(), c.declaredType);
    } catch (const Error &) {
    }
    return types;
}

bool changesSchema(const QString &sqliteSql)
{
    const QStringView t = QStringView(sqliteSql).trimmed();
    return t.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
}

}  // namespace

// The statements of one Oracle text, translated once and prepared at first use, kept by
// that text: a dataset reopened with new parameter values neither translates nor parses
// its SQL again. A prepared statement in use (a host function that runs the same SQL
// while an outer statement steps) is never handed out twice.
class Connection::StatementCache {
public:
    explicit StatementCache(sqlite3 *db) : db_(db) {}

    struct Entry {
        SqliteStatement stmt;
        StatementShape shape;
        bool busy = false;
        explicit Entry(SqliteStatement s) : stmt(std::move(s)), shape(stmt.get()) {}
    };

    struct Statement {
        QByteArray sql;                    // SQLite dialect, as the engine gets it
        bool transactionControl = false;   // COMMIT or ROLLBACK
        bool schemaChange = false;         // CREATE, DROP or ALTER
        std::shared_ptr<Entry> prepared;   // none until first use, or for a comment
        bool preparedOnce = false;
    };

    using Translation = std::vector<Statement>;

    // A statement lent for one run: reset and given back (or dropped when it was not
    // kept) at the end of the scope.
    struct Lease {
        std::shared_ptr<Entry> entry;
        bool cached = false;
        ~Lease()
        {
            if (!entry)
                return;
            // Bindings stay: every run binds every parameter again.
            entry->stmt.reset();
            if (cached)
                entry->busy = false;
        }
    };

    // The translation of a text, from the cache or made now. Throws TranslationError.
    std::shared_ptr<Translation> translation(const QString &oracleSql)
    {
        if (auto it = translations_.constFind(oracleSql); it != translations_.constEnd())
            return *it;
        auto made = std::make_shared<Translation>();
        const auto types = [this](const QString &fromItem) { return columnTypes(fromItem); };
        for (const QString &sql : DialectTranslator::toSqlite(oracleSql, types)) {
            Statement st;
            st.sql = sql.toUtf8();
            const QStringView t = QStringView(sql).trimmed();
            st.transactionControl = t.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ||
                                    t.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
            st.schemaChange = changesSchema(sql);
            made->push_back(std::move(st));
        }
        if (translations_.size() >= kStatementCacheLimit)
            evictIdle();
        translations_.insert(oracleSql, made);
        return made;
    }

    // Fills lease (left empty for a statement that is only a comment). Throws db::Error.
    void acquire(Statement &st, Lease &lease)
    {
        if (st.preparedOnce && (!st.prepared || !st.prepared->busy)) {
            if (st.prepared)
                st.prepared->busy = true;
            lease.entry = st.prepared;
            lease.cached = true;
            return;
        }
        SqliteStatement stmt(db_, st.sql, SqliteStatement::Lifetime::Kept);
        auto entry = stmt ? std::make_shared<Entry>(std::move(stmt)) : nullptr;
        lease.entry = entry;
        if (!st.preparedOnce) {
            st.prepared = entry;
            st.preparedOnce = true;
            if (entry)
                entry->busy = true;
            lease.cached = true;
        }
    }

    // After a change of the schema: translations may now read it otherwise (a column's
    // declared type decides how a text compares with it).
    void schemaChanged()
    {
        columnTypes_.clear();
        translations_.clear();
    }

private:
    ColumnTypes columnTypes(const QString &fromItem)
    {
        if (auto it = columnTypes_.constFind(fromItem); it != columnTypes_.constEnd())
            return *it;
        if (columnTypes_.size() >= kStatementCacheLimit)
            columnTypes_.clear();
        return *columnTypes_.insert(fromItem, columnTypesOf(db_, fromItem));
    }

    void evictIdle()
    {
        for (auto it = translations_.begin(); it != translations_.end();) {
            const bool busy = std::any_of((*it)->begin(), (*it)->end(),
                                          [](const Statement &st) { return st.prepared && st.prepared->busy; });
            if (busy)
                ++it;
            else
                it = translations_.erase(it);
        }
    }

    sqlite3 *db_;
    QHash<QString, std::shared_ptr<Translation>> translations_;
    QHash<QString, ColumnTypes> columnTypes_;
};

std::unique_ptr<Connection> Connection::open(const QString &connectionString)
{
    QString path = connectionString.trimmed();
    if (path.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        path = path.mid(7);
    if (path.isEmpty())
        throw Error(QStringLiteral("No database file given in the connection string"));
    const bool inMemory = path == QLatin1String(":memory:");
    if (!inMemory)
        DatabaseFile::createIfMissing(path);
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    // The engine's own per-call locking is left out: every use of the handle goes through
    // this connection's mutex.
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // The message comes from the half-opened handle, which must be closed all the same.
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(QStringLiteral("Cannot open database %1: %2").arg(path, message), rc);
    }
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
    auto pragma = [this](const char *sql) { SqliteStatement::execute(db_, sql); };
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
        {
            StatementCache::Lease lease;
            statements_->acquire(st, lease);
            if (lease.entry)  // none for a statement that is only a comment
                changed += runStatement(lease.entry->stmt, lease.entry->shape, lookup, result);
        }
        if (st.schemaChange)
            statements_->schemaChanged();
    }
    return changed;
}

int executeOnHandle(sqlite3 *handle, const QString &oracleSql, const BindLookup &lookup, ResultSet *result)
{
    int changed = 0;
    const auto types = [handle](const QString &fromItem) { return columnTypesOf(handle, fromItem); };
    for (const QString &sql : DialectTranslator::toSqlite(oracleSql, types)) {
        SqliteStatement stmt(handle, sql.toUtf8());
        if (stmt)
            changed += runStatement(stmt, StatementShape(stmt.get()), lookup, result);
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
    SqliteStatement::execute(db_, "BEGIN IMMEDIATE");
    rollbackOnly_ = false;
}

void Connection::commit()
{
    std::lock_guard guard(mutex_);
    if (sqlite3_get_autocommit(db_))
        throw Error(QStringLiteral("No transaction is active"));
    if (rollbackOnly_) {
        rollback();
        throw Error(QStringLiteral("The transaction was rolled back: a part of it failed"));
    }
    SqliteStatement::execute(db_, "COMMIT");
}

void Connection::rollback()
{
    std::lock_guard guard(mutex_);
    rollbackOnly_ = false;
    if (sqlite3_get_autocommit(db_))
        return;
    SqliteStatement::execute(db_, "ROLLBACK");
}

bool Connection::inTransaction() const
{
    return !sqlite3_get_autocommit(db_);
}

Transaction::Transaction(Connection &connection, Mode mode) : connection_(connection)
{
    std::lock_guard guard(connection_.mutex());
    joined_ = mode == Mode::JoinOrBegin && connection_.inTransaction();
    if (!joined_)
        connection_.startTransaction();
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {
        // A destructor never throws; the engine has undone the transaction anyway
        // when its rollback fails.
    }
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (joined_) {
        std::lock_guard guard(connection_.mutex());
        connection_.rollbackOnly_ = true;
    } else {
        connection_.rollback();
    }
}

void Transaction::commit()
{
    if (!joined_)
        connection_.commit();
    done_ = true;
}

}  // namespace korva::db
