// korva-sim: the line simulators, one subcommand each. This file is only their table:
// each subcommand lives in its own file pair and takes its arguments (the first naming
// the program), returning the exit code.
#include "aplipack_command.h"
#include "command_line.h"
#include "controller_commands.h"
#include "opc_command.h"
#include "printer_command.h"
#include "serial_command.h"

#include <QCoreApplication>
#include <cstdio>

using namespace korva::sim;

namespace {

// One row per subcommand: the word after korva-sim, its entry point, and the line shown under
// Subcomandos.
struct Subcommand {
    const char *name;
    int (*run)(const QStringList &arguments);
    const char *summary;
};

const Subcommand subcommands[] = {
    {"aplipack", aplipackCommand, "controlador Aplipack: servidor TCP ao qual a estação se conecta"},
    {"torfresma", torfresmaCommand, "controlador Torfresma: conecta-se ao servidor da estação"},
    {"wr", wrCommand, "controlador WR Automação: conecta-se ao servidor da estação"},
    {"serial", serialCommand, "leitor de código de barras e balança em pseudo-terminais"},
    {"opc", opcCommand, "CLP com DSR/DTR e 32 tags de dados, servido ao WTClient.so"},
    {"printer", printerCommand, "impressora de etiquetas em rede: guarda cada trabalho RAW recebido"},
};

void usage(FILE *stream, bool withScripts)
{
    QString text = QStringLiteral("Uso: korva-sim <subcomando> [opções]   (korva-sim <subcomando> --help)\n\n"
                                  "Simuladores de linha para comissionar e testar uma estação de produção "
                                  "automatizada sem a linha.\n\nSubcomandos:\n");
    for (const Subcommand &s : subcommands)
        text += QStringLiteral("  %1%2\n").arg(QString::fromUtf8(s.name).leftJustified(12), QString::fromUtf8(s.summary));
    // Script help is added only for the explicit top-level --help, not to the usage printed after
    // an error.
    if (withScripts)
        text += u'\n' + scriptHelp();
    std::fputs(text.toUtf8().constData(), stream);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // value(1) is empty when no subcommand was given, which leads to the missing-subcommand
    // message.
    const QString wanted = arguments.value(1);
    if (wanted == QLatin1String("--help") || wanted == QLatin1String("-h")) {
        usage(stdout, true);
        return 0;
    }
    for (const Subcommand &s : subcommands) {
        if (wanted == QLatin1String(s.name)) {
            arguments.removeAt(1);
            // The subcommand word is removed and the program name rewritten, so the subcommand's
            // parser finds its options from index 1 and calls itself "korva-sim <name>" in its
            // messages.
            arguments[0] = QStringLiteral("korva-sim %1").arg(wanted);
            return s.run(arguments);
        }
    }
    std::fputs(wanted.isEmpty() ? "korva-sim: falta o subcomando\n\n"
                                : QStringLiteral("korva-sim: subcomando desconhecido \"%1\"\n\n").arg(wanted).toUtf8().constData(),
               stderr);
    usage(stderr, false);
    // Exit code 2, the code the subcommands also use for a wrong option.
    return 2;
}
