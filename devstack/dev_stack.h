#pragma once

#include "account_api.h"
#include "configuration_service.h"
#include "flag_service.h"
#include "stack_addresses.h"
#include "stack_settings.h"
#include "wallet_site.h"

#include <QCoroTask>
#include <QHttpServer>
#include <QList>
#include <QStringList>
#include <QUrl>

class PeerRegistry;

// The whole local stack: the account API, the wallet sign-in site with its session status, the
// flag images and the configuration services, each on its own loopback origin.
class DevStack
{
public:
    DevStack(
        const StackSettings &settings, const StackAddresses &addresses, PeerRegistry &registry);

    // Throws std::runtime_error naming the address that could not be taken.
    void listen();

    // Where each service answers, once listening.
    QUrl accountApiUrl() const { return _accountApiUrl; }
    QUrl walletSiteUrl() const { return _walletSiteUrl; }
    QUrl sessionStatusUrl() const { return _sessionStatusUrl; }
    QUrl flagImagesUrl() const { return _flagImagesUrl; }
    QList<QUrl> configurationServiceUrls() const { return _configurationServiceUrls; }

    // One line per service, for the start-up output.
    QStringList describe() const;

    // Refuses new configuration requests and removes every peer the stack added.
    QCoro::Task<> shutdown();

private:
    QUrl take(QHttpServer &server, const StackAddresses::Origin &origin, const QString &what);

    StackAddresses _addresses;
    PeerRegistry &_registry;
    AccountApi _accountApi;
    WalletSite _walletSite;
    FlagService _flagService;
    ConfigurationService _configurationService;
    QHttpServer _accountServer;
    QHttpServer _walletServer;
    QHttpServer _flagServer;
    QHttpServer _configurationServer;
    QUrl _accountApiUrl;
    QUrl _walletSiteUrl;
    QUrl _sessionStatusUrl;
    QUrl _flagImagesUrl;
    QList<QUrl> _configurationServiceUrls;
};
