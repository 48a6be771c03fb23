/*
 * Both questions go through ask(), which sends the named method over a fresh channel bearing the
 * permission channel's name.
 */
#include "vpn_permission.h"

#include "channel_errors.h"
#include "method_channel.h"

QCoro::Task<bool> VpnPermission::checkPermission()
{
    return ask(QStringLiteral("checkVpnPermission"));
}

QCoro::Task<bool> VpnPermission::requestPermission()
{
    return ask(QStringLiteral("requestVpnPermission"));
}

QCoro::Task<bool> VpnPermission::ask(QString method)
{
    QVariant answer;
    try {
        answer = co_await MethodChannel(channelName).invokeMethod(method);
    } catch (const MethodCallError &) {
        co_return false;
    }
    // The variant must hold a bool itself, so an answer of 1 or "true" fails.
    if (answer.typeId() != QMetaType::Bool)
        throw TypeError(QStringLiteral("the answer to %1 is not a boolean").arg(method));
    co_return answer.toBool();
}
