/*
 * Finds or makes one counter store per database file and exposes its operations as SQL functions.
 * forDatabase checks a process-wide registry of weak pointers keyed by device and inode under a
 * lock. Otherwise it picks the sequence file, opens a separate SQLite handle on it, makes it
 * durable and creates the table. next, create and drop each hold the store's mutex around one
 * statement. registerFunctions attaches them to other connections, whose C callbacks reach the
 * store through a shared_ptr kept as user data.
 */
#include "platform/db/sequence_store.h"

#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/sqlite_statement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace korva::db {

namespace {

constexpr QLatin1String kSuffix("-sequences");

QString normalizedName(const QString &name)
{
    // Names are stored and looked up trimmed and upper-cased, so ' box' and 'BOX' are one
    // sequence.
    return name.trimmed().toUpper();
}

std::mutex &storesLock()
{
    static std::mutex lock;
    return lock;
}

// The stores of this process, by database file identity ("device:inode").
QHash<QString, std::weak_ptr<SequenceStore>> &stores()
{
    // The registry holds weak pointers, so it never keeps a store alive; once every owner lets go,
    // lock() yields null and the file is opened again.
    static QHash<QString, std::weak_ptr<SequenceStore>> s;
    return s;
}

// The sequence file of the database at `databasePath`: the one beside that name when there
// is one (every file made so far), else the one beside another name of the same file in
// its folder, else a new one beside this name.
QString sequenceFileFor(const QString &databasePath, const std::optional<DatabaseFile::Identity> &identity)
{
    // Example: for /data/app.db the usual file is /data/app.db-sequences; it wins when it exists,
    // or when the file's identity is unknown and nothing can be compared.
    const QString beside = databasePath + kSuffix;
    if (QFileInfo::exists(beside) || !identity)
        return beside;
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    // Each candidate, hidden ones included, is mapped back to the database name it sits beside by
    // chopping the suffix, and is accepted when that name is the same file.
    for (const QString &name : folder.entryList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden)) {
        const QString other = folder.filePath(name.chopped(kSuffix.size()));
        if (DatabaseFile::identity(other) == identity)
            return folder.filePath(name);
    }
    // A link count above one means the counters may sit beside a name in another folder; a fresh
    // file here would restart numbers already handed out.
    if (DatabaseFile::linkCount(databasePath) > 1)
        throw Error(QStringLiteral("The database %1 has other names (hard links) and its sequence file is beside none "
                                   "of them in its folder: open it by the name its sequence file is beside, so that "
                                   "its sequences go on where they are")
                        .arg(databasePath));
    return beside;
}

void bindText(SqliteStatement &s, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::shared_ptr<SequenceStore> SequenceStore::forDatabase(const QString &databasePath)
{
    // In-memory stores are never registered or shared: each call gets its own private counters.
    const bool inMemory = databasePath.isEmpty() || databasePath == QLatin1String(":memory:");
    const auto identity = inMemory ? std::nullopt : DatabaseFile::identity(databasePath);
    const QString key = identity ? QStringLiteral("%1:%2").arg(identity->device).arg(identity->inode) : databasePath;
    std::lock_guard guard(storesLock());
    if (!inMemory) {
        if (auto existing = stores().value(key).lock())
            return existing;
    }
    const QString file = inMemory ? QString() : sequenceFileFor(databasePath, identity);
    if (!inMemory)
        DatabaseFile::createIfMissing(file);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(inMemory ? ":memory:" : file.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may leave no handle, so the text then comes from the result code alone.
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Error(QStringLiteral("Cannot open the sequence file %1: %2").arg(file, message), rc);
    }
    // Its own mutex serializes every use of the handle.
    std::shared_ptr<SequenceStore> store(new SequenceStore(db, file));
    sqlite3_busy_timeout(db, 30000);
    // Durable before the number is used: a box number printed on a label must never come back.
    SqliteStatement::execute(db, "PRAGMA journal_mode=WAL");
    // FULL syncs the write-ahead log on each commit, so a number given out survives a crash.
    SqliteStatement::execute(db, "PRAGMA synchronous=FULL");
    SqliteStatement::execute(db, "CREATE TABLE IF NOT EXISTS sequences("
                                 " name TEXT PRIMARY KEY, next_value INTEGER NOT NULL, increment INTEGER NOT NULL)");
    if (!inMemory)
        stores().insert(key, store);
    return store;
}

SequenceStore::~SequenceStore()
{
    sqlite3_close_v2(db_);
}

qint64 SequenceStore::next(const QString &name)
{
    std::lock_guard guard(mutex_);
    // RETURNING sees the updated row, so subtracting increment gives the value before it:
    // next_value 5, increment 1 stores 6 and returns 5. Taking and advancing happen in one
    // autocommit statement.
    SqliteStatement s(db_, "UPDATE sequences SET next_value = next_value + increment WHERE name = ?1"
                           " RETURNING next_value - increment");
    bindText(s, 1, normalizedName(name));
    if (!s.step())
        throw Error(QStringLiteral("sequence %1 does not exist").arg(normalizedName(name)));
    const qint64 value = sqlite3_column_int64(s.get(), 0);
    // Steps to the end so the statement completes before it is finalized.
    while (s.step()) {
    }
    return value;
}

void SequenceStore::create(const QString &name, qint64 start, qint64 increment)
{
    std::lock_guard guard(mutex_);
    SqliteStatement s(db_, "INSERT INTO sequences(name, next_value, increment) VALUES (?1, ?2, ?3)");
    bindText(s, 1, normalizedName(name));
    sqlite3_bind_int64(s.get(), 2, start);
    // An increment of 0 is stored as 1, so the stored increment is never 0.
    sqlite3_bind_int64(s.get(), 3, increment == 0 ? 1 : increment);
    try {
        s.step();
    } catch (const Error &e) {
        // check passes the primary code (rc & 0xff), so a clash on the name's PRIMARY KEY arrives
        // as SQLITE_CONSTRAINT; other failures are rethrown unchanged.
        if (e.code() == SQLITE_CONSTRAINT)
            throw Error(QStringLiteral("name %1 is already used by an existing sequence").arg(normalizedName(name)), e.code());
        throw;
    }
}

void SequenceStore::drop(const QString &name)
{
    std::lock_guard guard(mutex_);
    SqliteStatement s(db_, "DELETE FROM sequences WHERE name = ?1");
    bindText(s, 1, normalizedName(name));
    s.step();
    // Counts the rows this DELETE removed; the held mutex keeps other store calls off the handle
    // meanwhile.
    if (sqlite3_changes(db_) == 0)
        throw Error(QStringLiteral("sequence %1 does not exist").arg(normalizedName(name)));
}

namespace {

SequenceStore &storeOf(sqlite3_context *ctx)
{
    // The user data is the heap shared_ptr made in registerFunctions; two dereferences reach the
    // store.
    return **static_cast<std::shared_ptr<SequenceStore> *>(sqlite3_user_data(ctx));
}

QString textArg(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text) : QString();
}

// Only db::Error is caught; its message becomes the function's SQL error, failing the statement
// that called it.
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
        // A missing or NULL start or increment defaults to 1: CREATE_SEQUENCE('BOX', 100) starts
        // at 100 and steps by 1.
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
    // Each arity of CREATE_SEQUENCE is its own registration; the shared callback reads argc to
    // tell them apart.
    const Fn functions[] = {{"NEXTVAL", 1, nextvalFunction},
                            {"CREATE_SEQUENCE", 1, createFunction},
                            {"CREATE_SEQUENCE", 2, createFunction},
                            {"CREATE_SEQUENCE", 3, createFunction},
                            {"DROP_SEQUENCE", 1, dropFunction}};
    for (const Fn &f : functions) {
        // Each registration gets its own heap shared_ptr, which releaseStore deletes when SQLite
        // drops that function, ending its hold on the store.
        auto *holder = new std::shared_ptr<SequenceStore>(store);
        const int rc = sqlite3_create_function_v2(handle, f.name, f.args, SQLITE_UTF8, holder, f.fn, nullptr,
                                                  nullptr, releaseStore);
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("Cannot register %1: %2").arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(handle))), rc);
    }
}

}  // namespace korva::db
