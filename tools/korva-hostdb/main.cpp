// korva-hostdb: creates and administers plant databases of the bundled host database:
// the host's schema, the demo plant, companies, users and the password of the role
// KORVA_USER. `korva-hostdb --help` describes every command.
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_packages.h"
#include "hostdb/plant_admin.h"
#include "hostdb_command.h"
#include "password_prompt.h"
#include "platform/db/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

using namespace korva;
using tools::HostdbCommand;

namespace {

// The role whose password role-password sets. It is also named in the prompt and in the final
// message.
const QString kRole = QStringLiteral("KORVA_USER");

// Failures found by this tool's own checks, as distinct from db::Error from the database layer.
// main prints either kind and exits with status 1.
class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

void say(const QString &text)
{
    std::printf("korva-hostdb: %s\n", qPrintable(text));
}

// Used by create and demo. An existing file is refused unless --force is given, in which case
// removeHostDatabase clears it first. The parent folder is then created, so a path inside a new
// folder works.
void prepareNewFile(const HostdbCommand &command)
{
    if (QFileInfo::exists(command.path)) {
        if (!command.force)
            throw CommandFailure(QStringLiteral("%1 já existe; para substituí-lo use --force").arg(command.path));
        hostdb::removeHostDatabase(command.path);
    }
    const QString folder = QFileInfo(command.path).absolutePath();
    if (!QDir().mkpath(folder))
        throw CommandFailure(QStringLiteral("a pasta %1 não pode ser criada").arg(folder));
}

QString askRolePassword()
{
    // End of input and an empty first line both count as no password.
    const auto first = tools::PasswordPrompt::readLine(QStringLiteral("Senha do papel %1: ").arg(kRole));
    if (!first || first->isEmpty())
        throw CommandFailure(QStringLiteral("nenhuma senha informada"));
    // Confirmation is asked only on a terminal. Piped input supplies a single line, which is taken
    // as is.
    if (tools::PasswordPrompt::interactive()) {
        const auto again = tools::PasswordPrompt::readLine(QStringLiteral("Repita a senha: "));
        if (!again || *again != *first)
            throw CommandFailure(QStringLiteral("as duas senhas digitadas não conferem; nada foi alterado"));
    }
    return *first;
}

void run(const HostdbCommand &command)
{
    // main returns before run for Help, so this case only keeps the switch complete.
    switch (command.kind) {
    case HostdbCommand::Kind::Help:
        break;
    case HostdbCommand::Kind::Create:
        prepareNewFile(command);
        hostdb::createHostDatabase(command.path);
        say(QStringLiteral("banco da planta criado em %1 (sem dados: cadastre empresas e usuários com add-company e "
                           "add-user)")
                .arg(command.path));
        break;
    case HostdbCommand::Kind::Demo:
        prepareNewFile(command);
        hostdb::createDemoPlant(command.path);
        say(QStringLiteral("planta de demonstração criada em %1").arg(command.path));
        break;
    case HostdbCommand::Kind::AddCompany:
        // openHostDatabase gives an owned connection that lives only until the end of this
        // statement. The database is therefore closed right after the company is added.
        hostdb::addCompany(*hostdb::openHostDatabase(command.path), command.company, command.name);
        say(QStringLiteral("empresa %1 cadastrada em %2").arg(command.company).arg(command.path));
        break;
    case HostdbCommand::Kind::AddUser:
        hostdb::addUser(*hostdb::openHostDatabase(command.path), command.user, command.name, command.companies);
        // The user name is shown trimmed and upper-cased, the form the help says the database
        // keeps.
        say(QStringLiteral("usuário %1 cadastrado em %2").arg(command.user.trimmed().toUpper(), command.path));
        break;
    case HostdbCommand::Kind::RolePassword: {
        auto connection = hostdb::openHostDatabase(command.path);  // a missing file is named before the prompt
        hostdb::setRolePassword(*connection, kRole, askRolePassword());
        say(QStringLiteral("senha do papel %1 definida em %2").arg(kRole, command.path));
        break;
    }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // The files of a plant database hold the role's password hash and the plant's data:
    // whatever this tool creates is for its owner alone.
    umask(077);
    QCoreApplication app(argc, argv);

    HostdbCommand command;
    QString error;
    // The arguments are checked before any file is touched. A wrong command line exits with 2 and
    // points to --help.
    if (!HostdbCommand::parse(app.arguments().mid(1), command, error)) {
        std::fprintf(stderr, "korva-hostdb: %s\nVeja korva-hostdb --help.\n", qPrintable(error));
        return 2;
    }
    if (command.kind == HostdbCommand::Kind::Help) {
        std::fputs(qPrintable(HostdbCommand::helpText()), stdout);
        return 0;
    }
    try {
        run(command);
    } catch (const db::Error &e) {
        // The engine's own failures (disk full, no permission) say what, in its words; ours
        // are complete sentences.
        const QString text = e.code() != 0 ? QStringLiteral("erro do banco de dados em %1: %2").arg(command.path, e.message())
                                            : e.message();
        // A nonzero code means the engine itself failed, so the path is prefixed for context. Code
        // 0 is printed as its own message.
        std::fprintf(stderr, "korva-hostdb: %s\n", qPrintable(text));
        return 1;
    } catch (const CommandFailure &e) {
        std::fprintf(stderr, "korva-hostdb: %s\n", e.what());
        return 1;
    }
    // Both caught exception types end in status 1, and reaching here means the command completed.
    return 0;
}
