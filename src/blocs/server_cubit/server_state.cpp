/*
 * Holds the selected and previous locations and the connection state; copyWith() builds a new
 * state in which only the given fields change.
 */
#include "server_state.h"

#include "core/text_form.h"

ServerState::ServerState(std::optional<ServerData> selectedServer,
    std::optional<ServerData> previousServer, ConnectionState connectionState)
    : _selectedServer(std::move(selectedServer))
    , _previousServer(std::move(previousServer))
    , _connectionState(std::move(connectionState))
{ }

ServerState ServerState::initial()
{
    // Starts with the first listed location selected and no previous location.
    return ServerState(serverList().first(), std::nullopt, ConnectionState::disconnected());
}

ServerState ServerState::copyWith(const Changes &changes) const
{
    // given() lets a change set a server to none, which differs from leaving the field out. For
    // example, {.connectionState = connected()} keeps both servers.
    return ServerState(
        changes.selectedServer.given() ? changes.selectedServer.value() : _selectedServer,
        changes.previousServer.given() ? changes.previousServer.value() : _previousServer,
        changes.connectionState.value_or(_connectionState));
}

QString ServerState::toString() const
{
    return TextForm(QStringLiteral("ServerState"))
        .field(u"selectedServer", _selectedServer)
        .field(u"previousServer", _previousServer)
        .field(u"connectionState", _connectionState)
        .done();
}

size_t qHash(const ServerState &state, size_t seed)
{
    // Mixes the type name into the hash along with all three fields.
    return recordHash(QLatin1StringView("ServerState"), seed, state.selectedServer(),
        state.previousServer(), state.connectionState());
}
