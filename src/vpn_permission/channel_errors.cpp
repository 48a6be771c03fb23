/*
 * Gives the two channel errors their text forms: an error reply renders through TextForm with its
 * code and message fields, and a missing handler renders as one sentence naming the method and the
 * channel.
 */
#include "channel_errors.h"

#include "core/text_form.h"

MethodCallError::MethodCallError(QString code, QString message)
    : _code(std::move(code))
    , _message(std::move(message))
{ }

QString MethodCallError::toString() const
{
    return TextForm(QStringLiteral("MethodCallError"))
        .field(u"code", _code)
        .field(u"message", _message)
        .done();
}

MissingHandlerError::MissingHandlerError(QString channel, QString method)
    : _channel(std::move(channel))
    , _method(std::move(method))
{ }

QString MissingHandlerError::toString() const
{
    return QStringLiteral("MissingHandlerError: no handler for %1 on channel %2")
        .arg(_method, _channel);
}
