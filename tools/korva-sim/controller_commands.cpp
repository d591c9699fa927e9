/*
 * Builds the torfresma and wr subcommands from one routine. Both share the endpoint, reconnect and
 * terminator options, and they differ only in the name, the default port (4002 or 4003) and the
 * fault marks. Options are declared and parsed first. The values are checked and the simulator is
 * created only inside guard(), so a UsageError or script error thrown there becomes a message and
 * an exit code.
 */
#include "controller_commands.h"

#include "command_line.h"
#include "controller_client_simulator.h"

namespace korva::sim {

namespace {

int controllerCommand(Controller controller, const QStringList &arguments)
{
    const bool torfresma = controller == Controller::Torfresma;
    // The marks are joined into the help text, so --help lists exactly the marks a fault step may
    // use.
    const QString marks = ControllerClientSimulator::faultMarks(controller).join(QLatin1String(", "));
    CommandLine cli(torfresma ? QStringLiteral("torfresma") : QStringLiteral("wr"),
                    QStringLiteral("Controlador de esteira %1: conecta-se ao servidor da estação (porta de automação "
                                   "da linha), envia por caixa o texto de registro ou uma marca de erro (%2) e mostra as "
                                   "respostas \"200: \", \"400: \" e \"500: \" que recebe.")
                        .arg(torfresma ? QStringLiteral("Torfresma") : QStringLiteral("WR Automação"), marks));
    const QCommandLineOption host(QStringLiteral("endereco"), QStringLiteral("Endereço da estação."), QStringLiteral("host"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("porta"), QStringLiteral("Porta do servidor da estação."), QStringLiteral("n"),
                                  torfresma ? QStringLiteral("4002") : QStringLiteral("4003"));
    const QCommandLineOption reconnect(QStringLiteral("reconexao"),
                                       QStringLiteral("Espera entre tentativas de conexão enquanto a estação não atende."),
                                       QStringLiteral("ms"), QStringLiteral("1000"));
    // Registration order is the --help order: endpoint and reconnect first, then the terminator,
    // then the play options.
    cli.add({host, port, reconnect});
    const QCommandLineOption terminator = cli.addTerminatorOption();
    cli.addPlayOptions();
    // A value here means --help was shown or parsing failed; it is returned before anything
    // starts.
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        ControllerClientSimulator::Options options;
        options.host = cli.value(host).trimmed();
        options.port = cli.port(port);
        // integer() is given the range 1 to 3600000, that is, one millisecond to one hour between
        // attempts.
        options.reconnect = std::chrono::milliseconds(cli.integer(reconnect, 1, 3600000));
        options.terminator = cli.terminator(terminator);
        // A blank host has nowhere to connect and port 0 cannot be dialled, so both are refused as
        // usage errors.
        if (options.host.isEmpty() || options.port == 0)
            throw UsageError(QStringLiteral("informe o endereço e a porta (1 a 65535) do servidor da estação"));
        ControllerClientSimulator simulator(controller, options);
        // The same mark list shown in the help is used to check the script's fault steps or to
        // feed the random stream.
        cli.applyPlay(simulator, ControllerClientSimulator::faultMarks(controller));
        // The simulator lives in this lambda, so run() returns before it is destroyed, and its
        // destructor stops it.
        return cli.run(simulator);
    });
}

}  // namespace

int torfresmaCommand(const QStringList &arguments)
{
    return controllerCommand(Controller::Torfresma, arguments);
}

int wrCommand(const QStringList &arguments)
{
    return controllerCommand(Controller::WrAutomacao, arguments);
}

}  // namespace korva::sim
