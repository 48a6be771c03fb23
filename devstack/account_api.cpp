/*
 * Serves sign-in for one configured user. A JSON body whose username and password both match
 * exactly gets an HS256-signed token; anything else gets a JSON message with 400 or 401. The user
 * id and creation time are fixed when the object is built, so every token from one run carries the
 * same user_id and created_at, and only iat and exp change.
 */
#include "account_api.h"

#include "jwt.h"
#include "log.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

using Status = QHttpServerResponder::StatusCode;

namespace {
// Tokens expire 86400 seconds after issue, so exp is always iat + 86400.
constexpr qint64 tokenLifetimeSeconds = 24 * 60 * 60;
// A fixed namespace for the version-5 UUID, so the id depends on the user name alone.
const QUuid userIdNamespace(QStringLiteral("6f1c7d2e-3b9a-4c55-9e0d-2a7b8c4f1e63"));

QHttpServerResponse refusal(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject {{QStringLiteral("message"), text}}, status);
}
} // namespace

AccountApi::AccountApi(QString username, QString password, QByteArray tokenSecret)
    : _username(std::move(username))
    , _password(std::move(password))
    , _tokenSecret(std::move(tokenSecret))
    // The same user keeps the same id from one run to the next.
    , _userId(QUuid::createUuidV5(userIdNamespace, _username).toString(QUuid::WithoutBraces))
    , _createdAt(QDateTime::currentDateTimeUtc())
{ }

void AccountApi::route(QHttpServer &server)
{
    server.route(QStringLiteral("/brennick/auth/login-with-username"),
        QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest &request) { return login(request); });
}

QHttpServerResponse AccountApi::login(const QHttpServerRequest &request) const
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    if (!document.isObject())
        return refusal(QStringLiteral("Expected a JSON object"), Status::BadRequest);
    const QJsonObject body = document.object();
    // Compared as JSON values, so a missing field or a non-string value such as 42 never equals
    // the configured string and gets 401.
    if (body.value(QStringLiteral("username")) != QJsonValue(_username)
        || body.value(QStringLiteral("password")) != QJsonValue(_password)) {
        logLine(QStringLiteral("account API: sign-in refused"));
        return refusal(QStringLiteral("Invalid user name or password"), Status::Unauthorized);
    }
    // Whole seconds since the epoch, the unit that iat and exp use.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject claims {
        {QStringLiteral("user_id"), _userId},
        {QStringLiteral("username"), _username},
        {QStringLiteral("created_at"), _createdAt.toString(Qt::ISODate)},
        {QStringLiteral("iat"), now},
        {QStringLiteral("exp"), now + tokenLifetimeSeconds},
    };
    logLine(QStringLiteral("account API: token issued to %1").arg(_username));
    return QHttpServerResponse(QJsonObject {{QStringLiteral("accessToken"),
        QString::fromLatin1(jwt::signHs256(claims, _tokenSecret))}});
}
