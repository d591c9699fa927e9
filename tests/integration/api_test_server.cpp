/*
 * Serves HTTP/1.1 on a loopback port that the system picks. A new connection gets an empty buffer
 * in buffers_, and each readyRead appends to it. readFrom then cuts out every complete request,
 * records it in requests_, and takes the next scripted answer, or the fallback when the script is
 * empty. A reply or a drop is sent at once, while a held answer waits in held_ until release()
 * writes it. Every answer closes its connection.
 */
#include "api_test_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace korva::test {

namespace {

// Gives the text after the status code in the status line; codes not listed get the generic word
// "Status", since clients go by the number.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

ApiTestServer::ApiTestServer() : server_(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which port() reads back; without a listening
    // socket no test can run, so failure ends the program.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        qFatal("ApiTestServer: cannot listen on loopback");
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal can cover several.
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            buffers_.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Dropping the buffer first keeps the hash free of a socket that is about to be
                // freed; held_ sees the deletion through its QPointer.
                buffers_.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ApiTestServer::~ApiTestServer()
{
    server_->close();
    // abort closes at once, without waiting for unwritten data.
    for (QTcpSocket *socket : buffers_.keys())
        socket->abort();
}

quint16 ApiTestServer::port() const
{
    return server_->serverPort();
}

void ApiTestServer::script(std::vector<ScriptedAnswer> answers)
{
    // Replaces any answers still left from an earlier script instead of appending to them.
    script_.assign(answers.begin(), answers.end());
}

void ApiTestServer::readFrom(QTcpSocket *socket)
{
    // operator[] creates an empty buffer when the socket has none.
    QByteArray &buffer = buffers_[socket];
    buffer += socket->readAll();
    // Loops because one read can hold several requests, or the end of one and the start of the
    // next.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Splits on '\n' only; the trimmed() calls below remove each line's '\r'.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.path = request.target.startsWith('/') ? QString::fromUtf8(request.target)
                                                      : QUrl(QString::fromUtf8(request.target)).path();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A request without Content-Length is taken to have an empty body.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With the head ending at 100 and a length of 20, the body is whole once the buffer holds
        // 124 bytes.
        if (buffer.size() < headEnd + 4 + length)
            return;  // the body is still on its way
        request.body = buffer.mid(headEnd + 4, length);
        // Consumes exactly one request, so the next iteration starts at the following one.
        buffer.remove(0, headEnd + 4 + length);
        const QByteArray authorization = request.headers.value("authorization");
        if (authorization.startsWith("Basic ")) {
            // Skips the 6 characters of "Basic " before decoding.
            const QByteArray decoded = QByteArray::fromBase64(authorization.mid(6));
            const qsizetype colon = decoded.indexOf(':');
            request.user = QString::fromUtf8(decoded.left(colon));
            request.password = QString::fromUtf8(decoded.mid(colon + 1));
        }
        requests_.push_back(request);

        ScriptedAnswer next = fallback_;
        if (!script_.empty()) {
            next = script_.front();
            script_.pop_front();
        }
        if (next.kind == ScriptedAnswer::Kind::Hold)
            held_.push_back({socket, next});
        else
            answer(socket, next);
        // Emitted after the answer is sent or held, so a handler sees the request recorded and
        // already handled.
        emit requestReceived(int(requests_.size()) - 1);
    }
}

void ApiTestServer::answer(QTcpSocket *socket, const ScriptedAnswer &answer)
{
    if (answer.kind == ScriptedAnswer::Kind::Drop) {
        socket->abort();
        return;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    response += "Content-Type: application/json; charset=utf-8\r\n";
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    // Each connection carries one request and one answer; disconnectFromHost still writes out the
    // pending response before closing.
    response += "Connection: close\r\n\r\n";
    response += answer.body;
    socket->write(response);
    socket->disconnectFromHost();
}

void ApiTestServer::release()
{
    std::vector<Pending> held;
    // Swapping empties held_ before any writing, so each held answer is written once.
    held.swap(held_);
    // A socket that disconnected and was deleted meanwhile reads as null here and is skipped.
    for (Pending &p : held)
        if (p.socket)
            answer(p.socket, {ScriptedAnswer::Kind::Reply, p.answer.status, p.answer.body});
}

}  // namespace korva::test
