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
    const QCommandLineOption address(QStringLiteral("endereco"), QStringLiteral("Endereço em que escuta."),
                                     QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("porta"), QStringLiteral("Porta em que escuta (0: uma livre)."),
                                  QStringLiteral("n"), QStringLiteral("4001"));
    const QCommandLineOption terminator(QStringLiteral("terminador"),
                                        QStringLiteral("Fim de cada texto: nenhum, cr, lf ou crlf."), QStringLiteral("fim"),
                                        QStringLiteral("crlf"));
    cli.add({address, port, terminator});
    cli.addPlayOptions();
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        AplipackSimulator::Options options;
        options.address = cli.address(address);
        options.port = cli.port(port);
        options.terminator = cli.terminator(terminator);
        AplipackSimulator simulator(options);
        cli.applyPlay(simulator, {AplipackSimulator::noRead});
        return cli.run(simulator);
    });
}

}  // namespace korva::sim
