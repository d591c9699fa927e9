/*
 * Tests the host database as the application reaches it through a named Database and through Query
 * objects. Each fixture test builds the demo plant in a temporary file, binds it under
 * "Data_Base", and resets the process-wide HostSession before and after, so the user, program and
 * company set by one test don't reach the next. The queries run Oracle-style SQL: DUAL, SYSDATE,
 * package functions and PL/SQL blocks. The checks cover session-private tables, session context
 * seen by packages and by worker connections, error-message translation, number and date handling,
 * and the error text when a file can't be opened. The last two tests use their own temporary file
 * without the fixture.
 */
#include "hostdb/demo_labels.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/query.h"
#include "../support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gmock/gmock.h>
#include <thread>

using namespace korva;
using namespace korva::db;
using korva::hostdb::HostSession;
using korva::test::TempDatabase;

namespace {

// The demo plant bound under "Data_Base", as the library sees it after binding.
class HostDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before binding so the plant is created and bound with fresh session
        // state. TearDown resets again because HostSession outlives the fixture object.
        HostSession::reset();
        data.bind(hostdb::createDemoPlant(file.path()));
    }
    void TearDown() override { HostSession::reset(); }

    // Reuses the fixture's q: it replaces the SQL text, opens it and returns q so a test can read
    // fields at once. Tests that rerun q in a loop close it first.
    Query &run(const QStringList &sql)
    {
        q.sql() = sql;
        q.open();
        return q;
    }
    // Runs a statement on a throwaway Query and returns what execSql reports. For a delete that is
    // the number of rows removed, 2 in the session test below.
    int exec(const QStringList &sql)
    {
        Query e;
        e.sql() = sql;
        return e.execSql();
    }

    // Declared first, so it is destroyed last, after the bound database and the query that use its
    // file.
    TempDatabase file;
    // The name the plant is bound under. Query objects in these tests are built with no database
    // of their own and still reach the plant.
    Database data{QStringLiteral("Data_Base")};
    Query q;
};

}  // namespace

TEST_F(HostDatabaseTest, SessionParameterRowsAreReadInOrderAndDeleted)
{
    exec({QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 2)")});
    exec({QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*DEFAULT COMPANY*BDE*', '2', 1)")});
    exec({QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('OUTRO', 'x', 0)")});
    // Only the two '*BDE*' rows match the LIKE. Ordering by n_value puts DEFAULT COMPANY (1)
    // before LANGUAGE (2), and 'OUTRO' stays in the table.
    run({QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")});
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("NAME")).asString(), QStringLiteral("*BDE*DEFAULT COMPANY*BDE*"));
    EXPECT_EQ(exec({QStringLiteral("delete korva.korva_session where name like '*BDE*%'")}), 2);
    // The rows belong to this session: another connection never sees them.
    auto other = hostdb::openHostDatabase(file.path());
    // The row is inserted after the other connection opened, and 'OUTRO' is still in this
    // session's table. The other connection still counts 0, so both earlier and later rows stay
    // private.
    exec({QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*X', '1', 1)")});
    EXPECT_EQ(other->select(QStringLiteral("select count(*) from korva.korva_session")).rows[0][0].toInt64(), 0);
}

TEST_F(HostDatabaseTest, ServerClockCompanyUserAndNationalSettings)
{
    // SYSDATE takes its value from this function. The test checks that it comes back as a DateTime
    // field holding the same value, then clears the clock with an empty function.
    setServerClock([] { return 46000.25; });
    run({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    EXPECT_EQ(q.field(QStringLiteral("Data")).dataType(), FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Data")).asDateTime(), 46000.25);
    setServerClock({});

    Query set;
    set.sql() = QStringList{QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")};
    // A bound name with no value set is an error, not a null.
    EXPECT_THROW(set.execSql(), Error);  // no value for :empresa
    set.param(QStringLiteral("empresa")).setAsFloat(2);
    set.execSql();
    // The company given to SET_EMPRESA is what Get_Empresa returns to later queries of the same
    // session.
    run({QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")});
    EXPECT_EQ(q.field(QStringLiteral("EMPRESA")).asInteger(), 2);

    Query name;
    name.sql() = QStringList{QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
    name.param(QStringLiteral("empresa")).setAsFloat(2);
    name.open();
    EXPECT_EQ(name.field(QStringLiteral("NOME")).asString(), QStringLiteral("Frigodemo Filial Oeste"));

    // USER gives the session's user in upper case: 'operador' is read back as 'OPERADOR'.
    HostSession::setUser(QStringLiteral("operador"));
    run({QStringLiteral("select user \"USER\" from dual")});
    EXPECT_EQ(q.field(QStringLiteral("USER")).asString(), QStringLiteral("OPERADOR"));

    EXPECT_FALSE(HostSession::current().nlsParametersSet);
    // The flag is false after the reset in SetUp, and running this block turns it on.
    exec({QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")});
    EXPECT_TRUE(HostSession::current().nlsParametersSet);
}

TEST_F(HostDatabaseTest, PermissionsFollowTheSessionsUserAndProgram)
{
    // NVL turns a null flag into 0, so an unrestricted user reads 0 rather than null.
    const QStringList permissions = {QStringLiteral(
        "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL")};
    // Expected flags: KORVA has nothing blocked. OPERADOR is blocked on all three in
    // F_LINHAPRODUCAO. SUPERVISOR is blocked only from deleting there, and from nothing in
    // F_PRODUCAOAUTOMATIZADA.
    struct Case {
        const char *user;
        const char *program;
        int noInsert, noUpdate, noDelete;
    } cases[] = {{"KORVA", "F_LINHAPRODUCAO", 0, 0, 0},
                 {"OPERADOR", "F_LINHAPRODUCAO", 1, 1, 1},
                 {"SUPERVISOR", "F_LINHAPRODUCAO", 0, 0, 1},
                 {"SUPERVISOR", "F_PRODUCAOAUTOMATIZADA", 0, 0, 0}};
    // Each case sets user and program, then closes and reopens q so the package functions are
    // evaluated again for the new session values.
    for (const Case &c : cases) {
        HostSession::setUser(QString::fromUtf8(c.user));
        HostSession::setProgram(QString::fromUtf8(c.program));
        q.close();
        run(permissions);
        // User and program are streamed into the failure message to show which case failed.
        EXPECT_EQ(q.field(QStringLiteral("NO_INSERT")).asInteger(), c.noInsert) << c.user << c.program;
        EXPECT_EQ(q.field(QStringLiteral("NO_UPDATE")).asInteger(), c.noUpdate) << c.user << c.program;
        EXPECT_EQ(q.field(QStringLiteral("NO_DELETE")).asInteger(), c.noDelete) << c.user << c.program;
    }
}

TEST_F(HostDatabaseTest, ErrorMessagesComeFromTheMessageTable)
{
    Query m;
    m.sql() = QStringList{QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")};
    // A raw SQLite unique-constraint message is translated through the message table into a
    // user-facing sentence.
    m.param(QStringLiteral("1")).setAsString(QStringLiteral("UNIQUE constraint failed: KORVA_PCP__LINHA.ID"));
    m.open();
    EXPECT_EQ(m.field(QStringLiteral("mensagem")).asString(), QStringLiteral("Registro já cadastrado."));
    m.close();
    // Text with no entry in the table comes back unchanged. The field is read here as MENSAGEM and
    // above as mensagem, so field names match regardless of case.
    m.param(QStringLiteral("1")).setAsString(QStringLiteral("Falha sem tradução"));
    m.open();
    EXPECT_EQ(m.field(QStringLiteral("MENSAGEM")).asString(), QStringLiteral("Falha sem tradução"));
}

TEST_F(HostDatabaseTest, KeyListsAreKeptPerSession)
{
    Query ins;
    // The statement is split over three list entries that form one INSERT, with :CHAVE and :DADOS
    // as its parameters.
    ins.sql() = QStringList{QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), QStringLiteral("NUMERO ) "),
                            QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
    ins.param(QStringLiteral("CHAVE")).setAsInteger(9);
    // Two rows under key 9, with numbers 10 and 20.5.
    for (double v : {10.0, 20.5}) {
        ins.param(QStringLiteral("DADOS")).setAsFloat(v);
        ins.execSql();
    }
    run({QStringLiteral("select sum(numero) from korva.clausula_in where chave = 9")});
    // The sum 30.5 is read as text with a comma as decimal separator.
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("30,5"));
    // Another session (connection) has a list of its own under the same key.
    auto other = hostdb::openHostDatabase(file.path());
    // The same key 9 counts 0 rows on the other connection, so each session's list is its own.
    EXPECT_EQ(other->select(QStringLiteral("select count(*) from korva.clausula_in where chave = 9")).rows[0][0].toInt64(), 0);
}

TEST_F(HostDatabaseTest, LayoutUseAndAccountingInconsistencies)
{
    // Layout 5 is created with no usage date, so a non-null date afterwards can only come from the
    // package call.
    exec({QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao) values (5, 'Caixa')")});
    Query use;
    use.sql() = QStringList{QStringLiteral(" begin "),
                            QStringLiteral("   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); "),
                            QStringLiteral(" end; ")};
    use.param(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(5);
    use.execSql();
    run({QStringLiteral("select data_utilizacao from korva_ven.layout_exp where id_layout_exp = 5")});
    EXPECT_FALSE(q.field(0).isNull());

    exec({QStringLiteral("insert into korva_fis.inconsistencia_pendente (codigo_empresa, data, especie, descricao_erro) "
                         "values (1, sysdate, 'NF', 'Conta sem histórico')")});
    // grava_inconsistencia carries the pending row into inconsistencia_contabilizacao, where the
    // select below finds exactly one row with its text.
    exec({QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;")});
    q.close();
    run({QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
         QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
         QStringLiteral("         i.especie")});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Conta sem histórico"));
    // zera_inconsistencia and the DELETE run in one block. They must leave both the pending and
    // the accounting tables empty, as the summed count shows.
    exec({QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")});
    q.close();
    run({QStringLiteral("select (select count(*) from korva_fis.inconsistencia_pendente) + "
                        "(select count(*) from korva_fis.inconsistencia_contabilizacao) from dual")});
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

TEST_F(HostDatabaseTest, DemoPlantLogosAreBitmaps)
{
    // The company comes from the session's GET_EMPRESA, so exactly one demo company matches.
    run({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"), QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).dataType(), FieldType::Blob);
    // The blob must decode as a BMP image. A null QImage means the bytes were not a readable
    // bitmap.
    const QImage logo = QImage::fromData(q.field(0).asBytes(), "BMP");
    EXPECT_FALSE(logo.isNull());
}

// A conveyor line of the demo that prints error labels (the default) names the demo's
// printable error layout, so that a rejected box gets its label on every demo line.
TEST_F(HostDatabaseTest, DemoConveyorLinesPrintingErrorLabelsHaveTheErrorLayout)
{
    // The LEFT JOIN keeps a line whose layout id has no layout row. Such a line then fails the
    // non-empty label check instead of silently dropping out of the result.
    run({QStringLiteral("SELECT L.ID_LINHA_PRODUCAO, L.DESCRICAO, L.ID_LAYOUT_PRE_ETQ_ERRO, E.LAYOUT_ETIQUETA"),
         QStringLiteral("  FROM KORVA_PCP.LINHA_PRODUCAO L"),
         QStringLiteral("  LEFT JOIN KORVA_VEN.LAYOUT_EXP E ON E.ID_LAYOUT_EXP = L.ID_LAYOUT_PRE_ETQ_ERRO"),
         QStringLiteral(" WHERE L.UTILIZA_ESTEIRA_AUTOMATIZADA = 1 AND L.IMPRIME_ETIQUETA_ERRO = 1"),
         QStringLiteral(" ORDER BY L.ID_LINHA_PRODUCAO")});
    QStringList lines;
    for (q.first(); !q.eof(); q.next()) {
        const QString line = q.field(0).asString() + QLatin1Char(' ') + q.field(1).asString();
        lines << line;
        // Every such line must point at the demo's error layout, and that layout must have label
        // text.
        EXPECT_EQ(q.field(2).asInteger(), hostdb::kDemoErrorLayout) << line.toStdString();
        EXPECT_FALSE(q.field(3).asString().isEmpty()) << line.toStdString();
    }
    // The registry's conveyor lines and the one line per vendor of the automation demo.
    EXPECT_GE(lines.size(), 9) << lines.join(u'\n').toStdString();
}

// Worker threads open their own connection: the packages and the session context are
// there too.
TEST_F(HostDatabaseTest, WorkerConnectionsShareTheSessionContext)
{
    // The company is set on the main thread before the worker starts. The worker's own connection
    // must read the same value.
    HostSession::setCompany(2);
    qint64 seen = 0, sequence = 0;
    // join() waits for the worker, so seen and sequence are written before the checks read them.
    std::thread([&] {
        Query w;
        w.sql() = QStringList{QStringLiteral("select korva.pkg_korva.get_empresa e, korva.sq_mensagem_erro.nextval n from dual")};
        w.open();
        seen = w.field(QStringLiteral("E")).asLargeInt();
        sequence = w.field(QStringLiteral("N")).asLargeInt();
    }).join();
    EXPECT_EQ(seen, 2);
    run({QStringLiteral("select korva.sq_mensagem_erro.nextval from dual")});
    // The sequence is shared between connections: the main thread's next value follows the
    // worker's by exactly one.
    EXPECT_EQ(q.field(0).asLargeInt(), sequence + 1);
}

// The demo's cut registry as its windows read it: the lookup's word search on the
// registration date and on an accented name, and the average weight kept with the three
// decimals of its NUMBER(10,3) column.
TEST_F(HostDatabaseTest, CutRegistryIsReadAsOracleReadsIt)
{
    // Wraps the cut query the way a lookup window does, with the criterion in an outer WHERE and
    // the names sorted by DESCRICAO. q is closed first because it is reused for each criterion.
    auto lookup = [&](const QString &criterion) {
        q.close();
        run({QStringLiteral("SELECT * FROM ("),
             QStringLiteral("select c.id_corte, c.descricao, c.data_cadastro from korva_pcp.corte c where c.codigo_empresa = 1"),
             QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE ") + criterion,
             QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"DESCRICAO\"")});
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.field(QStringLiteral("DESCRICAO")).asString();
        return names;
    };
    // Comparing the date column with dd/mm/yyyy text matches the two cuts registered on that day.
    EXPECT_EQ(lookup(QStringLiteral("\"DATA_CADASTRO\" = '01/03/2023' ")),
              (QStringList{QStringLiteral("Alcatra"), QStringLiteral("Picanha")}));
    // Upper on the date gives text in the same form, so LIKE '%/04/2023%' finds the April cuts.
    EXPECT_EQ(lookup(QStringLiteral("Upper(\"DATA_CADASTRO\") LIKE '%/04/2023%' ")),
              (QStringList{QStringLiteral("Costela Janela"), QStringLiteral("Cupim")}));
    // Upper must turn é into É for 'Contrafilé' to match '%FILÉ%'.
    EXPECT_EQ(lookup(QStringLiteral("Upper(\"DESCRICAO\") LIKE '%FILÉ%' ")), QStringList{QStringLiteral("Contrafilé")});

    // The column keeps three decimals: 12.515122026 is stored and read back as 12.515, with scale
    // 3.
    exec({QStringLiteral("update korva_pcp.corte set peso_medio = 12.515122026 where id_corte = 1")});
    q.close();
    run({QStringLiteral("select peso_medio from korva_pcp.corte where id_corte = 1")});
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 12.515);
    EXPECT_EQ(q.field(0).scale(), 3);
}

TEST_F(HostDatabaseTest, TaxNumbersKeepTheirDigits)
{
    // so_numero keeps only the digits, so the tax number loses its punctuation. A string with no
    // digits gives null, and null stays null.
    run({QStringLiteral("select korva.so_numero('12.345.678/0001-90') a, korva.so_numero('-/.') b, korva.so_numero(null) c from dual")});
    EXPECT_EQ(q.field(QStringLiteral("A")).asString(), QStringLiteral("12345678000190"));
    EXPECT_TRUE(q.field(QStringLiteral("B")).isNull());
    EXPECT_TRUE(q.field(QStringLiteral("C")).isNull());
}

// The integration log: a call logged resolved resolves the earlier pending rows of the
// same call (resource, identifier, key), whatever their period, and nothing else.
TEST_F(HostDatabaseTest, ALogRowResolvedResolvesTheEarlierPendingRowsOfItsCall)
{
    // Logs one call through the package with a fixed payload and period 4. The resource defaults
    // to 1, and the pesagens calls pass 2.
    auto log = [&](const QString &identificador, const QString &chave, const QString &situacao, int recurso = 1) {
        Query call;
        call.sql().setText(QStringLiteral(
            "BEGIN korva_mat.pkg_integracao_log.inserir_log(:recurso, :identificador, :chave, :situacao, :envio, :retorno, "
            ":mensagem, 0, :periodo); END;"));
        call.param(QStringLiteral("recurso")).setAsInteger(recurso);
        call.param(QStringLiteral("identificador")).setAsString(identificador);
        call.param(QStringLiteral("chave")).setAsString(chave);
        call.param(QStringLiteral("situacao")).setAsString(situacao);
        call.param(QStringLiteral("envio")).setAsString(QStringLiteral("{}"));
        call.param(QStringLiteral("retorno")).setAsString(QString());
        call.param(QStringLiteral("mensagem")).setAsString(QString());
        call.param(QStringLiteral("periodo")).setAsInteger(4);
        call.execSql();
    };
    const QString escala = QStringLiteral("enviarEscalaAbate (Data Abate)");
    const QString pesagens = QStringLiteral("enviarPesagensAbate (id_lote_abate)");
    log(escala, QStringLiteral("10/03/2026"), QStringLiteral("Offline"));            // 1 resolved below
    log(escala, QStringLiteral("10/03/2026"), QStringLiteral("Falha na Execução"));  // 2 resolved below
    log(escala, QStringLiteral("11/03/2026"), QStringLiteral("Offline"));            // 3 another day
    log(pesagens, QStringLiteral("41"), QStringLiteral("Offline"), 2);               // 4 resolved below
    log(pesagens, QStringLiteral("42"), QStringLiteral("Offline"), 2);               // 5 another lot
    log(QStringLiteral("excluirEscalaAbate (Data Abate)"), QStringLiteral("10/03/2026"), QStringLiteral("Offline"));  // 6
    log(escala, QStringLiteral("10/03/2026"), QStringLiteral("Executada"));          // 7 a fresh call resolves nothing
    log(escala, QStringLiteral("10/03/2026"), QStringLiteral("Resolvido"));          // 8
    log(pesagens, QStringLiteral("41"), QStringLiteral("Resolvido"), 2);             // 9

    // Rows come back in log id order, one per call above.
    run({QStringLiteral("select id_integracao_log, situacao, resolve_integracao, id_resolve_integracao, chave, chave_caracter, "
                        "timestamp_log, id_velquoraapi_contingencia from korva_mat.integracao_log order by id_integracao_log")});
    struct Expected {
        const char *situacao;
        int resolve;
        int by;  // 0: none
    };
    // Rows 1, 2 and 4 were Offline or failed, with the same resource, identifier and key as a
    // later Resolvido row. They now read Resolvido, with resolve 1 and that row's id. Rows 3, 5
    // and 6 differ in key or identifier, row 7 (Executada) is left as it was, and the resolving
    // rows 8 and 9 keep resolve 0.
    const Expected expected[] = {{"Resolvido", 1, 8}, {"Resolvido", 1, 8}, {"Offline", 0, 0}, {"Resolvido", 1, 9},
                                 {"Offline", 0, 0},   {"Offline", 0, 0},   {"Executada", 0, 0}, {"Resolvido", 0, 0},
                                 {"Resolvido", 0, 0}};
    ASSERT_EQ(q.recordCount(), 9);
    for (const Expected &e : expected) {
        // SCOPED_TRACE tags every failure in this iteration with the row's log id.
        SCOPED_TRACE(q.field(0).asInteger());
        EXPECT_EQ(q.field(1).asString(), QString::fromUtf8(e.situacao));
        EXPECT_EQ(q.field(2).asInteger(), e.resolve);
        EXPECT_EQ(q.field(3).isNull() ? 0 : q.field(3).asInteger(), e.by);
        EXPECT_EQ(q.field(7).asInteger(), 4);
        // timestamp_log is text in dd/MM/yyyy HH:mm:ss form.
        EXPECT_TRUE(QDateTime::fromString(q.field(6).asString(), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid())
            << q.field(6).asString().toStdString();
        q.next();
    }
    // setRecNo is zero-based here: record 3 is the fourth call, with key 41. Record 0 is the first
    // call, with key 10/03/2026.
    q.setRecNo(3);  // a number key is kept as a number, a date as text
    EXPECT_EQ(q.field(QStringLiteral("CHAVE")).asInteger(), 41);
    EXPECT_TRUE(q.field(QStringLiteral("CHAVE_CARACTER")).isNull());
    q.setRecNo(0);
    EXPECT_TRUE(q.field(QStringLiteral("CHAVE")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("CHAVE_CARACTER")).asString(), QStringLiteral("10/03/2026"));
}

TEST(HostDatabaseCreate, RefusesAFileThatAlreadyHoldsADatabase)
{
    TempDatabase file;
    // The first call creates the database. The second call on the same file must throw rather than
    // build over it.
    hostdb::createHostDatabase(file.path());
    EXPECT_THROW(hostdb::createHostDatabase(file.path()), Error);
}

TEST(HostDatabaseOpen, NamesTheFileAndWhatIsWrongWithIt)
{
    TempDatabase file;
    const QString folder = file.folder();
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Fixtures for the refusals: a text file, an empty file, and a valid SQLite file that holds
    // only an unrelated table.
    const QString text = write(QStringLiteral("notas.txt"), "não é um banco\n");
    const QString empty = write(QStringLiteral("vazio.db"), {});
    const QString otherDatabase = QDir(folder).filePath(QStringLiteral("outro.db"));
    Connection::open(otherDatabase)->execute(QStringLiteral("create table t (x number)"));

    const struct {
        QString path;
        std::string message;
    } cases[] = {
        {QDir(folder).filePath(QStringLiteral("nao-existe.db")), "não existe"},
        {folder, "não é um arquivo de banco de dados"},
        {text, "não é um banco de dados SQLite"},
        {empty, "não é um banco de dados SQLite"},
        {otherDatabase, "não tem as tabelas do sistema"},
    };
    // Each open must throw, and its message must name both the path and the reason. ADD_FAILURE
    // marks any path that opened.
    for (const auto &c : cases) {
        try {
            hostdb::openHostDatabase(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const Error &e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(c.path.toStdString())) << c.message;
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(c.message));
        }
    }
}
