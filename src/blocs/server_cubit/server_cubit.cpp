#include "server_cubit.h"

#include "core/console.h"
#include "core/detach.h"
#include "core/errors.h"
#include "platform/http_client.h"
#include "tunnel/wireguard_interface.h"

#include <deployment_values.h>

#include <QJsonObject>

#include <exception>

namespace {
QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}

// `what` names the value in the error; the value itself is never part of the text.
QJsonObject requireObject(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw TypeError(
            what + QStringLiteral(" is ") + kindOf(value) + QStringLiteral(", not an object"));
    return value.toObject();
}

QString requireText(const QJsonValue &value, const QString &what)
{
    if (!value.isString())
        throw TypeError(
            what + QStringLiteral(" is ") + kindOf(value) + QStringLiteral(", not a text"));
    return value.toString();
}

QJsonObject configRequest()
{
    return QJsonObject {{QStringLiteral("name"), QStringLiteral("PellixVPN")},
        {QStringLiteral("apiKey"), QString::fromUtf8(deployment::configApiKey)}};
}

// The configuration text inside a well-formed answer.
QString configText(const QJsonValue &body)
{
    const QJsonObject answer = requireObject(body, QStringLiteral("the answer"));
    const QJsonObject configuration = requireObject(
        answer.value(QStringLiteral("configuration")), QStringLiteral("\"configuration\""));
    return requireText(configuration.value(QStringLiteral("string")),
        QStringLiteral("\"configuration\".\"string\""));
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
        emit(state().copyWith({.selectedServer = server,
            .previousServer = state().selectedServer(),
            .connectionState = ConnectionState::connecting()}));
        // Tests the interface the driver was last set to: the old location's. (The result goes
        // through a variable: GCC 12 mishandles co_await inside an if condition.)
        const bool oldTunnelUp = co_await wireguard.isConnected();
        if (oldTunnelUp)
            co_await disconnect();
        co_await wireguard.initialize(server.interfaceName());
        const QString config = co_await _getServerConfig(server);
        co_await wireguard.startVpn(config);
        emitConnection(ConnectionState::connected());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    console::printLine(describeError(failure));
    emitConnection(ConnectionState::failed());
    detach(connect());
}

QCoro::Task<> ServerCubit::connect()
{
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
        if (response.status != 200)
            throw Exception(failedToGetConfig());
        co_return configText(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    console::printLine(QStringLiteral("Error getting server config: ") + describeError(failure));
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
