/*
 * Holds the library's data module and its life cycle. libraryStartup builds the registered
 * start-up objects, the error dialog, the notices, the style and the module, all once. DBSync
 * binds the module's database to the host's session and loads the session's parameters, and
 * LibExit tears down what startup built. Each new session, whether the standalone connection or a
 * worker thread's, gets its role, language settings and company from startSession. MostraJanela
 * shows windows: a modal one only when the server clock is within the tolerance of the local one,
 * a modeless one kept until the application quits.
 */
#include "host/U_Datamodule_Library.h"

#include "host/U_Erro.h"
#include "host/database_helpers.h"
#include "host/installation_settings.h"
#include "host/session_binding.h"
#include "host/window_registry.h"
#include "platform/core/failure_handler.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_notice.h"
#include "platform/db/query.h"
#include "platform/ui/caching_style.h"
#include "platform/ui/message_box_notices.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/modal_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <utility>
#include <vector>

namespace korva {

TDataModule_Library *DataModule_Library = nullptr;

namespace {

constexpr DayCount kClockTolerance = 0.125;  // 3 hours
const QString kApplicationRole = QStringLiteral("KORVA_USER");

struct StartupObject {
    std::function<void()> create;
    std::function<void()> release;
};

std::vector<StartupObject> &startupObjects()
{
    // A function-local static, so a registration made from another file's code finds the list
    // already built.
    static std::vector<StartupObject> objects;
    return objects;
}

// Windows shown without waiting: they belong to the application and go when it ends.
QList<QPointer<QWidget>> &modelessWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void keepUntilApplicationEnds(QWidget *window)
{
    // The aboutToQuit connection is made only once, when the first modeless window arrives.
    static bool watching = false;
    if (!watching) {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            // The list is emptied before the deletes, so it is not walked while it changes.
            // Windows already deleted come back as null from QPointer, and deleting null does
            // nothing.
            for (const QPointer<QWidget> &w : std::exchange(modelessWindows(), {}))
                delete w.data();
        });
        watching = true;
    }
    auto &windows = modelessWindows();
    // Entries of windows already deleted are dropped, so the list does not grow with dead
    // pointers.
    windows.removeAll(nullptr);
    windows.append(window);
}

// "KORVA_USER IDENTIFIED BY "<password>"", as SET ROLE takes it. Oracle's quoted names
// cannot hold a double quote, and there is no escape for one: such a password is refused
// before it can change the command.
QString roleCommand(const QString &rolePassword)
{
    if (rolePassword.contains(u'"')) {
        throw Failure(QStringLiteral("A senha do papel %1 contém aspas duplas (\"), que o banco não aceita numa senha: "
                                     "troque-a no banco e em SenhaPapel (%2).")
                          .arg(kApplicationRole, InstallationSettings::filePath()));
    }
    return kApplicationRole + QStringLiteral(" IDENTIFIED BY \"") + rolePassword + u'"';
}

// What a new session of the library needs before its first statement: the application
// role (when its password is known), the national-language settings and the company.
// The password is bound, so it never appears in a statement's text or its errors.
void startSession(db::Connection &connection, const QString &rolePassword, double company)
{
    // Database1AfterConnect throws on an empty password before calling this, so only a thread
    // connection can reach here with one and go on without the role.
    if (!rolePassword.isEmpty()) {
        connection.execute(QStringLiteral("BEGIN DBMS_SESSION.SET_ROLE(:papel); END;"),
                           db::BindMap{{QStringLiteral("PAPEL"), db::Value(roleCommand(rolePassword))}});
    }
    connection.execute(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    connection.execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
                       db::BindMap{{QStringLiteral("EMPRESA"), db::Value::real(company)}});
}

void requireUserInterfaceThread()
{
    // This test must come first: qApp->thread() needs a QApplication to exist.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        throw Failure(QStringLiteral("A aplicação hospedeira precisa criar a QApplication antes de chamar a "
                                     "biblioteca."));
    }
    if (QThread::currentThread() != qApp->thread())
        throw Failure(QStringLiteral("A biblioteca só pode ser chamada pela thread da interface do usuário."));
}

}  // namespace

// --- TDataModule_Library ------------------------------------------------------------------

TDataModule_Library::TDataModule_Library(const QString &hostFolder, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main.setObjectName(QStringLiteral("siLangDispatcher_Main"));
    cxLocalizer.setObjectName(QStringLiteral("cxLocalizer"));
    // Makes these member objects the process-wide main dispatcher and localizer.
    ui::TranslationDispatcher::setMain(&siLangDispatcher_Main);
    ComponentLocalizer::setMain(&cxLocalizer);

    // The parameters start from the settings file; DBSync later replaces them with the session's
    // own.
    Database1.setParams(designTimeParams());
    // When the database is not bound to the host's session, openStandalone makes its own
    // connection from SERVER NAME.
    Database1.setStandaloneOpener([this](const db::Database &d) { return openStandalone(d); });
    Database1.setAfterConnect([this](db::Connection &c) { Database1AfterConnect(c); });
    Database1.setThreadConnectionSetup([this](db::Connection &c) { prepareThreadConnection(c); });
    DataModuleCreate(hostFolder);
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::designTimeParams()
{
    const InstallationSettings settings = InstallationSettings::load();
    // The logon's password stays in the settings file: it is read only to connect.
    return {QStringLiteral("SERVER NAME=") + settings.serverName,
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME=") + settings.userName,
            QStringLiteral("DEFAULT COMPANY=1")};
}

void TDataModule_Library::DataModuleCreate(const QString &hostFolder)
{
    const QString translations = QDir(hostFolder).filePath(QStringLiteral("traducaodevexpress.ini"));
    // A missing or unreadable file leaves the localizer inactive.
    if (!QFileInfo::exists(translations) || !cxLocalizer.loadFromFile(translations))
        return;
    // The file's second language, or its only one.
    cxLocalizer.setLanguageIndex(cxLocalizer.languages().size() > 1 ? 1 : 0);
    cxLocalizer.setActive(true);
}

std::unique_ptr<db::Connection> TDataModule_Library::openStandalone(const db::Database &database) const
{
    const QString server = database.paramValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty()) {
        throw Failure(QStringLiteral("A biblioteca não está ligada à sessão do sistema e a conexão própria não está "
                                     "configurada (ServerName em %1).")
                          .arg(InstallationSettings::filePath()));
    }
    return db::Connection::open(server);
}

void TDataModule_Library::Database1AfterConnect(db::Connection &connection)
{
    const QString rolePassword = InstallationSettings::secret(QStringLiteral("SenhaPapel"));
    if (rolePassword.isEmpty()) {
        throw Failure(QStringLiteral("A senha do papel %1 não está configurada (SenhaPapel em %2).")
                          .arg(kApplicationRole, InstallationSettings::filePath()));
    }
    // A missing or non-numeric DEFAULT COMPANY falls back to 1.
    double company = 1;
    if (!parseFloat(Database1.paramValue(QStringLiteral("DEFAULT COMPANY")), company))
        company = 1;
    startSession(connection, rolePassword, company);
    // The company is stored only after the session is set up, and thread connections reuse it.
    sessionCompany_ = company;
}

// A worker thread's connection is a new session of its own: it gets what the host set on
// its session.
void TDataModule_Library::prepareThreadConnection(db::Connection &connection)
{
    startSession(connection, InstallationSettings::secret(QStringLiteral("SenhaPapel")), sessionCompany_);
}

// --- start-up and exit --------------------------------------------------------------------

void addStartupObject(std::function<void()> create, std::function<void()> release)
{
    startupObjects().push_back({std::move(create), std::move(release)});
}

void libraryStartup()
{
    // The thread check runs on every call, even after startup is done.
    requireUserInterfaceThread();
    // A non-null module marks a finished startup. It is assigned last, so later calls return here.
    if (DataModule_Library)
        return;
    for (const StartupObject &o : startupObjects()) {
        if (o.create)
            o.create();
    }
    F_Erro = new TF_Erro;
    // Device routines and worker threads warn the user through notices: message boxes.
    ui::installMessageBoxNotices();
    // The windows paint their many controls through the style that keeps shaped captions
    // and drawn frames; the look is the host's own style's.
    ui::installCachingStyle();
    DataModule_Library = new TDataModule_Library(QCoreApplication::applicationDirPath());
    // Example: with this format, 5 March of a year shows as 05/03 followed by the year.
    FormatSettings::modify([](FormatSettings &f) { f.shortDateFormat = QStringLiteral("dd/mm/yyyy"); });
}

void LibExit()
{
    // Nothing may reach the error dialog, or a message box, once the library is gone.
    setFailureHandler({});
    setNoticeHandler({});
    // Release callbacks run in the order the objects were registered.
    for (const StartupObject &o : startupObjects()) {
        if (o.release)
            o.release();
    }
    // exchange leaves both globals null, so a later libraryStartup builds them again.
    delete std::exchange(F_Erro, nullptr);
    delete std::exchange(DataModule_Library, nullptr);
}

// --- binding ------------------------------------------------------------------------------

QString LeParametrosSessao()
{
    QString text;
    {
        // The reading query lives in its own block, so it is closed before the delete runs.
        db::Query q(QStringLiteral("data_base"));
        q.sql() = QStringList{
            QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")};
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString key = q.field(QStringLiteral("NAME")).asString();
            key.remove(QStringLiteral("*BDE*"));
            // Example: a row named *BDE*LANGUAGE with C_VALUE 2 adds the line "LANGUAGE=2"
            // followed by CRLF.
            text += key + u'=' + q.field(QStringLiteral("C_VALUE")).asString() + QStringLiteral("\r\n");
        }
    }
    db::Query del(QStringLiteral("data_base"));
    // The rows are removed once read, so each DBSync sees only what the host wrote since the last
    // one.
    del.sql() = QStringList{QStringLiteral("delete korva.korva_session where name like '*BDE*%'")};
    del.execSql();
    return text;
}

void DBSync(const KorvaSession *session)
{
    libraryStartup();
    setFailureHandler(TF_Erro::exceptionHandler());

    db::Database &database = DataModule_Library->Database1;
    // Open datasets are closed before the database changes connection. The first bind to the
    // session is needed to read the session's parameters.
    database.closeDatasets();
    database.unbind();
    database.bind(connectionForSession(session));
    const QString params = LeParametrosSessao();
    // The parameter list is replaced while nothing is bound, as the engine demands.
    database.unbind();
    // SkipEmptyParts drops the empty piece that follows the last CRLF.
    database.setParams(params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database.bind(connectionForSession(session));

    bool ok = false;
    // A missing or non-numeric LANGUAGE gives language 1.
    int language = database.paramValue(QStringLiteral("LANGUAGE")).toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
    // Worker threads' new sessions get this company through prepareThreadConnection.
    DataModule_Library->setSessionCompany(double(EmpresaAtual().toInt64()));
}

// --- windows ------------------------------------------------------------------------------

void MostraJanela(QWidget *form, bool modal)
{
    // The pointer owns the form, so a modal window is deleted on return, and so is one refused
    // because of the clock or one left when reading the time throws. A modeless window is handed
    // to the keep-alive list instead.
    std::unique_ptr<QWidget> window(form);
    // Both clocks are read for every window, though only modal ones are checked against each
    // other.
    const DayCount server = DataHoraServidor();
    const DayCount local = localNow();
    if (!modal) {
        keepUntilApplicationEnds(window.get());
        window.release()->show();
        return;
    }
    // Example: server 10:00 and local 13:30 differ by 3.5 hours, more than the 3-hour tolerance,
    // so the warning shows and the window is neither shown nor kept.
    if (server - kClockTolerance > local || server + kClockTolerance < local) {
        ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       ui::MessageType::Warning, ui::mbOK);
        return;
    }
    ui::execModal(*window);
}

void showRegisteredWindow(const QString &className, bool modal)
{
    libraryStartup();
    // The registry builds the window from the class name it was registered under.
    MostraJanela(WindowRegistry::create(className), modal);
}

void Ex_F_LinhaProducao(bool modal)
{
    showRegisteredWindow(QStringLiteral("TF_LinhaProducao"), modal);
}

void Ex_F_ProducaoAutomatizada(bool modal)
{
    showRegisteredWindow(QStringLiteral("TF_ProducaoAutomatizada"), modal);
}

}  // namespace korva
