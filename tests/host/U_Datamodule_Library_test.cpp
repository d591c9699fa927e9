/*
 * Tests the library's data module: start-up and LibExit of the global objects, binding to the
 * host's session through DBSync and taking over its *BDE* rows, the language chosen from them,
 * refusal of malformed sessions, the clock check around modal windows, the standalone connection
 * configured in the settings file, per-thread sessions and the component localizer. Most tests use
 * the LibraryTest fixture, whose helpers (bind, sessionRow, database, hostCount, host, modals)
 * fill the host's session table and script answers to modal dialogs. Settings are read only by
 * libraryStartup, so tests that change them call LibExit, write the settings, then start again.
 */
#include "host/database_helpers.h"
#include "hostdb/host_packages.h"
#include "library_fixture.h"
#include "platform/core/format_settings.h"
#include "platform/db/error.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <thread>

using namespace korva;
using namespace korva::test;
using korva::hostdb::HostSession;
using ::testing::HasSubstr;

namespace {

// Gives the data module tests their own suite name over the LibraryTest fixture, with nothing
// added.
class DataModuleTest : public LibraryTest {};

// Runs call and returns the text failureMessage makes of whatever it threw, so refusals can be
// compared as strings; a call that returns normally yields "<no failure>", which no expected
// message contains.
QString failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (...) {
        return failureMessage(std::current_exception());
    }
    return QStringLiteral("<no failure>");
}

}  // namespace

// The hooks record whether F_Erro exists when they run: the creation hook must run before F_Erro
// is made and the release hook while it still exists, so a wrong order shows up as "late" in the
// list.
TEST(LibraryStartup, CreatesTheGlobalObjectsInOrderAndLibExitFreesThem)
{
    // Registered for the rest of the program: it must outlive this test.
    static QStringList order;
    addStartupObject([] { order << (F_Erro ? QStringLiteral("late") : QStringLiteral("lookup created")); },
                     [] { order << (F_Erro ? QStringLiteral("lookup released") : QStringLiteral("late")); });
    // Start-up overrides this format: the check below expects dd/mm/yyyy, not the yyyy-mm-dd
    // written here.
    FormatSettings::modify([](FormatSettings &f) { f.shortDateFormat = QStringLiteral("yyyy-mm-dd"); });

    libraryStartup();
    libraryStartup();  // once only
    ASSERT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(FormatSettings::current().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(ui::TranslationDispatcher::main(), &DataModule_Library->siLangDispatcher_Main);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(db::Database::find(QStringLiteral("data_base")), &DataModule_Library->Database1);
    EXPECT_EQ(DataModule_Library->Database1.paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    // Start-up gives Database1 its default parameters but no connection; binding comes later
    // through DBSync.
    EXPECT_FALSE(DataModule_Library->Database1.isBound());

    LibExit();
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(db::Database::find(QStringLiteral("Data_Base")), nullptr);
    // std::exchange also empties the static list; two entries show each hook ran once although
    // libraryStartup was called twice.
    EXPECT_EQ(std::exchange(order, {}), (QStringList{QStringLiteral("lookup created"), QStringLiteral("lookup released")}));
}

// The third argument of sessionRow orders the rows: they are taken over sorted by it, not by
// insert order, so DEFAULT COMPANY (1) precedes LANGUAGE=3 (2), LANGUAGE=2 (3) and SERVER NAME
// (4). Every *BDE* marker in a name is stripped wherever it stands, and the OUTRO row, which has
// none, is not taken.
TEST_F(DataModuleTest, BindingTakesOverTheSessionParametersInOrder)
{
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    sessionRow(QStringLiteral("*BDE*DEFAULT COMPANY*BDE*"), QStringLiteral("2"), 1);
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 3);
    sessionRow(QStringLiteral("*BDE**BDE*SERVER NAME"), QStringLiteral("PLANTA"), 4);
    sessionRow(QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    bind();

    EXPECT_TRUE(database().isBound());
    EXPECT_EQ(database().params(), (QStringList{QStringLiteral("DEFAULT COMPANY=2"), QStringLiteral("LANGUAGE=3"),
                                                QStringLiteral("LANGUAGE=2"), QStringLiteral("SERVER NAME=PLANTA")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);  // the first LANGUAGE line
    // The handed-over rows are gone from the host's session; others stay.
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva.korva_session where name like '*BDE*%'")), 0);
    // Only the OUTRO row is left.
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva.korva_session")), 1);
    // Statements run inside the host's session.
    HostSession::setUser(QStringLiteral("operador"));
    // The user name comes back upper-cased: operador becomes OPERADOR.
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("OPERADOR"));
}

// The first bind takes the only row away, so the second finds none; the parameters are then
// replaced by an empty list rather than kept, the language goes back to 1, and the connection
// stays bound.
TEST_F(DataModuleTest, SecondBindingWithoutRowsEmptiesTheParametersAndResetsTheLanguage)
{
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    bind();
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
    bind();
    EXPECT_TRUE(database().params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_TRUE(database().isBound());
}

// Only a whole number is taken as the language: a missing row, an empty value, letters or "2,5"
// all give 1. Each bind removes the row it read, so every case starts from an empty table plus its
// own row.
TEST_F(DataModuleTest, LanguageDefaultsToPortuguese)
{
    const struct {
        const char *value;  // nullptr: no LANGUAGE row
        int language;
    } cases[] = {{nullptr, 1}, {"", 1}, {"abc", 1}, {"2,5", 1}, {"3", 3}, {"2", 2}};
    for (const auto &c : cases) {
        if (c.value)
            sessionRow(QStringLiteral("*BDE*LANGUAGE"), QString::fromUtf8(c.value), 1);
        bind();
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), c.language) << (c.value ? c.value : "(none)");
    }
}

// The first bind creates a binding so the loop can show that each refused DBSync has already
// undone it. Each altered copy of session() breaks one field: size, backend, an unknown backend
// number, a null connection; the first case passes no session at all.
TEST_F(DataModuleTest, ForeignOrMalformedSessionsAreRefused)
{
    bind();
    // Added after the first bind so that any call that read the table would remove it; the count
    // at the end shows none did.
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    KorvaSession wrongSize = session();
    // Eight bytes short of the struct size the test is built with.
    wrongSize.size = sizeof(KorvaSession) - 8;
    KorvaSession postgres = session();
    postgres.backend = KORVA_BACKEND_POSTGRESQL;
    KorvaSession unknown = session();
    unknown.backend = 42;
    KorvaSession noConnection = session();
    noConnection.connection = nullptr;
    const struct {
        const KorvaSession *session;
        const char *message;
    } cases[] = {
        {nullptr, "Nenhuma sessão de banco de dados foi informada."},
        {&wrongSize, "a estrutura tem"},
        {&postgres, "Sessão de banco de dados do tipo PostgreSQL"},
        {&unknown, "desconhecido (42)"},
        {&noConnection, "Sessão de banco de dados sem conexão."},
    };
    for (const auto &c : cases) {
        EXPECT_THAT(failureOf([&] { DBSync(c.session); }).toStdString(), HasSubstr(c.message));
        // The steps before the refusal keep their effect: the old binding is gone.
        EXPECT_FALSE(database().isBound());
    }
    EXPECT_EQ(hostCount(QStringLiteral("select count(*) from korva.korva_session")), 1);  // never read
}

// Dropping the host's session table makes the next read fail with db::Error; unlike the refusals
// of malformed sessions, this failure leaves the earlier binding and its parameters in place.
TEST_F(DataModuleTest, FailedReadOfTheSessionTableLeavesTheConnectionBound)
{
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    bind();
    host->execute(QStringLiteral("drop table temp.korva__korva_session"));
    EXPECT_THROW(bind(), db::Error);
    EXPECT_TRUE(database().isBound());
    EXPECT_EQ(database().params(), QStringList{QStringLiteral("LANGUAGE=2")});  // the previous ones
}

// The server clock is fixed and the local clock moves per case: the modal window is shown when the
// two differ by at most 0.125 day, both ends included, and one second past either end gives the
// warning message instead. In every case the window is destroyed afterwards and no longer
// registered.
TEST_F(DataModuleTest, ModalWindowIsShownOnlyWhenTheClocksAgree)
{
    bind();
    constexpr DayCount server = 46000.25;
    // One second as a fraction of a day, the unit of DayCount.
    constexpr DayCount second = 1.0 / 86400;
    db::setServerClock([] { return server; });
    const struct {
        DayCount local;
        bool shown;
    } cases[] = {
        {server, true},
        {server - 0.125, true},           // exactly three hours behind
        {server + 0.125, true},           // exactly three hours ahead
        {server - 0.125 - second, false},
        {server + 0.125 + second, false},
    };
    for (const auto &c : cases) {
        setLocalClock([&] { return c.local; });
        TestWindow::shown = 0;
        const int destroyedBefore = TestWindow::destroyed;
        const QStringList warningsBefore = modals.messages();
        // Scripts the next modal: either the window itself, accepted, or the warning box answered
        // with OK.
        if (c.shown)
            modals.inWindow<TestWindow>({}, ModalScript::Then::Accept);
        else
            modals.answerMessage(QMessageBox::Ok);
        MostraJanela(WindowRegistry::create(QStringLiteral("TF_JanelaTeste")), true);
        EXPECT_EQ(TestWindow::shown, c.shown ? 1 : 0) << c.local;
        // Only messages added during this case are compared, from the count taken before it.
        EXPECT_EQ(modals.messages().mid(warningsBefore.size()),
                  c.shown ? QStringList() : QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
        EXPECT_EQ(TestWindow::destroyed, destroyedBefore + 1);
        EXPECT_EQ(WindowRegistry::current(QStringLiteral("TF_JanelaTeste")), nullptr);
    }
}

// Modeless showing reads the server clock once per window, two reads here, yet never warns; each
// call makes a new visible window that stays open, and no modal is left active. The test deletes
// both windows itself.
TEST_F(DataModuleTest, ModelessWindowsStayOpenWithoutTheClockCheck)
{
    bind();
    int serverReads = 0;
    db::setServerClock([&] {
        ++serverReads;
        return 46000.0;
    });
    setLocalClock([] { return 46010.0; });  // days apart: no warning all the same
    MostraJanela(WindowRegistry::create(QStringLiteral("TF_JanelaTeste")), false);
    QWidget *first = WindowRegistry::current(QStringLiteral("TF_JanelaTeste"));
    MostraJanela(WindowRegistry::create(QStringLiteral("TF_JanelaTeste")), false);
    QWidget *second = WindowRegistry::current(QStringLiteral("TF_JanelaTeste"));
    EXPECT_EQ(serverReads, 2);
    EXPECT_EQ(TestWindow::shown, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    delete first;
    delete second;
}

// Both exports fail with the same not-available message when their window class is not registered,
// whatever flag is passed.
TEST_F(DataModuleTest, WindowExportsNeedARegisteredClassAndAReadableServerClock)
{
    bind();
    EXPECT_EQ(failureOf([] { Ex_F_LinhaProducao(true); }),
              QStringLiteral("A janela TF_LinhaProducao não está disponível nesta versão da biblioteca."));
    EXPECT_EQ(failureOf([] { Ex_F_ProducaoAutomatizada(false); }),
              QStringLiteral("A janela TF_ProducaoAutomatizada não está disponível nesta versão da biblioteca."));

    // Without a connection the server's clock cannot be read: the window goes, unshown.
    database().unbind();
    // After unbinding, MostraJanela fails on the server clock and destroys the window it was given
    // without showing it, so destroyed catches up with created.
    EXPECT_THAT(failureOf([] { MostraJanela(WindowRegistry::create(QStringLiteral("TF_JanelaTeste")), true); }).toStdString(),
                HasSubstr("conexão própria não está configurada"));
    EXPECT_EQ(TestWindow::shown, 0);
    EXPECT_EQ(TestWindow::destroyed, TestWindow::created);
}

// The role password is set on the host, then settings naming the connection and the same password
// are written between LibExit and libraryStartup. After DataHoraServidor runs on that connection,
// the host session has the role enabled, NLS parameters set and the company taken from DEFAULT
// COMPANY.
TEST_F(DataModuleTest, StandaloneConnectionEnablesRoleLanguageSettingsAndCompany)
{
    hostdb::setRolePassword(*host, QStringLiteral("KORVA_USER"), QStringLiteral("s3gr3d0 x!"));
    LibExit();  // the profile is read at start-up
    writeSettings({{QStringLiteral("Conexao/ServerName"), file.connectionString()},
                   {QStringLiteral("Conexao/SenhaPapel"), QStringLiteral("s3gr3d0 x!")}});
    libraryStartup();
    QStringList params = database().params();
    // Changed after start-up and before any statement, so the session gets company 2, not the 1
    // start-up wrote.
    params.replaceInStrings(QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("DEFAULT COMPANY=2"));
    database().setParams(params);

    EXPECT_GT(DataHoraServidor(), 0);
    const HostSession s = HostSession::current();
    EXPECT_EQ(s.role, QStringLiteral("KORVA_USER"));
    EXPECT_TRUE(s.nlsParametersSet);
    EXPECT_EQ(s.company, 2);
    EXPECT_EQ(EmpresaAtual().toInt64(), 2);
}

// A DEFAULT COMPANY value that is not a number gives company 1, overriding the 7 set on the host
// session just before; UsuarioBanco is called here only for the connection it sets up, and its
// result is ignored.
TEST_F(DataModuleTest, StandaloneCompanyDefaultsToOne)
{
    hostdb::setRolePassword(*host, QStringLiteral("KORVA_USER"), QStringLiteral("papel"));
    LibExit();
    writeSettings({{QStringLiteral("Conexao/ServerName"), file.connectionString()},
                   {QStringLiteral("Conexao/SenhaPapel"), QStringLiteral("papel")}});
    libraryStartup();
    QStringList params = database().params();
    params.replaceInStrings(QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("DEFAULT COMPANY=x"));
    database().setParams(params);
    HostSession::setCompany(7);
    UsuarioBanco();
    EXPECT_EQ(HostSession::current().company, 1);
}

TEST_F(DataModuleTest, StandaloneConnectionFailuresNeverShowTheRolePassword)
{
    const QString secret = QStringLiteral("Senha-Do-Papel-123");
    // The host expects another password, so enabling the role with the configured one fails.
    hostdb::setRolePassword(*host, QStringLiteral("KORVA_USER"), QStringLiteral("outra"));
    LibExit();
    writeSettings({{QStringLiteral("Conexao/ServerName"), file.connectionString()}, {QStringLiteral("Conexao/SenhaPapel"), secret}});
    libraryStartup();
    try {
        UsuarioBanco();
        FAIL() << "a wrong role password was accepted";
    } catch (const db::Error &e) {
        // The error keeps the host's own code, but neither its message nor its SQL text holds the
        // password, and no role is left enabled.
        EXPECT_THAT(e.message().toStdString(), HasSubstr("ORA-01979"));
        EXPECT_FALSE(e.message().contains(secret));
        EXPECT_FALSE(e.sql().contains(secret));
    }
    EXPECT_TRUE(HostSession::current().role.isEmpty());

    // A file that others may read keeps its secrets to itself.
    QFile::setPermissions(settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // The refusal names chmod 600 as the way to restore the file.
    EXPECT_THAT(failureOf([] { UsuarioBanco(); }).toStdString(), HasSubstr("chmod 600"));
}

TEST_F(DataModuleTest, ARolePasswordWithADoubleQuoteIsRefusedBeforeItReachesTheCommand)
{
    // Quoted after IDENTIFIED BY, a double quote would end the password and the rest would
    // become part of the command.
    const QString secret = QStringLiteral("abc\" x");
    LibExit();
    writeSettings({{QStringLiteral("Conexao/ServerName"), file.connectionString()}, {QStringLiteral("Conexao/SenhaPapel"), secret}});
    libraryStartup();
    // failureOf turns the refusal into text so both the message and the absence of the password
    // can be checked.
    const QString failure = failureOf([] { UsuarioBanco(); });
    EXPECT_THAT(failure.toStdString(), HasSubstr("A senha do papel KORVA_USER contém aspas duplas"));
    EXPECT_FALSE(failure.contains(secret));
    EXPECT_TRUE(HostSession::current().role.isEmpty());
}

// With no settings at all the first call names the missing ServerName; with ServerName alone it
// names the missing role password instead.
TEST_F(DataModuleTest, StandaloneConnectionNeedsItsSettings)
{
    EXPECT_THAT(failureOf([] { UsuarioBanco(); }).toStdString(), HasSubstr("ServerName"));
    LibExit();
    writeSettings({{QStringLiteral("Conexao/ServerName"), file.connectionString()}});
    libraryStartup();
    EXPECT_THAT(failureOf([] { UsuarioBanco(); }).toStdString(), HasSubstr("A senha do papel KORVA_USER não está configurada"));
}

// The company is set to 2 on the host session and bound again, then the session is reset, so a
// worker thread with its own connection can get 2 only from the binding, not from the current
// session.
TEST_F(DataModuleTest, WorkerThreadsWorkOnASessionOfTheirOwn)
{
    bind();
    HostSession::setCompany(2);
    bind();  // the company of the host's session, as bound
    HostSession::reset();  // a new session starts from the defaults
    db::Connection *uiConnection = &database().connection();
    db::Connection *workerConnection = nullptr;
    double company = 0;
    std::thread worker([&] {
        workerConnection = &database().connection();
        company = EmpresaAtual().toDouble();
    });
    worker.join();
    EXPECT_NE(workerConnection, uiConnection);
    EXPECT_EQ(company, 2);
    EXPECT_TRUE(HostSession::current().nlsParametersSet);
    // The session opened afterwards has NLS parameters set but no role.
    EXPECT_TRUE(HostSession::current().role.isEmpty());  // no role password configured
}

// TDataModule_Library looks for the translation file in the folder it is given; localizerFor
// writes or removes the file before each construction. Without it the localizer is inactive and
// text() returns the fallback; with two sections the second, index 1, is chosen and becomes the
// main localizer; with one section its texts are used.
TEST(ComponentLocalization, TranslationFileNextToTheHostSelectsItsSecondLanguage)
{
    QTemporaryDir folder;
    const auto localizerFor = [&](const QString &content) {
        QFile f(folder.filePath(QStringLiteral("traducaodevexpress.ini")));
        // A null content means no file, removing any file an earlier block wrote.
        if (content.isNull()) {
            f.remove();
        } else {
            f.open(QIODevice::WriteOnly);
            f.write(content.toUtf8());
        }
        f.close();
        return std::make_unique<TDataModule_Library>(folder.path());
    };
    {
        auto dm = localizerFor(QString());
        EXPECT_FALSE(dm->cxLocalizer.isActive());
        EXPECT_EQ(dm->cxLocalizer.text(QStringLiteral("GridSemDados"), QStringLiteral("próprio")), QStringLiteral("próprio"));
    }
    {
        auto dm = localizerFor(QStringLiteral("[Idioma0]\nNome=Português\nGridSemDados=<Nenhum dado>\n"
                                              "[Idioma1]\nNome=Español\nGridSemDados=<Ningún dato>\n"));
        EXPECT_TRUE(dm->cxLocalizer.isActive());
        EXPECT_EQ(dm->cxLocalizer.languages(), (QStringList{QStringLiteral("Português"), QStringLiteral("Español")}));
        EXPECT_EQ(dm->cxLocalizer.languageIndex(), 1);
        EXPECT_EQ(ComponentLocalizer::main(), &dm->cxLocalizer);
        EXPECT_EQ(dm->cxLocalizer.text(QStringLiteral("GridSemDados"), {}), QStringLiteral("<Ningún dato>"));
        // A key missing from the chosen section falls back to the second argument.
        EXPECT_EQ(dm->cxLocalizer.text(QStringLiteral("Outro"), QStringLiteral("próprio")), QStringLiteral("próprio"));
    }
    {
        auto dm = localizerFor(QStringLiteral("[Idioma0]\nNome=English\nGridSemDados=<No data>\n"));
        EXPECT_TRUE(dm->cxLocalizer.isActive());
        EXPECT_EQ(dm->cxLocalizer.text(QStringLiteral("GridSemDados"), {}), QStringLiteral("<No data>"));
    }
}
