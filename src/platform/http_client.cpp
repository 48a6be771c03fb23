/*
 * Sends JSON requests through one QNetworkAccessManager, resolving relative paths against the base
 * URL. post and get only choose the method and body. send builds the request, awaits the reply and
 * checks the status before decoding the body. A missing status reports Qt's error text, while a
 * status outside 200-299 reports just the number.
 */
#include "http_client.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

ClientError::ClientError(QString method, QUrl url, std::optional<int> status, QString reason)
    : _method(std::move(method))
    , _url(std::move(url))
    , _status(status)
    , _reason(std::move(reason))
{ }

QString ClientError::toString() const
{
    // Query strings may carry identifiers; user info may carry credentials.
    const QString where
        = _url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString text = QStringLiteral("ClientError: ") + _method + u' ' + where;
    if (_status)
        text += QStringLiteral(" answered status ") + QString::number(*_status);
    else
        text += QStringLiteral(" failed: ") + _reason;
    return text;
}

namespace {
QJsonValue decodeBody(const QByteArray &bytes)
{
    // Whitespace-only bodies, such as an empty 204 answer, count as empty.
    if (bytes.trimmed().isEmpty())
        return QJsonValue::Null;
    QJsonParseError error {};
    // Wrapping lets a bare JSON text, number or literal decode as well as objects and arrays.
    const auto document = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        return document.array().first();
    // Malformed JSON, such as an HTML error page, arrives here as raw text.
    return QString::fromUtf8(bytes);
}
} // namespace

HttpClient::HttpClient(QUrl baseUrl)
    : _baseUrl(std::move(baseUrl))
{
    // Redirects are followed only when they do not go from HTTPS down to HTTP.
    _network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QUrl HttpClient::resolve(const QString &path) const
{
    const QUrl given(path);
    // An absolute URL, or the lack of any base, passes the path through unchanged.
    if (!given.scheme().isEmpty() || _baseUrl.isEmpty())
        return given;
    QString base = _baseUrl.toString();
    if (base.endsWith(u'/') && path.startsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QJsonObject body)
{
    return send(
        QStringLiteral("POST"), resolve(path), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QByteArray json)
{
    return send(QStringLiteral("POST"), resolve(path), std::move(json));
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url)
{
    return send(QStringLiteral("GET"), std::move(url), std::nullopt);
}

QCoro::Task<HttpResponse> HttpClient::send(QString method, QUrl url, std::optional<QByteArray> body)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    // At zero or below, no transfer timeout is set on the request.
    if (_timeout.count() > 0)
        request.setTransferTimeout(int(_timeout.count()));
    if (body)
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    // A body selects POST. In this class only the post methods pass a body, so the verb matches
    // the method name in errors.
    QNetworkReply *raw = body ? _network.post(request, *body) : _network.get(request);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        raw, [](QNetworkReply *r) { r->deleteLater(); });
    co_await reply.get();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP answer arrived at all, as with a connection or TLS
    // failure, so Qt's error string becomes the reason.
    if (!statusAttribute.isValid())
        throw ClientError(method, url, std::nullopt, reply->errorString());
    const int status = statusAttribute.toInt();
    // Any status outside 200-299, such as 404 or a redirect that was not followed, throws without
    // reading the body.
    if (status < 200 || status > 299)
        throw ClientError(method, url, status, {});
    co_return HttpResponse {status, decodeBody(reply->readAll())};
}
