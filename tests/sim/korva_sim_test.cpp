// korva-sim run as a person or a station's test runs it: a child process, its events read
// from its output, its input nudging it, SIGTERM stopping it.
#include "platform/io/port_name_mapping.h"
#include "simulator_process.h"
#include "station_peer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva::sim;
using namespace std::chrono_literals;
using korva::sim::test::StationServer;

namespace {

// The exit code is -1 when the process didn't end normally, for example when it crashed or was
// killed.
struct SimRun {
    int code = -1;
    QString out, err;
};

// Runs korva-sim with the given arguments. stdin is closed at once so that the program sees end of
// input. The helper waits up to 60 seconds and kills the process if it is still running. It then
// collects stdout and stderr as UTF-8.
SimRun korvaSim(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(KORVA_SIM_EXE), arguments);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << arguments.join(u' ').toStdString();
    if (p.state() != QProcess::NotRunning)
        p.kill();
    // exitCode() only carries meaning after a NormalExit, which is why a crash or kill is reported
    // as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Writes the text as UTF-8 into the temporary folder and returns the file's full path, ready to
// pass as an argument. The QFile is closed when it goes out of scope on return.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return f.fileName();
}

}  // namespace

TEST(KorvaSimTest, EverySubcommandExplainsItself)
{
    // The top-level help must show a script example and name every subcommand. Each subcommand's
    // help must begin with its usage line and describe --roteiro.
    const SimRun top = korvaSim({QStringLiteral("--help")});
    EXPECT_EQ(top.code, 0);
    EXPECT_TRUE(top.out.contains(QStringLiteral("caixa produto=12345 etiqueta=123456"))) << top.out.toStdString();
    for (const char *sub : {"aplipack", "torfresma", "wr", "serial", "opc"}) {
        const SimRun run = korvaSim({QString::fromLatin1(sub), QStringLiteral("--help")});
        EXPECT_EQ(run.code, 0) << sub;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Uso: korva-sim %1 [opções]").arg(QString::fromLatin1(sub)))) << sub;
        EXPECT_TRUE(run.out.contains(QStringLiteral("--roteiro <arquivo>"))) << sub;
        EXPECT_TRUE(top.out.contains(QString::fromLatin1(sub)));
    }
}

TEST(KorvaSimTest, WrongOptionsAndScriptsAreRefusedWithAReason)
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("bom.txt"), QStringLiteral("caixa produto=1 etiqueta=1 peso=1\n"));
    const QString bad = writeFile(dir, QStringLiteral("ruim.txt"), QStringLiteral("caixa produto=1 etiqueta=1 peso=1\nfalha ERRO3\n"));
    // The server listens on a free port chosen with 0 and keeps it busy, so simulators told to use
    // that port fail to listen.
    QTcpServer busy;
    busy.listen(QHostAddress::LocalHost, 0);
    const QString busyPort = QString::number(busy.serverPort());
    // Usage, option and script errors must exit with 2, and a failure to listen must exit with 1.
    // Each case's message must appear on stderr.
    const struct {
        QStringList arguments;
        int code;
        const char *message;
    } cases[] = {
        {{}, 2, "falta o subcomando"},
        {{QStringLiteral("frobnicate")}, 2, "subcomando desconhecido \"frobnicate\""},
        {{QStringLiteral("opc"), QStringLiteral("extra")}, 2, "argumento inesperado: extra"},
        {{QStringLiteral("opc"), QStringLiteral("--cor")}, 2, "opção desconhecida: cor"},
        {{QStringLiteral("torfresma"), QStringLiteral("--porta"), QStringLiteral("x")}, 2, "--porta deve ser um número de 0 a 65535"},
        {{QStringLiteral("opc"), QStringLiteral("--ritmo"), QStringLiteral("rapido")}, 2, "--ritmo deve ser"},
        {{QStringLiteral("aplipack"), QStringLiteral("--roteiro"), good, QStringLiteral("--aleatorio"), QStringLiteral("3")}, 2,
         "não os dois"},
        {{QStringLiteral("wr"), QStringLiteral("--roteiro"), bad}, 2, "roteiro, linha 2: falha desconhecida \"ERRO3\""},
        {{QStringLiteral("wr"), QStringLiteral("--roteiro"), dir.filePath(QStringLiteral("nada.txt"))}, 2, "não pode ser lido"},
        {{QStringLiteral("serial"), QStringLiteral("--posicao-estab"), QStringLiteral("3")}, 2, "leiaute da balança"},
        {{QStringLiteral("aplipack"), QStringLiteral("--aleatorio"), QStringLiteral("2"), QStringLiteral("--etiquetas"),
          QStringLiteral("1-99999999")},
         2, "fluxo aleatório impossível"},
        {{QStringLiteral("aplipack"), QStringLiteral("--porta"), busyPort}, 1, "não foi possível escutar"},
        {{QStringLiteral("opc"), QStringLiteral("--porta"), busyPort}, 1, "não foi possível escutar"},
    };
    for (const auto &c : cases) {
        const SimRun run = korvaSim(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments.join(u' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.message << "\n" << run.err.toStdString();
    }
}

TEST(KorvaSimTest, TorfresmaStreamRecordsTheStationsRepliesAndStopsCleanly)
{
    StationServer station;
    // Random mode sends 3 boxes with labels drawn from 100 to 101 and reconnects after 10 ms.
    SimulatorProcess torfresma(QStringLiteral(KORVA_SIM_EXE),
                               {QStringLiteral("torfresma"), QStringLiteral("--porta"), QString::number(station.port()),
                                QStringLiteral("--aleatorio"), QStringLiteral("3"), QStringLiteral("--etiquetas"),
                                QStringLiteral("100-101"), QStringLiteral("--reconexao"), QStringLiteral("10")});
    // waitReady returns the ready line that names the station's address. stderr is shown if the
    // line doesn't match.
    ASSERT_EQ(torfresma.waitReady(30s), QStringLiteral("estação em 127.0.0.1:%1").arg(station.port())) << torfresma.errorOutput().toStdString();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(station.waitForTexts(i + 1)) << torfresma.errorOutput().toStdString();
        // The second box gets an error reply, and the stream must still go on to the third box.
        station.reply(i == 1 ? QStringLiteral("400: ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)")
                             : QStringLiteral("200: Transação OK"));
    }
    ASSERT_TRUE(torfresma.journal().waitFor(SimEvent::Kind::Received, 3, 30s));
    ASSERT_TRUE(torfresma.journal().waitFor(SimEvent::Kind::Finished, 1, 30s));
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Received)[1],
              QStringLiteral("400: ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)"));
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Sent), station.texts);
    QStringList labels;
    for (const QString &t : station.texts)
        labels.append(t.mid(9, 10));
    // The label is at positions 10 to 19 of each record. Three boxes over the range 100–101 yield
    // 100, 101 and then 100 again.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("0000000100"), QStringLiteral("0000000101"), QStringLiteral("0000000100")}));
    // stop() ends the process, and exit code 0 shows that it stopped cleanly.
    EXPECT_EQ(torfresma.stop(), 0);
}

TEST(KorvaSimTest, AplipackSendsABoxPerInputLineAndEndsWithItsScript)
{
    QTemporaryDir dir;
    const QString script = writeFile(dir, QStringLiteral("aplipack.txt"),
                                     QStringLiteral("caixa produto=12345 etiqueta=AB12345 pecas=12 peso=12,34\nfalha NO LEIDO\n"));
    SimulatorProcess aplipack(QStringLiteral(KORVA_SIM_EXE), {QStringLiteral("aplipack"), QStringLiteral("--porta"),
                                                              QStringLiteral("0"), QStringLiteral("--roteiro"), script,
                                                              QStringLiteral("--sair-no-fim")});
    const QString ready = aplipack.waitReady(30s);
    // Port 0 lets the system choose a free port, and the real port is read back from the ready
    // line.
    const auto where = QRegularExpression(QStringLiteral("^servidor 127\\.0\\.0\\.1:(\\d+)$")).match(ready);
    ASSERT_TRUE(where.hasMatch()) << ready.toStdString() << aplipack.errorOutput().toStdString();
    QTcpSocket station;
    station.connectToHost(QHostAddress::LocalHost, quint16(where.captured(1).toUInt()));
    ASSERT_TRUE(aplipack.journal().waitFor(SimEvent::Kind::Connected, 1, 30s));
    QByteArray received;
    // The reader is attached before proceed(), and the simulator sends nothing until then, so no
    // bytes are missed.
    QObject::connect(&station, &QTcpSocket::readyRead, &station, [&] { received += station.readAll(); });
    aplipack.proceed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.endsWith("\r\n"); }, 30000));
    EXPECT_EQ(received, QByteArray("01AB12345;012345012;12.34\r\n"));
    aplipack.proceed();
    // With --sair-no-fim, the process exits with 0 once the last step, the fault, has been sent.
    EXPECT_EQ(aplipack.waitForExit(30s), 0);
    EXPECT_EQ(aplipack.journal().texts(SimEvent::Kind::Sent),
              (QStringList{QStringLiteral("01AB12345;012345012;12.34"), QStringLiteral("NO LEIDO")}));
}

TEST(KorvaSimTest, SerialWritesThePortMapAStationUses)
{
    QTemporaryDir dir;
    const QString map = writeFile(dir, QStringLiteral("ports.ini"), QStringLiteral("[ports]\nCOM3=/dev/ttyUSB0\n"));
    SimulatorProcess serial(QStringLiteral(KORVA_SIM_EXE), {QStringLiteral("serial"), QStringLiteral("--mapa-portas"), map,
                                                            QStringLiteral("--nome-leitor"), QStringLiteral("COM7"),
                                                            QStringLiteral("--nome-balanca"), QStringLiteral("COM8")});
    const QString ready = serial.waitReady(30s);
    // The ready line gives the device paths that the reader name COM7 and the scale name COM8 were
    // mapped to.
    const auto devices = QRegularExpression(QStringLiteral("^leitor (/dev/\\S+), balança (/dev/\\S+)$")).match(ready);
    ASSERT_TRUE(devices.hasMatch()) << ready.toStdString() << serial.errorOutput().toStdString();
    // Lookups are pointed at the map file the simulator wrote. The COM3 entry that was already
    // there must survive the rewrite.
    korva::io::PortNameMapping::setMappingFile(map);
    EXPECT_EQ(korva::io::PortNameMapping::devicePath(QStringLiteral("COM7")), devices.captured(1));
    EXPECT_EQ(korva::io::PortNameMapping::devicePath(QStringLiteral("COM8")), devices.captured(2));
    EXPECT_EQ(korva::io::PortNameMapping::devicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyUSB0"));
    // The mapping file is reset to empty so that later tests don't resolve port names through this
    // temporary map.
    korva::io::PortNameMapping::setMappingFile({});
    EXPECT_EQ(serial.stop(), 0);
}
