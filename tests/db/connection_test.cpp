#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "../support/temp_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace korva;
using namespace korva::db;
using korva::test::TempDatabase;

namespace {

BindLookup binds(std::map<QString, Value> values)
{
    auto held = std::make_shared<std::map<QString, Value>>(std::move(values));
    return [held](const QString &name) -> const Value * {
        auto it = held->find(name);
        return it == held->end() ? nullptr : &it->second;
    };
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = Connection::open(db.connectionString());
        conn->execute(QStringLiteral("CREATE TABLE korva_pcp.caixa (id NUMBER(10) NOT NULL PRIMARY KEY, "
                                     "descricao VARCHAR2(40), peso NUMBER(12,3))"));
        conn->execute(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_caixa START WITH 100"));
    }
    qint64 nextBox(Connection &c)
    {
        return c.select(QStringLiteral("select korva_pcp.sq_caixa.nextval n from dual_x")).rows.at(0).at(0).toInt64();
    }
    TempDatabase db;
    std::unique_ptr<Connection> conn;
};

}  // namespace

TEST_F(ConnectionTest, RunsOracleStatementsWithNamedBinds)
{
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao, peso) values (:id, :descricao, :peso)"),
                  binds({{"ID", Value::int32(1)}, {"DESCRICAO", Value(QStringLiteral("Caixa"))}, {"PESO", Value(12.5)}}));
    const ResultSet r = conn->select(QStringLiteral("select descricao, peso from korva_pcp.caixa where id = :id"),
                                     binds({{"ID", Value::int32(1)}}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns.at(0).name, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(r.columns.at(0).declaredType, QStringLiteral("VARCHAR2(40)"));
    EXPECT_EQ(r.rows[0][0].toText(), QStringLiteral("Caixa"));
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 12.5);
}

TEST_F(ConnectionTest, EmptyTextBindsAsNull)
{
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao) values (1, :d)"),
                  binds({{"D", Value(QString())}}));
    const ResultSet r = conn->select(QStringLiteral("select count(*) from korva_pcp.caixa where descricao is null"));
    EXPECT_EQ(r.rows[0][0].toInt64(), 1);
}

TEST_F(ConnectionTest, FailuresCarryTheEngineMessageAndStatement)
{
    try {
        conn->select(QStringLiteral("select * from korva_pcp.nao_existe"));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("no such table"))) << e.message().toStdString();
        EXPECT_TRUE(e.sql().contains(QLatin1String("KORVA_PCP__NAO_EXISTE"))) << e.sql().toStdString();
        EXPECT_NE(e.code(), 0);
    }
    EXPECT_THROW(conn->select(QStringLiteral("select :semvalor from korva_pcp.caixa")), Error);
}

TEST_F(ConnectionTest, QuotedNameIsAlwaysAColumn)
{
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao) values (1, 'Caixa')"));
    EXPECT_EQ(conn->select(QStringLiteral("select \"DESCRICAO\" from korva_pcp.caixa order by \"ID\"")).rows.size(), 1u);
    // As in Oracle, a quoted name that is no column fails instead of reading as a text.
    EXPECT_THROW(conn->select(QStringLiteral("select id from korva_pcp.caixa order by \"NAO_EXISTE\"")), Error);
    EXPECT_THROW(conn->select(QStringLiteral("select id from korva_pcp.caixa where \"NAO_EXISTE\" = 'x'")), Error);
}

TEST_F(ConnectionTest, SequenceNumbersSurviveRollbackAndReopen)
{
    conn->execute(QStringLiteral("CREATE TABLE dual_x (dummy VARCHAR2(1))"));
    conn->execute(QStringLiteral("INSERT INTO dual_x VALUES ('X')"));
    conn->startTransaction();
    EXPECT_EQ(nextBox(*conn), 100);
    conn->rollback();
    EXPECT_EQ(nextBox(*conn), 101);

    auto other = Connection::open(db.connectionString());
    EXPECT_EQ(nextBox(*other), 102);
    other.reset();
    conn.reset();
    conn = Connection::open(db.connectionString());
    EXPECT_EQ(nextBox(*conn), 103);
    EXPECT_THROW(conn->select(QStringLiteral("select korva.sq_nenhuma.nextval from dual_x")), Error);
}

TEST_F(ConnectionTest, TransactionScopeRollsBackUnlessCommitted)
{
    {
        Transaction tx(*conn);
        conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (1)"));
        EXPECT_TRUE(conn->inTransaction());
        EXPECT_THROW(conn->startTransaction(), Error);
    }
    EXPECT_FALSE(conn->inTransaction());
    {
        Transaction tx(*conn);
        conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (2)"));
        tx.commit();
    }
    const ResultSet r = conn->select(QStringLiteral("select id from korva_pcp.caixa"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt64(), 2);
}

TEST_F(ConnectionTest, SecondConnectionWaitsForTheWriterThenProceeds)
{
    auto other = Connection::open(db.connectionString());
    other->setBusyTimeout(50);
    conn->startTransaction();
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (1)"));
    // Readers see the last committed state while the writer works (write-ahead log).
    EXPECT_EQ(other->select(QStringLiteral("select count(*) from korva_pcp.caixa")).rows[0][0].toInt64(), 0);
    try {
        other->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (2)"));
        FAIL() << "the second writer did not wait";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("locked"))) << e.message().toStdString();
    }
    conn->commit();
    other->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (2)"));
    EXPECT_EQ(other->select(QStringLiteral("select count(*) from korva_pcp.caixa")).rows[0][0].toInt64(), 2);
}

TEST_F(ConnectionTest, BlockRunsEachStatementAndCommitWithoutTransactionIsHarmless)
{
    EXPECT_EQ(conn->execute(QStringLiteral("BEGIN\n  DELETE korva_pcp.caixa;\n  COMMIT;\nEND;")), 0);
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (1)"));
    EXPECT_EQ(conn->execute(QStringLiteral("BEGIN DELETE korva_pcp.caixa; END;")), 1);
}

TEST(BorrowedConnection, AddsWhatIsMissingAndTakesItAwayAgain)
{
    TempDatabase db;
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &raw), SQLITE_OK);
    auto prepares = [raw](const char *sql) {
        sqlite3_stmt *s = nullptr;
        const int rc = sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
        sqlite3_finalize(s);
        return rc == SQLITE_OK;
    };
    EXPECT_FALSE(prepares("SELECT DECODE(1, 1, 2)"));
    {
        auto bound = Connection::bind(raw);
        EXPECT_EQ(bound->connectionString(), QStringLiteral("sqlite:") + db.path());
        EXPECT_EQ(bound->select(QStringLiteral("select decode(1, 1, 2) from (select 1)")).rows[0][0].toInt64(), 2);
    }
    // The host's handle stays open and clean once the library lets go of it.
    EXPECT_FALSE(prepares("SELECT DECODE(1, 1, 2)"));
    EXPECT_TRUE(prepares("SELECT 1"));
    sqlite3_close(raw);
}
