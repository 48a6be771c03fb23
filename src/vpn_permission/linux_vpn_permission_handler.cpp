/*
 * Registers one handler on the permission channel. It answers true to the check and to the
 * request, and raises MissingHandlerError for any other method name.
 */
#include "linux_vpn_permission_handler.h"

#include "channel_errors.h"
#include "method_channel.h"
#include "vpn_permission.h"

namespace {
QCoro::Task<QVariant> answer(QString method, QVariant)
{
    if (method == u"checkVpnPermission" || method == u"requestVpnPermission")
        co_return true;
    throw MissingHandlerError(VpnPermission::channelName, method);
}
} // namespace

void registerLinuxVpnPermissionHandler()
{
    MethodChannel::setHandler(VpnPermission::channelName, answer);
}
