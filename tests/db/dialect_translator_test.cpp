// The Oracle-to-SQLite translation: the statements the system runs and every rewrite,
// compared with the expected SQLite text and prepared against a small schema to show that
// SQLite accepts them; the constructs it refuses; bind names.
#include "platform/db/dialect_translator.h"
#include "platform/db/oracle_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace korva::db {
namespace {

// An in-memory database with the host objects the statements name (tables under their
// flattened names, package functions as stubs) and the Oracle functions.
class HostSchema {
public:
    // Each instance opens its own in-memory database, so every test starts from an empty schema
    // and leaves nothing behind. The Oracle functions are registered before any statement is
    // prepared, because SQLite rejects a call to an unknown function when it prepares the
    // statement.
    HostSchema()
    {
        sqlite3_open(":memory:", &db_);
        registerOracleFunctions(db_);
        // Each stub is the flattened name a translation calls, with its argument count; SQLite
        // matches a function by both, so a call with another count still fails to prepare.
        // CREATE_SEQUENCE takes name, start and increment, as in CREATE_SEQUENCE('SQ_X', 1, 1).
        const struct {
            const char *name;
            int args;
        } stubs[] = {
            {"KORVA__PKG_KORVA__GET_EMPRESA", 0}, {"KORVA__PKG_KORVA__GET_NO_INSERT", 0},
            {"KORVA__PKG_KORVA__GET_NO_UPDATE", 0}, {"KORVA__PKG_KORVA__GET_NO_DELETE", 0},
            {"KORVA__SET_NLS_PARAMETERS", 0}, {"KORVA__PKG_KORVA__SET_EMPRESA", 1},
            {"KORVA_VEN__PKG_LAYOUT_EXP__SETAR_DATA_UTILIZACAO", 1}, {"KORVA__PKG_ERRO__MENSAGEM_ERRO", 1},
            {"KORVA__SO_NUMERO", 1}, {"USER", 0}, {"NEXTVAL", 1}, {"CREATE_SEQUENCE", 3}, {"DROP_SEQUENCE", 1},
        };
        // The stubs exist only so that statements calling them prepare: each returns NULL, so no
        // test here reads a value from them.
        for (const auto &stub : stubs)
            sqlite3_create_function_v2(db_, stub.name, stub.args, SQLITE_UTF8, nullptr, &returnNull, nullptr,
                                       nullptr, nullptr);
        // Tables carry the names the translator produces, schema and object joined by a double
        // underscore in upper case, and T with columns A, B and C serves the generic cases.
        // Declared types such as DATE and VARCHAR2 are kept as written, which is what columnTypes
        // reads back.
        exec("CREATE TABLE KORVA__KORVA_SESSION (NAME VARCHAR2(100), N_VALUE NUMBER);"
             "CREATE TABLE KORVA__CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER);"
             "CREATE TABLE KORVA_FIS__EMPRESA (CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(100), LOGOTIPO BLOB,"
             " CGC VARCHAR2(20));"
             "CREATE TABLE KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO (DESCRICAO_ERRO VARCHAR2(4000), DATA DATE,"
             " ESPECIE VARCHAR2(10));"
             "CREATE TABLE KORVA_PCP__LINHA_PRODUCAO (ID NUMBER, DESCRICAO VARCHAR2(100), ATIVO NUMBER);"
             "CREATE TABLE T (A NUMBER, B NUMBER, C NUMBER);");
    }
    ~HostSchema() { sqlite3_close(db_); }
    // Copies are deleted so that two objects never close the same handle.
    HostSchema(const HostSchema &) = delete;
    HostSchema &operator=(const HostSchema &) = delete;

    // sqlite3_exec runs every statement in the text, which lets the constructor create all tables
    // in one call. ASSERT_EQ only leaves exec, so the calling test goes on after a failure, with
    // SQLite's message attached to the report.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }

    /// Empty when SQLite prepares the statement, else its message.
    std::string prepareError(const QString &sql)
    {
        // Starting from null lets sqlite3_finalize be called after a failed prepare, when no
        // statement was made.
        sqlite3_stmt *stmt = nullptr;
        // The UTF-8 bytes are kept in a local so that constData stays valid for the prepare call,
        // and their exact size is passed.
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        // The statement is finalized without being run: only whether SQLite accepts the text
        // matters. Prepare compiles just the first statement of the text, which is why
        // expectTranslations checks each translated statement on its own.
        sqlite3_finalize(stmt);
        // The message is copied into the string before any later call can replace it.
        return rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    }

    /// The first column of the first row, as SQLite writes it.
    std::string firstValue(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        // The temporary UTF-8 array lives until the end of the full expression, which covers the
        // prepare; -1 reads up to its terminating NUL. A failure comes back as "error: " and the
        // message, so an EXPECT_EQ on the value shows what SQLite rejected.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_);
        std::string value = "no row";
        // Only the first row is read; a statement that yields no row leaves "no row" in place.
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    }

    sqlite3 *handle() const { return db_; }

    /// The declared types of a FROM item's columns, read from the engine as a connection does.
    ColumnTypeLookup columnTypes() const
    {
        // The lambda holds the raw handle, so it can only be called while this HostSchema is
        // alive; expectTranslations keeps its schema in scope across every toSqlite call that uses
        // the lookup.
        return [db = db_](const QString &fromItem) {
            ColumnTypes types;
            sqlite3_stmt *stmt = nullptr;
            // The FROM item is only prepared, never stepped, which is enough to read column names
            // and declared types; one that fails to prepare gives an empty map.
            if (sqlite3_prepare_v2(db, ("SELECT * FROM " + fromItem).toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                    const char *type = sqlite3_column_decltype(stmt, i);
                    // Names are upper-cased to match translated identifiers, and a column with no
                    // declared type maps to empty text. For
                    // KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO this maps DATA to "DATE".
                    types.insert(QString::fromUtf8(sqlite3_column_name(stmt, i)).toUpper(), QString::fromUtf8(type ? type : ""));
                }
            }
            // Finalizing after a failed prepare is harmless, since stmt is still null then.
            sqlite3_finalize(stmt);
            return types;
        };
    }

private:
    static void returnNull(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_null(ctx); }

    sqlite3 *db_ = nullptr;
};

// One Oracle input and the SQLite statements it must yield, in order.
struct Translation {
    const char *oracle;
    // Empty when the input leaves nothing to run, as for a statement made only of a comment.
    std::vector<const char *> sqlite;
};

// Each case must match its expected list exactly, text, case, whitespace and statement count, and
// every output statement must then prepare on one shared schema. Statements are only prepared,
// never run, so one case's DDL or DELETE leaves the schema unchanged for the next. The column-type
// lookup is passed only when readDates is set; otherwise translation gets an empty lookup and sees
// no column types.
void expectTranslations(const std::vector<Translation> &cases, bool readDates = false)
{
    HostSchema schema;
    for (const Translation &c : cases) {
        // Every failure in this iteration is reported with the Oracle text that caused it.
        SCOPED_TRACE(c.oracle);
        QStringList expected;
        for (const char *s : c.sqlite)
            expected += QString::fromUtf8(s);
        QStringList actual;
        // A throw fails the assertion and ends the whole helper, so the remaining cases of the
        // list are not checked.
        ASSERT_NO_THROW(actual = DialectTranslator::toSqlite(QString::fromUtf8(c.oracle),
                                                             readDates ? schema.columnTypes() : ColumnTypeLookup()));
        EXPECT_EQ(actual, expected);
        for (const QString &statement : actual)
            EXPECT_EQ(schema.prepareError(statement), "") << statement.toStdString();
    }
}

// Statements the system runs, translated as a whole: text outside literals and quoted identifiers
// is upper-cased, schema.object becomes SCHEMA__OBJECT, FROM DUAL is dropped together with the
// whitespace before it, DELETE gains FROM, and a package call without arguments gains empty
// parentheses. Bind names are upper-cased and numbered binds such as :1 stay as written.
TEST(DialectTranslator, TranslatesTheStatementsTheSystemRuns)
{
    // A block holding one call becomes SELECT of that call, and a block holding DELETE and COMMIT
    // becomes two statements. NEXTVAL on a sequence becomes NEXTVAL with the dotted name as a
    // string. Quoted aliases keep their case, each ORDER BY item gains NULLS LAST, and block
    // comments stay where they were.
    expectTranslations({
        {"select * from korva.korva_session where name like '*BDE*%' order by n_value",
         {"SELECT * FROM KORVA__KORVA_SESSION WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE NULLS LAST"}},
        {"delete korva.korva_session where name like '*BDE*%'",
         {"DELETE FROM KORVA__KORVA_SESSION WHERE NAME LIKE '*BDE*%'"}},
        {"SELECT SYSDATE \"Data\" FROM DUAL", {"SELECT SYSDATE() \"Data\""}},
        {"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual", {"SELECT KORVA__PKG_KORVA__GET_EMPRESA() EMPRESA"}},
        {"SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
         "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL",
         {"SELECT NVL(KORVA__PKG_KORVA__GET_NO_INSERT(),0) NO_INSERT, NVL(KORVA__PKG_KORVA__GET_NO_UPDATE(),0) "
          "NO_UPDATE, NVL(KORVA__PKG_KORVA__GET_NO_DELETE(),0) NO_DELETE"}},
        {"BEGIN KORVA.SET_NLS_PARAMETERS; END;", {"SELECT KORVA__SET_NLS_PARAMETERS()"}},
        {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {"SELECT KORVA__PKG_KORVA__SET_EMPRESA(:EMPRESA)"}},
        {"select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
         {"SELECT RAZAO_SOCIAL NOME FROM KORVA_FIS__EMPRESA WHERE CODIGO_EMPRESA=:EMPRESA"}},
        {"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA",
         {"SELECT LOGOTIPO FROM KORVA_FIS__EMPRESA\n WHERE CODIGO_EMPRESA = KORVA__PKG_KORVA__GET_EMPRESA()"}},
        {"select user \"USER\" from dual", {"SELECT USER() \"USER\""}},
        {"SELECT korva_pcp.sq_x.NEXTVAL SEQUENCIAL FROM DUAL", {"SELECT NEXTVAL('KORVA_PCP.SQ_X') SEQUENCIAL"}},
        {"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave", {"DELETE FROM KORVA__CLAUSULA_IN WHERE CHAVE = :CHAVE"}},
        {"INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
         {"INSERT INTO KORVA__CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"}},
        {" begin \n   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; ",
         {"SELECT KORVA_VEN__PKG_LAYOUT_EXP__SETAR_DATA_UTILIZACAO(:ID_LAYOUT_EXP)"}},
        {"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {"SELECT KORVA__PKG_ERRO__MENSAGEM_ERRO(:1) MENSAGEM"}},
        {"select  rpad(' ',2) conector, \n           rpad(' ',30) campo,\n           rpad(' ',15) operador,\n"
         "           rpad(' ',40) valor1,\n           rpad(' ',40) valor2\n    from dual\nwhere 1 = 0",
         {"SELECT  RPAD(' ',2) CONECTOR, \n           RPAD(' ',30) CAMPO,\n           RPAD(' ',15) OPERADOR,\n"
          "           RPAD(' ',40) VALOR1,\n           RPAD(' ',40) VALOR2\nWHERE 1 = 0"}},
        {"SELECT * FROM (select l.* from korva_pcp.linha_producao l where l.ativo = :ativo order by l.descricao)\n"
         "/* Clausula WHERE */\nWHERE ( \"DESCRICAO\" LIKE 'A''B%' )\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\"",
         {"SELECT * FROM (SELECT L.* FROM KORVA_PCP__LINHA_PRODUCAO L WHERE L.ATIVO = :ATIVO ORDER BY L.DESCRICAO NULLS LAST)\n"
          "/* Clausula WHERE */\nWHERE ( \"DESCRICAO\" LIKE 'A''B%' )\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\" NULLS LAST"}},
        // The lookup dialog's word search and the filter dialog's criteria with their test line.
        {"SELECT * FROM (\nselect l.id \"Código\", l.descricao \"Descrição\" from korva_pcp.linha_producao l\n)\n"
         "/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE '%D''A%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"",
         {"SELECT * FROM (\nSELECT L.ID \"Código\", L.DESCRICAO \"Descrição\" FROM KORVA_PCP__LINHA_PRODUCAO L\n)\n"
          "/* Clausula WHERE */\nWHERE UPPER(\"Descrição\") LIKE '%D''A%' \n/* Clausula ORDER BY */\nORDER BY \"Código\" NULLS LAST"}},
        {"SELECT * FROM (select l.* from korva_pcp.linha_producao l)\n/* Clausula WHERE */\nWHERE \n"
         "  \"ID\" BETWEEN TO_DATE('01/03/2023', 'DD-MM-YYYY') AND TO_DATE('05/03/2023', 'DD-MM-YYYY')\n"
         "OR  \"ATIVO\" IN (1, -2.5)\nAND  \"DESCRICAO\" IS NULL \nAND 1 = 0",
         {"SELECT * FROM (SELECT L.* FROM KORVA_PCP__LINHA_PRODUCAO L)\n/* Clausula WHERE */\nWHERE \n"
          "  \"ID\" BETWEEN TO_DATE('01/03/2023', 'DD-MM-YYYY') AND TO_DATE('05/03/2023', 'DD-MM-YYYY')\n"
          "OR  \"ATIVO\" IN (1, -2.5)\nAND  \"DESCRICAO\" IS NULL \nAND 1 = 0"}},
        {"BEGIN DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; COMMIT; END;",
         {"DELETE FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO", "COMMIT"}},
        {"select i.*, substr(i.descricao_erro, 1, 250) descricao from korva_fis.inconsistencia_contabilizacao i "
         "order by i.data, i.especie",
         {"SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO I "
          "ORDER BY I.DATA NULLS LAST, I.ESPECIE NULLS LAST"}},
    });
}

// Single constructs: GREATEST and LEAST become the many-argument MAX and MIN, ^= becomes <>, and a
// DATE literal becomes TO_DATE with a 'YYYY-MM-DD' format. The left side of each division is
// multiplied by 1.0, so A / B / C becomes A * 1.0 / B * 1.0 / C. MINUS becomes EXCEPT, FOR UPDATE
// NOWAIT is dropped, and a trailing ";" and "/" line are removed.
TEST(DialectTranslator, RewritesOracleConstructs)
{
    // DELETE and UPDATE aliases gain AS, and a SET target loses its qualifier, since SQLite does
    // not accept a qualified column there. Literals, comments and CRLF breaks stay as written. A
    // temporary table loses its ON COMMIT clause, CHAR goes from a length, and an expression
    // default is wrapped in parentheses, which SQLite requires. CREATE OR REPLACE VIEW becomes a
    // DROP and a CREATE. A sequence becomes a call with name, start and increment, 1 and 1 when
    // absent, whatever order its clauses come in.
    expectTranslations({
        // names and calls
        {"select korva.so_numero(e.cgc) from korva_fis.empresa e", {"SELECT KORVA__SO_NUMERO(E.CGC) FROM KORVA_FIS__EMPRESA E"}},
        {"select sq_local.nextval from dual", {"SELECT NEXTVAL('SQ_LOCAL')"}},
        {"select trunc(sysdate) - 1 from dual", {"SELECT TRUNC(SYSDATE()) - 1"}},
        {"select greatest(a, b), least(a, b) from t", {"SELECT MAX(A, B), MIN(A, B) FROM T"}},
        {"select * from t where a ^= 1", {"SELECT * FROM T WHERE A <> 1"}},
        {"select * from t where a = date '2023-03-15'", {"SELECT * FROM T WHERE A = TO_DATE('2023-03-15', 'YYYY-MM-DD')"}},
        // operators and clauses
        {"select a / b / c, (a+b)/2 from t", {"SELECT A * 1.0 / B * 1.0 / C, (A+B) * 1.0 / 2 FROM T"}},
        {"select a from t minus select 1 from dual", {"SELECT A FROM T EXCEPT SELECT 1"}},
        {"select * from korva.clausula_in where chave = 1 for update nowait",
         {"SELECT * FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1"}},
        {"select 1 from dual;\n/\n", {"SELECT 1"}},
        {"delete from korva_fis.empresa e where e.cgc is null", {"DELETE FROM KORVA_FIS__EMPRESA AS E WHERE E.CGC IS NULL"}},
        {"update korva_fis.empresa e set e.razao_social = :nome, cgc = null where e.codigo_empresa = :empresa",
         {"UPDATE KORVA_FIS__EMPRESA AS E SET RAZAO_SOCIAL = :NOME, CGC = NULL WHERE E.CODIGO_EMPRESA = :EMPRESA"}},
        // literals, quoted identifiers, comments and line breaks stay as written
        {"select 'it''s /* no */ :x -- no', \"Mixed Case\", '' from t /* keep: this */ -- tail :y",
         {"SELECT 'it''s /* no */ :x -- no', \"Mixed Case\", '' FROM T /* keep: this */ -- tail :y"}},
        {"SELECT /*PRG #8214*/ a\r\n  from t\r\n where b = :b", {"SELECT /*PRG #8214*/ A\r\n  FROM T\r\n WHERE B = :B"}},
        // blocks
        {"begin\n  null;\n  korva.pkg_korva.set_empresa(1);\n  rollback;\nend;\n/",
         {"SELECT KORVA__PKG_KORVA__SET_EMPRESA(1)", "ROLLBACK"}},
        {"BEGIN UPDATE korva.clausula_in SET numero = 2 WHERE chave = :c; "
         "INSERT INTO korva.clausula_in (chave, numero) VALUES (:c, 3); END;",
         {"UPDATE KORVA__CLAUSULA_IN SET NUMERO = 2 WHERE CHAVE = :C",
          "INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, 3)"}},
        {"  /* nothing to run */ ", {}},
        // DDL
        // (NUMBER columns with a precision add triggers: NumberColumnsAreStoredAsOracleStoresThem)
        {"CREATE GLOBAL TEMPORARY TABLE korva_pcp.tmp_caixa (id NUMBER, peso FLOAT, "
         "nome VARCHAR2(100 CHAR), criado DATE DEFAULT SYSDATE, foto BLOB, obs CLOB) ON COMMIT PRESERVE ROWS",
         {"CREATE TEMP TABLE IF NOT EXISTS KORVA_PCP__TMP_CAIXA (ID NUMBER, PESO FLOAT, "
          "NOME VARCHAR2(100), CRIADO DATE DEFAULT (SYSDATE()), FOTO BLOB, OBS CLOB)"}},
        {"create table korva_pcp.caixa (id integer not null, criado date default sysdate not null, "
         "usuario varchar2(30) default user)",
         {"CREATE TABLE KORVA_PCP__CAIXA (ID INTEGER NOT NULL, CRIADO DATE DEFAULT (SYSDATE()) NOT NULL, "
          "USUARIO VARCHAR2(30) DEFAULT (USER()))"}},
        {"create or replace view korva_pcp.v_linha as select id, descricao from korva_pcp.linha_producao where ativo = 1",
         {"DROP VIEW IF EXISTS KORVA_PCP__V_LINHA",
          "CREATE VIEW KORVA_PCP__V_LINHA AS SELECT ID, DESCRICAO FROM KORVA_PCP__LINHA_PRODUCAO WHERE ATIVO = 1"}},
        {"CREATE SEQUENCE korva_pcp.sq_caixa START WITH 100 INCREMENT BY 5 NOCACHE NOCYCLE",
         {"SELECT CREATE_SEQUENCE('KORVA_PCP.SQ_CAIXA', 100, 5)"}},
        {"create sequence sq_x", {"SELECT CREATE_SEQUENCE('SQ_X', 1, 1)"}},
        {"CREATE SEQUENCE sq_y MINVALUE 1 MAXVALUE 999999 INCREMENT BY -1 START WITH 10 CACHE 20 ORDER",
         {"SELECT CREATE_SEQUENCE('SQ_Y', 10, -1)"}},
        {"DROP SEQUENCE korva_pcp.sq_caixa", {"SELECT DROP_SEQUENCE('KORVA_PCP.SQ_CAIXA')"}},
    });
}

TEST(DialectTranslator, RefusesWhatItCannotTranslate)
{
    // Each input must throw a TranslationError whose message contains the paired text. Any other
    // exception type leaves the test and gtest reports it as a failure.
    const struct {
        const char *oracle;
        const char *messagePart;
    } cases[] = {
        {"select * from t a, t b where a.a = b.a(+)", "outer join (+)"},
        {"select a from t start with b is null connect by prior a = b", "CONNECT BY"},
        {"merge into t using t s on (t.a = s.a) when matched then update set b = s.b", "MERGE"},
        {"select * from t where rownum <= 10", "ROWNUM"},
        {"select sq_x.currval from dual", "CURRVAL"},
        {"create or replace procedure p is begin null; end;", "CREATE OR REPLACE PROCEDURE"},
        {"declare x number; begin null; end;", "PL/SQL DECLARE"},
        {"begin if :a = 1 then null; end if; end;", "PL/SQL IF"},
        {"begin for r in (select 1 from dual) loop null; end loop; end;", "PL/SQL FOR"},
        {"begin null; exception when others then null; end;", "PL/SQL EXCEPTION"},
        {"begin :x := 1; end;", "assignment (:=)"},
        {"begin begin null; end; end;", "nested PL/SQL blocks"},
        {"begin select a into :x from t; end;", "SELECT ... INTO"},
        {"begin korva.pkg.proc(p => 1); end;", "named arguments"},
        {"begin korva.proc; ", "without END"},
        {"select 1 from dual; select 2 from dual", "more than one statement"},
        {"select 'abc from dual", "unterminated string literal"},
        {"select q'[it's]' from dual", "q-quoted"},
        {"select * from t a left join t b on a.a = b.a where b.b(+) = 1", "ANSI join (LEFT JOIN table ON condition)"},
        // A name in brackets is one name: the parenthesis in it opens nothing, and what
        // follows the ";" is a second statement, named in the message.
        {"select 1 as [(] from t; delete from t", "text after the first statement: delete from t"},
        {"select 1 from t; /* x */ drop table t", "text after the first statement: drop table t"},
        // Transaction control only in the forms the layer knows.
        {"ROLLBACK TO0", "ROLLBACK followed by \"TO0\" is not supported"},
        {"rollback work to savepoint a b", "ROLLBACK followed by \"b\""},
        {"rollback to 'a'", "ROLLBACK followed by \"'a'\""},
        {"rollback immediate", "ROLLBACK followed by \"immediate\""},
        {"commit write nowait", "COMMIT followed by \"write nowait\""},
        {"commit work comment 'x'", "COMMIT followed by \"comment 'x'\""},
        {"begin rollback to0; end;", "ROLLBACK followed by \"to0\""},
        {"rollback to", "ROLLBACK TO without a savepoint name"},
    };
    // The refused constructs include outer joins with (+), CONNECT BY, MERGE, ROWNUM, CURRVAL,
    // PL/SQL beyond a flat list of calls and statements, and more than one statement. For COMMIT
    // and ROLLBACK the message quotes, as written, the text left after the forms that are
    // understood, so "rollback work to savepoint a b" reports "b", and TO0 is one word, not TO.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oracle);
        try {
            DialectTranslator::toSqlite(QString::fromUtf8(c.oracle));
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << "translated without error";
        } catch (const TranslationError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.message().toStdString();
        }
    }
}

// Each input runs on SQLite through its first translated statement, and its value is read back as
// text.
TEST(DialectTranslator, DivisionIsNeverIntegerDivision)
{
    HostSchema schema;
    const auto run = [&](const char *oracle) {
        return schema.firstValue(DialectTranslator::toSqlite(QString::fromUtf8(oracle)).value(0));
    };
    // 7 * 1.0 / 2 gives the real 3.5, where plain 7 / 2 in SQLite would give the integer 3.
    EXPECT_EQ(run("select 7 / 2 from dual"), "3.5");
    // 12 * 1.0 / 4 * 1.0 / 3 is 3.0 * 1.0 / 3, a real written "1.0"; each division is made real in
    // turn from left to right.
    EXPECT_EQ(run("select 12 / 4 / 3 from dual"), "1.0");       // left to right
    // The 1.0 attaches to 6 alone: 1 - 6 * 1.0 / 4 * 2 is 1 - 1.5 * 2, which is -2.0, so the * 2
    // and the subtraction keep their places.
    EXPECT_EQ(run("select 1 - 6 / 4 * 2 from dual"), "-2.0");   // before - and after *
}

// SQLite reads :1 as a named parameter, and both occurrences share one index, so the statement has
// two parameters, not three, numbered by first appearance even inside the CONCAT calls the
// translation adds.
TEST(DialectTranslator, NumberedBindStaysANamedBindSQLiteAccepts)
{
    HostSchema schema;
    const QString sql = DialectTranslator::toSqlite(QStringLiteral("select :1 || :2 || :1 from dual")).value(0);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(schema.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_bind_parameter_count(stmt), 2);
    EXPECT_EQ(sqlite3_bind_parameter_index(stmt, ":1"), 1);
    EXPECT_EQ(sqlite3_bind_parameter_index(stmt, ":2"), 2);
    sqlite3_finalize(stmt);
}

TEST(DialectTranslator, BindNamesInOrderOfFirstAppearance)
{
    // Names come back upper-cased, each once in order of first appearance, so :empresa and
    // :Empresa give one EMPRESA, and numbered binds give their digits. Binds inside string
    // literals and comments are skipped, and :: is a cast, not a bind. Blocks are scanned even
    // where they hold an assignment, which toSqlite refuses. An unterminated string does not
    // throw: binds before it are returned and the rest is read as literal, so :c is not listed.
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"select :empresa, :1, :Empresa, :a_b from t where x = ':no' /* :no */ -- :no\n and y = :1",
         {"EMPRESA", "1", "A_B"}},
        {"select a::text, b from t", {}},
        {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); x := :valor; END;", {"EMPRESA", "VALOR"}},
        {"select :a from t where b = 'unterminated :c", {"A"}},  // half-typed SQL does not throw
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(DialectTranslator::bindNames(QString::fromUtf8(c.sql)), c.names);
    }
}

// A table with decimal NUMBER columns gets the triggers that store their values as Oracle
// does (their effect is tested on a connection); whole-number columns get none.
TEST(DialectTranslator, DecimalNumberColumnsGetTheirTriggers)
{
    // Each table's statements are actually run here, and the schema is kept across cases, so the
    // last case copies the table the first case created.
    HostSchema schema;
    const struct {
        const char *oracle;
        int triggers;
    } cases[] = {
        {"create table korva_pcp.peca (id number(10) primary key, peso number(10,3), fator number(*,2), "
         "centena number(5,-2), nome varchar2(10), constraint uk_peca unique (peso))", 2},
        {"create global temporary table korva_pcp.tmp_peca (peso number(12,3)) on commit delete rows", 2},
        {"create table korva_pcp.contador (id number(10), quantidade number(6,0), valor number, taxa float)", 0},
        {"create table korva_pcp.copia as select * from korva_pcp.peca", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oracle);
        const QStringList statements = DialectTranslator::toSqlite(QString::fromUtf8(c.oracle));
        // A wrong count stops the test before any statement is run.
        ASSERT_EQ(statements.size(), 1 + c.triggers);
        // Run in order, so the CREATE TABLE in statement 0 exists before the triggers that name
        // it.
        for (const QString &statement : statements)
            schema.exec(statement.toUtf8().constData());
        // Index 0 is the table itself; every later statement is a trigger, and each must store
        // PESO and leave the whole-number key ID alone.
        for (qsizetype k = 1; k < statements.size(); ++k) {
            EXPECT_TRUE(statements[k].contains(QLatin1String("STORE_NUMBER(NEW.PESO, ")));
            EXPECT_FALSE(statements[k].contains(QLatin1String("NEW.ID"))) << statements[k].toStdString();
        }
    }
}

// WORK and a trailing ";" are dropped, and both "to savepoint name" and "work to name" become
// ROLLBACK TO with the name upper-cased. The savepoint need not exist, since statements are only
// prepared.
TEST(DialectTranslator, TransactionControlInTheFormsItKnows)
{
    expectTranslations({
        {"commit", {"COMMIT"}},
        {"COMMIT WORK;", {"COMMIT"}},
        {"rollback", {"ROLLBACK"}},
        {"rollback work", {"ROLLBACK"}},
        {"rollback to savepoint antes_da_caixa", {"ROLLBACK TO ANTES_DA_CAIXA"}},
        {"rollback work to antes_da_caixa", {"ROLLBACK TO ANTES_DA_CAIXA"}},
    });
}

// Text inside brackets is one identifier kept as written, not upper-cased: a "(" in it opens
// nothing and a ";" ends nothing. SQLite accepts the brackets as quoting.
TEST(DialectTranslator, BracketedNamesAreNames)
{
    expectTranslations({
        {"select 1 as [(] from t", {"SELECT 1 AS [(] FROM T"}},
        {"select [a;b] from (select a as [a;b] from t)", {"SELECT [a;b] FROM (SELECT A AS [a;b] FROM T)"}},
    });
}

// Oracle reads NULL as empty text in a concatenation, and reads ||, + and - at one level
// from left to right, after * and /.
TEST(DialectTranslator, ConcatenationHasOraclesNullsAndPrecedence)
{
    // || becomes nested CONCAT calls from the left: a || b || c gives CONCAT(CONCAT(A, B), C). +
    // and - share its level, so 1 + 2 || 3 concatenates the sum, and in 10 - 2 || 'x' || 4 - 1 the
    // final - 1 applies to the whole concatenation. * binds tighter, so 2 * 3 stays one operand. A
    // comparison, AND, an alias, a closing parenthesis or FROM ends the operands, and a comment
    // between them stays inside the call.
    expectTranslations({
        {"select a || b from t", {"SELECT CONCAT(A, B) FROM T"}},
        {"select '1' || '-' || null from dual", {"SELECT CONCAT(CONCAT('1', '-'), NULL)"}},
        {"select nvl(a, 0) || '/' || t.b x from t", {"SELECT CONCAT(CONCAT(NVL(A, 0), '/'), T.B) X FROM T"}},
        {"select 1 + 2 || 3 from dual", {"SELECT CONCAT(1 + 2, 3)"}},
        {"select 'x' || 2 * 3 from dual", {"SELECT CONCAT('x', 2 * 3)"}},
        {"select 10 - 2 || 'x' || 4 - 1 from dual", {"SELECT CONCAT(CONCAT(10 - 2, 'x'), 4) - 1"}},
        {"select 'a' || - a from t", {"SELECT CONCAT('a', - A) FROM T"}},
        {"select (a || b) || c from t", {"SELECT CONCAT((CONCAT(A, B)), C) FROM T"}},
        {"select case when a = 1 then 'x' else 'y' end || 'z' from t",
         {"SELECT CONCAT(CASE WHEN A = 1 THEN 'x' ELSE 'y' END, 'z') FROM T"}},
        {"select a || substr(b, 1, 2) || date '2023-03-15' from t",
         {"SELECT CONCAT(CONCAT(A, SUBSTR(B, 1, 2)), TO_DATE('2023-03-15', 'YYYY-MM-DD')) FROM T"}},
        {"select * from t where a || 'x' = 'y' and b = 1", {"SELECT * FROM T WHERE CONCAT(A, 'x') = 'y' AND B = 1"}},
        {"select * from (select a || b c from t)", {"SELECT * FROM (SELECT CONCAT(A, B) C FROM T)"}},
        {"select a || -- note\n b from t", {"SELECT CONCAT(A, -- note\n B) FROM T"}},
        {"select :1 || :2 || :1 from dual", {"SELECT CONCAT(CONCAT(:1, :2), :1)"}},
    });
    // These run on SQLite with the registered functions, to show values as Oracle gives them.
    HostSchema schema;
    const auto value = [&](const char *oracle) {
        return schema.firstValue(DialectTranslator::toSqlite(QString::fromUtf8(oracle)).value(0));
    };
    // CONCAT('1', '-') is '1-', and concatenating NULL onto it adds nothing, so the result is
    // "1-".
    EXPECT_EQ(value("select '1' || '-' || null from dual"), "1-");
    // The sum is taken before the concatenation: CONCAT(3, 3) reads "33".
    EXPECT_EQ(value("select 1 + 2 || 3 from dual"), "33");
    EXPECT_EQ(value("select 10 - 2 || 'x' from dual"), "8x");
    // The number is written without a leading zero, as Oracle writes a fraction below one, so the
    // result is "a.5".
    EXPECT_EQ(value("select 'a' || 0.5 from dual"), "a.5");
    // NULL concatenated with NULL stays NULL rather than becoming empty text, so NVL falls back to
    // 'nulo'.
    EXPECT_EQ(value("select nvl(null || null, 'nulo') from dual"), "nulo");
}

// SQLite sorts NULL below every value and Oracle above, so an item without a NULLS clause gains
// NULLS LAST when ascending and NULLS FIRST after DESC.
TEST(DialectTranslator, OrderByPutsNullsWhereOracleDoes)
{
    // An explicit NULLS clause is kept as written, and the added clause goes after ASC or DESC but
    // before a trailing comment. Subqueries, window OVER clauses and compound SELECTs are covered,
    // a comma inside NVL(A, 0) does not split the item, and FOR UPDATE is dropped.
    expectTranslations({
        {"select a from t order by a", {"SELECT A FROM T ORDER BY A NULLS LAST"}},
        {"select a from t order by a desc, b, c asc", {"SELECT A FROM T ORDER BY A DESC NULLS FIRST, B NULLS LAST, C ASC NULLS LAST"}},
        {"select a from t order by a nulls first, b desc nulls last", {"SELECT A FROM T ORDER BY A NULLS FIRST, B DESC NULLS LAST"}},
        {"select a from t order by nvl(a, 0) desc", {"SELECT A FROM T ORDER BY NVL(A, 0) DESC NULLS FIRST"}},
        {"select a from t order by 1 /* coluna */", {"SELECT A FROM T ORDER BY 1 NULLS LAST /* coluna */"}},
        {"select * from (select a from t order by a) order by a desc",
         {"SELECT * FROM (SELECT A FROM T ORDER BY A NULLS LAST) ORDER BY A DESC NULLS FIRST"}},
        {"select a from t order by a for update", {"SELECT A FROM T ORDER BY A NULLS LAST"}},
        {"select row_number() over (order by a desc) n from t", {"SELECT ROW_NUMBER() OVER (ORDER BY A DESC NULLS FIRST) N FROM T"}},
        {"select a from t union select b from t order by 1", {"SELECT A FROM T UNION SELECT B FROM T ORDER BY 1 NULLS LAST"}},
    });
}

// A text literal meets a DATE column as Oracle reads it: as a date in the session's format.
TEST(DialectTranslator, TextComparedWithADateColumnIsADate)
{
    // With column types known, a text literal met by a DATE column in =, <, <=, BETWEEN, NOT
    // BETWEEN, IN or a SET assignment is wrapped in TO_DATE without a format, and LIKE or UPPER on
    // the column reads it through AS_DATE. A literal beside a non-date column, or IS NULL, stays
    // as written. Each name is resolved in its own query level: through its qualifier to a FROM
    // item, or through a subquery's quoted alias, so the subquery's DATA is wrapped while the
    // outer B is not.
    expectTranslations(
        {
            {"select * from korva_fis.inconsistencia_contabilizacao where data = '01/03/2023'",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE DATA = TO_DATE('01/03/2023')"}},
            {"select * from korva_fis.inconsistencia_contabilizacao i where i.data not between '01/03/2023' and '05/03/2023'",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO I WHERE I.DATA NOT BETWEEN TO_DATE('01/03/2023') "
              "AND TO_DATE('05/03/2023')"}},
            {"select * from korva_fis.inconsistencia_contabilizacao where data in ('01/03/2023', '02/03/2023')",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE DATA IN (TO_DATE('01/03/2023'), "
              "TO_DATE('02/03/2023'))"}},
            {"select * from korva_fis.inconsistencia_contabilizacao where '01/03/2023' <= data",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE TO_DATE('01/03/2023') <= DATA"}},
            {"select * from korva_fis.inconsistencia_contabilizacao where data like '%/03/2023'",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE TO_CHAR(AS_DATE(DATA)) LIKE '%/03/2023'"}},
            {"select * from korva_fis.inconsistencia_contabilizacao where especie = '01/03/2023' and data is null",
             {"SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE ESPECIE = '01/03/2023' AND DATA IS NULL"}},
            // The lookup's word search and the filter's criteria, on the list's own statement.
            {"SELECT * FROM (\nselect i.data \"Data\", i.especie from korva_fis.inconsistencia_contabilizacao i\n)\n"
             "/* Clausula WHERE */\nWHERE \"Data\" = '01/03/2023' \n/* Clausula ORDER BY */",
             {"SELECT * FROM (\nSELECT I.DATA \"Data\", I.ESPECIE FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO I\n)\n"
              "/* Clausula WHERE */\nWHERE \"Data\" = TO_DATE('01/03/2023') \n/* Clausula ORDER BY */"}},
            {"SELECT * FROM (select * from korva_fis.inconsistencia_contabilizacao) x\nWHERE Upper(x.\"DATA\") LIKE '%03/2023%'",
             {"SELECT * FROM (SELECT * FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO) X\nWHERE UPPER(AS_DATE(X.\"DATA\")) "
              "LIKE '%03/2023%'"}},
            {"update korva_fis.inconsistencia_contabilizacao set especie = 'x' where data < '01/03/2023'",
             {"UPDATE KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO SET ESPECIE = 'x' WHERE DATA < TO_DATE('01/03/2023')"}},
            {"update korva_fis.inconsistencia_contabilizacao i set i.especie = 'x', i.data = '01/03/2023 10:00'",
             {"UPDATE KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO AS I SET ESPECIE = 'x', DATA = TO_DATE('01/03/2023 10:00')"}},
            {"delete korva_fis.inconsistencia_contabilizacao i where i.data = '01/03/2023'",
             {"DELETE FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO AS I WHERE I.DATA = TO_DATE('01/03/2023')"}},
            // The name is found in its own query level, through the qualifier that names it.
            {"select * from t x, korva_fis.inconsistencia_contabilizacao i where x.a = '01/03/2023' and i.data = '02/03/2023'",
             {"SELECT * FROM T X, KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO I WHERE X.A = '01/03/2023' AND "
              "I.DATA = TO_DATE('02/03/2023')"}},
            {"select * from t where a in (select 1 from korva_fis.inconsistencia_contabilizacao where data = '01/03/2023') "
             "and b = '01/03/2023'",
             {"SELECT * FROM T WHERE A IN (SELECT 1 FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO WHERE "
              "DATA = TO_DATE('01/03/2023')) AND B = '01/03/2023'"}},
        },
        true);
}

}  // namespace
}  // namespace korva::db
