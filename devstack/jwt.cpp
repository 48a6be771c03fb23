/*
 * Builds a compact HS256 JWT: the base64url header and payload are joined by a dot, an HMAC-SHA256
 * of that text is computed with the secret, and the encoded signature is appended after a second
 * dot.
 */
#include "jwt.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace jwt {

namespace {
QByteArray encode(const QByteArray &bytes)
{
    // JWT segments use the URL-safe base64 alphabet with no trailing '=' padding.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}
} // namespace

QByteArray signHs256(const QJsonObject &payload, const QByteArray &secret)
{
    const QJsonObject header {{QStringLiteral("alg"), QStringLiteral("HS256")},
        {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QByteArray signingInput = encode(QJsonDocument(header).toJson(QJsonDocument::Compact))
        + '.' + encode(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    const QByteArray signature
        = QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256);
    return signingInput + '.' + encode(signature);
}

} // namespace jwt
