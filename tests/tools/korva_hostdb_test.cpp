// korva-hostdb run as an administrator runs it.
#include "../support/temp_database.h"
#include "hostdb/host_database.h"
#include "platform/db/error.h"
#include "tool_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace korva::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Qt reports the User flags for the running user as well as the Owner flags. A file that only the
// test's own user may read and write therefore reads back as exactly these four flags.
QFileDevice::Permissions ownerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// Enables the role on the database as a session does; "" when the password was right.
QString enableRole(const QString &path, const QString &password)
{
    try {
        // Runs the same role statement a session would, with the password inside double quotes. A
        // db::Error turns into its message, and any other exception passes to the caller.
        korva::hostdb::openHostDatabase(path)->execute(
            QStringLiteral("BEGIN DBMS_SESSION.SET_ROLE('KORVA_USER IDENTIFIED BY \"%1\"'); END;").arg(password));
        return {};
    } catch (const korva::db::Error &e) {
        return e.message();
    }
}

// The companies a user may work for, as "1 2".
QString grants(const QString &path, const QString &user)
{
    QStringList codes;
    // Codes are ordered ascending and joined with single spaces, so a user granted companies 1 and
    // 2 gives "1 2" and a user with none gives "".
    for (const auto &row : korva::hostdb::openHostDatabase(path)
                               ->select(QStringLiteral("select codigo_empresa from korva.usuario_empresa where usuario = '%1' "
                                                       "order by codigo_empresa")
                                            .arg(user))
                               .rows)
        codes << row.at(0).toText();
    return codes.join(u' ');
}

qint64 companies(const QString &path)
{
    // Counts the rows of the company table. The tests use it to tell which database an operation
    // left behind.
    return korva::hostdb::openHostDatabase(path)->select(QStringLiteral("select count(*) from korva_fis.empresa")).rows[0][0].toInt64();
}

// A terminal for the program's standard input and output: what a person at a keyboard gives
// it. Every wait is bounded and fails the test when the bound passes.
class Terminal {
public:
    // Opens the master side of a pseudo-terminal and keeps the path of its slave. If any of the
    // three calls fails, device_ stays empty and isOpen reports false.
    Terminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            device_ = QByteArray(ptsname(master_));
    }
    ~Terminal()
    {
        // Closing the master ends the terminal. Nothing else holds this descriptor.
        if (master_ >= 0)
            close(master_);
    }
    bool isOpen() const { return !device_.isEmpty(); }

    /// Starts the program with this terminal as its controlling terminal and standard files.
    void start(QProcess &process, const QString &program, const QStringList &arguments)
    {
        // The device path is copied by value because the modifier runs in the child after the
        // fork.
        const QByteArray device = device_;
        process.setChildProcessModifier([device] {
            // setsid gives the child a new session without a controlling terminal, which TIOCSCTTY
            // needs before it can make the slave the controlling terminal.
            setsid();
            const int fd = open(device.constData(), O_RDWR);
            ioctl(fd, TIOCSCTTY, 0);
            // Standard input, output and error all become the terminal, so the program sees a
            // keyboard and a screen and no pipes.
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            // The extra descriptor is closed only when it is not one of 0 to 2, which dup2 has
            // just filled.
            if (fd > 2)
                close(fd);
        });
        process.start(program, arguments);
    }

    /// Reads what the program shows until `text` appears on the terminal.
    void waitFor(const std::string &text)
    {
        // When the bound passes first, readUntil just stops, and this expectation is what fails
        // the test.
        readUntil([&] { return shown_.find(text) != std::string::npos; });
        EXPECT_THAT(shown_, HasSubstr(text));
    }
    /// Reads what is left once the program has ended and closed the terminal.
    void drain()
    {
        // The predicate never holds, so this returns true only when a read reports that the
        // program closed its end. It returns false when the 30-second bound passes.
        EXPECT_TRUE(readUntil([] { return false; })) << "the terminal stayed open";
    }
    // Writing to the master is typing. The whole key sequence must be written in one call.
    void type(const QByteArray &keys) { EXPECT_EQ(write(master_, keys.constData(), size_t(keys.size())), keys.size()); }
    const std::string &shown() const { return shown_; }

private:
    // True when the program closed its end (the reads end with an error).
    bool readUntil(const std::function<bool()> &done)
    {
        // One deadline covers the whole wait. poll gets only the time that remains, so repeated
        // reads cannot stretch the bound.
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) {
            pollfd p{master_, POLLIN, 0};
            // A poll that times out (0) or fails (<0) ends the wait as not closed.
            if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            // A read of 0 bytes or an error on the master means the slave side has gone, which is
            // how drain detects that the program ended.
            if (n <= 0)
                return true;
            shown_.append(buffer, size_t(n));
        }
        return false;
    }

    int master_ = -1;
    QByteArray device_;
    std::string shown_;
};

}  // namespace

// Help goes to standard output only and names the usage of every command.
TEST(KorvaHostdb, HelpDescribesEveryCommandAndAWrongLineIsAUsageError)
{
    const ToolRun help = korvaHostdb({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char *command : {"create [--force] <arquivo>", "demo [--force] <arquivo>",
                                "add-company <arquivo> <código> <razão social>", "add-user <arquivo> <usuário> <nome>",
                                "role-password <arquivo>"})
        EXPECT_THAT(help.out, HasSubstr(command));

    // Each malformed command line must end with status 2, write nothing to standard output and
    // name the mistake on standard error.
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{}, "falta o comando"},
        {{QStringLiteral("apaga"), QStringLiteral("x.db")}, "comando desconhecido \"apaga\""},
        {{QStringLiteral("create")}, "create espera 1 argumento(s); uso: korva-hostdb create [--force] <arquivo>"},
        {{QStringLiteral("add-user"), QStringLiteral("x.db"), QStringLiteral("joao")},
         "uso: korva-hostdb add-user <arquivo> <usuário> <nome>"},
        {{QStringLiteral("add-company"), QStringLiteral("x.db"), QStringLiteral("um"), QStringLiteral("Empresa")},
         "o código da empresa deve ser um número inteiro, não \"um\""},
        {{QStringLiteral("role-password"), QStringLiteral("--force"), QStringLiteral("x.db")},
         "opção desconhecida para role-password: --force"},
        {{QStringLiteral("add-user"), QStringLiteral("x.db"), QStringLiteral("joao"), QStringLiteral("João"), QStringLiteral("1"),
          QStringLiteral("dois")},
         "o código da empresa deve ser um número inteiro, não \"dois\""},
    };
    for (const auto &c : cases) {
        const ToolRun run = korvaHostdb(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(run.out, "");
    }
}

// The administrator's walkthrough: a new plant database that korva-host opens without
// anything edited by hand.
TEST(KorvaHostdb, AnAdministratorMakesAPlantDatabaseTheHostCanOpen)
{
    TempDatabase folder;
    const QString plant = QDir(folder.folder()).filePath(QStringLiteral("planta/plant.db"));
    ToolRun run = korvaHostdb({QStringLiteral("create"), plant});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("banco da planta criado em " + plant.toStdString()));

    // Steps run in order against one file. Each depends on what the earlier ones left, and each
    // expects either success with a message on standard output or status 1 with the message on
    // standard error.
    const struct {
        QStringList arguments;
        int status;
        const char *message;
    } steps[] = {
        {{QStringLiteral("add-company"), plant, QStringLiteral("1"), QStringLiteral("Frigorífico Modelo Ltda")}, 0,
         "empresa 1 cadastrada"},
        {{QStringLiteral("add-company"), plant, QStringLiteral("1"), QStringLiteral("Outra")}, 1, "A empresa 1 já está cadastrada."},
        {{QStringLiteral("add-company"), plant, QStringLiteral("0"), QStringLiteral("Outra")}, 1,
         "O código da empresa deve ser um número de 1 a 999999."},
        {{QStringLiteral("add-user"), plant, QStringLiteral("joana"), QStringLiteral("Joana Prado")}, 0, "usuário JOANA cadastrado"},
        {{QStringLiteral("add-user"), plant, QStringLiteral("Joana"), QStringLiteral("Joana Prado")}, 1,
         "O usuário JOANA já está cadastrado."},
        {{QStringLiteral("add-user"), plant, QStringLiteral("jo ana"), QStringLiteral("Joana")}, 1,
         "\"jo ana\" não serve como nome de usuário"},
        {{QStringLiteral("add-user"), plant, QStringLiteral("pedro"), QStringLiteral(" ")}, 1, "O nome do usuário não pode ficar vazio."},
        {{QStringLiteral("add-company"), plant, QStringLiteral("2"), QStringLiteral("Filial Norte")}, 0, "empresa 2 cadastrada"},
        {{QStringLiteral("add-user"), plant, QStringLiteral("pedro"), QStringLiteral("Pedro Lima"), QStringLiteral("2"),
          QStringLiteral("2")},
         0, "usuário PEDRO cadastrado"},
        {{QStringLiteral("add-user"), plant, QStringLiteral("ana"), QStringLiteral("Ana Reis"), QStringLiteral("1"), QStringLiteral("7")},
         1, "A empresa 7 não está cadastrada"},
    };
    for (const auto &s : steps) {
        run = korvaHostdb(s.arguments);
        EXPECT_EQ(run.status, s.status) << s.message << run.err;
        // A success is checked on standard output and a failure on standard error, chosen by the
        // step's expected status.
        EXPECT_THAT(s.status == 0 ? run.out : run.err, HasSubstr(s.message));
    }

    // Without companies named, a user works for every company there is.
    EXPECT_EQ(grants(plant, QStringLiteral("JOANA")), QStringLiteral("1"));
    EXPECT_EQ(grants(plant, QStringLiteral("PEDRO")), QStringLiteral("2"));
    EXPECT_EQ(korva::hostdb::openHostDatabase(plant)->select(QStringLiteral("select count(*) from korva.usuario where usuario = 'ANA'"))
                  .rows[0][0]
                  .toInt64(),
              0);

    // The role password from standard input, as a script gives it.
    run = korvaHostdb({QStringLiteral("role-password"), plant}, "Papel-da-Planta 7\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("senha do papel KORVA_USER definida"));
    EXPECT_EQ(enableRole(plant, QStringLiteral("Papel-da-Planta 7")), QString());
    // A prefix of the right password must be refused with the database's own error code.
    EXPECT_THAT(enableRole(plant, QStringLiteral("Papel-da-Planta")).toStdString(), HasSubstr("ORA-01979"));

    // Every file of the database is its owner's alone, and so is the folder made for it.
    const QStringList files = QDir(QFileInfo(plant).absolutePath()).entryList(QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("plant.db")));
    // Every file in the folder must carry exactly the owner-only flags, which covers any companion
    // files SQLite makes next to plant.db.
    for (const QString &f : files)
        EXPECT_EQ(QFileInfo(QFileInfo(plant).dir().filePath(f)).permissions(), ownerOnly()) << f.toStdString();
    // For the folder, only the absence of read and write for others is required.
    EXPECT_EQ(QFileInfo(QFileInfo(plant).absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // korva-host opens the new plant as the user JOANA. Without --company it lands on company 1.
    const ToolRun host = korvaHost({QStringLiteral("--db"), plant, QStringLiteral("--user"), QStringLiteral("joana"),
                                    QStringLiteral("--close-after"), QStringLiteral("0"), QStringLiteral("cortes")});
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_THAT(host.out, HasSubstr("usuário JOANA, empresa 1"));
    EXPECT_THAT(host.out, HasSubstr("janela cortes (TF_Corte) fechada"));
}

TEST(KorvaHostdb, AnExistingDatabaseIsReplacedOnlyWithForce)
{
    TempDatabase file;
    ASSERT_EQ(korvaHostdb({QStringLiteral("demo"), file.path()}).status, 0);
    ASSERT_EQ(korvaHostdb({QStringLiteral("add-company"), file.path(), QStringLiteral("3"), QStringLiteral("Terceira")}).status, 0);
    ASSERT_EQ(companies(file.path()), 3);

    // Without --force, both demo and create refuse an existing file with status 1 and leave it
    // untouched, still with three companies.
    for (const char *command : {"demo", "create"}) {
        const ToolRun refused = korvaHostdb({QString::fromLatin1(command), file.path()});
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_THAT(refused.err, HasSubstr(file.path().toStdString() + " já existe; para substituí-lo use --force"));
        EXPECT_EQ(companies(file.path()), 3) << command;
    }
    // --force is accepted before or after the file name. demo brings back its two companies, and
    // create leaves an empty plant with none.
    ToolRun forced = korvaHostdb({QStringLiteral("demo"), QStringLiteral("--force"), file.path()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(companies(file.path()), 2);
    forced = korvaHostdb({QStringLiteral("create"), file.path(), QStringLiteral("--force")});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(companies(file.path()), 0);
}

TEST(KorvaHostdb, RolePasswordsNoSessionCouldUseAreRefused)
{
    TempDatabase file;
    ASSERT_EQ(korvaHostdb({QStringLiteral("create"), file.path()}).status, 0);
    // Each case must end with status 1: a password with a double quote, an empty line, no input at
    // all, or a database file that does not exist.
    const struct {
        QString path;
        QByteArray input;
        const char *message;
    } cases[] = {
        {file.path(), "com \"aspas\"\n", "A senha do papel KORVA_USER não pode conter aspas duplas (\")."},
        {file.path(), "\n", "nenhuma senha informada"},
        {file.path(), "", "nenhuma senha informada"},
        {file.path() + QStringLiteral(".nao"), "qualquer\n", "não existe"},
    };
    for (const auto &c : cases) {
        const ToolRun run = korvaHostdb({QStringLiteral("role-password"), c.path}, c.input);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // The error text never repeats the typed password, checked here through the part of it
        // that follows the word with quotes.
        EXPECT_THAT(run.err, Not(HasSubstr("aspas\"")));  // the password itself is never shown
    }
}

TEST(KorvaHostdb, OnATerminalThePasswordIsAskedTwiceAndNeverShown)
{
    TempDatabase file;
    ASSERT_EQ(korvaHostdb({QStringLiteral("create"), file.path()}).status, 0);

    // Runs role-password on a fresh pseudo-terminal, answers both prompts and returns the exit
    // code with everything the terminal showed. It returns -1 and empty text when no terminal
    // could be opened.
    const auto typeAt = [&](const QByteArray &first, const QByteArray &second) {
        Terminal terminal;
        if (!terminal.isOpen()) {
            ADD_FAILURE() << "no pseudo-terminal";
            return std::pair(-1, std::string());
        }
        QProcess tool;
        // The child gets the terminal as its controlling terminal before the program starts, so it
        // prompts as it would for a person.
        terminal.start(tool, QStringLiteral(KORVA_HOSTDB_EXE), {QStringLiteral("role-password"), file.path()});
        EXPECT_TRUE(tool.waitForStarted(30000));
        terminal.waitFor("Senha do papel KORVA_USER: ");
        terminal.type(first + '\n');
        terminal.waitFor("Repita a senha: ");
        terminal.type(second + '\n');
        EXPECT_TRUE(tool.waitForFinished(30000));
        // Draining after the program exits collects the last output and checks that the terminal
        // really closed.
        terminal.drain();
        return std::pair(tool.exitCode(), terminal.shown());
    };

    const auto [status, shown] = typeAt("Segredo-Digitado", "Segredo-Digitado");
    EXPECT_EQ(status, 0) << shown;
    EXPECT_THAT(shown, HasSubstr("senha do papel KORVA_USER definida"));
    // A pseudo-terminal echoes typed keys by default, so a password missing from what was shown
    // means the program turned echo off while it read.
    EXPECT_THAT(shown, Not(HasSubstr("Segredo")));
    EXPECT_EQ(enableRole(file.path(), QStringLiteral("Segredo-Digitado")), QString());

    // The two entries differ only in their last character. The program must end with status 1, say
    // that nothing changed and show neither entry.
    const auto [mismatch, told] = typeAt("Outra-Senha", "Outra-Senhx");
    EXPECT_EQ(mismatch, 1) << told;
    EXPECT_THAT(told, HasSubstr("as duas senhas digitadas não conferem; nada foi alterado"));
    EXPECT_THAT(told, Not(HasSubstr("Outra")));
    // The password set in the first run still enables the role, so a mismatch leaves the old one
    // in place.
    EXPECT_EQ(enableRole(file.path(), QStringLiteral("Segredo-Digitado")), QString());
}
