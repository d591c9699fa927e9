/*
 * Tests db::Connection, which runs Oracle-style SQL on a SQLite file. Topics: named binds and
 * empty text stored as NULL, errors with the engine message and translated statement, sequences
 * across rollbacks, reopening and hard links, and Transaction guards, including joining an open
 * one. Also: write locking between connections, PL/SQL-style blocks, borrowing a host's raw
 * sqlite3 handle, lone surrogates, refusal of a second statement, Oracle's answers where SQLite's
 * differ, NUMBER precision, and file permissions. The fixture gives each test a fresh TempDatabase
 * with table korva_pcp.caixa and sequence korva_pcp.sq_caixa starting at 100.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "../support/temp_database.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <grp.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace korva;
using namespace korva::db;
using korva::test::TempDatabase;

namespace {

// Each test gets its own database, so sequence numbers start from 100 again and every test begins
// with an empty caixa table.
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
        // Reads from dual_x, which only the sequence test creates, so nextBox works only there.
        return c.select(QStringLiteral("select korva_pcp.sq_caixa.nextval n from dual_x")).rows.at(0).at(0).toInt64();
    }
    qint64 count(Connection &c) { return c.select(QStringLiteral("select count(*) from korva_pcp.caixa")).rows[0][0].toInt64(); }
    void insertBox(int id) { conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (%1)").arg(id)); }
    TempDatabase db;
    std::unique_ptr<Connection> conn;
};

}  // namespace

TEST_F(ConnectionTest, RunsOracleStatementsWithNamedBinds)
{
    // Bind names are given upper-case in the BindMap while the SQL writes them lower-case.
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao, peso) values (:id, :descricao, :peso)"),
                  BindMap{{"ID", Value::int32(1)}, {"DESCRICAO", Value(QStringLiteral("Caixa"))}, {"PESO", Value(12.5)}});
    const ResultSet r = conn->select(QStringLiteral("select descricao, peso from korva_pcp.caixa where id = :id"),
                                     BindMap{{"ID", Value::int32(1)}});
    ASSERT_EQ(r.rows.size(), 1u);
    // Column metadata gives the name upper-cased and the declared type as written in CREATE TABLE.
    EXPECT_EQ(r.columns.at(0).name, QStringLiteral("DESCRICAO"));
    EXPECT_EQ(r.columns.at(0).declaredType, QStringLiteral("VARCHAR2(40)"));
    EXPECT_EQ(r.rows[0][0].toText(), QStringLiteral("Caixa"));
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 12.5);
}

TEST_F(ConnectionTest, EmptyTextBindsAsNull)
{
    // A null QString is stored as NULL, as Oracle treats empty text.
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao) values (1, :d)"),
                  BindMap{{"D", Value(QString())}});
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
        // The statement reported is the translated one: korva_pcp.nao_existe appears as
        // KORVA_PCP__NAO_EXISTE, schema and table joined by two underscores.
        EXPECT_TRUE(e.sql().contains(QLatin1String("KORVA_PCP__NAO_EXISTE"))) << e.sql().toStdString();
        EXPECT_NE(e.code(), 0);
    }
    // A bind name with no value supplied also raises Error.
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
    // The number taken inside the rolled-back transaction is not given out again: 100 is followed
    // by 101.
    EXPECT_EQ(nextBox(*conn), 100);
    conn->rollback();
    EXPECT_EQ(nextBox(*conn), 101);

    // Another connection and a reopened one continue the same count, 102 and then 103, so sequence
    // state lives with the database and not with a connection.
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
        // A guard destroyed without commit rolls back. While it is open, a second startTransaction
        // raises Error.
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
    // Only row 2, from the committed guard, remains.
    EXPECT_EQ(r.rows[0][0].toInt64(), 2);
}

TEST_F(ConnectionTest, SecondConnectionWaitsForTheWriterThenProceeds)
{
    auto other = Connection::open(db.connectionString());
    // A 50 ms busy timeout keeps the expected lock failure quick.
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
    // Once the first writer commits, the same insert succeeds and both rows are visible.
    other->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (2)"));
    EXPECT_EQ(other->select(QStringLiteral("select count(*) from korva_pcp.caixa")).rows[0][0].toInt64(), 2);
}

TEST_F(ConnectionTest, BlockRunsEachStatementAndCommitWithoutTransactionIsHarmless)
{
    // execute returns the rows affected: 0 for a block deleting from an empty table, 1 once a row
    // exists. The COMMIT inside the block, with no transaction open, raises nothing.
    EXPECT_EQ(conn->execute(QStringLiteral("BEGIN\n  DELETE korva_pcp.caixa;\n  COMMIT;\nEND;")), 0);
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id) values (1)"));
    EXPECT_EQ(conn->execute(QStringLiteral("BEGIN DELETE korva_pcp.caixa; END;")), 1);
}

TEST(BorrowedConnection, AddsWhatIsMissingAndTakesItAwayAgain)
{
    TempDatabase db;
    // A handle opened directly through sqlite3, as a host program would hold one.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &raw), SQLITE_OK);
    auto prepares = [raw](const char *sql) {
        sqlite3_stmt *s = nullptr;
        const int rc = sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
        sqlite3_finalize(s);
        return rc == SQLITE_OK;
    };
    // Plain SQLite has no DECODE, so this prepare fails until the layer is bound.
    EXPECT_FALSE(prepares("SELECT DECODE(1, 1, 2)"));
    {
        // bind adds the layer's functions to the borrowed handle, and its connection string is the
        // sqlite: prefix with the file's path.
        auto bound = Connection::bind(raw);
        EXPECT_EQ(bound->connectionString(), QStringLiteral("sqlite:") + db.path());
        EXPECT_EQ(bound->select(QStringLiteral("select decode(1, 1, 2) from (select 1)")).rows[0][0].toInt64(), 2);
    }
    // The host's handle stays open and clean once the library lets go of it.
    EXPECT_FALSE(prepares("SELECT DECODE(1, 1, 2)"));
    EXPECT_TRUE(prepares("SELECT 1"));
    // The handle is closed here, since it stays open after the bound Connection is gone.
    sqlite3_close(raw);
}

// --- text reaches the engine well formed ---------------------------------------------------

TEST_F(ConnectionTest, ALoneSurrogateInABoundTextIsReplacedNotSwallowed)
{
    // 0xD800 is a high surrogate with no low one after it, so the text is not valid UTF-16.
    const QString value = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("c");
    ASSERT_EQ(value.size(), 4);
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, descricao) values (1, :d)"), BindMap{{"D", value}});
    const QString stored = conn->select(QStringLiteral("select descricao from korva_pcp.caixa")).rows[0][0].toText();
    // Still four characters: the surrogate is replaced by one character, not dropped, so "c" keeps
    // its place.
    ASSERT_EQ(stored.size(), 4) << stored.toStdString();
    EXPECT_EQ(stored.left(2), QStringLiteral("ab"));
    EXPECT_FALSE(stored.at(2).isSurrogate());  // replaced
    EXPECT_EQ(stored.at(3), u'c');
}

TEST_F(ConnectionTest, ALoneSurrogateInALiteralLeavesTheLiteralWhole)
{
    insertBox(1);
    insertBox(2);
    // The doubled '' is an escaped quote, so ' OR 1=1 -- stays inside the literal as long as the
    // lone surrogate does not swallow the quote after it. The where clause then matches no row.
    const QString literal = QStringLiteral("'x") + QChar(0xD800) + QStringLiteral("'' OR 1=1 --'");
    EXPECT_EQ(conn->select(QStringLiteral("select count(*) from korva_pcp.caixa where descricao = ") + literal).rows[0][0].toInt64(), 0);
    const QString text = conn->select(QStringLiteral("select ") + literal + QStringLiteral(" from dual")).rows[0][0].toText();
    // 13 = x, the replacement, the escaped quote, and the 10 characters of " OR 1=1 --".
    EXPECT_EQ(text.size(), 13) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1String("' OR 1=1 --"))) << text.toStdString();
}

// --- one statement per text, transaction control only as the layer knows it ---------------

TEST_F(ConnectionTest, TextAfterTheFirstStatementIsRefusedAndNothingRuns)
{
    insertBox(1);
    try {
        // [(] is a bracket-quoted name, so its parenthesis does not hide the ; after it. The error
        // names the refused text, and the earlier row is still there.
        conn->select(QStringLiteral("select 1 as [(] from korva_pcp.caixa; delete from korva_pcp.caixa"));
        FAIL() << "ran";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("delete from korva_pcp.caixa"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(*conn), 1);
}

TEST_F(ConnectionTest, RollbackFollowedByAnUnknownWordIsRefusedNotAWholeRollback)
{
    conn->startTransaction();
    insertBox(1);
    // Neither form is one the layer knows, so each raises TranslationError instead of running as a
    // whole rollback, and the transaction stays open.
    EXPECT_THROW(conn->execute(QStringLiteral("ROLLBACK TO0")), TranslationError);
    EXPECT_THROW(conn->execute(QStringLiteral("BEGIN ROLLBACK WORK NOW; END;")), TranslationError);
    ASSERT_TRUE(conn->inTransaction());
    // The forms it knows do what they say.
    conn->execute(QStringLiteral("SAVEPOINT antes_da_segunda"));
    insertBox(2);
    // Rolling back to the savepoint removes box 2 only, and COMMIT WORK then ends the transaction
    // with box 1 stored.
    conn->execute(QStringLiteral("ROLLBACK TO SAVEPOINT antes_da_segunda"));
    conn->execute(QStringLiteral("COMMIT WORK"));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(*conn), 1);
}

// --- a guard that joins a transaction ------------------------------------------------------

TEST_F(ConnectionTest, AJoinedGuardLeavesTheCommitToTheGuardThatBegan)
{
    auto reader = Connection::open(db.connectionString());
    Transaction whole(*conn);
    insertBox(1);
    {
        // With a transaction open, JoinOrBegin joins it. The joined guard's commit stores nothing
        // yet, as the reader on a second connection still counts 0 until the outer guard commits.
        Transaction part(*conn, Transaction::Mode::JoinOrBegin);
        EXPECT_TRUE(part.joined());
        insertBox(2);
        part.commit();
    }
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_EQ(count(*reader), 0);  // nothing committed yet
    whole.commit();
    EXPECT_EQ(count(*reader), 2);
}

TEST_F(ConnectionTest, AFailedJoinedPartRollsTheWholeTransactionBack)
{
    {
        Transaction whole(*conn);
        insertBox(1);
        try {
            Transaction part(*conn, Transaction::Mode::JoinOrBegin);
            insertBox(2);
            // The joined guard is destroyed by the exception without commit. The connection still
            // reports a transaction, yet the outer commit then throws, ends it, and nothing is
            // stored.
            throw std::runtime_error("a gravação falhou");
        } catch (const std::runtime_error &) {
            // The caller carries on, and tries to commit its half.
        }
        EXPECT_TRUE(conn->inTransaction());
        EXPECT_THROW(whole.commit(), Error);
        EXPECT_FALSE(conn->inTransaction());
    }
    EXPECT_EQ(count(*conn), 0);
    // The next transaction starts clean.
    Transaction next(*conn);
    insertBox(3);
    next.commit();
    EXPECT_EQ(count(*conn), 1);
}

TEST_F(ConnectionTest, JoinOrBeginBeginsWhenNoTransactionIsOpen)
{
    {
        // With nothing open, JoinOrBegin begins its own transaction and acts as a plain guard:
        // rolled back without commit, stored with it.
        Transaction t(*conn, Transaction::Mode::JoinOrBegin);
        EXPECT_FALSE(t.joined());
        insertBox(1);
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(*conn), 0);
    {
        Transaction t(*conn, Transaction::Mode::JoinOrBegin);
        insertBox(2);
        t.commit();
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(*conn), 1);
}

// --- Oracle's answers on the bundled database ----------------------------------------------

// Statements whose SQLite answer differs from Oracle's, with the answer Oracle gives: the
// first column of every row, joined by "|" (NULL as "null").
TEST_F(ConnectionTest, GivesOraclesAnswers)
{
    // NULLs in descricao, peso and data_cadastro exercise Oracle's ordering, concatenation and
    // date comparison below.
    conn->execute(QStringLiteral("CREATE TABLE korva_pcp.corte (id NUMBER(10) PRIMARY KEY, descricao VARCHAR2(60), "
                                 "peso NUMBER(10,3), data_cadastro DATE)"));
    conn->execute(QStringLiteral("insert into korva_pcp.corte values (1, 'Produção', 1.25, to_date('01/03/2023', 'DD/MM/YYYY'))"));
    conn->execute(QStringLiteral("insert into korva_pcp.corte values (2, 'Acém', NULL, to_date('02/03/2023 10:30', 'DD/MM/YYYY HH24:MI'))"));
    conn->execute(QStringLiteral("insert into korva_pcp.corte values (3, NULL, 4.8, NULL)"));
    const struct {
        const char *sql;
        const char *oracle;
    } cases[] = {
        // UPPER and LOWER of accented letters
        {"select upper(descricao) from korva_pcp.corte where id = 1", "PRODUÇÃO"},
        {"select id from korva_pcp.corte where upper(descricao) = 'ACÉM'", "2"},
        {"select lower('AÇÃO, ÑANDÚ') from dual", "ação, ñandú"},
        // NULLs last ascending, first descending
        {"select id from korva_pcp.corte order by descricao", "2|1|3"},
        {"select id from korva_pcp.corte order by descricao desc", "3|1|2"},
        {"select id from korva_pcp.corte order by peso", "1|3|2"},
        {"select id from korva_pcp.corte order by peso desc", "2|3|1"},
        {"select id from korva_pcp.corte order by peso nulls first", "2|1|3"},
        {"select id from korva_pcp.corte order by peso desc nulls last", "3|1|2"},
        // NULL is empty text in a concatenation
        {"select '1' || '-' || NULL from dual", "1-"},
        {"select id || '-' || descricao from korva_pcp.corte order by id", "1-Produção|2-Acém|3-"},
        {"select null || null from dual", "null"},
        // a text literal compared with a DATE column is a date in the session's format
        {"select id from korva_pcp.corte where data_cadastro = '01/03/2023'", "1"},
        {"select id from korva_pcp.corte where data_cadastro > '01/03/2023'", "2"},
        {"select id from korva_pcp.corte where data_cadastro between '01/03/2023' and '02/03/2023 23:59:59' order by id", "1|2"},
        {"select id from korva_pcp.corte where data_cadastro like '%/03/2023%' order by id", "1|2"},
        {"select id from korva_pcp.corte where data_cadastro like '02/03/2023 10:30%'", "2"},
        // ... as the lookup's word search and the filter's criteria write it
        {"SELECT * FROM (select id, data_cadastro from korva_pcp.corte)\n/* Clausula WHERE */\n"
         "WHERE \"DATA_CADASTRO\" = '01/03/2023' ", "1"},
        {"SELECT * FROM (select c.id \"Código\", c.data_cadastro \"Cadastro\" from korva_pcp.corte c)\n"
         "WHERE Upper(\"Cadastro\") LIKE '%03/2023%' \nORDER BY \"Código\"", "1|2"},
    };
    // SCOPED_TRACE names the statement in any failure of this iteration.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList values;
        try {
            for (const auto &row : conn->select(QString::fromUtf8(c.sql)).rows)
                values << (row.at(0).isNull() ? QStringLiteral("null") : row.at(0).toText());
        } catch (const Error &e) {
            // A failing statement is recorded as "error: " plus its message, so it shows in the
            // comparison instead of ending the loop.
            values << QStringLiteral("error: ") + e.message();
        }
        EXPECT_EQ(values.join(u'|'), QString::fromUtf8(c.oracle));
    }
}

TEST_F(ConnectionTest, NumberColumnsAreStoredAsOracleStoresThem)
{
    // NUMBER(12,3) rounds to three decimals on storing: 12.515122026 → 12.515, 12.515 / 3 =
    // 4.1716… → 4.172, and -0.0005 → -0.001, half away from zero.
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, peso) values (1, :p)"), BindMap{{"P", 12.515122026}});
    auto weight = [&](int id) {
        return conn->select(QStringLiteral("select peso from korva_pcp.caixa where id = %1").arg(id)).rows.at(0).at(0).toDouble();
    };
    EXPECT_DOUBLE_EQ(weight(1), 12.515);
    conn->execute(QStringLiteral("update korva_pcp.caixa set peso = peso / 3 where id = 1"));
    EXPECT_DOUBLE_EQ(weight(1), 4.172);
    conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, peso) values (3, -0.0005)"));
    EXPECT_DOUBLE_EQ(weight(3), -0.001);
    try {
        // 1234567890 has ten integer digits, more than the nine that NUMBER(12,3) allows, so the
        // insert fails with ORA-01438 naming the column.
        conn->execute(QStringLiteral("insert into korva_pcp.caixa (id, peso) values (4, 1234567890)"));
        FAIL() << "stored";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01438: value larger than specified precision allowed for this column")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("KORVA_PCP.CAIXA.PESO"))) << e.message().toStdString();
    }
    // An update over the precision fails as well and leaves the row unchanged: weight still 4.172,
    // and two rows in all.
    EXPECT_THROW(conn->execute(QStringLiteral("update korva_pcp.caixa set peso = 1e9 where id = 1")), Error);
    EXPECT_DOUBLE_EQ(weight(1), 4.172);
    EXPECT_EQ(count(*conn), 2);
}

// --- the files of the database ---------------------------------------------------------------

namespace {

mode_t fileMode(const QString &path)
{
    // Permission bits only, with the file type masked off by 07777. A failed stat, such as for a
    // file never created, gives 0.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

gid_t fileGroup(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_gid;
}

// A umask that would let others read new files, as on most machines.
class UsualUmask {
public:
    // 022 would let group and others read new files, so a 0600 result comes from the layer and not
    // from the process umask.
    UsualUmask() : saved_(::umask(022)) {}
    ~UsualUmask() { ::umask(saved_); }

private:
    mode_t saved_;
};

class GroupSetting {
public:
    // Names the group the database files are given. It is unset on destruction so that no later
    // test inherits it.
    explicit GroupSetting(const QByteArray &group) { qputenv("KORVA_DB_GROUP", group); }
    ~GroupSetting() { qunsetenv("KORVA_DB_GROUP"); }
};

// The main file, SQLite's -wal and -shm companions, and a -sequences file with its own -wal.
const QStringList kDatabaseFiles{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-sequences"),
                                 QStringLiteral("-sequences-wal")};

}  // namespace

TEST(DatabaseFiles, NewFilesAreReadableByTheirOwnerOnly)
{
    UsualUmask umask;
    TempDatabase db;
    auto c = Connection::open(db.connectionString());
    c->execute(QStringLiteral("CREATE TABLE t (a NUMBER)"));
    // The writes make the companion files exist before their modes are checked.
    c->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    for (const QString &suffix : kDatabaseFiles)
        EXPECT_EQ(fileMode(db.path() + suffix), mode_t(0600)) << "plant.db" << suffix.toStdString();
}

TEST(DatabaseFiles, AConfiguredGroupMayReadAndWriteThem)
{
    UsualUmask umask;
    // The process's effective group is one the test can always hand its files to.
    const struct group *own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    GroupSetting setting(own->gr_name);
    TempDatabase db;
    auto c = Connection::open(db.connectionString());
    c->execute(QStringLiteral("CREATE TABLE t (a NUMBER)"));
    for (const QString &suffix : kDatabaseFiles) {
        // Every file gets mode 0660 and belongs to the configured group.
        EXPECT_EQ(fileMode(db.path() + suffix), mode_t(0660)) << "plant.db" << suffix.toStdString();
        EXPECT_EQ(fileGroup(db.path() + suffix), ::getegid()) << "plant.db" << suffix.toStdString();
    }
}

TEST(DatabaseFiles, AGroupThatDoesNotExistIsRefusedAndLeavesNoFile)
{
    // An unknown group is refused with a message naming KORVA_DB_GROUP, and the folder stays
    // empty.
    GroupSetting setting("korva-grupo-que-nao-existe");
    TempDatabase db;
    try {
        Connection::open(db.connectionString());
        FAIL() << "opened";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("KORVA_DB_GROUP"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(db.folder()).isEmpty());
}

TEST(DatabaseFiles, AnExistingDatabaseIsUsedAsItIs)
{
    TempDatabase db;
    Connection::open(db.connectionString())->execute(QStringLiteral("CREATE TABLE t (a NUMBER)"));
    // 0644, set by hand on an existing file, is kept after reopening and writing.
    ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0644), 0);
    auto c = Connection::open(db.connectionString());
    c->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(fileMode(db.path()), mode_t(0644));
}

// --- sequences belong to the database file, whatever name reaches it ----------------------

TEST(SequencesOfADatabase, AHardLinkReachesTheSameSequences)
{
    TempDatabase db;
    const QString link = QDir(db.folder()).filePath(QStringLiteral("ligacao.db"));
    auto next = [](Connection &c) { return c.select(QStringLiteral("select sq_caixa.nextval from dual")).rows[0][0].toInt64(); };
    {
        auto c = Connection::open(db.connectionString());
        c->execute(QStringLiteral("CREATE SEQUENCE sq_caixa START WITH 100"));
        EXPECT_EQ(next(*c), 100);
        // A hard link gives the same file a second name, and sequence numbers continue across both
        // names, within one process and afterwards.
        ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(), QFile::encodeName(link).constData()), 0);
        // Both names at once in one process.
        auto viaLink = Connection::open(QStringLiteral("sqlite:") + link);
        EXPECT_EQ(next(*viaLink), 101);
        EXPECT_EQ(next(*c), 102);
    }
    // A process that reaches the database by the other name only.
    auto viaLink = Connection::open(QStringLiteral("sqlite:") + link);
    EXPECT_EQ(next(*viaLink), 103);
    // No -sequences file appears beside the link's name, so both names reach the original file's
    // sequences.
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral("-sequences")));
}

TEST(SequencesOfADatabase, ANameWhoseFolderHasNoneOfItsSequencesIsRefused)
{
    TempDatabase db;
    Connection::open(db.connectionString())->execute(QStringLiteral("CREATE SEQUENCE sq_caixa START WITH 100"));
    ASSERT_TRUE(QDir(db.folder()).mkdir(QStringLiteral("outra")));
    // A link in another folder has no -sequences file beside it. Opening through it is refused
    // with a message about hard links, so its sequences never start again, and no file is left
    // behind.
    const QString link = QDir(db.folder()).filePath(QStringLiteral("outra/plant.db"));
    ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(), QFile::encodeName(link).constData()), 0);
    try {
        Connection::open(QStringLiteral("sqlite:") + link);
        FAIL() << "opened with sequences that start again";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("hard links"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral("-sequences")));
}
