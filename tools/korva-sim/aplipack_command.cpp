/*
 * Builds the aplipack subcommand: it declares the listen, terminator and play options, parses the
 * arguments, then builds an AplipackSimulator from those values and runs it inside guard(), so
 * invalid values become exit codes instead of escaping as exceptions.
 */
#include "aplipack_command.h"

#include "aplipack_simulator.h"
#include "command_line.h"

namespace korva::sim {

int aplipackCommand(const QStringList &arguments)
{
    CommandLine cli(QStringLiteral("aplipack"),
                    QStringLiteral("Controlador de esteira Aplipack: escuta na porta configurada na linha (porta de "
                                   "automação); a estação se conecta e recebe, por caixa, o texto da Aplipack (id da "
                                   "etiqueta, produto, peças, peso em kg) ou \"NO LEIDO\"."));
    const auto listening = cli.addListenOptions(QStringLiteral("4001"), QStringLiteral("Porta em que escuta (0: uma livre)."));
    const QCommandLineOption terminator = cli.addTerminatorOption();
    cli.addPlayOptions();
    // A result here means help was printed or the arguments were rejected, and that exit code is
    // returned before any simulator exists.
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        AplipackSimulator::Options options;
        options.address = cli.address(listening.address);
        options.port = cli.port(listening.port);
        options.terminator = cli.terminator(terminator);
        AplipackSimulator simulator(options);
        // NO LEIDO is the only fault mark this line offers to a random stream of boxes.
        cli.applyPlay(simulator, {AplipackSimulator::noRead});
        return cli.run(simulator);
    });
}

}  // namespace korva::sim
