/*
 * Serves the wallet sign-in pages and the session-status JSON from one in-memory map of approved
 * sessions. loginPage shows an approve form for a well-formed session id. approve adds the session
 * on its first POST, with a random wallet address and user id, and status answers from the map.
 * Entries are never removed, and repeat approvals return the first entry unchanged.
 */
#include "wallet_site.h"

#include "log.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

using Status = QHttpServerResponder::StatusCode;

namespace {

bool isSessionId(const QString &text)
{
    // The match is exact, and the map keys are the raw text, so the same UUID in upper and lower
    // case names two different sessions.
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(text).hasMatch();
}

QString madeUpWalletAddress()
{
    QByteArray bytes(20, Qt::Uninitialized);
    // Twenty random bytes come from five 32-bit words and are written as 40 lowercase hex digits
    // after 0x.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 5);
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex());
}

QHttpServerResponse page(const QString &title, const QString &content, Status status = Status::Ok)
{
    // The title is escaped here but the content goes in as given, so every caller escapes the
    // values it puts into its content. The two-argument arg fills %1 and %2 in one pass, so a %
    // sequence inside either value is not substituted again.
    const QString html
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width\">"
                         "<title>%1</title><style>"
                         "body{font-family:sans-serif;background:#0d0f1a;color:#eee;"
                         "max-width:32em;margin:4em auto;padding:0 1em}"
                         "code{word-break:break-all}"
                         "button{font-size:1.2em;padding:.5em 2em;border:0;border-radius:8px;"
                         "background:#6c5ce7;color:#fff;cursor:pointer}"
                         "</style></head><body><h1>%1</h1>%2</body></html>\n")
              .arg(title.toHtmlEscaped(), content);
    return QHttpServerResponse(
        QByteArrayLiteral("text/html; charset=utf-8"), html.toUtf8(), status);
}

QHttpServerResponse notASession(const QString &text)
{
    return page(QStringLiteral("Not a session"),
        QStringLiteral("<p>This is not a session id: <code>%1</code></p>")
            .arg(text.toHtmlEscaped()),
        Status::BadRequest);
}

QHttpServerResponse approvedPage(const QString &sessionId, const QString &walletAddress)
{
    return page(QStringLiteral("Approved"),
        QStringLiteral("<p>Session <code>%1</code> is signed in as wallet "
                       "<code>%2</code>. You can return to Korvane.</p>")
            .arg(sessionId.toHtmlEscaped(), walletAddress.toHtmlEscaped()));
}

} // namespace

WalletSite::WalletSite(QString statusPath)
    : _statusPath(std::move(statusPath))
{ }

void WalletSite::route(QHttpServer &server)
{
    server.route(QStringLiteral("/login"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest &request) { return loginPage(request); });
    server.route(QStringLiteral("/login/approve"), QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest &request) { return approve(request); });
    // The placeholder takes the path segment after the status path as the session id.
    server.route(_statusPath + QStringLiteral("<arg>"), QHttpServerRequest::Method::Get,
        [this](const QString &sessionId) { return status(sessionId); });
}

QHttpServerResponse WalletSite::loginPage(const QHttpServerRequest &request) const
{
    const QString sessionId
        = request.query().queryItemValue(QStringLiteral("session_id"), QUrl::FullyDecoded);
    // An absent parameter gives an empty string, which fails the form check and returns the 400
    // page.
    if (!isSessionId(sessionId))
        return notASession(sessionId);
    if (const auto found = _approved.constFind(sessionId); found != _approved.cend())
        return approvedPage(sessionId, found->walletAddress);
    return page(QStringLiteral("Korvane wallet sign-in"),
        QStringLiteral("<p>Session <code>%1</code> asks to sign in.</p>"
                       "<form method=\"post\" action=\"/login/approve\">"
                       "<input type=\"hidden\" name=\"session_id\" value=\"%1\">"
                       "<button type=\"submit\">Approve</button></form>")
            .arg(sessionId.toHtmlEscaped()));
}

QHttpServerResponse WalletSite::approve(const QHttpServerRequest &request)
{
    // Plus signs become spaces first because QUrlQuery reads a form's '+' as a literal plus, not a
    // space.
    const QUrlQuery form(QString::fromUtf8(request.body()).replace(u'+', u' '));
    const QString sessionId = form.queryItemValue(QStringLiteral("session_id"), QUrl::FullyDecoded);
    if (!isSessionId(sessionId))
        return notASession(sessionId);
    auto found = _approved.find(sessionId);
    // Only the first approval creates and logs a session; later posts for the same id show the
    // stored wallet address.
    if (found == _approved.end()) {
        found = _approved.insert(
            sessionId, {madeUpWalletAddress(), QUuid::createUuid().toString(QUuid::WithoutBraces)});
        logLine(QStringLiteral("wallet: session %1 approved as %2")
                    .arg(sessionId, found->walletAddress));
    }
    return approvedPage(sessionId, found->walletAddress);
}

QHttpServerResponse WalletSite::status(const QString &sessionId) const
{
    const auto found = _approved.constFind(sessionId);
    // Ids that were never approved, including malformed ones, get a 404 JSON message.
    if (found == _approved.cend())
        return QHttpServerResponse(
            QJsonObject {{QStringLiteral("message"), QStringLiteral("Session not approved")}},
            Status::NotFound);
    return QHttpServerResponse(QJsonObject {
        {QStringLiteral("session_id"), sessionId},
        {QStringLiteral("wallet_address"), found->walletAddress},
        {QStringLiteral("id"), found->userId},
    });
}
