#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <initializer_list>
#include <utility>

// Reading and writing the members of the JSON objects the program exchanges.
namespace json {

// `value` as an object; a TypeError when it is anything else (a whole answer, say).
QJsonObject requireObject(const QJsonValue &value);

// The object under `key`; a TypeError naming the key when it is missing, null or not an object.
QJsonObject requireObject(const QJsonObject &object, QLatin1StringView key);

// The text under `key`; a TypeError naming the key when it is missing, null or not a text.
QString requireText(const QJsonObject &object, QLatin1StringView key);

// The number under `key` with its fraction dropped (toward zero). A TypeError naming the key when
// it is missing, null or not a number, or when the number is infinite, not a number, or too
// large for a signed 64-bit integer.
qint64 requireInteger(const QJsonObject &object, QLatin1StringView key);

// Compact JSON text of an object whose members keep the order given. (QJsonObject sorts its
// keys, and the records' JSON forms have an order of their own.)
QByteArray objectText(std::initializer_list<std::pair<QLatin1StringView, QJsonValue>> members);

} // namespace json
