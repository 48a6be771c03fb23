/*
 * Checks the kinds of JSON members and writes JSON objects whose member order is the caller's.
 * Each reader looks up a key and checks its type, then either converts the value or throws a
 * TypeError that names the key and the kind found. Messages describe only kinds, never values. The
 * writer serializes each key and value on its own and joins them, because QJsonObject would
 * reorder the keys.
 */
#include "json.h"

#include "errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>

namespace json {

namespace {
// QJsonObject::value returns Undefined for a missing key, so a missing member is reported as
// "found nothing".
QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Values are never quoted in the message: a member may hold something private.
[[noreturn]] void wrongKind(QLatin1StringView key, const QString &expected, const QJsonValue &found)
{
    throw TypeError(
        QStringLiteral("\"%1\" must be %2, found %3").arg(key, expected, kindOf(found)));
}

// Example: the number 5 is written as [5], and dropping the first and last bytes leaves 5. A text
// keeps its quotes and escapes.
QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects; strip the brackets of a one-element array.
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

QJsonObject requireObject(const QJsonValue &value)
{
    if (!value.isObject())
        throw TypeError(QStringLiteral("the answer must be an object, found %1").arg(kindOf(value)));
    return value.toObject();
}

QJsonObject requireObject(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        wrongKind(key, QStringLiteral("an object"), value);
    return value.toObject();
}

QString requireText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        wrongKind(key, QStringLiteral("a text"), value);
    return value.toString();
}

qint64 requireInteger(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        wrongKind(key, QStringLiteral("a number"), value);
    // Integers that arrived as integers are taken exactly, even beyond a double's 53 bits.
    const QVariant exact = value.toVariant();
    // Only a value that reports LongLong is taken as is; any other number goes through the double
    // path below.
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double truncated = std::trunc(value.toDouble());
    // 2^63 is exactly representable; every double in [-2^63, 2^63) converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    // Example: 1e19 is at least 2^63, so it is refused. -2^63 itself passes and becomes the
    // smallest qint64. NaN and infinities fail the isfinite test.
    if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit)
        throw TypeError(
            QStringLiteral("\"%1\" must be a number with a signed 64-bit integer part").arg(key));
    return static_cast<qint64>(truncated);
}

QByteArray objectText(std::initializer_list<std::pair<QLatin1StringView, QJsonValue>> members)
{
    QByteArray text = "{";
    for (const auto &[key, value] : members) {
        // A size above one means the opening brace already has a member after it.
        if (text.size() > 1)
            text += ',';
        // The key goes through the same writer as values, so it is quoted and escaped like any
        // JSON string.
        text += valueText(QString(key)) + ':' + valueText(value);
    }
    return text + '}';
}

} // namespace json
