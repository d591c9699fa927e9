// The engine's statement handle: one statement per text, and nothing after it unread.
#include "platform/db/error.h"
#include "platform/db/sqlite_statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace korva::db;

namespace {

// Works on a raw sqlite3 handle, with table t holding one row, so each test can check through
// rows() whether a statement ran.
class SqliteStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        SqliteStatement::execute(db, "CREATE TABLE t (a INTEGER)");
        SqliteStatement::execute(db, "INSERT INTO t VALUES (1)");
    }
    void TearDown() override { sqlite3_close(db); }
    // A fresh statement is stepped once, and column 0 of its single row is the count.
    int rows()
    {
        SqliteStatement count(db, "SELECT count(*) FROM t");
        count.step();
        return sqlite3_column_int(count.get(), 0);
    }
    sqlite3 *db = nullptr;
};

}  // namespace

// Each text holds a second statement after the first. execute refuses the whole text, the message
// ends with the leftover once comments and semicolons are skipped, and the error keeps the full
// text.
TEST_F(SqliteStatementTest, TextAfterTheStatementIsRefusedAndNamed)
{
    const struct {
        const char *sql;
        const char *named;
    } refused[] = {
        {"SELECT a FROM t; DELETE FROM t", "DELETE FROM t"},
        {"SELECT a FROM t; -- x\n DELETE FROM t", "DELETE FROM t"},
        {"SELECT a FROM t;; /* x */ DELETE FROM t", "DELETE FROM t"},
        {"SELECT a FROM t; garbage", "garbage"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.sql);
        try {
            SqliteStatement::execute(db, c.sql);
            ADD_FAILURE() << "ran";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.named))) << e.message().toStdString();
            EXPECT_EQ(e.sql(), QString::fromUtf8(c.sql));
        }
    }
    // The DELETE never ran, so the one row is still there.
    EXPECT_EQ(rows(), 1);
}

TEST_F(SqliteStatementTest, BlanksCommentsAndSemicolonsAfterTheStatementAreNothing)
{
    // Trailing blanks, semicolons and comments, even an unclosed block comment, count as nothing.
    // Each round inserts a row, and the DELETE must empty the table.
    for (const char *sql : {"DELETE FROM t;", "DELETE FROM t ; ; \n", "DELETE FROM t; -- feito", "DELETE FROM t /* x */ ;",
                            "DELETE FROM t; /* sem fim"}) {
        SCOPED_TRACE(sql);
        SqliteStatement::execute(db, "INSERT INTO t VALUES (2)");
        EXPECT_NO_THROW(SqliteStatement::execute(db, sql));
        EXPECT_EQ(rows(), 0);
    }
    // Text holding only a comment compiles to no statement, and the handle tests false.
    EXPECT_FALSE(SqliteStatement(db, "  -- only a comment\n"));
}

TEST_F(SqliteStatementTest, FailuresCarryTheEngineMessageCodesAndStatement)
{
    try {
        SqliteStatement::execute(db, "INSERT INTO nenhuma VALUES (1)");
        FAIL() << "ran";
    } catch (const Error &e) {
        // The engine's own message and primary code are kept, together with the failing text.
        EXPECT_EQ(e.message(), QStringLiteral("no such table: nenhuma"));
        EXPECT_EQ(e.code(), SQLITE_ERROR);
        EXPECT_EQ(e.sql(), QStringLiteral("INSERT INTO nenhuma VALUES (1)"));
    }
    // t already holds 1, so the index builds and the next insert of 1 breaks it; the error reports
    // both the primary and the extended code.
    SqliteStatement::execute(db, "CREATE UNIQUE INDEX u ON t (a)");
    try {
        SqliteStatement::execute(db, "INSERT INTO t VALUES (1)");
        FAIL() << "ran";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(e.extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
}
