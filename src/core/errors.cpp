/*
 * Gives each error type its prefixed text form and turns any caught exception into one line.
 */
#include "errors.h"

// The UTF-8 text is built on the first call and cached, so the returned pointer stays valid while
// the error lives.
const char *Error::what() const noexcept
{
    if (_what.isEmpty())
        _what = toString().toUtf8();
    return _what.constData();
}

Exception::Exception(QString message)
    : _message(std::move(message))
{ }

QString Exception::toString() const
{
    return QStringLiteral("Exception: ") + _message;
}

TypeError::TypeError(QString message)
    : _message(std::move(message))
{ }

QString TypeError::toString() const
{
    return QStringLiteral("TypeError: ") + _message;
}

FormatError::FormatError(QString message)
    : _message(std::move(message))
{ }

QString FormatError::toString() const
{
    return QStringLiteral("FormatError: ") + _message;
}

// Rethrowing lets the catch clauses sort the exception: program errors keep their own form, other
// standard exceptions get an "Error: " prefix, and anything else gets a fixed text.
QString describeError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error: unknown error");
    }
}
