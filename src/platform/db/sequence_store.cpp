#include "platform/db/sequence_store.h"

#include "platform/db/error.h"
#include "platform/db/sqlite_exec.h"

#include <QHash>
#include <sqlite3.h>

namespace korva::db {

namespace {

struct SqliteStatement {
    sqlite3_stmt *stmt = nullptr;
    ~SqliteStatement() { sqlite3_finalize(stmt); }
};

QString normalizedName(const QString &name)
{
    return name.trimmed().toUpper();
}

std::mutex &storesLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, std::weak_ptr<SequenceStore>> &stores()
{
    static QHash<QString, std::weak_ptr<SequenceStore>> s;
    return s;
}

}  // namespace

std::shared_ptr<SequenceStore> SequenceStore::forDatabase(const QString &databasePath)
{
    const bool inMemory = databasePath.isEmpty() || databasePath == QLatin1String(":memory:");
    std::lock_guard guard(storesLock());
    if (!inMemory) {
        if (auto existing = stores().value(databasePath).lock())
            return existing;
    }
    const QByteArray path = inMemory ? QByteArray(":memory:") : (databasePath + QStringLiteral("-sequences")).toUtf8();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(QStringLiteral("Cannot open the sequence file %1: %2").arg(QString::fromUtf8(path), message), rc);
    }
    // Its own mutex serializes every use of the handle.
    std::shared_ptr<SequenceStore> store(new SequenceStore(db));
    sqlite3_busy_timeout(db, 30000);
    // Durable before the number is used: a box number printed on a label must never come back.
    store->exec("PRAGMA journal_mode=WAL");
    store->exec("PRAGMA synchronous=FULL");
    store->exec("CREATE TABLE IF NOT EXISTS sequences("
                " name TEXT PRIMARY KEY, next_value INTEGER NOT NULL, increment INTEGER NOT NULL)");
    if (!inMemory)
        stores().insert(databasePath, store);
    return store;
}

SequenceStore::~SequenceStore()
{
    sqlite3_close_v2(db_);
}

void SequenceStore::exec(const char *sql)
{
    execSqlite(db_, sql);
}

qint64 SequenceStore::next(const QString &name)
{
    std::lock_guard guard(mutex_);
    SqliteStatement s;
    const char *sql = "UPDATE sequences SET next_value = next_value + increment WHERE name = ?1"
                      " RETURNING next_value - increment";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray key = normalizedName(name).toUtf8();
        sqlite3_bind_text(s.stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_ROW) {
            const qint64 value = sqlite3_column_int64(s.stmt, 0);
            rc = sqlite3_step(s.stmt);
            if (rc == SQLITE_DONE)
                return value;
        } else if (rc == SQLITE_DONE) {
            throw Error(QStringLiteral("sequence %1 does not exist").arg(normalizedName(name)));
        }
    }
    throw Error(QString::fromUtf8(sqlite3_errmsg(db_)), rc, sqlite3_extended_errcode(db_), QString::fromUtf8(sql));
}

void SequenceStore::create(const QString &name, qint64 start, qint64 increment)
{
    std::lock_guard guard(mutex_);
    SqliteStatement s;
    const char *sql = "INSERT INTO sequences(name, next_value, increment) VALUES (?1, ?2, ?3)";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray key = normalizedName(name).toUtf8();
        sqlite3_bind_text(s.stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s.stmt, 2, start);
        sqlite3_bind_int64(s.stmt, 3, increment == 0 ? 1 : increment);
        rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc == SQLITE_CONSTRAINT)
            throw Error(QStringLiteral("name %1 is already used by an existing sequence").arg(normalizedName(name)), rc);
    }
    throw Error(QString::fromUtf8(sqlite3_errmsg(db_)), rc, sqlite3_extended_errcode(db_), QString::fromUtf8(sql));
}

void SequenceStore::drop(const QString &name)
{
    std::lock_guard guard(mutex_);
    SqliteStatement s;
    const char *sql = "DELETE FROM sequences WHERE name = ?1";
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray key = normalizedName(name).toUtf8();
        sqlite3_bind_text(s.stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE) {
            if (sqlite3_changes(db_) == 0)
                throw Error(QStringLiteral("sequence %1 does not exist").arg(normalizedName(name)));
            return;
        }
    }
    throw Error(QString::fromUtf8(sqlite3_errmsg(db_)), rc, sqlite3_extended_errcode(db_), QString::fromUtf8(sql));
}

namespace {

SequenceStore &storeOf(sqlite3_context *ctx)
{
    return **static_cast<std::shared_ptr<SequenceStore> *>(sqlite3_user_data(ctx));
}

QString textArg(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text) : QString();
}

template <typename F>
void guarded(sqlite3_context *ctx, F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    }
}

void nextvalFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, storeOf(ctx).next(textArg(argv[0]))); });
}

void createFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const qint64 start = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int64(argv[1]) : 1;
        const qint64 step = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int64(argv[2]) : 1;
        storeOf(ctx).create(textArg(argv[0]), start, step);
        sqlite3_result_null(ctx);
    });
}

void dropFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        storeOf(ctx).drop(textArg(argv[0]));
        sqlite3_result_null(ctx);
    });
}

void releaseStore(void *p)
{
    delete static_cast<std::shared_ptr<SequenceStore> *>(p);
}

}  // namespace

void SequenceStore::registerFunctions(sqlite3 *handle, const std::shared_ptr<SequenceStore> &store)
{
    struct Fn {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    const Fn functions[] = {{"NEXTVAL", 1, nextvalFunction},
                            {"CREATE_SEQUENCE", 1, createFunction},
                            {"CREATE_SEQUENCE", 2, createFunction},
                            {"CREATE_SEQUENCE", 3, createFunction},
                            {"DROP_SEQUENCE", 1, dropFunction}};
    for (const Fn &f : functions) {
        auto *holder = new std::shared_ptr<SequenceStore>(store);
        const int rc = sqlite3_create_function_v2(handle, f.name, f.args, SQLITE_UTF8, holder, f.fn, nullptr,
                                                  nullptr, releaseStore);
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("Cannot register %1: %2").arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(handle))), rc);
    }
}

}  // namespace korva::db
