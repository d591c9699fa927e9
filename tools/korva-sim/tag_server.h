#pragma once
// sim::TagServer: serves a TagTable to OPC client libraries over the loopback protocol of
// tools/wtclient/tag_protocol.h. Any number of clients; each one's requests are answered
// in order. A client must greet with the server's name or with the server's own address
// ("127.0.0.1:4850"); a request line longer than the protocol allows ends its connection.

#include "tag_table.h"

#include <QHostAddress>
#include <QTcpServer>

class QTcpSocket;

namespace korva::sim {

class TagServer : public QObject {
    Q_OBJECT
public:
    TagServer(TagTable &tags, QString serverName, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return server_.errorString(); }
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }
    void close();

signals:
    void clientConnected(const QString &peer);
    void clientDisconnected(const QString &peer);

private:
    void accept();
    void serve(QTcpSocket *client);
    std::vector<std::string> answer(QTcpSocket *client, const std::vector<std::string> &request);
    bool knowsName(const QString &name) const;

    TagTable &tags_;
    QString serverName_;
    QTcpServer server_;
};

}  // namespace korva::sim
