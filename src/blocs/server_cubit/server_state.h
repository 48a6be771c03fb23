#pragma once

#include "connection_state.h"
#include "constant/server_configuration.h"

#include <optional>

// An argument of ServerState::copyWith for a server field: left out (the field keeps its value),
// or given, as a server or as none (std::nullopt, which makes the field absent).
class ServerArgument
{
public:
    ServerArgument() = default;
    ServerArgument(ServerData server)
        : _given(true)
        , _value(std::move(server))
    { }
    ServerArgument(std::optional<ServerData> server)
        : _given(true)
        , _value(std::move(server))
    { }
    ServerArgument(std::nullopt_t)
        : _given(true)
    { }

    bool given() const { return _given; }
    const std::optional<ServerData> &value() const { return _value; }

private:
    bool _given = false;
    std::optional<ServerData> _value;
};

// The connection controller's state: the selected location, the one selected before the last
// switch, and where the connection stands. Immutable.
class ServerState
{
public:
    struct Changes
    {
        ServerArgument selectedServer = {};
        ServerArgument previousServer = {};
        std::optional<ConnectionState> connectionState = {};
    };

    ServerState(std::optional<ServerData> selectedServer, std::optional<ServerData> previousServer,
        ConnectionState connectionState);

    // The controller's starting point: the catalogue's first entry, nothing before it,
    // disconnected.
    static ServerState initial();

    const std::optional<ServerData> &selectedServer() const { return _selectedServer; }
    const std::optional<ServerData> &previousServer() const { return _previousServer; }
    const ConnectionState &connectionState() const { return _connectionState; }

    // A copy in which every field given in `changes` takes that value:
    //     state.copyWith({.previousServer = std::nullopt, .connectionState = ...})
    ServerState copyWith(const Changes &changes) const;

    // "ServerState(selectedServer: ..., previousServer: null, connectionState: ...)"
    QString toString() const;

    bool operator==(const ServerState &) const = default;

private:
    std::optional<ServerData> _selectedServer;
    std::optional<ServerData> _previousServer;
    ConnectionState _connectionState;
};

// The record type, then selectedServer, previousServer and connectionState.
size_t qHash(const ServerState &state, size_t seed = 0);
