// korva-host: plays the plant's ERP for the production-floor library. It opens the plant
// database, sets the session up as the ERP does (user, company, program, language, and the
// "*BDE*" parameter rows of korva.korva_session), loads libkorvaproducao.so from its own
// folder, binds it with DBSync, opens the windows named on the command line and calls
// LibExit at the end. `korva-host --help` describes the options.
#include "host_options.h"
#include "host_windows.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_packages.h"
#include "hostdb/host_session.h"
#include "offscreen_pilot.h"
#include "platform/db/error.h"
#include "production_library.h"
#include "simulated_line.h"
#include "station_pilot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace korva;
using host::HostOptions;
using host::HostWindow;

namespace {

constexpr int kFailure = 1;
// Exit codes: 2 when the command line is refused, 1 for any failure after it.
// kOffscreenCloseAfterMs is the close delay used when no display exists and closeAfterMs is unset.
constexpr int kUsageError = 2;
constexpr int kOffscreenCloseAfterMs = 3000;

void say(const QString &text)
{
    // Flushed at once so progress lines appear as they happen and keep their order with the
    // pilot's own printf lines, even when stdout is a pipe.
    std::printf("korva-host: %s\n", qPrintable(text));
    std::fflush(stdout);
}

int fail(const QString &text)
{
    // Goes to stderr and yields kFailure, so main can write return fail(...). The window loop
    // calls it only to print.
    std::fprintf(stderr, "korva-host: %s\n", qPrintable(text));
    return kFailure;
}

// The parameters the ERP hands to the library it loads, in the session table of its own
// session (the rows are visible to that connection only).
void handOverParameters(db::Connection &connection, const hostdb::HostSession &session)
{
    // Each key is stored with the "*BDE*" prefix, its value in c_value and its position 1, 2 or 3
    // in n_value. For example, user KORVA becomes ('*BDE*USER NAME', 'KORVA', 1) and company 1
    // becomes ('*BDE*DEFAULT COMPANY', '1', 2).
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("USER NAME"), session.user},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(session.company)},
        {QStringLiteral("LANGUAGE"), QString::number(session.language)},
    };
    int order = 0;
    for (const auto &[key, value] : rows) {
        connection.execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) "
                                          "values (:name, :valor, :ordem)"),
                           db::BindMap{{QStringLiteral("NAME"), db::Value(QStringLiteral("*BDE*") + key)},
                                       {QStringLiteral("VALOR"), db::Value(value)},
                                       {QStringLiteral("ORDEM"), db::Value(++order)}});
    }
}

bool rowExists(db::Connection &connection, const QString &sql, const QString &bind, const db::Value &value)
{
    // Expects a count(*) query: its single row and column is read, and any count above zero means
    // the row exists.
    const db::ResultSet r = connection.select(sql, db::BindMap{{bind, value}});
    return r.rows.at(0).at(0).toInt64() > 0;
}

QString missingDatabase(const HostOptions &options, const QString &path)
{
    // The advice depends on where the path came from. An explicit --db suggests adding --demo; the
    // default path suggests choosing another with --db.
    if (!options.database.isEmpty()) {
        return QStringLiteral("o banco da planta %1 (de --db) não existe: crie-o com korva-hostdb create, ou acrescente "
                              "--demo para criar nele a planta de demonstração")
            .arg(path);
    }
    return QStringLiteral("o banco da planta %1 (o padrão, sem --db) não existe: indique outro com --db, crie-o com "
                          "korva-hostdb create ou use --demo")
        .arg(path);
}

// Opens the plant database (creating the demo plant when asked) and sets the session up.
std::unique_ptr<db::Connection> openPlant(const HostOptions &options, const hostdb::HostSession &session, QString &error)
{
    const QString path = options.databasePath();
    hostdb::installHostPackages();
    // With --demo a missing file is created, along with its folder. Without --demo a missing file
    // is refused just below.
    if (options.demo && !QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        hostdb::createDemoPlant(path);
        say(QStringLiteral("planta de demonstração criada em %1").arg(path));
    }
    if (!QFileInfo::exists(path)) {
        error = missingDatabase(options, path);
        return nullptr;
    }
    auto connection = hostdb::openHostDatabase(path);
    if (options.demo && hostdb::isDemoPlant(*connection) && !hostdb::hasCurrentSchema(*connection)) {
        // A demo plant made by an earlier build lacks this build's tables; it holds nothing
        // of a plant's own, so it is made again. Any other plant database is left as it is.
        connection.reset();
        // Created only after the old connection was dropped, then opened anew.
        hostdb::createDemoPlant(path);
        say(QStringLiteral("planta de demonstração de uma versão anterior do esquema: criada de novo em %1").arg(path));
        connection = hostdb::openHostDatabase(path);
    }
    // The user must exist with ativo = 1 and the company must exist. Both checks come before the
    // session is set or any session row is inserted, so a refused user or company writes nothing.
    if (!rowExists(*connection, QStringLiteral("select count(*) from korva.usuario where usuario = :usuario and ativo = 1"),
                   QStringLiteral("USUARIO"), db::Value(session.user))) {
        error = QStringLiteral("usuário %1 não cadastrado ou inativo em %2 (cadastre-o com korva-hostdb add-user)")
                    .arg(session.user, path);
        return nullptr;
    }
    if (!rowExists(*connection, QStringLiteral("select count(*) from korva_fis.empresa where codigo_empresa = :codigo"),
                   QStringLiteral("CODIGO"), db::Value::int32(session.company))) {
        error = QStringLiteral("empresa %1 não cadastrada em %2 (cadastre-a com korva-hostdb add-company)")
                    .arg(session.company)
                    .arg(path);
        return nullptr;
    }
    say(QStringLiteral("banco da planta: %1").arg(path));
    hostdb::HostSession::set(session);
    handOverParameters(*connection, session);
    return connection;
}

bool openWindow(host::ProductionLibrary &library, const HostWindow &window, bool modal)
{
    // The window's program is set on the session before the open call, so each window is opened
    // with its own program. The two named entries use their own exports, and ByClassName falls
    // through to the open by class name.
    hostdb::HostSession::setProgram(window.program);
    switch (window.entry) {
    case HostWindow::Entry::LinhaProducao:
        return library.openLinhaProducao(modal);
    case HostWindow::Entry::ProducaoAutomatizada:
        return library.openProducaoAutomatizada(modal);
    case HostWindow::Entry::ByClassName:
        break;
    }
    return library.openWindow(window.className, modal);
}

QString availableWindows(const QStringList &classes)
{
    // Lists, by command-line name, the table's windows whose class this library build reports, or
    // "nenhuma" when there are none.
    QStringList names;
    for (const HostWindow &w : host::hostWindows()) {
        if (classes.contains(w.className))
            names << w.name;
    }
    return names.isEmpty() ? QStringLiteral("nenhuma") : names.join(QStringLiteral(", "));
}

bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *w) { return w->isVisible(); });
}

// Qt's offscreen platform says this of every window it shows; it tells the user nothing.
QtMessageHandler qtMessages = nullptr;
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Drops only this exact text and passes every other message to the handler that was installed
    // before, kept in qtMessages.
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        qtMessages(type, context, message);
}

}  // namespace

int main(int argc, char **argv)
{
    // Without a display the windows run off screen, and the pilot closes them.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Only when no platform was chosen and neither X11 nor Wayland is named. The variable must be
    // set before QApplication is built, since that is when Qt picks its platform.
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication so messages printed while it starts are filtered too.
    qtMessages = qInstallMessageHandler(quietOffscreenNotes);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));

    HostOptions options;
    QString error;
    // mid(1) drops the program's name. A refused command line exits with 2 before any database is
    // touched.
    if (!HostOptions::parse(QApplication::arguments().mid(1), options, error)) {
        std::fprintf(stderr, "korva-host: %s\nVeja korva-host --help.\n", qPrintable(error));
        return kUsageError;
    }
    if (options.help) {
        std::fputs(qPrintable(HostOptions::helpText()), stdout);
        return 0;
    }
    QStringList windows = options.windows;
    // --sim and --iniciar both act on the automated-production window, so "producao" is added,
    // once, when either is given. --demo with no window named opens the demo window.
    if ((!options.sim.isEmpty() || !options.iniciar.isEmpty()) && !windows.contains(QStringLiteral("producao")))
        windows << QStringLiteral("producao");
    if (windows.isEmpty() && options.demo)
        windows << host::demoWindow().name;

    std::unique_ptr<host::OffscreenPilot> pilot;
    // A pilot is made when a close delay is given or Qt runs off screen. For example, with no
    // display and no delay, each window closes 3000 ms after it appears.
    if (options.closeAfterMs || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const int ms = options.closeAfterMs.value_or(kOffscreenCloseAfterMs);
        pilot = std::make_unique<host::OffscreenPilot>(ms, options.screenshots);
        say(QStringLiteral("sem tela: cada janela é fechada %1 ms depois de aparecer").arg(ms));
    }

    // The plant database and the ERP's session on it.
    hostdb::HostSession session;
    session.user = options.user;
    session.company = options.company;
    session.language = options.language;
    std::unique_ptr<db::Connection> connection;
    try {
        // Database errors thrown while opening become exit 1. A null connection means a refusal
        // whose text is in error.
        connection = openPlant(options, session, error);
    } catch (const db::Error &e) {
        return fail(e.message());
    }
    if (!connection)
        return fail(error);

    // The simulated line runs until the host ends.
    std::unique_ptr<host::SimulatedLine> simulated;
    // simulated is declared after connection, so it is destroyed first and the plant connection it
    // was given outlives it.
    if (!options.sim.isEmpty()) {
        try {
            simulated = std::make_unique<host::SimulatedLine>(options.sim, QCoreApplication::applicationDirPath(), *connection);
        } catch (const std::exception &e) {
            return fail(QString::fromUtf8(e.what()));
        }
    }

    std::unique_ptr<host::StationPilot> station;
    if (!options.iniciar.isEmpty())
        station = std::make_unique<host::StationPilot>(options.iniciar);

    host::ProductionLibrary library;
    if (!library.load(QCoreApplication::applicationDirPath()))
        return fail(QStringLiteral("não foi possível carregar %1: %2").arg(library.path(), library.error()));
    say(QStringLiteral("biblioteca carregada: %1").arg(library.path()));

    // The UTF-8 bytes are kept in a named variable so the pointer stored in KorvaSession stays
    // valid through the DBSync call. The first field carries the struct's size.
    const QByteArray connectionString = connection->connectionString().toUtf8();
    const KorvaSession handle{sizeof(KorvaSession), KORVA_BACKEND_SQLITE, connection->nativeHandle(), connectionString.constData()};
    if (!library.dbSync(handle))
        return fail(QStringLiteral("DBSync falhou: %1").arg(library.error()));
    say(QStringLiteral("DBSync: sessão ligada (usuário %1, empresa %2, idioma %3)")
            .arg(session.user)
            .arg(session.company)
            .arg(session.language));

    // A class this library build lacks is reported and skipped without changing the exit status. A
    // failing window sets status to 1, and the remaining windows are still tried.
    const QStringList classes = library.windowClasses();
    const bool modal = !options.modeless;
    int status = 0;
    bool openWindows = false;
    for (const QString &name : windows) {
        const HostWindow &window = *host::findHostWindow(name);
        if (!classes.contains(window.className)) {
            say(QStringLiteral("a janela %1 (%2) ainda não existe nesta versão da biblioteca; janelas disponíveis: %3")
                    .arg(window.name, window.className, availableWindows(classes)));
            continue;
        }
        if (!openWindow(library, window, modal)) {
            fail(QStringLiteral("a janela %1 (%2) falhou: %3").arg(window.name, window.className, library.error()));
            status = kFailure;
            continue;
        }
        // The message reads "fechada" for a modal open and "aberta" for a modeless one. Only a
        // modeless open makes the event loop below run.
        say(QStringLiteral("janela %1 (%2) %3").arg(window.name, window.className, modal ? QStringLiteral("fechada") : QStringLiteral("aberta")));
        openWindows = openWindows || !modal;
    }
    // Until the last window closes; one closed while it was opening ends nothing later.
    if (openWindows && anyWindowShown())
        app.exec();

    // LibExit runs whether or not a window failed. Its own failure returns 1; otherwise the status
    // from the window loop is returned.
    if (!library.libExit())
        return fail(QStringLiteral("LibExit falhou: %1").arg(library.error()));
    say(QStringLiteral("LibExit: biblioteca finalizada"));
    return status;
}
