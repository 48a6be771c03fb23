#include "stack_addresses.h"

#include <deployment_values.h>

#include <QUrl>

#include <stdexcept>

namespace {

StackAddresses::Origin localOrigin(const QUrl &url, const char *what)
{
    QHostAddress host(url.host());
    if (url.host() == QLatin1String("localhost"))
        host = QHostAddress(QHostAddress::LocalHost);
    if (url.scheme() != QLatin1String("http") || !host.isLoopback() || url.port() <= 0)
        throw std::runtime_error(QStringLiteral("%1 is %2: the local stack serves only "
                                                "http://<loopback host>:<port> addresses")
                                     .arg(QLatin1String(what), url.toString())
                                     .toStdString());
    return {host, quint16(url.port())};
}

} // namespace

StackAddresses StackAddresses::fromDeployment()
{
    StackAddresses addresses;
    addresses.accountApi
        = localOrigin(QUrl(QString::fromUtf8(deployment::accountApiBaseUrl)), "accountApiBaseUrl");
    addresses.walletSite
        = localOrigin(QUrl(QString::fromUtf8(deployment::walletSignInSite)), "walletSignInSite");
    const QUrl status(QString::fromUtf8(deployment::sessionStatusEndpoint));
    addresses.sessionStatus = localOrigin(status, "sessionStatusEndpoint");
    addresses.sessionStatusPath = status.path();
    addresses.flagImages
        = localOrigin(QUrl(QString::fromUtf8(deployment::flagImageService)), "flagImageService");
    for (const deployment::ServerValues &server : deployment::servers)
        addresses.configurationServices.append(
            localOrigin(QUrl(QString::fromUtf8(server.baseURL)), "a configuration service"));
    return addresses;
}

StackAddresses StackAddresses::onFreePorts(int configurationServiceCount)
{
    // Port 0 lets the system pick a free port when the service listens.
    const Origin any {QHostAddress(QHostAddress::LocalHost), 0};
    StackAddresses addresses {any, any, any, QStringLiteral("/dravelo/login/status/"), any, {}};
    for (int i = 0; i < configurationServiceCount; ++i)
        addresses.configurationServices.append(any);
    return addresses;
}
