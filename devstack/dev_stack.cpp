/*
 * Builds the four services and routes each onto its own QHttpServer in the constructor, but binds
 * ports only in listen, which records the URL each service answers on. The session status can
 * share the wallet server, and every configuration-service origin binds the same configuration
 * server, so a single ConfigurationService with a single peer book serves them all. describe reads
 * the recorded URLs, so it gives complete output only after listen; shutdown is passed on to the
 * configuration service.
 */
#include "dev_stack.h"

#include "peer_registry.h"

#include <stdexcept>

DevStack::DevStack(
    const StackSettings &settings, const StackAddresses &addresses, PeerRegistry &registry)
    : _addresses(addresses)
    , _registry(registry)
    , _accountApi(settings.username, settings.password, settings.tokenSecret)
    , _walletSite(addresses.sessionStatusPath)
    , _configurationService(settings.configApiKey, registry, settings.maxPeers)
{
    _accountApi.route(_accountServer);
    _walletSite.route(_walletServer);
    _flagService.route(_flagServer);
    _configurationService.route(_configurationServer);
}

void DevStack::listen()
{
    // The origins are taken in this order, and a throw leaves the servers already bound still
    // listening.
    _accountApiUrl = take(_accountServer, _addresses.accountApi, QStringLiteral("account API"));
    _walletSiteUrl = take(_walletServer, _addresses.walletSite, QStringLiteral("wallet site"));
    const StackAddresses::Origin &status = _addresses.sessionStatus;
    // When the status origin equals the wallet site's origin, the wallet's URL is reused and no
    // second listen on that origin is attempted.
    const bool sharesWalletOrigin
        = status.host == _addresses.walletSite.host && status.port == _addresses.walletSite.port;
    _sessionStatusUrl = sharesWalletOrigin
        ? _walletSiteUrl
        : take(_walletServer, status, QStringLiteral("session status"));
    // Set on both branches, so the status URL always carries the status path. describe appends
    // "<id>" straight after it, so a path of "/auth/session/" reads "…/auth/session/<id>".
    _sessionStatusUrl.setPath(_addresses.sessionStatusPath);
    _flagImagesUrl = take(_flagServer, _addresses.flagImages, QStringLiteral("flag images"));
    for (const StackAddresses::Origin &origin : _addresses.configurationServices)
        _configurationServiceUrls.append(
            take(_configurationServer, origin, QStringLiteral("configuration service")));
}

QUrl DevStack::take(QHttpServer &server, const StackAddresses::Origin &origin, const QString &what)
{
    // listen returns the port it bound, or 0 on failure. The URL uses the returned port, which can
    // differ from origin.port when origin.port asks the system to choose one (port 0).
    const quint16 port = server.listen(origin.host, origin.port);
    if (port == 0)
        throw std::runtime_error(QStringLiteral("%1: cannot listen on %2:%3 (in use?)")
                                     .arg(what, origin.host.toString())
                                     .arg(origin.port)
                                     .toStdString());
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(origin.host.toString());
    url.setPort(port);
    return url;
}

QStringList DevStack::describe() const
{
    // Keeps the scheme, host and port and drops the path.
    const auto origin = [](const QUrl &url) { return url.toString(QUrl::RemovePath); };
    QStringList lines {
        QStringLiteral("account API          %1/brennick/auth/login-with-username")
            .arg(origin(_accountApiUrl)),
        QStringLiteral("wallet sign-in site  %1/login?session_id=<id>").arg(origin(_walletSiteUrl)),
        QStringLiteral("session status       %1<id>").arg(_sessionStatusUrl.toString()),
        QStringLiteral("flag images          %1/<code>/shiny/64.png").arg(origin(_flagImagesUrl)),
    };
    // Written only when at least one configuration origin exists. It shows the first and last URLs
    // and the count, so three services appear as "first .. last (3 services)".
    if (!_configurationServiceUrls.isEmpty())
        lines.append(QStringLiteral("configuration        %1 .. %2 (%3 services) "
                                    "/public/wireguard/client")
                         .arg(origin(_configurationServiceUrls.constFirst()),
                             origin(_configurationServiceUrls.constLast()))
                         .arg(_configurationServiceUrls.size()));
    lines.append(QStringLiteral("peers                %1").arg(_registry.describe()));
    return lines;
}

QCoro::Task<> DevStack::shutdown()
{
    // Of the stack's parts, only the configuration service takes part in shutdown.
    co_await _configurationService.shutdown();
}
