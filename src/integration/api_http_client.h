#pragma once
// ApiHttpClient: one HTTP request to the integration API, on Qt's network stack
// (QNetworkAccessManager: HTTP/1.1, chunked and keep-alive answers, proxies and time-outs
// come with it; a hand-made QTcpSocket client would have to re-implement all of that).
// The request goes through the API's address as an HTTP proxy, carries the API's user and
// password as basic authentication from the first request on (not after a challenge),
// and waits for the answer in a local event loop that leaves user input alone, so the
// window that started it cannot be clicked again meanwhile. The read time-out ends a
// request when no data has moved for that long.
//
// The password is only put into the Authorization header; nothing here logs it or puts it
// into a message.

#include <QByteArray>
#include <QString>

namespace korva::integration {

struct HttpAnswer {
    bool ok = false;           // a 2xx answer arrived
    bool httpError = false;    // the server answered with another status
    int status = 0;            // the HTTP status, 0 when no answer arrived
    QByteArray body;           // the answer's body (also of an error status)
    QString errorText;         // what went wrong, when no answer arrived
};

class ApiHttpClient {
public:
    /// The proxy is `proxyHost` (a host name, or a URL whose host is taken) at `proxyPort`;
    /// an empty host means a direct connection.
    ApiHttpClient(const QString &proxyHost, quint16 proxyPort, int readTimeoutMs);

    void setCredentials(const QString &user, const QString &password);

    /// Sends `body` with method "POST", "PUT" or "GET" (GET without body), content type
    /// "application/json", and waits for the whole answer. Never throws for network
    /// failures: they come back in the answer.
    HttpAnswer send(const QByteArray &method, const QString &url, const QByteArray &body);

private:
    QString proxyHost_;
    quint16 proxyPort_;
    int readTimeoutMs_;
    QByteArray authorization_;
};

}  // namespace korva::integration
