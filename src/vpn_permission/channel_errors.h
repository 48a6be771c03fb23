#pragma once

#include "core/errors.h"

// The native side answered a method call with an error reply:
// "MethodCallError(code: <code>, message: <message>)".
class MethodCallError : public Error
{
public:
    MethodCallError(QString code, QString message);

    const QString &code() const { return _code; }
    const QString &message() const { return _message; }
    QString toString() const override;

private:
    QString _code;
    QString _message;
};

// Nothing on this platform handles the method on the channel:
// "MissingHandlerError: no handler for <method> on channel <channel>".
class MissingHandlerError : public Error
{
public:
    MissingHandlerError(QString channel, QString method);

    QString toString() const override;

private:
    QString _channel;
    QString _method;
};
