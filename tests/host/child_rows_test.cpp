/*
 * Tests the child_rows helpers against a small table created for each test. SetUp creates a
 * sequence and a two-row table, gives the query insert, modify and delete statements, prepares it
 * through child_rows::prepara and opens it. appendRow posts a row into the query's cache, where it
 * stays pending until gravaJa writes it. How that write behaves depends on whether a caller's
 * transaction is already open. rows() counts straight from the table, so it sees only what reached
 * the database, not the cache.
 */
#include "host/child_rows.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "../support/sql_rows.h"
#include "../support/temp_database.h"

#include <gtest/gtest.h>

using namespace korva;
using korva::db::Value;

namespace {

// A child list over a small table of its own, whose key makes a write fail on demand.
class ChildRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.bind(db::Connection::open(file.connectionString()));
        exec(QStringLiteral("create sequence korva_pcp.sq_filho_teste"));
        exec(QStringLiteral("create table korva_pcp.filho_teste (id number(10) primary key, nome varchar2(20))"));
        exec(QStringLiteral("insert into korva_pcp.filho_teste values (1, 'um')"));
        exec(QStringLiteral("insert into korva_pcp.filho_teste values (2, 'dois')"));
        // Insert binds the new :ID, while modify and delete match on :OLD_ID, the key as it was
        // before the edit.
        updates.insertSql = QStringList{QStringLiteral("insert into korva_pcp.filho_teste (id, nome) values (:ID, :NOME)")};
        updates.modifySql =
            QStringList{QStringLiteral("update korva_pcp.filho_teste set nome = :NOME where id = :OLD_ID")};
        updates.deleteSql = QStringList{QStringLiteral("delete from korva_pcp.filho_teste where id = :OLD_ID")};
        child_rows::prepara(list, updates, {QStringLiteral("select id, nome from korva_pcp.filho_teste order by id")});
        list.open();
    }

    void appendRow(int id, const QString &name)
    {
        list.append();
        list.field(QStringLiteral("ID")).setValue(Value::int64(id));
        list.field(QStringLiteral("NOME")).setAsString(name);
        // post only puts the row in the cache; the table is unchanged until gravaJa runs.
        list.post();
    }
    static int exec(const QString &sql) { return test::runSql(sql); }
    static Value scalar(const QString &sql) { return test::firstValue(sql); }
    int rows() { return int(scalar(QStringLiteral("select count(*) from korva_pcp.filho_teste")).toInt64()); }

    test::TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    db::UpdateSql updates;
    db::Query list;
};

TEST_F(ChildRowsTest, RowsAreWrittenAtOnceAndTheListReopensOnTheSameKey)
{
    appendRow(3, QStringLiteral("três"));
    // Writes the cached insert. Afterwards nothing is pending and the table count goes from 2 to
    // 3.
    child_rows::gravaJa(list);
    EXPECT_FALSE(list.updatesPending());
    EXPECT_EQ(rows(), 3);

    ASSERT_TRUE(list.locate(QStringLiteral("ID"), Value::int64(2)));
    // grava sets the field on the current row and leaves the row in edit, which editando then
    // reports.
    child_rows::grava(list, QStringLiteral("NOME"), Value::string(QStringLiteral("segundo")));
    EXPECT_TRUE(child_rows::editando(list));
    child_rows::gravaJa(list);
    // reabre reopens the query and moves back to the row whose ID was current, here 2, so the
    // reread name is checked on the same record.
    child_rows::reabre(list, QStringLiteral("ID"));
    EXPECT_EQ(list.field(QStringLiteral("ID")).value().toInt64(), 2);
    EXPECT_EQ(list.field(QStringLiteral("NOME")).asString(), QStringLiteral("segundo"));
    EXPECT_EQ(list.recordCount(), 3);
}

// A write that fails (a key already used) is passed on and leaves the table as it was. In
// a transaction of its own the failed change is dropped. As a part of the caller's it is
// kept, and so is a change written well whose transaction rolls back later: the caller's
// next attempt writes it, and the caller settles the cache after its commit.
TEST_F(ChildRowsTest, AFailedWriteIsDroppedAloneAndKeptForTheCallersRepeat)
{
    // Two passes over the same table. The first pass leaves rows 1 and 2 as they were, so the
    // second pass starts from the same two rows.
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "as a part of the caller's transaction" : "in a transaction of its own");
        db::Connection &connection = data.connection();
        // ID 1 already exists, so the insert that gravaJa writes breaks the primary key.
        appendRow(1, QStringLiteral("repetido"));
        if (!joined) {
            EXPECT_THROW(child_rows::gravaJa(list), db::Error);
            EXPECT_FALSE(list.updatesPending());
            EXPECT_FALSE(list.locate(QStringLiteral("NOME"), Value::string(QStringLiteral("repetido"))));
        } else {
            {
                db::Transaction outer(connection);
                // A change of the caller's own in the same transaction. The final check that ID 9
                // is absent shows it was rolled back together with the failed write.
                exec(QStringLiteral("insert into korva_pcp.filho_teste values (9, 'nove')"));
                EXPECT_THROW(child_rows::gravaJa(list), db::Error);
                EXPECT_TRUE(list.updatesPending());
                // After the failed write, commit is expected to throw. Leaving the block then
                // rolls the outer transaction back.
                EXPECT_THROW(outer.commit(), db::Error);
            }
            ASSERT_TRUE(list.locate(QStringLiteral("NOME"), Value::string(QStringLiteral("repetido"))));
            list.edit();
            // The kept row gets a free key, 4, so that the repeated attempts can succeed.
            list.field(QStringLiteral("ID")).setValue(Value::int64(4));
            {
                db::Transaction failsLater(connection);
                // The write succeeds, yet the row stays pending: inside a caller's transaction the
                // cache is settled only by the caller.
                child_rows::gravaJa(list);
                EXPECT_TRUE(list.updatesPending());
            }  // a later step of the caller failed: rolled back
            // Only the two original rows remain, because the successful write of row 4 was undone
            // with the rollback.
            EXPECT_EQ(rows(), 2);
            db::Transaction again(connection);
            child_rows::gravaJa(list);
            again.commit();
            // The caller's step: the pending rows are cleared only after its own commit.
            list.commitUpdates();
            EXPECT_FALSE(list.updatesPending());
            EXPECT_EQ(scalar(QStringLiteral("select nome from korva_pcp.filho_teste where id = 4")).toText(),
                      QStringLiteral("repetido"));
        }
        // Every path must end with no open transaction, row 1 unchanged and no row 9.
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(scalar(QStringLiteral("select nome from korva_pcp.filho_teste where id = 1")).toText(),
                  QStringLiteral("um"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva_pcp.filho_teste where id = 9")).toInt64(), 0);
    }
}

TEST_F(ChildRowsTest, KeysComeFromTheSequenceAndNumbersAreWrittenAsDigitsOrNull)
{
    // Two calls on the same sequence give consecutive Int64 values.
    const Value first = child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_FILHO_TESTE"));
    const Value second = child_rows::proximaChave(QStringLiteral("KORVA_PCP.SQ_FILHO_TESTE"));
    EXPECT_EQ(first.kind(), db::ValueKind::Int64);
    EXPECT_EQ(second.toInt64(), first.toInt64() + 1);

    const struct {
        Value value;
        const char *literal;
    } cases[] = {
        {Value::int64(42), "42"},
        {Value::real(7.0), "7"},
        {Value(), "NULL"},
        {Value::string(QStringLiteral("1; drop table x")), "NULL"},
    };
    // literalNumero gives text meant to be spliced into SQL. Whole numbers come out as digits, so
    // 7.0 gives 7. A null, or any value that is not numeric, even text that starts with digits,
    // gives NULL.
    for (const auto &c : cases)
        EXPECT_EQ(child_rows::literalNumero(c.value), QString::fromLatin1(c.literal)) << c.literal;
}

}  // namespace
