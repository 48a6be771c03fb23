#pragma once

#include <QHash>
#include <QString>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The wallet sign-in site and its session-status endpoint. The page at
// /login?session_id=<uuid> shows the session and an "Approve" button; approving (a form POST to
// /login/approve) confirms the session with a made-up wallet address and user id, which the
// status endpoint then answers. Sessions live as long as the stack.
class WalletSite
{
public:
    // `statusPath` is the endpoint's path up to the session id, e.g. "/dravelo/login/status/".
    explicit WalletSite(QString statusPath);

    void route(QHttpServer &server);

private:
    struct Session
    {
        QString walletAddress;
        QString userId;
    };

    QHttpServerResponse loginPage(const QHttpServerRequest &request) const;
    QHttpServerResponse approve(const QHttpServerRequest &request);
    QHttpServerResponse status(const QString &sessionId) const;

    QString _statusPath;
    QHash<QString, Session> _approved;
};
