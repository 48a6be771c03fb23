#pragma once

#include "core/errors.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <optional>

struct HttpResponse
{
    int status = 0;
    // The body decoded from JSON; a body that is not JSON arrives as a text, an empty one as null.
    QJsonValue body;
};

// A transport failure or a status outside 200-299. Its text names the request and the outcome
// but never a body or a header value, so it is safe to print.
class ClientError : public Error
{
public:
    ClientError(QString method, QUrl url, std::optional<int> status, QString reason);

    const QString &method() const { return _method; }
    const QUrl &url() const { return _url; }
    // Absent when no answer arrived.
    std::optional<int> status() const { return _status; }
    QString toString() const override;

private:
    QString _method;
    QUrl _url;
    std::optional<int> _status;
    QString _reason;
};

// JSON over HTTP(S). TLS is always verified: certificate errors fail the request.
class HttpClient
{
public:
    explicit HttpClient(QUrl baseUrl = {});
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    const QUrl &baseUrl() const { return _baseUrl; }

    // Limits each request; zero (the default) means no limit.
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

    // POSTs `body` as "application/json" to the base URL followed by `path` (or to `path` alone
    // when it is an absolute URL).
    QCoro::Task<HttpResponse> post(QString path, QJsonObject body);
    // The same with a body that is JSON text already, for bodies whose member order matters
    // (QJsonObject sorts its keys).
    QCoro::Task<HttpResponse> post(QString path, QByteArray json);
    QCoro::Task<HttpResponse> get(QUrl url);

private:
    QUrl resolve(const QString &path) const;
    QCoro::Task<HttpResponse> send(QString method, QUrl url, std::optional<QByteArray> body);

    QUrl _baseUrl;
    std::chrono::milliseconds _timeout {0};
    QNetworkAccessManager _network;
};
