/*
 * Tests the host helpers on the demo plant bound as Data_Base, plus a few that need no database at
 * all. HelpersTest inherits DemoPlantTest, which resets the session context and both clocks after
 * each test, so a test may set the server clock, user and company freely. errorOf runs a call and
 * returns the message of the db::Error it throws, so a test can compare the exact text. A call
 * that throws nothing yields a marker string instead.
 */
#include "host/database_helpers.h"
#include "host_fixture.h"
#include "platform/db/error.h"

#include <gmock/gmock.h>

using namespace korva;
using korva::db::Value;
using korva::hostdb::HostSession;

namespace {

class HelpersTest : public test::DemoPlantTest {};

QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const db::Error &e) {
        return e.message();
    }
    // A text no real message has, so a call that fails to throw shows up as a mismatch.
    return QStringLiteral("<no error>");
}

}  // namespace

TEST_F(HelpersTest, ServerClockUserAndCompany)
{
    // The server clock is replaced by a fixed value, and DataHoraServidor is expected to return it
    // as is.
    db::setServerClock([] { return 46000.75; });
    EXPECT_DOUBLE_EQ(DataHoraServidor(), 46000.75);

    HostSession::setUser(QStringLiteral("supervisor"));
    // The user is set in lower case and reported back in upper case.
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("SUPERVISOR"));

    HostSession::setCompany(2);
    const Value company = EmpresaAtual();
    // The company comes back as an Int32 value, not Int64, holding the number that was set.
    EXPECT_EQ(company.kind(), db::ValueKind::Int32);
    EXPECT_EQ(company.toInt64(), 2);
}

TEST_F(HelpersTest, SequenceNamesAreTrimmedAlsoInTheError)
{
    // The spaces around the name are trimmed: the next call without them draws from the same
    // sequence and gets one more.
    const double first = ProximoSequencial(QStringLiteral("  korva.sq_mensagem_erro "));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("korva.sq_mensagem_erro")), first + 1);
    // The error message also carries the trimmed name.
    EXPECT_EQ(errorOf([] { ProximoSequencial(QStringLiteral("  korva.sq_nao_existe  ")); }),
              QStringLiteral("Sequence korva.sq_nao_existe não existe!"));
}

TEST_F(HelpersTest, CompanyNamesInUpperCaseOfPlainLettersOnly)
{
    // Only plain letters are raised to upper case; accented ones keep their case, as the expected
    // text shows. A code with no company gives an empty string.
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORíFICO DEMONSTRAçãO LTDA"));
    EXPECT_EQ(NomeEmpresa(2), QStringLiteral("FRIGODEMO FILIAL OESTE"));
    EXPECT_EQ(NomeEmpresa(99), QString());
}

// Codes 0 and below stand for all companies and are answered without a query. Code 1 needs a query
// and throws. LogotipoEmpresa returns a null image instead of throwing.
TEST(HelpersWithoutDatabase, AllCompaniesNeedNoDatabase)
{
    // No database is registered at all: any query would fail.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
    EXPECT_THROW(NomeEmpresa(1), db::Error);
    EXPECT_TRUE(LogotipoEmpresa().isNull());  // silent
}

TEST_F(HelpersTest, LogoOfTheCurrentCompanyOrNone)
{
    const QImage logo = LogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    // The current company of the reset session has a logo of 120 by 60.
    EXPECT_EQ(logo.size(), QSize(120, 60));

    // Company 3 has no logo, 4 has bytes that are not an image, and 77 does not exist. Each of
    // them gives a null image, not an error.
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (3, 'Sem logo')"));
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) values (4, 'Logo ruim', 'xyz')"));
    for (int company : {3, 4, 77}) {
        HostSession::setCompany(company);
        EXPECT_TRUE(LogotipoEmpresa().isNull()) << company;
    }
}

TEST_F(HelpersTest, SingleValueLookup)
{
    const QString table = QStringLiteral("KORVA.USUARIO U");
    // The arguments are the table with its alias, the column to return, the key column, an
    // optional extra condition and the key value.
    EXPECT_EQ(BuscaValor(table, QStringLiteral("U.NOME"), QStringLiteral("U.USUARIO"), {}, Value("OPERADOR")),
              Value("Operador da Linha"));
    EXPECT_EQ(BuscaValor(table, QStringLiteral("U.NOME"), QStringLiteral("U.USUARIO"), QStringLiteral("U.ATIVO = 1"),
                         Value("OPERADOR")),
              Value("Operador da Linha"));
    // An extra condition that excludes the row gives Null, not an error.
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("U.NOME"), QStringLiteral("U.USUARIO"), QStringLiteral("U.ATIVO = 0"),
                           Value("OPERADOR"))
                    .isNull());
    // The condition is kept in its own parentheses: its OR cannot widen the key's match.
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("U.NOME"), QStringLiteral("U.USUARIO"), QStringLiteral("1 = 0 OR 1 = 1"),
                           Value("NINGUEM"))
                    .isNull());
    // A null key matches nothing.
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("U.NOME"), QStringLiteral("U.USUARIO"), {}, Value()).isNull());
    // Numeric keys travel as text and still match.
    EXPECT_EQ(BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("NOME_FANTASIA"),
                         QStringLiteral("CODIGO_EMPRESA"), {}, Value(2)),
              Value("Frigodemo Oeste"));
    // An unknown column is a database error, and it is passed on to the caller.
    EXPECT_THROW(BuscaValor(table, QStringLiteral("U.NAO_EXISTE"), QStringLiteral("U.USUARIO"), {}, Value("KORVA")),
                 db::Error);
}

TEST_F(HelpersTest, InstallationSettings)
{
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("utiliza_ctb_custo")).toInt64(), 1);
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("nome_instalacao")), Value("Planta de demonstração"));
    // An unknown name throws. Once every row of the settings table is deleted, a known name gives
    // Null instead.
    EXPECT_THROW(ValorConfiguracao(QStringLiteral("nao_existe")), db::Error);
    exec(QStringLiteral("delete korva.config_korva"));
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("nome_instalacao")).isNull());
}

TEST_F(HelpersTest, KeyListValuesLandInTheColumnOfTheirKind)
{
    // Integer and floating kinds are stored in NUMERO, date-times in DATA and text in CARACTER. A
    // single 0.1f is expected back as 0.1, and a currency 12.3456 as the same double.
    struct Case {
        Value value;
        const char *column;
        Value stored;
    } cases[] = {
        {Value::int16(-7), "NUMERO", Value(-7)},
        {Value::int32(123456), "NUMERO", Value(123456)},
        {Value::uint8(200), "NUMERO", Value(200)},
        {Value::single(0.1f), "NUMERO", Value(0.1)},
        {Value::real(20.5), "NUMERO", Value(20.5)},
        {Value::currency(db::Currency::fromDouble(12.3456)), "NUMERO", Value(12.3456)},
        {Value::dateTime(45366.5), "DATA", Value(45366.5)},
        {Value::ansiString("ABC"), "CARACTER", Value("ABC")},
        {Value::string(QStringLiteral("Ação")), "CARACTER", Value("Ação")},
    };
    for (const Case &c : cases) {
        // Key 9 is cleared first, so the count of 1 and the stored value belong to this case
        // alone.
        LimpaClausulaIn(9);
        InsereClausulaIn(9, c.value);
        const QString column = QString::fromLatin1(c.column);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva.clausula_in where chave = 9")).toInt64(), 1) << c.column;
        EXPECT_EQ(scalar(QStringLiteral("select %1 from korva.clausula_in where chave = 9").arg(column)), c.stored)
            << db::kindName(c.value.kind());
    }
}

TEST_F(HelpersTest, KeyListRefusesOtherKindsAndClearsOnlyItsKey)
{
    // Null, boolean, Int64, Int8, the wider unsigned kinds, wide strings and bytes are all refused
    // with the same message. Uint8 is accepted, as the test above shows. A refused value writes
    // nothing.
    const Value refused[] = {Value(), Value::boolean(true), Value::int64(5), Value::uint16(5), Value::uint32(5),
                             Value::int8(5), Value::wideString(QStringLiteral("x")), Value::bytes("x")};
    for (const Value &v : refused)
        EXPECT_EQ(errorOf([&] { InsereClausulaIn(9, v); }), QStringLiteral("Tipo de dado inválido!")) << db::kindName(v.kind());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva.clausula_in")).toInt64(), 0);

    InsereClausulaIn(9, Value(1));
    InsereClausulaIn(9, Value(2));
    InsereClausulaIn(10, Value(3));
    // Clearing key 9 leaves key 10 alone: the sum left is 3, the number in key 10's only row.
    LimpaClausulaIn(9);
    EXPECT_EQ(scalar(QStringLiteral("select sum(numero) from korva.clausula_in")).toInt64(), 3);
}

TEST_F(HelpersTest, UnsavedChangesOfTheCurrentRecord)
{
    // A null pointer, a closed query and a query being browsed never count as changed.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    db::Query q;
    q.sql() = QStringList{QStringLiteral("select codigo_empresa, razao_social, logotipo from korva_fis.empresa order by 1")};
    EXPECT_FALSE(RegistroAlterado(&q));  // closed
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));  // browsing

    q.edit();
    // Entering edit alone does not count as a change.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.field(QStringLiteral("RAZAO_SOCIAL")).setAsString(QStringLiteral("Outro nome"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.field(QStringLiteral("RAZAO_SOCIAL")).setAsString(QStringLiteral("Frigorífico Demonstração Ltda"));
    EXPECT_FALSE(RegistroAlterado(&q));  // compared as text with the value as read
    q.field(QStringLiteral("LOGOTIPO")).setAsBytes(q.field(QStringLiteral("LOGOTIPO")).asBytes());
    EXPECT_TRUE(RegistroAlterado(&q));   // a written blob counts, equal or not
    q.cancel();

    q.append();
    EXPECT_FALSE(RegistroAlterado(&q));  // every field still null
    q.field(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(5);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();

    db::Query empty;
    empty.sql() = QStringList{QStringLiteral("select codigo_empresa from korva_fis.empresa where 1 = 0")};
    empty.open();
    EXPECT_FALSE(RegistroAlterado(&empty));  // no current record
}

TEST(WorkstationName, ClientNameWhenRealElseComputerName)
{
    // The expected fallback is the computer name in upper case, at most 15 characters long.
    const QString computer = upperAscii(computerName());
    ASSERT_FALSE(computer.isEmpty());
    EXPECT_LE(computer.size(), 15);
    struct Case {
        const char *clientName;  // nullptr: unset
        QString expected;
    } cases[] = {
        {nullptr, computer},
        {"", computer},
        {"   ", computer},
        {"Console", computer},
        {"MS Sans Serif", computer},
        {"abc", computer},
        {" ab ", computer},
        {"est?acao", computer},
        {"estação1", QStringLiteral("ESTAçãO1")},
        {"balanca7", QStringLiteral("BALANCA7")},
        {"  pc01  ", QStringLiteral("PC01")},
        // A terminal session's 8-bit text: byte 255 is "ÿ", the mark of a garbled name.
        {"pc\xFF" "abc", computer},
        {"\xFF\xFF\xFF\xFF\xFF", computer},
        {"esta\xE7\xE3o2", QStringLiteral("ESTAçãO2")},
        {"pc\xC3\xBF" "abc", computer},  // the same "ÿ" in UTF-8
    };
    // ClientName is saved here and restored after the loop, so the cases do not leak into other
    // tests.
    const QByteArray saved = qgetenv("ClientName");
    const bool wasSet = qEnvironmentVariableIsSet("ClientName");
    for (const Case &c : cases) {
        if (c.clientName)
            qputenv("ClientName", QByteArray(c.clientName));
        else
            qunsetenv("ClientName");
        // In these cases, an unset or blank name, a name of three characters or fewer, Console, MS
        // Sans Serif, or a name with a question mark or the garbled mark all fall back to the
        // computer name. Any other name is trimmed and raised to upper case.
        EXPECT_EQ(NomeEstacao(), c.expected) << (c.clientName ? c.clientName : "(unset)");
    }
    if (wasSet)
        qputenv("ClientName", saved);
    else
        qunsetenv("ClientName");
}

TEST_F(HelpersTest, LayoutUseIsRecordedOnTheGivenDatabase)
{
    exec(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao) values (5, 'Caixa')"));
    db::setServerClock([] { return 46001.5; });
    // The database name is given in lower case and still reaches the one bound as Data_Base; an
    // unknown name throws. The use is stamped with the server clock's value.
    RegistraUsoLayout(QStringLiteral("data_base"), 5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select data_utilizacao from korva_ven.layout_exp where id_layout_exp = 5")).toDouble(),
                     46001.5);
    EXPECT_THROW(RegistraUsoLayout(QStringLiteral("Outra_Base"), 5), db::Error);
}

TEST_F(HelpersTest, IntegrationFlagsOfALineRow)
{
    db::Query lines;
    // Three rows: flag 1 with mode 2, flag 0 with mode 1, and both null, which must read as false
    // and 0.
    lines.sql() = QStringList{QStringLiteral("select 1 utiliza_integ_api_velquora, 2 modo_operacao_integracao from dual"),
                              QStringLiteral("union all select 0, 1 from dual"),
                              QStringLiteral("union all select null, null from dual")};
    lines.open();
    const struct {
        bool uses;
        int mode;
    } expected[] = {{true, 2}, {false, 1}, {false, 0}};
    for (const auto &e : expected) {
        const int row = lines.recNo();
        EXPECT_EQ(UtilizaIntegracaoApi(lines), e.uses) << row;
        EXPECT_EQ(ModoOperacaoIntegracao(lines), e.mode) << row;
        // Reading the flags must not move the query's current row.
        EXPECT_EQ(lines.recNo(), row);
        lines.next();
    }
}

TEST(HexText, DecodesUtf16LittleEndianPairs)
{
    const struct {
        const char *hex;
        QString text;
    } cases[] = {
        {"4100420043", QStringLiteral("AB")},  // five bytes, the odd fifth dropped
        {"410042004", QStringLiteral("AB")},   // odd last digit ignored
        {"", QString()},
        {"e900e700", QStringLiteral("éç")},
        {"3DD800DE", QString::fromUtf16(u"\U0001F600")},
        {"4100ZZ0042", QString(QChar(u'A')) + QChar(0)},  // stops at the first bad pair; the rest stays zero
    };
    // Each pair of hex digits is one byte, and each two bytes are one UTF-16 little-endian unit,
    // so a surrogate pair forms one character. A bad pair ends the decoding, and the units that
    // follow stay zero.
    for (const auto &c : cases)
        EXPECT_EQ(HexParaTexto(QByteArray(c.hex)), c.text) << c.hex;
}
