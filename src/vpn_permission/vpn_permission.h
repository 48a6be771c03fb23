#pragma once

#include <QCoroTask>

// Whether the program may set up a VPN, asked of the native side over the "vpn_permission"
// channel. An error reply counts as no; a missing handler or an answer that is not a boolean
// fails the operation.
class VpnPermission
{
public:
    static inline const QString channelName = QStringLiteral("vpn_permission");

    static QCoro::Task<bool> checkPermission();
    static QCoro::Task<bool> requestPermission();

private:
    static QCoro::Task<bool> ask(QString method);
};
