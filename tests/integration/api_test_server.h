#pragma once
// A real HTTP server on loopback that plays the integration API for the tests: it reads
// each request (request line, headers, body by Content-Length), records it, and answers
// what the test scripted: a status and a body, no answer at all until the test releases
// it (held), or a dropped connection. Requests are taken in either form a client sends:
// the path alone, or the absolute URL a client sends through a proxy.
//
// The server lives on the test's thread; the client under test waits in a local event
// loop, which serves the server too.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace korva::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray target;               // as sent: "/api/x" or "http://host/api/x"
    QString path;                    // the path of the target
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QString user;                    // from basic authentication, empty when none
    QString password;
};

struct ScriptedAnswer {
    enum class Kind { Reply, Hold, Drop };
    Kind kind = Kind::Reply;
    int status = 200;
    QByteArray body;

    static ScriptedAnswer reply(const QByteArray &body, int status = 200) { return {Kind::Reply, status, body}; }
    /// The answer is written only when the test calls release() (never, when it does not).
    static ScriptedAnswer held(const QByteArray &body, int status = 200) { return {Kind::Hold, status, body}; }
    static ScriptedAnswer drop() { return {Kind::Drop, 0, {}}; }
};

class ApiTestServer : public QObject {
    Q_OBJECT
public:
    ApiTestServer();
    ~ApiTestServer() override;  // closes every connection and stops listening

    quint16 port() const;
    /// Answers the coming requests in order; once the script is used up, `fallback`.
    void script(std::vector<ScriptedAnswer> answers);
    void setFallback(const ScriptedAnswer &answer) { fallback_ = answer; }

    const std::vector<RecordedRequest> &requests() const { return requests_; }
    /// Writes the answers held so far.
    void release();

signals:
    /// A whole request arrived (its index in requests()).
    void requestReceived(int index);

private:
    struct Pending {
        QPointer<QTcpSocket> socket;
        ScriptedAnswer answer;
    };
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const ScriptedAnswer &answer);

    QTcpServer *server_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    std::deque<ScriptedAnswer> script_;
    ScriptedAnswer fallback_ = ScriptedAnswer::reply(R"({"result":1,"status":"OK"})");
    std::vector<RecordedRequest> requests_;
    std::vector<Pending> held_;
};

}  // namespace korva::test
