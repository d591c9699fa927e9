/*
 * Turns the host tool's command line into HostOptions and builds its help text. Parsing starts
 * from a fresh result, and --help or -h anywhere in the command line ends it with success. Every
 * other argument is either a window name, checked against the host's window list, or an option
 * looked up in a static table. Each table entry says whether the option takes a value and holds a
 * setter that stores and validates that value. The first failure stops parsing and leaves a
 * Portuguese message in error, and one last check rejects --sim used together with --iniciar.
 */
#include "host_options.h"

#include "host_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

namespace korva::host {

namespace {

using Setter = std::function<bool(HostOptions &, const QString &value, QString &error)>;

// name is matched exactly, dashes included; set stores the value into the options and returns
// false after filling the error message.
struct Option {
    const char *name;
    bool takesValue;
    Setter set;
};

// A value made only of whitespace counts as empty; the result is read from error, which parse has
// cleared and no earlier setter has filled, because the first failure stops parsing.
bool nonEmpty(const QString &option, const QString &value, QString &error)
{
    if (value.trimmed().isEmpty())
        error = QStringLiteral("%1 precisa de um valor não vazio").arg(option);
    return error.isEmpty();
}

// Surrounding whitespace is ignored, so " 12 " gives 12; "1.5", "abc" or a value beyond int range
// fail, and number is then left at 0.
bool wholeNumber(const QString &value, int &number)
{
    bool ok = false;
    number = value.trimmed().toInt(&ok);
    return ok;
}

const QList<Option> &options()
{
    // The table is built once, on the first call, and then shared by every parse.
    static const QList<Option> all = {
        {"--db", true,
         [](HostOptions &o, const QString &v, QString &e) {
             o.database = v;
             return nonEmpty(QStringLiteral("--db"), v, e);
         }},
        {"--demo", false, [](HostOptions &o, const QString &, QString &) { return o.demo = true; }},
        {"--user", true,
         [](HostOptions &o, const QString &v, QString &e) {
             // The user is trimmed and upper-cased, so " ana " is stored as "ANA", while the
             // emptiness check looks at the value as it was given.
             o.user = v.trimmed().toUpper();
             return nonEmpty(QStringLiteral("--user"), v, e);
         }},
        {"--company", true,
         [](HostOptions &o, const QString &v, QString &e) {
             // "0", "-3" and "abc" are all refused; the message quotes the value as it was given.
             if (!wholeNumber(v, o.company) || o.company < 1)
                 e = QStringLiteral("--company %1: o código da empresa deve ser um número inteiro de 1 em diante").arg(v);
             return e.isEmpty();
         }},
        {"--language", true,
         [](HostOptions &o, const QString &v, QString &e) {
             // Only 1, 2 and 3 are accepted, so "4" fails even though it parses as a number.
             if (!wholeNumber(v, o.language) || o.language < 1 || o.language > 3)
                 e = QStringLiteral("--language %1: o idioma deve ser 1 (português), 2 (espanhol) ou 3 (inglês)").arg(v);
             return e.isEmpty();
         }},
        {"--modeless", false, [](HostOptions &o, const QString &, QString &) { return o.modeless = true; }},
        {"--close-after", true,
         [](HostOptions &o, const QString &v, QString &e) {
             int ms = 0;
             // The field is changed only when the value is valid; 0 is accepted.
             if (!wholeNumber(v, ms) || ms < 0)
                 e = QStringLiteral("--close-after %1: o tempo deve ser um número inteiro de milissegundos, 0 ou mais").arg(v);
             else
                 o.closeAfterMs = ms;
             return e.isEmpty();
         }},
        {"--sim", true,
         [](HostOptions &o, const QString &v, QString &e) {
             // The line is trimmed and lower-cased before it is checked, so "WR" is accepted as
             // "wr"; the error lists every accepted line.
             o.sim = v.trimmed().toLower();
             if (!simulatedLines().contains(o.sim))
                 e = QStringLiteral("--sim %1: a linha simulada deve ser %2").arg(v, simulatedLines().join(QStringLiteral(", ")));
             return e.isEmpty();
         }},
        {"--iniciar", true,
         [](HostOptions &o, const QString &v, QString &e) {
             o.iniciar = v.trimmed();
             return nonEmpty(QStringLiteral("--iniciar"), v, e);
         }},
        {"--screenshots", true,
         [](HostOptions &o, const QString &v, QString &e) {
             o.screenshots = v;
             return nonEmpty(QStringLiteral("--screenshots"), v, e);
         }},
    };
    return all;
}

// A linear scan with an exact, case-sensitive comparison, so "--DB" is an unknown option.
const Option *findOption(const QString &name)
{
    for (const Option &o : options()) {
        if (name == QLatin1String(o.name))
            return &o;
    }
    return nullptr;
}

}  // namespace

bool HostOptions::parse(const QStringList &arguments, HostOptions &result, QString &error)
{
    // Resetting first keeps values from an earlier use of result out of this parse.
    result = HostOptions{};
    error.clear();
    // Help is checked before anything is validated, so "--user -h" or "--bogus --help" still
    // succeed with only help set.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        result.help = true;
        return true;
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // An argument without a leading dash names a window; windows keep the order given, and a
        // repeated name is appended again.
        if (!argument.startsWith(u'-')) {
            if (!findHostWindow(argument)) {
                error = QStringLiteral("janela desconhecida \"%1\" (janelas: %2)").arg(argument, hostWindowNames());
                return false;
            }
            result.windows << argument;
            continue;
        }
        // The name ends at the first '=', so "--db=a=b.db" yields the value "a=b.db".
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const Option *option = findOption(name);
        if (!option) {
            error = QStringLiteral("opção desconhecida: %1").arg(name);
            return false;
        }
        QString value;
        // A flag written with '=' is an error even when nothing follows it.
        if (!option->takesValue) {
            if (equals >= 0) {
                error = QStringLiteral("a opção %1 não leva valor").arg(name);
                return false;
            }
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
            value = arguments[++i];
        } else {
            error = QStringLiteral("falta o valor de %1").arg(name);
            return false;
        }
        // The setter has already written the message when it returns false.
        if (!option->set(result, value, error))
            return false;
    }
    // Checked only after every argument is read, so the order of the two options makes no
    // difference.
    if (!result.sim.isEmpty() && !result.iniciar.isEmpty()) {
        error = QStringLiteral("use --sim ou --iniciar, não os dois (--sim já inicia a estação na linha simulada)");
        return false;
    }
    return true;
}

// The same list validates --sim and forms the list quoted in its error message.
QStringList simulatedLines()
{
    return {QStringLiteral("aplipack"), QStringLiteral("torfresma"), QStringLiteral("wr"), QStringLiteral("opc"),
            QStringLiteral("serial")};
}

// The file lives in a "korva" folder under the user's generic data location; demo and real plants
// use different file names.
QString HostOptions::defaultDatabase(bool demo)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("korva"));
    return QDir(folder).filePath(demo ? QStringLiteral("demo-plant.db") : QStringLiteral("plant.db"));
}

QString HostOptions::databasePath() const
{
    // A relative --db is resolved against the current directory; with no --db, the default for the
    // current demo setting is used.
    return QFileInfo(database.isEmpty() ? defaultDatabase(demo) : database).absoluteFilePath();
}

QString HostOptions::helpText()
{
    QString windows;
    // A field width of -11 pads each name on the right to 11 characters, so the descriptions line
    // up after the longer names.
    for (const HostWindow &w : hostWindows())
        windows += QStringLiteral("  %1%2\n").arg(w.name, -11).arg(w.description);
    // %1 receives the window list, %2 the demo window's name, and %3 and %4 the default database
    // paths without and with --demo.
    return QStringLiteral(
               "Uso: korva-host [opções] [janelas...]\n"
               "\n"
               "Faz o papel do sistema hospedeiro (o ERP da planta) para a biblioteca de produção:\n"
               "abre o banco da planta, prepara a sessão (usuário, empresa, idioma), carrega\n"
               "libkorvaproducao.so da própria pasta, liga-a à sessão (DBSync), abre as janelas\n"
               "pedidas e finaliza a biblioteca (LibExit).\n"
               "\n"
               "Janelas:\n"
               "%1"
               "Sem janelas pedidas, com --demo abre %2; sem --demo só liga e finaliza a\n"
               "biblioteca. Uma janela que esta versão da biblioteca ainda não tem é avisada,\n"
               "com as que ela tem, sem erro.\n"
               "\n"
               "Opções:\n"
               "  --db <arquivo>         banco da planta (SQLite); padrão:\n"
               "                         %3\n"
               "                         ou, com --demo, %4\n"
               "  --demo                 usa a planta de demonstração, criando-a se o arquivo não\n"
               "                         existir\n"
               "  --user <usuário>       usuário da sessão (padrão KORVA), cadastrado e ativo\n"
               "  --company <código>     empresa da sessão (padrão 1), cadastrada\n"
               "  --language <n>         idioma: 1 português (padrão), 2 espanhol, 3 inglês\n"
               "  --modeless             abre as janelas sem esperar que fechem\n"
               "  --close-after <ms>     fecha cada janela esse tempo depois de aparecer\n"
               "                         (sem tela: 3000)\n"
               "  --screenshots <pasta>  salva a imagem de cada janela fechada automaticamente\n"
               "  --sim <linha>          com a planta de demonstração: inicia o simulador da linha\n"
               "                         (aplipack, torfresma, wr, opc, serial), abre a produção\n"
               "                         automática (estação ESTAC01) nessa linha, inicia a leitura\n"
               "                         e mostra o que o simulador envia e recebe; o simulador é\n"
               "                         parado na saída\n"
               "  --iniciar <linha>      abre a produção automática, escolhe a linha dessa descrição\n"
               "                         e inicia a leitura, como o operador (sem simulador)\n"
               "  -h, --help             mostra esta ajuda\n"
               "\n"
               "Sem tela (sem DISPLAY nem WAYLAND_DISPLAY) as janelas rodam fora da tela e são\n"
               "fechadas automaticamente.\n"
               "\n"
               "Saída: 0 feito, 1 falha (banco, usuário, empresa ou biblioteca), 2 linha de\n"
               "comando errada.\n")
        .arg(windows, demoWindow().name, defaultDatabase(false), defaultDatabase(true));
}

}  // namespace korva::host
