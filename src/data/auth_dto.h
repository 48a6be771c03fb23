#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The account records of the credentials sign-in. Immutable; equal when every field is equal.
// The JSON forms keep their members in the order the account API documents.
//
// The text forms of AuthDto and LoginResponseDto hold the password and the access token: they
// exist for comparisons in tests and must never be printed.

// What the user typed.
class AuthDto
{
public:
    AuthDto(QString username, QString password);

    const QString &username() const { return _username; }
    const QString &password() const { return _password; }

    // {"username": ..., "password": ...}
    QByteArray toJson() const;
    QString toString() const;
    bool operator==(const AuthDto &) const = default;

private:
    QString _username;
    QString _password;
};

// The account API's answer to a sign-in.
class LoginResponseDto
{
public:
    explicit LoginResponseDto(QString accessToken);

    const QString &accessToken() const { return _accessToken; }

    // Throws TypeError when "accessToken" is missing, null or not a text.
    static LoginResponseDto fromJson(const QJsonObject &json);
    QByteArray toJson() const;
    QString toString() const;
    bool operator==(const LoginResponseDto &) const = default;

private:
    QString _accessToken;
};

// The claims of an access token.
class JwtPayload
{
public:
    JwtPayload(QString userId, QString username, QString createdAt, qint64 iat, qint64 exp);

    const QString &userId() const { return _userId; }
    const QString &username() const { return _username; }
    // As received; not parsed as a date.
    const QString &createdAt() const { return _createdAt; }
    qint64 iat() const { return _iat; }
    qint64 exp() const { return _exp; }

    // Reads "user_id", "username", "created_at", "iat", "exp" in that order and throws TypeError
    // at the first that does not fit. Fractions of "iat" and "exp" are dropped.
    static JwtPayload fromJson(const QJsonObject &json);
    QByteArray toJson() const;
    QString toString() const;
    bool operator==(const JwtPayload &) const = default;

private:
    QString _userId;
    QString _username;
    QString _createdAt;
    qint64 _iat;
    qint64 _exp;
};

// The record's type, then its fields in order.
size_t qHash(const AuthDto &dto, size_t seed = 0);
size_t qHash(const LoginResponseDto &dto, size_t seed = 0);
size_t qHash(const JwtPayload &payload, size_t seed = 0);

Q_DECLARE_METATYPE(AuthDto)
Q_DECLARE_METATYPE(LoginResponseDto)
Q_DECLARE_METATYPE(JwtPayload)
