/*
 * Sends one HTTP request to the integration API and turns the reply into an HttpAnswer. The
 * constructor fixes the proxy and the read time-out. setCredentials builds the
 * basic-authentication header once. Each send uses both, so requests carry the header only after
 * setCredentials has been called. Each call blocks in a local event loop until its reply finishes.
 */
#include "integration/api_http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace korva::integration {

ApiHttpClient::ApiHttpClient(const QString &proxyHost, quint16 proxyPort, int readTimeoutMs)
    : proxyPort_(proxyPort), readTimeoutMs_(readTimeoutMs)
{
    // The API's address is kept as "http://host"; the proxy wants the host alone.
    const QUrl asUrl(proxyHost.trimmed());
    proxyHost_ = asUrl.isValid() && !asUrl.host().isEmpty() ? asUrl.host() : proxyHost.trimmed();
}

void ApiHttpClient::setCredentials(const QString &user, const QString &password)
{
    authorization_ = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

HttpAnswer ApiHttpClient::send(const QByteArray &method, const QString &url, const QByteArray &body)
{
    // A fresh manager per call means no connection or cache outlives the request.
    QNetworkAccessManager manager;
    if (!proxyHost_.isEmpty())
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost_, proxyPort_));
    else
        manager.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!authorization_.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), authorization_);
    // A 3xx answer is not followed; it comes back as it is and is classed as httpError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(readTimeoutMs_);

    std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request)
                                                         : manager.sendCustomRequest(request, method, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply is already finished, its finished signal cannot arrive again, and exec would
    // wait forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        answer.body = reply->readAll();
    // Status 204 with no error sets ok, and 500 sets httpError with its body kept. Status 0 means
    // no HTTP answer arrived, so errorText carries the reason.
    if (answer.status >= 200 && answer.status < 300 && reply->error() == QNetworkReply::NoError) {
        answer.ok = true;
    } else if (answer.status != 0) {
        answer.httpError = true;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Nothing here aborts a request but the transfer time-out.
        answer.errorText = QStringLiteral("Tempo de leitura esgotado (%1 ms sem resposta)").arg(readTimeoutMs_);
    } else {
        answer.errorText = reply->errorString();
    }
    return answer;
}

}  // namespace korva::integration
