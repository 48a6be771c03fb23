#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Where each service of the stack listens. A port of 0 takes any free one.
struct StackAddresses
{
    struct Origin
    {
        QHostAddress host;
        quint16 port = 0;
    };

    Origin accountApi;
    Origin walletSite;
    Origin sessionStatus;
    // The status endpoint's path up to the session id.
    QString sessionStatusPath;
    Origin flagImages;
    // In catalogue order.
    QList<Origin> configurationServices;

    // The addresses compiled into the client. Throws std::runtime_error when one is not plain
    // http on a loopback host: the stack serves only a local deployment.
    static StackAddresses fromDeployment();

    // Free ports on 127.0.0.1, with the session status on the wallet site's port; for tests.
    static StackAddresses onFreePorts(int configurationServiceCount);
};
