#pragma once

#include <QJsonObject>
#include <QString>

// The claims of a JSON Web Token: its middle segment, base64url-decoded and read as a JSON object.
// The signature is not checked. Anything else raises a FormatError whose text never quotes the
// token, so the error can be printed.
QJsonObject decodeJwtPayload(const QString &token);
