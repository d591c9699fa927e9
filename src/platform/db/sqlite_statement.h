#pragma once
// The engine's side of the data-access layer: one owning handle per prepared statement,
// and the one place that turns an engine result code into db::Error. Statements go to the
// engine as UTF-8 made from QString, which has no lone surrogates, so the engine never
// reads text that is not well formed.

#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::db {

/// Returns rc when it is SQLITE_OK, SQLITE_ROW or SQLITE_DONE; otherwise throws db::Error
/// with the engine's message, both result codes and the statement as the engine got it.
int check(sqlite3 *handle, int rc, const QByteArray &sql);

class SqliteStatement {
public:
    /// Kept statements are prepared for many runs (SQLITE_PREPARE_PERSISTENT).
    enum class Lifetime { OneRun, Kept };

    SqliteStatement() = default;
    /// Prepares the one statement in `sql`. Text that holds only blanks, comments and ";"
    /// gives an empty handle. Throws db::Error for a statement the engine refuses and for a
    /// second statement after the first (named in the message): nothing is left unread.
    SqliteStatement(sqlite3 *handle, const QByteArray &sql, Lifetime lifetime = Lifetime::OneRun);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt *get() const { return stmt_; }
    const QByteArray &sql() const { return sql_; }

    /// Runs to the next row: true when one is ready, false when the statement is done.
    /// Throws db::Error.
    bool step();
    /// Makes the statement ready to run again; its bindings stay.
    void reset() noexcept;

    /// Prepares and runs a statement that takes no binds and whose rows nobody wants
    /// (pragmas, transaction control, schema). Throws db::Error.
    static void execute(sqlite3 *handle, const QByteArray &sql);

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    QByteArray sql_;
};

}  // namespace korva::db
