#pragma once

#include <QAnyStringView>
#include <QHashFunctions>
#include <QString>

#include <concepts>
#include <optional>

// Text forms of values as the program prints them: texts as they are, integers in decimal,
// booleans as the words true and false, absent values as null, records by their toString().
inline QString toText(const QString &value)
{
    return value;
}
inline QString toText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
template <std::integral T>
requires(!std::same_as<T, bool>) QString toText(T value)
{
    return QString::number(value);
}
template <class T>
requires requires(const T &t)
{
    {
        t.toString()
        } -> std::convertible_to<QString>;
}
QString toText(const T &value)
{
    return value.toString();
}
template <class T>
QString toText(const std::optional<T> &value)
{
    return value ? toText(*value) : QStringLiteral("null");
}

// Builds "Name(field: value, ...)".
class TextForm
{
public:
    explicit TextForm(QString name)
        : _text(std::move(name) + u'(')
    { }

    template <class T>
    TextForm &field(QAnyStringView name, const T &value)
    {
        if (_fields++ > 0)
            _text += QStringLiteral(", ");
        _text += name.toString() + QStringLiteral(": ") + toText(value);
        return *this;
    }

    QString done() const { return _text + u')'; }

private:
    QString _text;
    int _fields = 0;
};

template <class T>
size_t qHash(const std::optional<T> &value, size_t seed = 0)
{
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

// Hash of a record: its type name first, then its fields in declaration order.
template <class... Fields>
size_t recordHash(QLatin1StringView typeName, size_t seed, const Fields &...fields)
{
    return qHashMulti(seed, typeName, fields...);
}
