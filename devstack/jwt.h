#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace jwt {

// A compact JWT: header {"alg":"HS256","typ":"JWT"}, the payload, and an HMAC-SHA256 signature
// over both with `secret`, each part base64url without padding.
QByteArray signHs256(const QJsonObject &payload, const QByteArray &secret);

} // namespace jwt
