// korva-host: plays the plant's ERP for the production-floor library. It opens the plant
// database, sets the session up as the ERP does (user, company, program, language, and the
// "*BDE*" parameter rows of korva.korva_session), loads libkorvaproducao.so from its own
// folder, binds it with DBSync, opens the windows named on the command line and calls
// LibExit at the end.
//
//   korva-host [--db FILE | --demo] [--user U] [--company N] [--language N] [--modeless]
//              [--close-after MS] [--screenshots DIR] [linhas] [producao]
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_packages.h"
#include "hostdb/host_session.h"
#include "offscreen_pilot.h"
#include "platform/db/error.h"
#include "production_library.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

using namespace korva;

namespace {

void say(const QString &text)
{
    std::printf("korva-host: %s\n", qPrintable(text));
    std::fflush(stdout);
}

int fail(const QString &text)
{
    std::fprintf(stderr, "korva-host: %s\n", qPrintable(text));
    return 1;
}

QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("korva"));
}

// The parameters the ERP hands to the library it loads, in the session table of its own
// session (the rows are visible to that connection only).
void handOverParameters(db::Connection &connection, const hostdb::HostSession &session)
{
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

bool userExists(db::Connection &connection, const QString &user)
{
    const db::ResultSet r = connection.select(
        QStringLiteral("select count(*) from korva.usuario where usuario = :usuario and ativo = 1"),
        db::BindMap{{QStringLiteral("USUARIO"), db::Value(user)}});
    return r.rows.at(0).at(0).toInt64() > 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // Without a display the windows run off screen, and the pilot closes them.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Sistema hospedeiro de teste da biblioteca de produção."));
    cli.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Banco da planta (SQLite)."), QStringLiteral("arquivo"));
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Usa a planta de demonstração, criando-a se faltar."));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Usuário da sessão."), QStringLiteral("usuário"), QStringLiteral("KORVA"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Empresa da sessão."), QStringLiteral("código"), QStringLiteral("1"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption modelessOption(QStringLiteral("modeless"), QStringLiteral("Abre as janelas sem esperar que fechem."));
    const QCommandLineOption closeOption(QStringLiteral("close-after"), QStringLiteral("Fecha cada janela depois desse tempo (padrão sem tela: 3000)."), QStringLiteral("ms"));
    const QCommandLineOption shotsOption(QStringLiteral("screenshots"), QStringLiteral("Pasta das imagens das janelas fechadas automaticamente."), QStringLiteral("pasta"));
    cli.addOptions({dbOption, demoOption, userOption, companyOption, languageOption, modelessOption, closeOption, shotsOption});
    cli.addPositionalArgument(QStringLiteral("janelas"), QStringLiteral("linhas (linhas de produção), producao (produção automatizada)."));
    cli.process(app);

    const QStringList windows = cli.positionalArguments();
    for (const QString &w : windows) {
        if (w != QLatin1String("linhas") && w != QLatin1String("producao")) {
            std::fprintf(stderr, "korva-host: janela desconhecida \"%s\" (use linhas ou producao)\n", qPrintable(w));
            return 2;
        }
    }
    bool companyOk = false, languageOk = false;
    hostdb::HostSession session;
    session.user = cli.value(userOption).toUpper();
    session.company = cli.value(companyOption).toInt(&companyOk);
    session.language = cli.value(languageOption).toInt(&languageOk);
    if (!companyOk || !languageOk || session.language < 1 || session.language > 3) {
        std::fprintf(stderr, "korva-host: empresa e idioma (1 a 3) são números\n");
        return 2;
    }

    std::unique_ptr<host::OffscreenPilot> pilot;
    if (cli.isSet(closeOption) || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const int ms = cli.isSet(closeOption) ? cli.value(closeOption).toInt() : 3000;
        pilot = std::make_unique<host::OffscreenPilot>(ms, cli.value(shotsOption));
        say(QStringLiteral("sem tela: cada janela é fechada %1 ms depois de aparecer").arg(ms));
    }

    // The plant database and the ERP's session on it.
    const bool demo = cli.isSet(demoOption);
    const QString path = QFileInfo(cli.isSet(dbOption)
                                       ? cli.value(dbOption)
                                       : QDir(dataFolder()).filePath(demo ? QStringLiteral("demo-plant.db") : QStringLiteral("plant.db")))
                             .absoluteFilePath();
    std::unique_ptr<db::Connection> connection;
    try {
        hostdb::installHostPackages();
        if (demo && !QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            hostdb::createDemoPlant(path);
            say(QStringLiteral("planta de demonstração criada em %1").arg(path));
        }
        if (!QFileInfo::exists(path))
            return fail(QStringLiteral("banco da planta %1 não encontrado (use --db ou --demo)").arg(path));
        connection = hostdb::openHostDatabase(path);
        say(QStringLiteral("banco da planta: %1").arg(path));
        if (!userExists(*connection, session.user))
            return fail(QStringLiteral("usuário %1 não cadastrado ou inativo").arg(session.user));
        hostdb::HostSession::set(session);
        handOverParameters(*connection, session);
    } catch (const db::Error &e) {
        return fail(e.message());
    }

    host::ProductionLibrary library;
    if (!library.load(QCoreApplication::applicationDirPath()))
        return fail(QStringLiteral("não foi possível carregar %1: %2").arg(library.path(), library.error()));
    say(QStringLiteral("biblioteca carregada: %1").arg(library.path()));

    const QByteArray connectionString = connection->connectionString().toUtf8();
    const KorvaSession handle{sizeof(KorvaSession), KORVA_BACKEND_SQLITE, connection->nativeHandle(), connectionString.constData()};
    if (!library.dbSync(handle))
        return fail(QStringLiteral("DBSync falhou: %1").arg(library.error()));
    say(QStringLiteral("DBSync: sessão ligada (usuário %1, empresa %2, idioma %3)")
            .arg(session.user)
            .arg(session.company)
            .arg(session.language));

    const bool modal = !cli.isSet(modelessOption);
    int status = 0;
    bool openWindows = false;
    for (const QString &w : windows) {
        const bool lines = w == QLatin1String("linhas");
        const char *entry = lines ? "Ex_F_LinhaProducao" : "Ex_F_ProducaoAutomatizada";
        hostdb::HostSession::setProgram(lines ? QStringLiteral("F_LINHAPRODUCAO") : QStringLiteral("F_PRODUCAOAUTOMATIZADA"));
        const bool ok = lines ? library.openLinhaProducao(modal) : library.openProducaoAutomatizada(modal);
        if (!ok) {
            fail(QStringLiteral("%1 falhou: %2").arg(QLatin1String(entry), library.error()));
            status = 1;
            continue;
        }
        say(QStringLiteral("%1: janela %2").arg(QLatin1String(entry), modal ? QStringLiteral("fechada") : QStringLiteral("aberta")));
        openWindows = openWindows || !modal;
    }
    if (openWindows)
        app.exec();

    if (!library.libExit())
        return fail(QStringLiteral("LibExit falhou: %1").arg(library.error()));
    say(QStringLiteral("LibExit: biblioteca finalizada"));
    return status;
}
