#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The account API: POST /brennick/auth/login-with-username with {"username", "password"}
// answers {"accessToken"} for the one configured user, 401 for anything else. The token is an
// HS256 JWT with user_id, username, created_at, iat and exp.
class AccountApi
{
public:
    AccountApi(QString username, QString password, QByteArray tokenSecret);

    void route(QHttpServer &server);

private:
    QHttpServerResponse login(const QHttpServerRequest &request) const;

    QString _username;
    QString _password;
    QByteArray _tokenSecret;
    QString _userId;
    QDateTime _createdAt;
};
