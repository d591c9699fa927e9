/*
 * Tests ControllerClientSimulator as the client side that connects to a StationServer. A Torfresma
 * client sends its next text only after the station has replied to the previous one. Replies that
 * arrive together are split into separate Received events. After a dropped connection, the client
 * reconnects and moves on to the next box, logging a warning. check() refuses fault marks that
 * belong to the other vendor, reporting the script line. The journal records the Sent, Received,
 * Connected, Warning and Finished events that the tests wait on.
 */
#include "controller_client_simulator.h"
#include "station_peer.h"

#include <gtest/gtest.h>

using namespace korva::sim;
using namespace std::chrono_literals;
using korva::sim::test::StationServer;

namespace {

// Points the simulator at the station's port. The 10 ms reconnect delay lets the
// dropped-connection test come back quickly.
ControllerClientSimulator::Options towards(const StationServer &station)
{
    ControllerClientSimulator::Options o;
    o.port = station.port();
    o.reconnect = 10ms;
    return o;
}

}  // namespace

TEST(ControllerClientSimulatorTest, TorfresmaSendsEachTextOnlyAfterTheReplyToThePrevious)
{
    StationServer station;
    ControllerClientSimulator torfresma(Controller::Torfresma, towards(station));
    const QList<ScriptStep> script = parseScript(QStringLiteral("caixa produto=12345 etiqueta=123456 pecas=12 peso=10,25\n"
                                                                "falha ERRO3\n"
                                                                "texto 0000000000000000000R1000%0g\n"));
    torfresma.check(script);
    torfresma.setScript(script);
    torfresma.start();

    const QStringList replies{QStringLiteral("200: Transação OK"),
                              QStringLiteral("400: ERROR_0026: Falha comunicaçõa balança (ERRO3) Torfresma"),
                              QStringLiteral("400: ERROR_0002: Não leitura de peso na balança")};
    // On each round, the Sent count must equal the number of texts received so far. This proves
    // the next text waited for the reply.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(station.waitForTexts(i + 1));
        EXPECT_EQ(torfresma.journal().count(SimEvent::Kind::Sent), i + 1) << "sent before the reply";
        station.reply(replies[i]);
    }
    ASSERT_TRUE(torfresma.journal().waitFor(SimEvent::Kind::Finished, 1, 30s));
    EXPECT_EQ(station.texts, (QStringList{QStringLiteral("0000123450000123456R1012%10250g"), QStringLiteral("ERRO3"),
                                          QStringLiteral("0000000000000000000R1000%0g")}));
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Sent), station.texts);
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Received), replies);
    // toLine().left(10) keeps a prefix such as "enviado 1:" or "recebido 1". The expected list
    // therefore checks that each send is followed by its reply before the next send.
    QStringList order;
    for (const SimEvent &e : torfresma.journal().events()) {
        if (e.kind == SimEvent::Kind::Sent || e.kind == SimEvent::Kind::Received)
            order.append(e.toLine().left(10));
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("enviado 1:"), QStringLiteral("recebido 1"), QStringLiteral("enviado 2:"),
                                  QStringLiteral("recebido 2"), QStringLiteral("enviado 3:"), QStringLiteral("recebido 3")}));
}

TEST(ControllerClientSimulatorTest, RepliesSentTogetherAreRecordedOneByOne)
{
    StationServer station;
    ControllerClientSimulator wr(Controller::WrAutomacao, towards(station));
    wr.setScript(parseScript(QStringLiteral("falha NO READ\n")));
    wr.start();
    ASSERT_TRUE(station.waitForTexts(1));
    EXPECT_EQ(station.texts.first(), QStringLiteral("NO READ"));
    // Two replies arrive in one write with no separator between them, and they must be recorded as
    // two Received events.
    station.reply(QStringLiteral("200: Transação OK400: ERROR_9992: Erro na impressão da etiqueta testeira"));
    ASSERT_TRUE(wr.journal().waitFor(SimEvent::Kind::Received, 2, 30s));
    EXPECT_EQ(wr.journal().texts(SimEvent::Kind::Received),
              (QStringList{QStringLiteral("200: Transação OK"),
                           QStringLiteral("400: ERROR_9992: Erro na impressão da etiqueta testeira")}));
}

TEST(ControllerClientSimulatorTest, ABoxTheStationDroppedUnansweredIsFollowedOnItsNextConnection)
{
    StationServer station;
    ControllerClientSimulator torfresma(Controller::Torfresma, towards(station));
    torfresma.setScript(parseScript(QStringLiteral("caixa produto=1 etiqueta=11 peso=1\ncaixa produto=2 etiqueta=22 peso=2\n")));
    torfresma.start();
    ASSERT_TRUE(station.waitForTexts(1));
    // The station stops before answering: its server drops the controller, which comes back on its own.
    station.client->disconnectFromHost();
    // The second text after reconnecting is the second box, not a resend of the unanswered first
    // one.
    ASSERT_TRUE(station.waitForTexts(2));
    EXPECT_EQ(station.connections, 2);
    EXPECT_EQ(station.texts.last(), QStringLiteral("0000000020000000022R1001%2000g"));
    EXPECT_EQ(torfresma.journal().count(SimEvent::Kind::Connected), 2);
    // The lost exchange leaves exactly one warning, which names send 1.
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Warning),
              QStringList{QStringLiteral("conexão perdida sem resposta ao envio 1")});
    station.reply(QStringLiteral("200: Transação OK"));
    ASSERT_TRUE(torfresma.journal().waitFor(SimEvent::Kind::Finished, 1, 30s));
    // Only the single reply given after reconnecting is recorded.
    EXPECT_EQ(torfresma.journal().texts(SimEvent::Kind::Received), QStringList{QStringLiteral("200: Transação OK")});
}

TEST(ControllerClientSimulatorTest, MarksOfAnotherVendorAreRefusedWithTheirLine)
{
    ControllerClientSimulator wr(Controller::WrAutomacao, {});
    const QList<ScriptStep> script = parseScript(QStringLiteral("falha NO READ\n\nfalha ERRO3\n"));
    try {
        wr.check(script);
        FAIL() << "ERRO3 aceito pela WR";
    } catch (const ScriptError &e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO READ")));
    }
    ControllerClientSimulator torfresma(Controller::Torfresma, {});
    // Torfresma accepts its own ERRO marks, including a lowercase one, but refuses a "balanca"
    // step.
    EXPECT_NO_THROW(torfresma.check(parseScript(QStringLiteral("falha ERRO1\nfalha erro4\n"))));
    EXPECT_THROW(torfresma.check(parseScript(QStringLiteral("balanca 10\n"))), ScriptError);
}
