/*
 * Drives the tunnel for the chosen location. selectAndConnect() records the old selection, takes a
 * running tunnel down, initializes the driver with the new interface, fetches the configuration
 * and starts the tunnel; connect() and disconnect() do the single steps. _getServerConfig() posts
 * the request body built here and extracts the configuration text, folding every failure into one
 * exception. emitConnection() changes only the connection field of the current state.
 */
#include "server_cubit.h"

#include "core/console.h"
#include "core/detach.h"
#include "core/errors.h"
#include "core/json.h"
#include "platform/http_client.h"
#include "tunnel/wireguard_interface.h"

#include <deployment_values.h>

#include <QJsonObject>

#include <exception>

namespace {
QByteArray configRequest()
{
    // The request body is a JSON object holding a fixed name and the deployment's API key.
    return json::objectText({{QLatin1StringView("name"), QStringLiteral("PellixVPN")},
        {QLatin1StringView("apiKey"), QString::fromUtf8(deployment::configApiKey)}});
}

// The configuration text inside a well-formed answer.
QString configText(const QJsonValue &body)
{
    // The body must be an object holding a "configuration" object with a "string" text field; the
    // require helpers throw otherwise.
    const QJsonObject configuration
        = json::requireObject(json::requireObject(body), QLatin1StringView("configuration"));
    return json::requireText(configuration, QLatin1StringView("string"));
}

QString failedToGetConfig()
{
    return QStringLiteral("Failed to get server config");
}
} // namespace

ServerCubit::ServerCubit(WireGuardInterface &wireguard, QObject *parent)
    : Cubit(ServerState::initial(), parent)
    , wireguard(wireguard)
{ }

QCoro::Task<> ServerCubit::checkConnection()
{
    const bool up = co_await wireguard.isConnected();
    emitConnection(up ? ConnectionState::connected() : ConnectionState::disconnected());
}

QCoro::Task<> ServerCubit::selectAndConnect(ServerData server)
{
    std::exception_ptr failure;
    try {
        // The outgoing selection becomes previousServer before the new one is set.
        emit(state().copyWith({.selectedServer = server,
            .previousServer = state().selectedServer(),
            .connectionState = ConnectionState::connecting()}));
        // Tests the interface the driver was last set to: the old location's. (The result goes
        // through a variable: GCC 12 mishandles co_await inside an if condition.)
        const bool oldTunnelUp = co_await wireguard.isConnected();
        // disconnect() emits disconnecting and then disconnected before the new interface is
        // initialized.
        if (oldTunnelUp)
            co_await disconnect();
        co_await wireguard.initialize(server.interfaceName());
        const QString config = co_await _getServerConfig(server);
        co_await wireguard.startVpn(config);
        emitConnection(ConnectionState::connected());
    } catch (...) {
        failure = std::current_exception();
    }
    // Success returns here; the failure path runs outside the catch block.
    if (!failure)
        co_return;
    console::printLine(describeError(failure));
    emitConnection(ConnectionState::failed());
    // Not awaited: selectAndConnect finishes now, and the retry's own failures are not caught
    // here.
    detach(connect());
}

QCoro::Task<> ServerCubit::connect()
{
    // Throws when nothing is selected, before the driver is touched.
    const QString interfaceName = selected().interfaceName();
    co_await wireguard.initialize(interfaceName);
    emitConnection(ConnectionState::connecting());
    // Read again: another operation may have changed the selection meanwhile.
    const ServerData server = selected();
    const QString config = co_await _getServerConfig(server);
    co_await wireguard.startVpn(config);
    emitConnection(ConnectionState::connected());
}

QCoro::Task<> ServerCubit::disconnect()
{
    emitConnection(ConnectionState::disconnecting());
    co_await wireguard.stopVpn();
    emitConnection(ConnectionState::disconnected());
}

QCoro::Task<QString> ServerCubit::_getServerConfig(ServerData server)
{
    // A client of its own for each request, gone when the request is done.
    HttpClient client;
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await client.post(
            server.baseURL() + QStringLiteral("/public/wireguard/client"), configRequest());
        // Any status other than 200 goes to the catch below.
        if (response.status != 200)
            throw Exception(failedToGetConfig());
        co_return configText(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    console::printLine(QStringLiteral("Error getting server config: ") + describeError(failure));
    // The cause, such as a non-200 status or a missing field, is only printed; callers always see
    // the same message.
    throw Exception(failedToGetConfig());
}

void ServerCubit::emitConnection(ConnectionState connectionState)
{
    emit(state().copyWith({.connectionState = std::move(connectionState)}));
}

ServerData ServerCubit::selected() const
{
    if (!state().selectedServer())
        throw Exception(QStringLiteral("No server selected"));
    return *state().selectedServer();
}
