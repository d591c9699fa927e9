/*
 * Tests the Aplipack simulator acting as a TCP server that a station connects to. The script is
 * parsed, checked and set, and the simulator is started. The test then connects a StationClient
 * and waits on the simulator's journal for Connected, Sent, Disconnected and Finished events. In
 * the default pacing, each proceed() call releases one script step. The station receives each step
 * as one text ending in CRLF. With Pacing::Free, no proceed() is needed, but a box is still held
 * until a station has connected.
 */
#include "aplipack_simulator.h"

#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace korva::sim;
using namespace std::chrono_literals;

namespace {

// The station's client socket: connects and collects the controller's texts, one a line.
struct StationClient {
    // The readyRead handler appends incoming bytes to partial and then cuts off every complete
    // CRLF-ended text. An unfinished tail stays in partial for the next read. For example,
    // "AB\r\nC" yields the text "AB" and leaves "C" in partial.
    explicit StationClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            partial += socket.readAll();
            qsizetype end;
            while ((end = partial.indexOf("\r\n")) >= 0) {
                texts.append(QString::fromLatin1(partial.left(end)));
                partial.remove(0, end + 2);
            }
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // Runs the event loop until at least n texts have arrived. Gives up and returns false after 30
    // seconds.
    bool waitForTexts(int n) { return QTest::qWaitFor([&] { return texts.size() >= n; }, 30000); }

    QTcpSocket socket;
    QByteArray partial;
    QStringList texts;
};

}  // namespace

TEST(AplipackSimulatorTest, EachInputSendsOneTextToTheConnectedStation)
{
    AplipackSimulator aplipack({});
    const QList<ScriptStep> script = parseScript(QStringLiteral("caixa produto=12345 etiqueta=AB12345 pecas=12 peso=12,34\n"
                                                                "falha no leido\n"
                                                                "caixa produto=777 etiqueta=9 pecas=1 peso=9,875\n"));
    aplipack.check(script);
    aplipack.setScript(script);
    aplipack.start();
    StationClient station(aplipack.port());
    ASSERT_TRUE(aplipack.journal().waitFor(SimEvent::Kind::Connected, 1, 30s));

    // Releases exactly one step. A Sent count of 1 after the text arrives shows that nothing went
    // out before proceed() was called.
    aplipack.proceed();
    ASSERT_TRUE(station.waitForTexts(1));
    EXPECT_EQ(aplipack.journal().count(SimEvent::Kind::Sent), 1) << "sent without input";
    // Built from the first script line: "01", then the label "AB12345" in seven characters, then
    // ";", then product 12345 as "012345", then 12 pieces as "012", then ";", then the weight
    // 12,34 written as "12.34".
    EXPECT_EQ(station.texts[0], QStringLiteral("01AB12345;012345012;12.34"));

    aplipack.proceed();
    ASSERT_TRUE(station.waitForTexts(2));
    // The fault line "falha no leido" arrives as the single text "NO LEIDO".
    EXPECT_EQ(station.texts[1], QStringLiteral("NO LEIDO"));

    // The station stops and starts again: a new connection gets the next box.
    station.socket.disconnectFromHost();
    ASSERT_TRUE(aplipack.journal().waitFor(SimEvent::Kind::Disconnected, 1, 30s));
    StationClient again(aplipack.port());
    ASSERT_TRUE(aplipack.journal().waitFor(SimEvent::Kind::Connected, 2, 30s));
    aplipack.proceed();
    ASSERT_TRUE(again.waitForTexts(1));
    // The third step goes to the new connection. Label 9 is padded to "0000009", product 777 to
    // "000777", and 1 piece becomes "001". The weight 9,875 keeps three decimals.
    EXPECT_EQ(again.texts[0], QStringLiteral("010000009;000777001;9.875"));
    ASSERT_TRUE(aplipack.journal().waitFor(SimEvent::Kind::Finished, 1, 30s));
    // The journal's Sent texts must match, in order, what both connections received.
    EXPECT_EQ(aplipack.journal().texts(SimEvent::Kind::Sent),
              (QStringList{station.texts[0], station.texts[1], again.texts[0]}));
}

TEST(AplipackSimulatorTest, ABoxWaitsForAStationToConnect)
{
    AplipackSimulator aplipack({});
    // In free pacing, steps run without proceed(). Even so, nothing is sent while no station is
    // connected.
    aplipack.setPacing(Pacing::Free);
    aplipack.setScript(parseScript(QStringLiteral("caixa produto=1 etiqueta=1 peso=1\n")));
    aplipack.start();
    EXPECT_EQ(aplipack.journal().count(SimEvent::Kind::Sent), 0);
    StationClient station(aplipack.port());
    ASSERT_TRUE(station.waitForTexts(1));
    // With no pecas field the pieces default to "001", and a weight of 1 is written as "1.000".
    EXPECT_EQ(station.texts[0], QStringLiteral("010000001;000001001;1.000"));
}
