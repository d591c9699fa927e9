/*
 * Accepts TCP clients and answers each request line they send, in order, by reading from or
 * writing to the shared TagTable. Each socket carries a "greeted" property that is set by a valid
 * HELLO. Every other request is refused until that property is set. Lines are decoded and encoded
 * with the tag protocol. Names and texts cross the wire as 8-bit bytes and are converted to
 * QString here.
 */
#include "tag_server.h"

#include "platform/core/ansi_text.h"
#include "tag_protocol.h"

#include <QTcpSocket>

namespace korva::sim {

namespace {

namespace protocol = opc::protocol;

// Wire bytes are 8-bit; fromAnsi turns them into a QString for names and messages.
QString textOf(const std::string &bytes)
{
    return fromAnsi(QByteArray::fromStdString(bytes));
}

std::string bytesOf(const QString &text)
{
    return toAnsi(text).toStdString();
}

// Refusal messages are QStrings sent as UTF-8, unlike names, which go through toAnsi.
std::vector<std::string> refusal(const QString &message)
{
    return {"ERR", message.toStdString()};
}

}  // namespace

TagServer::TagServer(TagTable &tags, QString serverName, QObject *parent)
    : QObject(parent), tags_(tags), serverName_(std::move(serverName))
{
    connect(&server_, &QTcpServer::newConnection, this, &TagServer::accept);
}

bool TagServer::listen(const QHostAddress &address, quint16 port)
{
    return server_.listen(address, port);
}

void TagServer::close()
{
    server_.close();
    // Sockets handed out by nextPendingConnection are children of the QTcpServer, so this finds
    // every open client.
    for (QTcpSocket *client : server_.findChildren<QTcpSocket *>())
        client->abort();
}

void TagServer::accept()
{
    while (QTcpSocket *client = server_.nextPendingConnection()) {
        const QString peer = QStringLiteral("%1:%2").arg(client->peerAddress().toString()).arg(client->peerPort());
        // Each new client starts ungreeted; answer() refuses everything but HELLO until it is set.
        client->setProperty("greeted", false);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { serve(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client, peer] {
            // deleteLater is used because the socket is still emitting its signal here.
            client->deleteLater();
            emit clientDisconnected(peer);
        });
        emit clientConnected(peer);
    }
}

bool TagServer::knowsName(const QString &name) const
{
    if (name.compare(serverName_, Qt::CaseInsensitive) == 0)
        return true;
    const qsizetype colon = name.lastIndexOf(u':');
    bool ok = false;
    return colon > 0 && name.mid(colon + 1).toUShort(&ok) == port() && ok;
}

void TagServer::serve(QTcpSocket *client)
{
    while (client->canReadLine()) {
        const QByteArray line = client->readLine(qint64(protocol::maxLine) + 2);
        // A line with no LF inside the read limit is longer than the protocol allows, so the
        // connection is aborted.
        if (!line.endsWith('\n')) {
            client->abort();
            return;
        }
        // The LF is cut off here; decodeLine itself drops any CR.
        const std::vector<std::string> request = protocol::decodeLine(std::string_view(line.constData(), std::size_t(line.size() - 1)));
        client->write(QByteArray::fromStdString(protocol::encodeLine(answer(client, request))));
    }
    // More than maxLine bytes still buffered without an LF can only become an over-long line, so
    // the connection is aborted now.
    if (client->bytesAvailable() > qint64(protocol::maxLine))
        client->abort();
}

std::vector<std::string> TagServer::answer(QTcpSocket *client, const std::vector<std::string> &request)
{
    // decodeLine always yields at least one field, so front() is valid even for an empty line.
    const std::string &verb = request.front();
    if (verb == "HELLO") {
        if (request.size() != 3 || request[1] != protocol::version)
            return refusal(QStringLiteral("versão de protocolo não suportada"));
        // A name the server does not carry refuses the greeting and leaves the client ungreeted.
        if (!knowsName(textOf(request[2])))
            return refusal(QStringLiteral("este servidor é \"%1\", não \"%2\"").arg(serverName_, textOf(request[2])));
        client->setProperty("greeted", true);
        return {"OK", bytesOf(serverName_)};
    }
    // Every request other than HELLO needs an earlier successful greeting on this socket.
    if (!client->property("greeted").toBool())
        return refusal(QStringLiteral("cumprimente o servidor primeiro (HELLO)"));
    if (verb == "LIST" && request.size() == 1) {
        std::vector<std::string> reply{"OK"};
        for (const QString &name : tags_.names())
            reply.push_back(bytesOf(name));
        return reply;
    }
    if (verb == "READ" && request.size() == 2) {
        const auto tag = tags_.find(textOf(request[1]));
        if (!tag)
            return refusal(QStringLiteral("tag desconhecida: %1").arg(textOf(request[1])));
        std::vector<std::string> reply{"OK"};
        for (std::string &f : protocol::valueFields(tag->value))
            reply.push_back(std::move(f));
        // Quality is always reported as good.
        reply.push_back(std::to_string(protocol::qualityGood));
        reply.push_back(std::to_string(tag->changedMs));
        return reply;
    }
    if (verb == "WRITE" && request.size() == 4) {
        const auto value = protocol::valueFromFields(request[2], request[3]);
        if (!value)
            return refusal(QStringLiteral("valor incompreensível"));
        // TagTable::write returns an empty string when the value was taken, and a reason
        // otherwise.
        if (const QString refused = tags_.write(textOf(request[1]), *value); !refused.isEmpty())
            return refusal(refused);
        return {"OK"};
    }
    return refusal(QStringLiteral("pedido desconhecido"));
}

}  // namespace korva::sim
