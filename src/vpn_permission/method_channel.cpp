/*
 * Keeps one process-wide table from channel name to handler. A MethodChannel looks its handler up
 * by name at each call, so a handler set or removed later applies to channels made earlier.
 */
#include "method_channel.h"

#include "channel_errors.h"

#include <QHash>

namespace {
QHash<QString, MethodHandler> &handlers()
{
    static QHash<QString, MethodHandler> registered;
    return registered;
}
} // namespace

MethodChannel::MethodChannel(QString name)
    : _name(std::move(name))
{ }

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // value() gives an empty function for an unknown name, and the test below turns that into
    // MissingHandlerError.
    const MethodHandler handler = handlers().value(_name);
    if (!handler)
        throw MissingHandlerError(_name, method);
    co_return co_await handler(std::move(method), std::move(arguments));
}

void MethodChannel::setHandler(const QString &name, MethodHandler handler)
{
    if (handler)
        handlers().insert(name, std::move(handler));
    else
        handlers().remove(name);
}
