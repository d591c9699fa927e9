/*
 * Wraps one prepared SQLite statement and routes every engine result through check. The
 * constructor prepares the first statement, then scans the unread tail with remainderAfter and
 * rejects anything but blanks, comments and semicolons. step and execute run the statement,
 * throwing on any error code. Moves hand the raw handle over and null the source, so only one
 * object finalizes it.
 */
#include "platform/db/sqlite_statement.h"

#include "platform/db/error.h"

#include <QString>
#include <sqlite3.h>
#include <utility>

namespace korva::db {

namespace {

// Where the text after a statement holds more than blanks, comments and ";": the start of
// that remainder, or nullptr.
const char *remainderAfter(const char *tail, const char *end)
{
    // Skips blanks and semicolons, line comments up to their newline and block comments up to
    // their close; the first other character starts a second statement.
    const char *p = tail;
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ';') {
            ++p;
        } else if (c == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/'))
                ++p;
            if (p >= end)
                return nullptr;  // an unterminated comment runs to the end, as the engine reads it
            p += 2;
        } else {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

int check(sqlite3 *handle, int rc, const QByteArray &sql)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    const char *message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    const int extended = handle ? sqlite3_extended_errcode(handle) : rc;
    // rc & 0xff keeps the primary code, such as SQLITE_CONSTRAINT out of an extended constraint
    // code; the extended code comes from the handle when there is one.
    throw Error(QString::fromUtf8(message), rc & 0xff, extended, QString::fromUtf8(sql));
}

SqliteStatement::SqliteStatement(sqlite3 *handle, const QByteArray &sql, Lifetime lifetime) : db_(handle), sql_(sql)
{
    const char *tail = nullptr;
    const unsigned flags = lifetime == Lifetime::Kept ? SQLITE_PREPARE_PERSISTENT : 0;
    const int rc = sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), flags, &stmt_, &tail);
    // A failed prepare finalizes whatever was left, then check throws with the engine's message.
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        check(handle, rc, sql);
    }
    if (const char *rest = tail ? remainderAfter(tail, sql.constData() + sql.size()) : nullptr) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw Error(QStringLiteral("Text after the end of the statement: %1")
                        .arg(QString::fromUtf8(rest, sql.constData() + sql.size() - rest).simplified()),
                    SQLITE_ERROR, SQLITE_ERROR, QString::fromUtf8(sql));
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // The statement this object held is finalized before it takes the other's.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

bool SqliteStatement::step()
{
    return check(db_, sqlite3_step(stmt_), sql_) == SQLITE_ROW;
}

void SqliteStatement::reset() noexcept
{
    sqlite3_reset(stmt_);
}

void SqliteStatement::execute(sqlite3 *handle, const QByteArray &sql)
{
    SqliteStatement statement(handle, sql);
    // Rows are stepped through and ignored until the statement is done; an empty handle runs
    // nothing.
    if (statement) {
        while (statement.step()) {
        }
    }
}

}  // namespace korva::db
