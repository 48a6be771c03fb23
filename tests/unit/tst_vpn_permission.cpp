/*
 * Checks VpnPermission over its method channel. With the Linux handler registered, checkPermission
 * and requestPermission both yield true, and an unknown method fails with a MissingHandlerError
 * naming the method and the channel. With a handler that throws MethodCallError, both calls yield
 * false instead of failing.
 */
#include "support/task_outcome.h"
#include "vpn_permission/channel_errors.h"
#include "vpn_permission/linux_vpn_permission_handler.h"
#include "vpn_permission/method_channel.h"
#include "vpn_permission/vpn_permission.h"

#include <QTest>

namespace {
QCoro::Task<QVariant> refusingHandler(QString, QVariant)
{
    throw MethodCallError("UNAVAILABLE", "no VPN service");
    // The co_return makes this function a coroutine, so the error thrown above travels through the
    // returned task.
    co_return QVariant();
}
} // namespace

class TestVpnPermission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linuxHandlerGrantsBoth()
    {
        registerLinuxVpnPermissionHandler();
        QCOMPARE(runTask(VpnPermission::checkPermission())->value, true);
        QCOMPARE(runTask(VpnPermission::requestPermission())->value, true);
        const auto other = runTask(MethodChannel(VpnPermission::channelName).invokeMethod("other"));
        QCOMPARE(other->errorText(),
            QStringLiteral("MissingHandlerError: no handler for other on channel vpn_permission"));
    }

    void anErrorReplyIsNo()
    {
        // Replaces whatever handler the channel had, including the Linux one that
        // linuxHandlerGrantsBoth registers.
        MethodChannel::setHandler(VpnPermission::channelName, refusingHandler);
        QCOMPARE(runTask(VpnPermission::checkPermission())->value, false);
        QCOMPARE(runTask(VpnPermission::requestPermission())->value, false);
    }
};

QTEST_GUILESS_MAIN(TestVpnPermission)
#include "tst_vpn_permission.moc"
