/*
 * Splits a JWT on dots, base64url-decodes the middle segment and parses it as JSON. A FormatError
 * is raised at the first of these steps that fails.
 */
#include "jwt_decoder.h"

#include "core/errors.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

QJsonObject decodeJwtPayload(const QString &token)
{
    const QStringList segments = token.split(u'.');
    // An empty token splits into one segment and "a.b" into two, and both are refused, as is a
    // token with a fourth dot.
    if (segments.size() != 3)
        throw FormatError(QStringLiteral("Invalid token: expected three dot-separated segments, "
                                         "found %1")
                              .arg(segments.size()));
    // With this flag, a character outside the base64url alphabet fails the whole decode instead of
    // yielding partial bytes.
    const auto decoded = QByteArray::fromBase64Encoding(segments.at(1).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1() turns characters outside Latin-1 into '?', which the decoder refuses.
    if (!decoded)
        throw FormatError(QStringLiteral("Invalid token: the payload is not base64url"));
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    // Valid JSON that is an array or a number still fails, since only an object can hold claims.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw FormatError(QStringLiteral("Invalid token: the payload is not a JSON object"));
    return document.object();
}
