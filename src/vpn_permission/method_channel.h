#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

// The native side of a channel: answers a method call with a value, raises MethodCallError for
// an error reply and MissingHandlerError for a method it does not know. Write handlers as free
// functions: a coroutine lambda loses its captures at its first wait.
using MethodHandler = std::function<QCoro::Task<QVariant>(QString method, QVariant arguments)>;

// A named channel that carries method calls to the handler registered under its name.
class MethodChannel
{
public:
    explicit MethodChannel(QString name);

    const QString &name() const { return _name; }

    // Raises MissingHandlerError when no handler is registered under the channel's name.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // Registers the handler of the channel `name`; an empty handler removes it.
    static void setHandler(const QString &name, MethodHandler handler);

private:
    QString _name;
};
