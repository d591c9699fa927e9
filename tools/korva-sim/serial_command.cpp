/*
 * Runs the serial command: it parses the reader's framing options and a scale layout whose help
 * texts name the matching station settings. It checks the layout and builds a SerialLineSimulator
 * from these options. When asked, it writes the station's port map once the pseudo-terminals
 * exist, then hands the simulator to the shared play-and-run machinery. Errors are thrown inside
 * cli.guard, and a bad layout is thrown as a UsageError.
 */
#include "serial_command.h"

#include "command_line.h"
#include "serial_line_simulator.h"

#include <QSettings>

namespace korva::sim {

namespace {

// Points the station's port names at the pseudo-terminals in a port mapping file (the
// file's other entries stay).
void writePortMap(const QString &file, const QString &readerName, const QString &readerDevice, const QString &scaleName,
                  const QString &scaleDevice)
{
    // Only the two keys under the ports group are set, e.g. ports/COM1 for the reader's device
    // path. sync() writes the file now, and status() then reveals a failed write.
    QSettings map(file, QSettings::IniFormat);
    map.beginGroup(QStringLiteral("ports"));
    map.setValue(readerName, readerDevice);
    map.setValue(scaleName, scaleDevice);
    map.endGroup();
    map.sync();
    if (map.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("mapa de portas %1 não pode ser gravado").arg(file).toStdString());
}

}  // namespace

int serialCommand(const QStringList &arguments)
{
    CommandLine cli(QStringLiteral("serial"),
                    QStringLiteral("Leitor de código de barras e balança em pseudo-terminais, para uma estação sem "
                                   "controlador de esteira. A balança envia seu texto sem parar no leiaute da estação; "
                                   "cada caixa põe seu peso na balança e envia os 25 caracteres do leitor. Os "
                                   "dispositivos aparecem no evento \"pronto\"; --mapa-portas aponta as portas da "
                                   "estação para eles."));
    const QCommandLineOption readerStart(QStringLiteral("leitor-inicio"), QStringLiteral("Texto antes de cada leitura (StringInicioLeitor)."),
                                         QStringLiteral("texto"), QString());
    // The default is the two characters backslash and r, read through cli.escaped like any value
    // given on the command line.
    const QCommandLineOption readerStop(QStringLiteral("leitor-fim"), QStringLiteral("Texto depois de cada leitura (StringFimLeitor)."),
                                        QStringLiteral("texto"), QStringLiteral("\\r"));
    // With the defaults (start 2, end 3, weight at 2, length 6, 3 decimals, stability at 1), a
    // frame looks like the one in ScaleFrameLayout's example.
    const QCommandLineOption start(QStringLiteral("inicio"), QStringLiteral("Código do caractere de início do texto da balança (CaracterInicio; 0: nenhum)."),
                                   QStringLiteral("código"), QStringLiteral("2"));
    const QCommandLineOption end(QStringLiteral("fim"), QStringLiteral("Código do caractere de fim (CaracterFim; 0: nenhum)."),
                                 QStringLiteral("código"), QStringLiteral("3"));
    const QCommandLineOption length(QStringLiteral("tamanho"), QStringLiteral("Tamanho do texto da balança (TamanhoBuffer; 0: até o último campo)."),
                                    QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption weightAt(QStringLiteral("posicao-peso"), QStringLiteral("Posição do peso, a partir de 1 (PosicoesInicioPeso)."),
                                      QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption weightLength(QStringLiteral("tamanho-peso"), QStringLiteral("Tamanho do campo de peso (TamanhoString)."),
                                          QStringLiteral("n"), QStringLiteral("6"));
    const QCommandLineOption decimals(QStringLiteral("decimais"), QStringLiteral("Casas decimais do peso (NumeroDecimais)."),
                                      QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption point(QStringLiteral("ponto-decimal"), QStringLiteral("O campo de peso traz o ponto (\"10.250\")."));
    const QCommandLineOption stableAt(QStringLiteral("posicao-estab"), QStringLiteral("Posição do caractere de estabilidade (PosicoesInicioEstab; 0: nenhum)."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption stable(QStringLiteral("estavel"), QStringLiteral("Caractere de peso estável (CaracterEstab)."),
                                    QStringLiteral("c"), QStringLiteral("E"));
    const QCommandLineOption unstable(QStringLiteral("instavel"), QStringLiteral("Caractere de peso oscilando."), QStringLiteral("c"),
                                      QStringLiteral("I"));
    const QCommandLineOption filler(QStringLiteral("preenchimento"), QStringLiteral("Caractere das demais posições."),
                                    QStringLiteral("c"), QStringLiteral("0"));
    const QCommandLineOption frameInterval(QStringLiteral("intervalo-quadro"), QStringLiteral("Intervalo entre textos da balança."),
                                           QStringLiteral("ms"), QStringLiteral("100"));
    const QCommandLineOption unstableFrames(QStringLiteral("quadros-instaveis"),
                                            QStringLiteral("Textos marcados oscilando depois de cada troca de peso."),
                                            QStringLiteral("n"), QStringLiteral("2"));
    // This option has no default, so the scale is served over TCP only when the option is given.
    const QCommandLineOption tcp(QStringLiteral("balanca-tcp"),
                                 QStringLiteral("Também serve a balança por TCP nesta porta (balança de rede; 0: uma livre)."),
                                 QStringLiteral("porta"));
    const QCommandLineOption portMap(QStringLiteral("mapa-portas"),
                                     QStringLiteral("Grava no mapa de portas (KORVA_PORT_MAP) os nomes do leitor e da balança."),
                                     QStringLiteral("arquivo"));
    const QCommandLineOption readerName(QStringLiteral("nome-leitor"), QStringLiteral("Nome da porta do leitor no mapa."),
                                        QStringLiteral("porta"), QStringLiteral("COM1"));
    const QCommandLineOption scaleName(QStringLiteral("nome-balanca"), QStringLiteral("Nome da porta da balança no mapa."),
                                       QStringLiteral("porta"), QStringLiteral("COM2"));
    // The play options are added after these and apply to the simulator through applyPlay below.
    cli.add({readerStart, readerStop, start, end, length, weightAt, weightLength, decimals, point, stableAt, stable, unstable,
             filler, frameInterval, unstableFrames, tcp, portMap, readerName, scaleName});
    cli.addPlayOptions();
    if (const auto exit = cli.parse(arguments))
        return *exit;
    return cli.guard([&] {
        SerialLineSimulator::Options options;
        options.readerStart = cli.escaped(readerStart);
        options.readerStop = cli.escaped(readerStop);
        ScaleFrameLayout &scale = options.scale;
        // Each integer is read with the range given here; the layout check below then catches
        // combinations that the single ranges allow, e.g. stability at 4 inside a weight field at
        // 2 of length 6.
        scale.startCode = cli.integer(start, 0, 255);
        scale.endCode = cli.integer(end, 0, 255);
        scale.length = cli.integer(length, 0, 1000);
        scale.weightPosition = cli.integer(weightAt, 1, 1000);
        scale.weightLength = cli.integer(weightLength, 1, 30);
        scale.decimals = cli.integer(decimals, 0, 9);
        scale.decimalPoint = cli.isSet(point);
        scale.stabilityPosition = cli.integer(stableAt, 0, 1000);
        scale.stableChar = cli.character(stable);
        scale.unstableChar = cli.character(unstable);
        scale.filler = cli.character(filler);
        // The message is thrown as UsageError, keeping layout mistakes apart from the
        // runtime_error failures raised later.
        if (const QString problem = scale.problem(); !problem.isEmpty())
            throw UsageError(QStringLiteral("leiaute da balança: %1").arg(problem));
        // The scale repeats its text every 1 to 60000 ms; 100 ms by default.
        options.frameInterval = std::chrono::milliseconds(cli.integer(frameInterval, 1, 60000));
        // Frames marked unstable after each weight change: with 2, the first two frames after a
        // change show the unstable character and the third shows the stable one.
        options.unstableFrames = cli.integer(unstableFrames, 0, 1000);
        // When the option is set, the TCP scale port is the given value; without it, scaleTcpPort
        // stays empty and open() starts no TCP server.
        if (cli.isSet(tcp))
            options.scaleTcpPort = cli.port(tcp);
        SerialLineSimulator simulator(options);
        // The list holds these three upper-case fault marks.
        cli.applyPlay(simulator, {QStringLiteral("LEITURA-CURTA"), QStringLiteral("LEITURA-LONGA"), QStringLiteral("QUADRO-QUEBRADO")});
        if (cli.isSet(portMap)) {
            // Written once the pseudo-terminals exist, before "pronto" tells a station to come.
            simulator.onOpened([&] {
                writePortMap(cli.value(portMap), cli.value(readerName), simulator.readerDevice(), cli.value(scaleName),
                             simulator.scaleDevice());
            });
        }
        return cli.run(simulator);
    });
}

}  // namespace korva::sim
