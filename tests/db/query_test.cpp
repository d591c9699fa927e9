/*
 * Exercises Query, the dataset over a Connection, on a fresh in-memory database for each test. The
 * fixture creates dual, a three-row linha table and an UpdateSql whose modify, insert and delete
 * statements openLines attaches with cached updates on. Cached changes stay in the query until
 * applyUpdates runs them on the connection and commitUpdates clears them. storedNames reads
 * through a second query, so it sees what the table really holds. Other tests cover parameters
 * parsed from the text, field types and numeric precision taken from declarations, displayText,
 * navigation, the event order of open, insert, post and delete, and the signals views receive on
 * reopen.
 */
#include "platform/db/database.h"
#include "platform/db/display_text.h"
#include "platform/db/error.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::db;

namespace {

// A small plant table on a private in-memory database under the alias "Data_Base".
class QueryTest : public ::testing::Test {
protected:
    // Each test opens its own ":memory:" connection, so rows changed by one test are gone in the
    // next. Every Query here reaches the Database named "Data_Base", whether it is built without a
    // name or with "data_base" or "Data_base".
    void SetUp() override
    {
        data.bind(Connection::open(QStringLiteral(":memory:")));
        Connection &c = data.connection();
        // A one-row dual table lets constant selects such as the criteria query's "from dual" run.
        c.execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
        c.execute(QStringLiteral("INSERT INTO dual VALUES ('X')"));
        c.execute(QStringLiteral("CREATE TABLE korva_pcp.linha (id NUMBER(10) PRIMARY KEY, descricao VARCHAR2(40), "
                                 "peso NUMBER(12,3), criada DATE, foto BLOB, obs CLOB)"));
        // Rows 1 and 2 carry a weight and a number in the DATE column, and row 3 leaves both NULL.
        // In id order the names are Desossa, Embalagem, Abate, the list most tests compare
        // against.
        c.execute(QStringLiteral("INSERT INTO korva_pcp.linha (id, descricao, peso, criada) VALUES (1, 'Desossa', 10.5, 46000)"));
        c.execute(QStringLiteral("INSERT INTO korva_pcp.linha (id, descricao, peso, criada) VALUES (2, 'Embalagem', 20, 46001.5)"));
        c.execute(QStringLiteral("INSERT INTO korva_pcp.linha (id, descricao, peso, criada) VALUES (3, 'Abate', NULL, NULL)"));
        // The modify statement is given as two lines of text. Its where clause, like the delete's,
        // uses :old_id.
        updates.modifySql = {QStringLiteral("update korva_pcp.linha set descricao = :descricao, peso = :peso"),
                             QStringLiteral(" where id = :old_id")};
        // The insert names only id, descricao and peso, so criada, foto and obs of an appended row
        // are never written by it.
        updates.insertSql = {QStringLiteral("insert into korva_pcp.linha (id, descricao, peso) values (:id, :descricao, :peso)")};
        updates.deleteSql = {QStringLiteral("delete korva_pcp.linha where id = :old_id")};
    }

    // Selects every column in id order with cached updates and the fixture's statements, so edit,
    // remove and append stay in the query until applyUpdates runs them.
    void openLines(Query &q)
    {
        q.sql() = QStringList{QStringLiteral("select l.* from korva_pcp.linha l"), QStringLiteral("order by l.id")};
        q.setCachedUpdates(true);
        q.setUpdateObject(&updates);
        q.open();
    }

    // Reads through a separate Query without cached updates, which sees only what the table stores
    // and not what another query still holds in its cache.
    QStringList storedNames()
    {
        Query q;
        q.sql() = QStringList{QStringLiteral("select descricao from korva_pcp.linha order by id")};
        q.open();
        QStringList names;
        for (; !q.eof(); q.next())
            names << q.field(0).asString();
        return names;
    }

    Database data{QStringLiteral("Data_Base")};
    // Shared by openLines and the direct-post test. Queries keep its address, and it outlives them
    // because they are locals of a test body.
    UpdateSql updates;
};

}  // namespace

TEST_F(QueryTest, ParametersComeFromTheTextAndKeepTheirValuesByName)
{
    // The alias differs from "Data_Base" only in case and still finds the fixture's database.
    Query q(QStringLiteral("data_base"));
    // :nao sits inside a string literal and :comentario after a line comment, so only :id is a
    // parameter and the list holds one entry.
    q.sql() = QStringList{QStringLiteral("select * from korva_pcp.linha where id = :id and descricao <> ':nao'"),
                          QStringLiteral("-- :comentario")};
    ASSERT_EQ(q.params().size(), 1u);
    // The name is matched without regard to case; with id = 2 the open lands on Embalagem.
    q.param(QStringLiteral("ID")).setAsFloat(2);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("descricao")).asString(), QStringLiteral("Embalagem"));

    // New text: the same parameter keeps its value and type, a new one starts unset.
    q.sql().add(QStringLiteral("and peso > :minimo"));
    // Changing the text closes the query, so it must be opened again.
    EXPECT_FALSE(q.isActive());
    ASSERT_EQ(q.params().size(), 2u);
    // The list is rebuilt from the new text, but :id keeps the Float type and value 2 it had,
    // matched by name; :minimo starts unbound.
    EXPECT_EQ(q.param(QStringLiteral("id")).dataType(), FieldType::Float);
    EXPECT_DOUBLE_EQ(q.param(QStringLiteral("id")).asFloat(), 2.0);
    EXPECT_FALSE(q.param(QStringLiteral("minimo")).isBound());
    // An unbound parameter makes the open throw rather than run.
    EXPECT_THROW(q.open(), Error);
    q.param(QStringLiteral("minimo")).setAsInteger(5);
    q.open();
    // Only row 2 passes: its id is 2 and its peso of 20 is above 5.
    EXPECT_EQ(q.recordCount(), 1);
    // Asking for a parameter the text does not name throws instead of creating one.
    EXPECT_THROW(q.param(QStringLiteral("outro")), Error);
}

TEST_F(QueryTest, FieldTypesFromDeclarationsAndFromComputedValues)
{
    Query q;
    // Reads row 1 only, with computed columns next to declared ones: a window count, a decimal
    // literal, a text literal, the current date and a bare NULL.
    q.sql() = QStringList{QStringLiteral("select l.*, count(*) over () total, 1.5 metade, 'x' letra, sysdate agora, "
                                         "null nada from korva_pcp.linha l where id = 1")};
    q.open();
    struct Expect {
        const char *field;
        FieldType type;
        ValueKind kind;
    } expected[] = {
        {"ID", FieldType::Integer, ValueKind::Int32},        {"DESCRICAO", FieldType::String, ValueKind::UnicodeString},
        {"PESO", FieldType::Float, ValueKind::Double},       {"CRIADA", FieldType::DateTime, ValueKind::DateTime},
        {"FOTO", FieldType::Blob, ValueKind::Null},          {"OBS", FieldType::Memo, ValueKind::Null},
        {"TOTAL", FieldType::Integer, ValueKind::Int32},     {"METADE", FieldType::Float, ValueKind::Double},
        {"LETRA", FieldType::String, ValueKind::UnicodeString}, {"AGORA", FieldType::DateTime, ValueKind::DateTime},
        {"NADA", FieldType::String, ValueKind::Null},
    };
    // Declared columns take their type from the declaration: NUMBER(10) gives Integer and
    // NUMBER(12,3) gives Float. BLOB and CLOB keep Blob and Memo although row 1 holds NULL there.
    // Computed values are typed from what they hold, and a bare NULL becomes a String field with a
    // Null value.
    for (const Expect &e : expected) {
        const Field f = q.field(QString::fromUtf8(e.field));
        EXPECT_EQ(f.dataType(), e.type) << e.field;
        EXPECT_EQ(f.value().kind(), e.kind) << e.field;
    }
    // A text field's size is the declared VARCHAR2 length.
    EXPECT_EQ(q.field(QStringLiteral("DESCRICAO")).size(), 40);
    // The number 46000 stored in row 1's DATE column reads back as a date text in day/month/year
    // order.
    EXPECT_EQ(q.field(QStringLiteral("criada")).asString(), QStringLiteral("09/12/2025"));
    // An unknown field name throws rather than giving an empty field.
    EXPECT_THROW(q.field(QStringLiteral("nao_existe")), Error);
}

// A numeric field knows its column's precision and scale, so that it can be shown with as
// many decimals as the database keeps.
TEST_F(QueryTest, NumericFieldsKnowTheirPrecisionAndScale)
{
    // Covers declared, undeclared, star and negative-scale forms. medida stays empty, so the join
    // returns no rows and only the field definitions are checked.
    data.connection().execute(QStringLiteral("CREATE TABLE korva_pcp.medida (a NUMBER(10,3), b NUMBER(6), c NUMBER, "
                                             "d NUMBER(*,2), e FLOAT, f NUMBER(5,-2))"));
    Query q;
    q.sql() = QStringList{QStringLiteral("select m.*, a * 2 dobro, l.descricao from korva_pcp.medida m, korva_pcp.linha l")};
    q.open();
    const struct {
        const char *field;
        int precision;
        int scale;
    } expected[] = {
        {"A", 10, 3}, {"B", 6, 0},  {"C", -1, -1},     {"D", 38, 2},
        {"E", -1, -1}, {"F", 5, -2}, {"DOBRO", -1, -1}, {"DESCRICAO", -1, -1},
    };
    // NUMBER(6) gives scale 0, NUMBER(*,2) gives precision 38, and NUMBER(5,-2) keeps its negative
    // scale. Bare NUMBER, FLOAT, the computed a * 2 and the text column report -1 for both.
    for (const auto &e : expected) {
        EXPECT_EQ(q.field(QString::fromUtf8(e.field)).precision(), e.precision) << e.field;
        EXPECT_EQ(q.field(QString::fromUtf8(e.field)).scale(), e.scale) << e.field;
    }
}

TEST(DisplayText, ANumberShowsTheDecimalsOfItsColumn)
{
    // Builds a FieldDef with only type and scale set; every case below differs only in these.
    const auto def = [](FieldType type, int scale) {
        FieldDef d;
        d.type = type;
        d.scale = scale;
        return d;
    };
    // Numbers use the comma and are padded or rounded to the column's scale: 1.25 at scale 3 gives
    // 1,250, 12.515122026 gives 12,515, and -0.0004 rounds to 0,000 with no minus. Scale -1 falls
    // back to the general form. Text is shown unconverted, NULL as empty text and binary as a
    // fixed marker.
    const struct {
        const char *name;
        Value value;
        FieldDef def;
        const char *text;
    } cases[] = {
        {"scale 3", Value(1.25), def(FieldType::Float, 3), "1,250"},
        {"rounded to the scale", Value(12.515122026), def(FieldType::Float, 3), "12,515"},
        {"negative", Value(-4.8), def(FieldType::Float, 2), "-4,80"},
        {"no minus for what rounds to zero", Value(-0.0004), def(FieldType::Float, 3), "0,000"},
        {"scale 0", Value::int64(42), def(FieldType::Integer, 0), "42"},
        {"no declared scale: general format", Value(5.3), def(FieldType::Float, -1), "5,3"},
        {"NULL", Value(), def(FieldType::Float, 3), ""},
        {"text", Value("1.5"), def(FieldType::String, -1), "1.5"},
        {"binary", Value::bytes("\x01"), def(FieldType::Blob, -1), "(BLOB)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayText(c.value, c.def), QString::fromUtf8(c.text)) << c.name;
}

TEST_F(QueryTest, NavigationAndLocate)
{
    Query q;
    openLines(q);
    EXPECT_EQ(q.recordCount(), 3);
    // Right after open the query sits on the first record and reports bof.
    EXPECT_TRUE(q.bof());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.field(QStringLiteral("descricao")).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Desossa"), QStringLiteral("Embalagem"), QStringLiteral("Abate")}));
    // Reaching eof leaves the query on the last record, index 2 counting from zero.
    EXPECT_EQ(q.recNo(), 2);
    // A Double 2 finds the integer id 2, because numeric kinds compare by value, and the query
    // moves to that record.
    EXPECT_TRUE(q.locate(QStringLiteral("ID"), Value::real(2)));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_FALSE(q.locate(QStringLiteral("ID"), Value::int32(9)));
    // A failed locate leaves the current record where it was.
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(QueryTest, CachedChangesApplyInOrderThenCommit)
{
    Query q;
    openLines(q);
    q.edit();
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Desossa 2"));
    // Until the cache is committed, the field keeps the value it had when read.
    EXPECT_EQ(q.field(QStringLiteral("descricao")).oldValue().toText(), QStringLiteral("Desossa"));
    q.next();  // moving posts the edit
    EXPECT_EQ(q.state(), DatasetState::Browse);
    // After next the current record is Embalagem; removing it only marks it in the cache.
    q.remove();  // Embalagem
    q.append();
    q.field(QStringLiteral("id")).setAsInteger(4);
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Miúdos"));
    q.post();
    EXPECT_TRUE(q.updatesPending());
    // Nothing is written before applying.
    EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("Desossa"), QStringLiteral("Embalagem"), QStringLiteral("Abate")}));
    // applyUpdates runs the cached modify, delete and insert inside the caller's transaction. The
    // connection commits before commitUpdates clears the cache.
    data.connection().startTransaction();
    q.applyUpdates();
    data.connection().commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    // In id order: row 1 renamed, row 2 gone, row 4 added.
    EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("Desossa 2"), QStringLiteral("Abate"), QStringLiteral("Miúdos")}));
}

TEST_F(QueryTest, FailedApplyKeepsTheCacheAndCancelRestoresEverything)
{
    Query q;
    openLines(q);
    q.edit();
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Outra"));
    q.post();
    q.last();
    q.remove();
    q.append();
    // id 1 is already stored, so this insert breaks the primary key while the modify and delete
    // are valid.
    q.field(QStringLiteral("id")).setAsInteger(1);  // duplicate key: the apply fails
    q.post();
    try {
        // The Transaction is destroyed without commit when applyUpdates throws. Afterwards the
        // table still holds all three original rows.
        Transaction tx(data.connection());
        q.applyUpdates();
        tx.commit();
        FAIL() << "duplicate key accepted";
    } catch (const Error &e) {
        // The engine's constraint message reaches the caller through Error.
        EXPECT_TRUE(e.message().contains(QLatin1String("UNIQUE"))) << e.message().toStdString();
    }
    // The failure keeps every cached change, so the changes can be applied again or cancelled.
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("Desossa"), QStringLiteral("Embalagem"), QStringLiteral("Abate")}));

    // cancelUpdates drops the edit, the removal and the append, and browsing shows the three rows
    // as read, Abate included.
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    QStringList shown;
    for (q.first(); !q.eof(); q.next())
        shown << q.field(QStringLiteral("descricao")).asString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Desossa"), QStringLiteral("Embalagem"), QStringLiteral("Abate")}));
}

TEST_F(QueryTest, EventsFireInThePlatformsOrderAndAHandlerCanRefuse)
{
    Query q;
    QStringList events;
    // Returns a handler that appends the event's name. name points to a string literal, so copying
    // the pointer stays valid; events is captured by reference.
    auto log = [&](const char *name) { return [&events, name](Query &) { events << QString::fromUtf8(name); }; };
    q.beforeOpen = log("beforeOpen");
    q.afterOpen = log("afterOpen");
    q.afterScroll = log("afterScroll");
    q.beforeInsert = log("beforeInsert");
    q.onNewRecord = log("onNewRecord");
    q.afterInsert = log("afterInsert");
    q.afterPost = log("afterPost");
    q.beforeDelete = log("beforeDelete");
    q.afterDelete = log("afterDelete");
    // Refuses a post by throwing while descricao is NULL, as it is right after append.
    q.beforePost = [&](Query &d) {
        events << QStringLiteral("beforePost");
        if (d.field(QStringLiteral("descricao")).isNull())
            throw Error(QStringLiteral("Informe a descrição"));
    };
    openLines(q);
    q.append();
    // The refused post logs beforePost but no afterPost, and the record stays in Insert state with
    // its values.
    EXPECT_THROW(q.post(), Error);
    EXPECT_EQ(q.state(), DatasetState::Insert);  // still inserting after a refused post
    q.field(QStringLiteral("id")).setAsInteger(9);
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Nova"));
    q.post();
    q.remove();
    // Open gives beforeOpen, afterOpen, afterScroll. Append gives beforeInsert, onNewRecord,
    // afterInsert, afterScroll. Both posts log beforePost, and only the accepted one logs
    // afterPost. Remove gives beforeDelete, afterDelete, afterScroll. A post by itself fires no
    // afterScroll.
    EXPECT_EQ(events, (QStringList{QStringLiteral("beforeOpen"), QStringLiteral("afterOpen"), QStringLiteral("afterScroll"),
                                   QStringLiteral("beforeInsert"), QStringLiteral("onNewRecord"),
                                   QStringLiteral("afterInsert"), QStringLiteral("afterScroll"),
                                   QStringLiteral("beforePost"), QStringLiteral("beforePost"), QStringLiteral("afterPost"),
                                   QStringLiteral("beforeDelete"), QStringLiteral("afterDelete"),
                                   QStringLiteral("afterScroll")}));
}

// Reading a list again: its events run as for a close and an open; the views are reset only
// when the rows no longer line up with what they show, else told which rows changed.
TEST_F(QueryTest, ReopenTellsTheViewsOnlyWhatChanged)
{
    Query q;
    QStringList told;
    // The view signals and the two events log into one list, so their relative order is checked
    // too.
    QObject::connect(&q, &Query::reset, [&] { told << QStringLiteral("reset"); });
    QObject::connect(&q, &Query::rowChanged, [&](int row) { told << QStringLiteral("row %1").arg(row); });
    QObject::connect(&q, &Query::currentChanged, [&](int row) { told << QStringLiteral("current %1").arg(row); });
    q.beforeClose = [&](Query &) { told << QStringLiteral("beforeClose"); };
    q.afterOpen = [&](Query &) { told << QStringLiteral("afterOpen"); };
    q.sql() = QStringList{QStringLiteral("select l.id, l.descricao, l.peso from korva_pcp.linha l where l.id <= :ultimo order by l.id")};
    q.param(QStringLiteral("ultimo")).setAsFloat(3);

    // The first reopen of a closed query is a plain open: reset and afterOpen, with no
    // beforeClose. Unchanged rows report only the move back to row 0. Changing peso of id 3
    // reports row 2, and changing descricao of id 1 reports row 0. A parameter of 2 returns fewer
    // rows, so the views are reset instead.
    const struct {
        const char *change;  // run before reopening
        double last;         // the parameter
        QStringList expected;
    } cases[] = {
        {nullptr, 3, {QStringLiteral("reset"), QStringLiteral("afterOpen")}},  // closed: an open
        {nullptr, 3, {QStringLiteral("beforeClose"), QStringLiteral("current 0"), QStringLiteral("afterOpen")}},
        {"update korva_pcp.linha set peso = 7 where id = 3", 3,
         {QStringLiteral("beforeClose"), QStringLiteral("row 2"), QStringLiteral("current 0"), QStringLiteral("afterOpen")}},
        {"update korva_pcp.linha set descricao = 'Abate 2' where id = 1", 3,
         {QStringLiteral("beforeClose"), QStringLiteral("row 0"), QStringLiteral("current 0"), QStringLiteral("afterOpen")}},
        {nullptr, 2, {QStringLiteral("beforeClose"), QStringLiteral("reset"), QStringLiteral("afterOpen")}},  // fewer rows
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change ? c.change : "unchanged");
        if (c.change)
            data.connection().execute(QString::fromUtf8(c.change));
        q.param(QStringLiteral("ultimo")).setAsFloat(c.last);
        // Moving to row 1 first makes the return to row 0 visible as currentChanged 0.
        if (q.isActive())
            q.next();  // reopening starts from the first record again
        told.clear();
        q.reopen();
        EXPECT_EQ(told, c.expected);
        EXPECT_EQ(q.recNo(), 0);
    }
    // After the last case ids 1 and 2 remain, and row 0 carries the name changed in the fourth
    // case.
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("descricao")).asString(), QStringLiteral("Abate 2"));

    // A failing read leaves the query closed and the views reset.
    data.connection().execute(QStringLiteral("drop table korva_pcp.linha"));
    told.clear();
    // With the table dropped the read fails: beforeClose runs, the views are reset, afterOpen
    // never runs and the query stays closed.
    EXPECT_THROW(q.reopen(), Error);
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(told, (QStringList{QStringLiteral("beforeClose"), QStringLiteral("reset")}));
}

TEST_F(QueryTest, InsertedRecordAndBlobFlags)
{
    Query q;
    openLines(q);
    q.append();
    // An appended record starts with every field NULL.
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_TRUE(q.field(i).isNull());
    // A BLOB counts as modified only once it has been written.
    EXPECT_FALSE(q.field(QStringLiteral("foto")).modified());
    q.field(QStringLiteral("foto")).setAsBytes(QByteArray("\x89PNG", 4));
    EXPECT_TRUE(q.field(QStringLiteral("foto")).modified());
    q.field(QStringLiteral("descricao")).setAsString(QString());
    // Setting an empty text stores NULL, not an empty string.
    EXPECT_TRUE(q.field(QStringLiteral("descricao")).isNull());  // an empty text is NULL
    // cancel discards the appended record, which never reached the cache, so nothing is pending.
    q.cancel();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(QueryTest, WithoutCachedUpdatesAPostIsWrittenAtOnce)
{
    Query q;
    q.sql() = QStringList{QStringLiteral("select * from korva_pcp.linha order by id")};
    q.open();
    q.edit();
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("X"));
    // Without an update object the query is read-only, and post throws.
    EXPECT_THROW(q.post(), Error);  // no update statements: read-only
    // cancel drops the refused edit before the update object is attached.
    q.cancel();
    q.setUpdateObject(&updates);
    q.edit();
    q.field(QStringLiteral("descricao")).setAsString(QStringLiteral("Direta"));
    // Without cached updates the modify statement runs at once, so the stored row changes with no
    // applyUpdates.
    q.post();
    EXPECT_EQ(storedNames().first(), QStringLiteral("Direta"));
}

// The framework's criteria query: no rows, comment-only update statements, used as an
// in-memory table.
TEST_F(QueryTest, CommentOnlyUpdatesMakeAnInMemoryTable)
{
    Query q(QStringLiteral("Data_base"));
    UpdateSql comments;
    // Each statement is only a comment, so applying changes no table and the query behaves as an
    // in-memory table.
    comments.modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    comments.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    comments.deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    // where 1 = 0 returns no rows, yet rpad still gives the columns a String type to append into.
    q.sql() = QStringList{QStringLiteral("select  rpad(' ',2) conector, "), QStringLiteral("           rpad(' ',30) campo"),
                          QStringLiteral("    from dual"), QStringLiteral("where 1 = 0")};
    q.setCachedUpdates(true);
    q.setUpdateObject(&comments);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.field(QStringLiteral("CAMPO")).dataType(), FieldType::String);
    q.append();
    q.field(QStringLiteral("campo")).setAsString(QStringLiteral("DESCRICAO"));
    q.post();
    // No transaction is started here. Applying and committing keep the appended row in the query.
    q.applyUpdates();
    q.commitUpdates();
    // After commitUpdates the appended row stays as a plain record.
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("CAMPO")).asString(), QStringLiteral("DESCRICAO"));
}

TEST_F(QueryTest, ExecSqlReportsRowsAffected)
{
    Query q;
    // nvl turns row 3's NULL peso into 0 before :d is added, so 10.5, 20 and NULL become 11.5, 21
    // and 1.
    q.sql() = QStringList{QStringLiteral("update korva_pcp.linha set peso = nvl(peso, 0) + :d")};
    q.param(QStringLiteral("d")).setAsFloat(1);
    // execSql returns the number of changed rows, three, and rowsAffected reports the same.
    EXPECT_EQ(q.execSql(), 3);
    EXPECT_EQ(q.rowsAffected(), 3);
}
