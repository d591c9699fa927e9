/*
 * Checks how a Database hands out connections: a fixture opens a temporary database file, creates
 * a table on a fresh connection and binds that connection to a Database under a mixed-case alias.
 * The tests then look the alias up in other cases, get a separate connection on a worker thread,
 * roll back a transaction on one connection while another writes, open a standalone Database
 * through its opener and after-connect handler, and close every open query at once. Queries built
 * without a database name reach the fixture's Database through the calling thread's connection.
 */
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "../support/temp_database.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace korva;
using namespace korva::db;
using korva::test::TempDatabase;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // The table is created on the connection opened here, before binding, so it is already in the
    // file when any later connection opens it; the bound connection is the one the test's own
    // thread then gets.
    void SetUp() override
    {
        auto c = Connection::open(file.connectionString());
        c->execute(QStringLiteral("CREATE TABLE korva_pcp.box (id NUMBER(10), origem VARCHAR2(10))"));
        data.bind(std::move(c));
    }
    // Runs on whichever thread calls it, so from a worker it counts only the rows that thread's
    // connection can see; the value travels as the :o bind, not in the SQL text.
    qint64 count(const QString &origem)
    {
        Query q;
        q.sql() = QStringList{QStringLiteral("select count(*) from korva_pcp.box where origem = :o")};
        q.param(QStringLiteral("o")).setAsString(origem);
        q.open();
        return q.field(0).asLargeInt();
    }
    // Declared before data so that data, and every connection it holds, is destroyed before the
    // database file goes away.
    TempDatabase file;
    Database data{QStringLiteral("Data_Base")};
};

}  // namespace

// Aliases are unique regardless of case: constructing a second Database whose alias differs only
// in case throws.
TEST_F(DatabaseTest, AliasIsMatchedWithoutRegardToCase)
{
    EXPECT_EQ(&Database::byAlias(QStringLiteral("data_base")), &data);
    EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), &data);
    EXPECT_THROW(Database::byAlias(QStringLiteral("Other")), Error);
    EXPECT_THROW(Database(QStringLiteral("DATA_base")), Error);
}

TEST_F(DatabaseTest, WorkerThreadGetsItsOwnConnectionOnceAndSetUp)
{
    Connection *ui = &data.connection();
    Connection *first = nullptr, *second = nullptr;
    // The handler runs on the worker thread and the count is read on this one, hence the atomic.
    std::atomic<int> setups = 0;
    data.setThreadConnectionSetup([&](Connection &) { ++setups; });
    std::thread([&] {
        first = &data.connection();
        second = &data.connection();
    }).join();
    EXPECT_NE(first, ui);
    EXPECT_EQ(first, second);
    // One setup for the worker's connection: the handler is not run again on the second call, nor
    // for the connection bound in SetUp.
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(&data.connection(), ui);
}

// A window's transaction that rolls back must not take a worker thread's rows with it: the
// worker writes through a connection of its own, which neither sees the window's open
// transaction nor can write into it.
TEST_F(DatabaseTest, RollbackOnTheWindowsConnectionKeepsTheWorkersRows)
{
    data.connection().startTransaction();
    data.connection().execute(QStringLiteral("insert into korva_pcp.box values (1, 'window')"));
    // -1 tells a worker that never ran apart from one that counted zero rows.
    qint64 seenByWorker = -1;
    bool workerRefused = false;
    std::jthread([&] {
        seenByWorker = count(QStringLiteral("window"));
        // The window's transaction holds the write lock: asked not to wait, the worker's
        // insert is refused at once instead of joining that transaction.
        data.connection().setBusyTimeout(0);
        try {
            data.connection().execute(QStringLiteral("insert into korva_pcp.box values (2, 'worker')"));
        } catch (const Error &) {
            workerRefused = true;
        }
    }).join();
    // The window's insert is uncommitted, so the worker's own connection sees none of its rows.
    EXPECT_EQ(seenByWorker, 0);
    EXPECT_TRUE(workerRefused);

    data.connection().rollback();
    // Once the rollback releases the write lock, the same insert from a worker thread succeeds.
    std::jthread([&] { data.connection().execute(QStringLiteral("insert into korva_pcp.box values (2, 'worker')")); }).join();
    EXPECT_EQ(count(QStringLiteral("window")), 0);
    EXPECT_EQ(count(QStringLiteral("worker")), 1);
}

// The Database is never bound, so connection() must build one itself. Parameters are "NAME=value"
// strings looked up without regard to case. The opener runs on the first call only, and the
// after-connect handler's Query, named by the alias in lower case, runs on the connection being
// set up without opening another: one open and one row reading "company 7".
TEST(DatabaseStandalone, OpensOnFirstUseAndRunsAfterConnect)
{
    TempDatabase file;
    Database data(QStringLiteral("Standalone"));
    int opened = 0;
    QStringList seen;
    data.setParams({QStringLiteral("SERVER NAME=") + file.path(), QStringLiteral("DEFAULT COMPANY=7")});
    data.setStandaloneOpener([&](const Database &d) {
        ++opened;
        return Connection::open(d.paramValue(QStringLiteral("server name")));
    });
    data.setAfterConnect([&](Connection &) {
        // The handler's own statements reach the connection being set up.
        Query q(QStringLiteral("standalone"));
        q.sql() = QStringList{QStringLiteral("select 'company ' || :c from (select 1)")};
        q.param(QStringLiteral("c")).setAsString(data.paramValue(QStringLiteral("DEFAULT COMPANY")));
        q.open();
        seen << q.field(0).asString();
    });
    EXPECT_FALSE(data.isBound());
    data.connection();
    data.connection();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, QStringList{QStringLiteral("company 7")});
}

// With neither a bound connection nor an opener, connection() has no way to get one and throws an
// Error whose message carries the alias.
TEST(DatabaseStandalone, WithoutBindingOrOpenerTheFailureNamesTheDatabase)
{
    Database data(QStringLiteral("Nowhere"));
    try {
        data.connection();
        FAIL();
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("Nowhere")));
    }
}

// Neither query names a Database, yet closing the fixture's datasets closes both.
TEST_F(DatabaseTest, CloseDatasetsClosesEveryOpenQuery)
{
    Query a, b;
    a.sql() = QStringList{QStringLiteral("select * from korva_pcp.box")};
    b.sql() = QStringList{QStringLiteral("select count(*) from korva_pcp.box")};
    a.open();
    b.open();
    data.closeDatasets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
}
