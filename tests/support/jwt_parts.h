#pragma once

#include <QByteArray>
#include <QString>

// Pieces of made-up access tokens: base64url segments without padding, as in a real JWT.
namespace jwt_parts {

inline QString segment(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

inline const QString header = segment(R"({"alg":"HS256","typ":"JWT"})");

} // namespace jwt_parts
