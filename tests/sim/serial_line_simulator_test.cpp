/*
 * Drives SerialLineSimulator through the station's own serial port, packet splitter and scale
 * parser. The reader's texts end in "\r", and the scale's frames run from STX to ETX. Script steps
 * advance one per proceed() call, except under free pacing, and the journal records what was sent.
 * Further tests cover a scale reached over TCP and scripts that check() refuses.
 */
#include "devices/U_RotinaBalanca.h"
#include "platform/core/ansi_text.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/serial_port.h"
#include "serial_line_simulator.h"

#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::sim;
using namespace std::chrono_literals;

namespace {

// A snapshot of the parser right after one scale packet, so a later frame cannot overwrite the
// result.
struct Reading {
    QString text;
    bool processed;
    double kg;
    bool stable;
};

// The station's parser for the simulator's default layout.
devices::TBalanca parser()
{
    const ScaleFrameLayout l;
    devices::TBalanca b;
    b.setPosicaoInicioPeso(std::int16_t(l.weightPosition));
    b.setTamanhoPeso(std::int16_t(l.weightLength));
    b.setCasasDecimaisPeso(std::int16_t(l.decimals));
    b.setPosicaoCaracterEstabilizacao(std::int16_t(l.stabilityPosition));
    b.setCaracterPesoEstavel(QString(l.stableChar));
    b.setUtilizaEstabilizacaoBalanca(devices::TEstabilizacaoBalanca::PorCaracter);
    b.setCaracterInicioString(l.startCode);
    // The buffer length is the length of the default layout's text.
    b.setTamanhoBuffer(std::int16_t(l.text(0, true).size()));
    return b;
}

// A serial port of the station with its packet splitter, opened and emptied as the
// station opens its ports.
struct StationPort {
    // The port is emptied right after it opens, as the station does; the free-pacing test depends
    // on the simulator sending only after this.
    StationPort(const QString &device, const QByteArray &start, const QByteArray &stop)
    {
        port.setPort(device);
        splitter.setMarks(start, stop);
        splitter.setComPort(&port);
        QObject::connect(&splitter, &io::PacketSplitter::packet, &splitter,
                         [this](const QByteArray &p) { packets.append(fromAnsi(p).trimmed()); });
        port.open();
        port.clearBuffers(true, true);
    }

    io::SerialPort port;
    io::PacketSplitter splitter;
    QStringList packets;
};

SerialLineSimulator::Options fastScale()
{
    SerialLineSimulator::Options o;
    // A 2 ms frame interval keeps the scale's frames coming fast enough for the waits to finish
    // quickly.
    o.frameInterval = 2ms;
    return o;
}

}  // namespace

TEST(SerialLineSimulatorTest, ReaderTextsAndScaleFramesReachTheStationsPorts)
{
    SerialLineSimulator line(fastScale());
    const QList<ScriptStep> script = parseScript(QStringLiteral("caixa produto=12345 etiqueta=123456 pecas=12 peso=10,25\n"
                                                                "falha leitura-curta\n"
                                                                "falha quadro-quebrado\n"
                                                                "balanca 3,5\n"
                                                                "falha leitura-longa\n"));
    // check() runs on the script before it is set and throws ScriptError for steps the line cannot
    // play.
    line.check(script);
    line.setScript(script);
    line.start();
    StationPort reader(line.readerDevice(), {}, "\r");
    StationPort scale(line.scaleDevice(), "\x02", "\x03");
    devices::TBalanca balanca = parser();
    QList<Reading> readings;
    QObject::connect(&scale.splitter, &io::PacketSplitter::packet, &scale.splitter, [&](const QByteArray &p) {
        balanca.processarString(fromAnsi(p).trimmed());
        readings.append({fromAnsi(p), balanca.StringProcessada(), balanca.Peso(), balanca.PesoEstavel()});
    });

    line.proceed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.packets.size() == 1; }, 30000));
    // The splitter cuts each packet at "\r", and the packet is trimmed before it is stored.
    EXPECT_EQ(reader.packets[0], QStringLiteral("0000123450000123456R1012%"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return balanca.PesoEstavel() && balanca.Peso() == 10.25; }, 30000));

    line.proceed();  // a short reading; then a garbled frame and 3.5 kg on the scale
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.packets.size() == 2; }, 30000));
    // A short reading drops the final '%', leaving 24 characters where a full reading has 25.
    EXPECT_EQ(reader.packets[1], QStringLiteral("0000123450000123456R1012"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return balanca.PesoEstavel() && balanca.Peso() == 3.5; }, 30000));
    // The first frame the parser could not process is the garbled one, and it leaves 10.25 in
    // place. The next three frames show 3.5: the first two are unstable and the third is stable.
    const auto garbled = std::find_if(readings.begin(), readings.end(), [](const Reading &r) { return !r.processed; });
    ASSERT_NE(garbled, readings.end());
    EXPECT_EQ(garbled->kg, 10.25) << "a garbled frame keeps the last weight";
    ASSERT_GE(readings.end() - garbled, 4);
    EXPECT_EQ(garbled[1].kg, 3.5);
    EXPECT_FALSE(garbled[1].stable) << "the first frames after a change oscillate";
    EXPECT_FALSE(garbled[2].stable);
    EXPECT_TRUE(garbled[3].stable);

    line.proceed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.packets.size() == 3; }, 30000));
    // A long reading has 26 characters, one more than a full reading.
    EXPECT_EQ(reader.packets[2].size(), 26);
    // Every text the simulator journals as Sent arrived at the station's port whole and in order.
    EXPECT_EQ(line.journal().texts(SimEvent::Kind::Sent), reader.packets);
}

// A line already running when the station starts: the first box's reader text is sent once
// the station has opened and emptied its reader port, not before (it would be emptied away).
TEST(SerialLineSimulatorTest, TheFirstReaderTextWaitsForTheStationToOpenItsPort)
{
    SerialLineSimulator line(fastScale());
    // With free pacing the script runs without proceed() calls.
    line.setPacing(Pacing::Free);
    line.setScript(parseScript(QStringLiteral("caixa produto=12345 etiqueta=123456 pecas=12 peso=10,25\n")));
    line.start();
    EXPECT_TRUE(line.journal().texts(SimEvent::Kind::Sent).isEmpty());
    StationPort reader(line.readerDevice(), {}, "\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.packets.size() == 1; }, 30000));
    EXPECT_EQ(reader.packets[0], QStringLiteral("0000123450000123456R1012%"));
    EXPECT_EQ(line.journal().texts(SimEvent::Kind::Connected).size(), 1);
}

TEST(SerialLineSimulatorTest, NetworkScaleSendsTheSameFramesToAConnectedStation)
{
    SerialLineSimulator::Options o = fastScale();
    // Port 0 turns on the TCP scale; after start() scaleTcpPort() reports the port actually used.
    o.scaleTcpPort = 0;
    SerialLineSimulator line(o);
    line.setScript(parseScript(QStringLiteral("balanca 2,5\n")));
    line.start();
    ASSERT_NE(line.scaleTcpPort(), 0);
    QTcpSocket station;
    devices::TBalanca balanca = parser();
    // Each chunk is passed to geraStringLeitura as it arrives, and only complete texts reach
    // processarString.
    QObject::connect(&station, &QTcpSocket::readyRead, &station, [&] {
        const QString text = balanca.geraStringLeitura(fromAnsi(station.readAll()));
        if (!text.isEmpty())
            balanca.processarString(text);
    });
    station.connectToHost(QHostAddress::LocalHost, line.scaleTcpPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return balanca.PesoEstavel() && balanca.Peso() == 2.5; }, 30000));
    EXPECT_EQ(line.journal().texts(SimEvent::Kind::State).first(), QStringLiteral("balança 2,500 kg"));
}

TEST(SerialLineSimulatorTest, WeightsBeyondTheScalesFieldAreRefused)
{
    SerialLineSimulator line({});
    // 1000 kg does not fit the six-digit, three-decimal field. ERRO3 is not a fault this line can
    // play, while 999,999 kg fits exactly.
    EXPECT_THROW(line.check(parseScript(QStringLiteral("caixa produto=1 etiqueta=1 peso=1000\n"))), ScriptError);
    EXPECT_THROW(line.check(parseScript(QStringLiteral("falha ERRO3\n"))), ScriptError);
    EXPECT_NO_THROW(line.check(parseScript(QStringLiteral("falha sem-peso\nfalha quadro-curto\nbalanca 999,999\n"))));
}
