/*
 * Sends one request and spins a local event loop until the reply finishes or ten seconds pass,
 * then copies the status, body and headers into a plain value. postJson wraps exchange() for
 * compact JSON bodies.
 */
#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

// One real HTTP request on loopback, waited for with a time limit so a hang fails the test.
struct HttpExchange
{
    // Also 0 when a reply finished without an HTTP status, such as a refused connection.
    int status = 0; // 0: no answer in time
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Matches names without regard to case and returns the first match, or an empty array when
    // there is none.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // A body that is not a JSON object gives an empty object.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

inline HttpExchange exchange(QNetworkAccessManager &network, const QByteArray &verb,
    const QUrl &url, const QByteArray &body = {},
    const QByteArray &contentType = "application/json")
{
    QNetworkRequest request(url);
    // A Content-Type is set only when there is a body, so GET requests carry none.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Tied to the loop, so a timer that has not fired when the loop is gone does nothing.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpExchange result;
    // Only a finished reply counts; after the timeout it is aborted and the result keeps status 0.
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.headers = reply->rawHeaderPairs();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return result;
}

inline HttpExchange postJson(
    QNetworkAccessManager &network, const QUrl &url, const QJsonObject &body)
{
    // Compact JSON keeps the body to one line with no spacing.
    return exchange(network, "POST", url, QJsonDocument(body).toJson(QJsonDocument::Compact));
}
