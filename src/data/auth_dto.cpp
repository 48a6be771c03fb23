/*
 * Serialises the three account records to JSON text, readable text and hashes, and builds
 * LoginResponseDto and JwtPayload back from decoded JSON objects. Each reader uses the same JSON
 * keys as the matching writer: snake_case for the token claims and camelCase for the login answer.
 * toString labels every field by its C++ name instead.
 */
#include "auth_dto.h"

#include "core/text_form.h"
#include "core/json.h"

using namespace Qt::StringLiterals;

AuthDto::AuthDto(QString username, QString password)
    : _username(std::move(username))
    , _password(std::move(password))
{ }

QByteArray AuthDto::toJson() const
{
    // Written as text from an ordered list rather than through a QJsonObject, which would sort the
    // keys, so username stays before password.
    return json::objectText({{"username"_L1, _username}, {"password"_L1, _password}});
}

QString AuthDto::toString() const
{
    return TextForm(u"AuthDto"_s)
        .field(u"username", _username)
        .field(u"password", _password)
        .done();
}

size_t qHash(const AuthDto &dto, size_t seed)
{
    return recordHash("AuthDto"_L1, seed, dto.username(), dto.password());
}

LoginResponseDto::LoginResponseDto(QString accessToken)
    : _accessToken(std::move(accessToken))
{ }

LoginResponseDto LoginResponseDto::fromJson(const QJsonObject &json)
{
    // Only accessToken is read; any other members of the answer are ignored.
    return LoginResponseDto(json::requireText(json, "accessToken"_L1));
}

QByteArray LoginResponseDto::toJson() const
{
    return json::objectText({{"accessToken"_L1, _accessToken}});
}

QString LoginResponseDto::toString() const
{
    return TextForm(u"LoginResponseDto"_s).field(u"accessToken", _accessToken).done();
}

size_t qHash(const LoginResponseDto &dto, size_t seed)
{
    return recordHash("LoginResponseDto"_L1, seed, dto.accessToken());
}

JwtPayload::JwtPayload(QString userId, QString username, QString createdAt, qint64 iat, qint64 exp)
    : _userId(std::move(userId))
    , _username(std::move(username))
    , _createdAt(std::move(createdAt))
    , _iat(iat)
    , _exp(exp)
{ }

JwtPayload JwtPayload::fromJson(const QJsonObject &json)
{
    // One statement per key: the order of reading is the order in which errors are found.
    QString userId = json::requireText(json, "user_id"_L1);
    QString username = json::requireText(json, "username"_L1);
    QString createdAt = json::requireText(json, "created_at"_L1);
    // With iat 1.9 in the JSON, the stored value is 1.
    const qint64 iat = json::requireInteger(json, "iat"_L1);
    const qint64 exp = json::requireInteger(json, "exp"_L1);
    // The texts are moved into the constructor, which moves them on into the fields.
    return JwtPayload(std::move(userId), std::move(username), std::move(createdAt), iat, exp);
}

QByteArray JwtPayload::toJson() const
{
    // iat and exp go out as numbers under the same keys fromJson reads, so this output can be read
    // back.
    return json::objectText({{"user_id"_L1, _userId}, {"username"_L1, _username},
        {"created_at"_L1, _createdAt}, {"iat"_L1, _iat}, {"exp"_L1, _exp}});
}

QString JwtPayload::toString() const
{
    // Labels here are camelCase (userId, createdAt), unlike the snake_case JSON keys.
    return TextForm(u"JwtPayload"_s)
        .field(u"userId", _userId)
        .field(u"username", _username)
        .field(u"createdAt", _createdAt)
        .field(u"iat", _iat)
        .field(u"exp", _exp)
        .done();
}

size_t qHash(const JwtPayload &payload, size_t seed)
{
    // All five fields feed the hash, as they feed the defaulted operator==, so equal payloads hash
    // equally.
    return recordHash("JwtPayload"_L1, seed, payload.userId(), payload.username(),
        payload.createdAt(), payload.iat(), payload.exp());
}
