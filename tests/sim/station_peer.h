#pragma once
// The station's side of a controller, as small as the tests of the simulators need it: a
// server that collects the texts a controller sends (one per line) and answers what the
// test says, in the station's 8-bit code page.

#include "platform/core/ansi_text.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace korva::sim::test {

class StationServer {
public:
    StationServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            client = server.nextPendingConnection();
            ++connections;
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, c = client] {
                partial += c->readAll();
                qsizetype end;
                while ((end = partial.indexOf("\r\n")) >= 0) {
                    texts.append(fromAnsi(partial.left(end)));
                    partial.remove(0, end + 2);
                }
            });
        });
    }

    quint16 port() const { return server.serverPort(); }
    bool waitForTexts(int n) { return QTest::qWaitFor([&] { return texts.size() >= n; }, 30000); }
    void reply(const QString &text)
    {
        client->write(toAnsi(text));
        client->flush();
    }

    QTcpServer server;
    QPointer<QTcpSocket> client;
    int connections = 0;
    QByteArray partial;
    QStringList texts;
};

}  // namespace korva::sim::test
