/*
 * Builds the opc subcommand: listen options with port 4850, the server name and the three tag
 * names, each defaulting to PlcSimulator::Options, then the play options. After parsing, guard()
 * reads and trims the values, refuses empty or repeated names, and starts a PlcSimulator with
 * them. It then plays either a script whose fault steps use PlcSimulator::invalidTag or the random
 * stream drawing that mark.
 */
#include "opc_command.h"

#include "command_line.h"
#include "plc_simulator.h"

namespace korva::sim {

int opcCommand(const QStringList &arguments)
{
    // A default-built Options supplies the --help defaults, so the command line and the simulator
    // agree on them.
    const PlcSimulator::Options defaults;
    CommandLine cli(QStringLiteral("opc"),
                    QStringLiteral("CLP de uma linha Asuan, servido ao WTClient.so: tag de escrita (DSR), tag "
                                   "identificadora (DTR) e 32 tags de dados com os códigos dos caracteres do texto de "
                                   "registro. Mostra uma caixa quando DSR = 1 e DTR = 0; a caixa foi lida quando a "
                                   "estação volta DTR a 0. Na estação, o servidor OPC é \"host:porta\" deste servidor "
                                   "(ou seu nome, com KORVA_OPC_SERVER=host:porta)."));
    // Port 0 asks the system for a free port; open() reports the port actually bound.
    const auto listening = cli.addListenOptions(QStringLiteral("4850"), QStringLiteral("Porta do servidor de tags (0: uma livre)."));
    const QCommandLineOption name(QStringLiteral("nome"), QStringLiteral("Nome do servidor OPC."), QStringLiteral("nome"),
                                  defaults.serverName);
    const QCommandLineOption dsr(QStringLiteral("tag-dsr"), QStringLiteral("Tag de escrita (PLC_TAG_WRITE_ITEM1)."),
                                 QStringLiteral("nome"), defaults.dsrTag);
    const QCommandLineOption dtr(QStringLiteral("tag-dtr"), QStringLiteral("Tag identificadora (PLC_TAG_IDENTIFICADOR)."),
                                 QStringLiteral("nome"), defaults.dtrTag);
    const QCommandLineOption data(QStringLiteral("tag-dados"),
                                  QStringLiteral("Base das tags de dados, seguida de [0] a [31] (PLC_TAG_READ_ITEM1)."),
                                  QStringLiteral("nome"), defaults.dataTag);
    cli.add({name, dsr, dtr, data});
    cli.addPlayOptions();
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        PlcSimulator::Options options;
        options.address = cli.address(listening.address);
        options.port = cli.port(listening.port);
        options.serverName = cli.value(name).trimmed();
        options.dsrTag = cli.value(dsr).trimmed();
        options.dtrTag = cli.value(dtr).trimmed();
        options.dataTag = cli.value(data).trimmed();
        // Example: --tag-dsr X --tag-dtr X makes removeDuplicates() return 1 and the run is
        // refused; a blank name makes contains(QString()) true.
        QStringList tags{options.dsrTag, options.dtrTag, options.dataTag};
        if (options.serverName.isEmpty() || tags.contains(QString()) || tags.removeDuplicates() > 0)
            throw UsageError(QStringLiteral("nome do servidor e das tags não podem ser vazios nem repetidos"));
        PlcSimulator simulator(options);
        // The only fault mark this simulator accepts is the invalid tag.
        cli.applyPlay(simulator, {PlcSimulator::invalidTag});
        return cli.run(simulator);
    });
}

}  // namespace korva::sim
