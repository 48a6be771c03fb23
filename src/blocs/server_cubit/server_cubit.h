#pragma once

#include "core/cubit.h"
#include "server_state.h"

#include <QCoroTask>

class WireGuardInterface;

// The controller behind the connection: selects locations, fetches a location's tunnel
// configuration from its configuration service and drives the tunnel driver. Operations
// overlap freely; each emit is a copy of the state current at that moment, so a selection made
// by one operation survives the emits of another.
class ServerCubit : public Cubit<ServerState>
{
public:
    // `wireguard` is the process's tunnel driver (the one in the driver slot).
    explicit ServerCubit(WireGuardInterface &wireguard, QObject *parent = nullptr);

    // Emits connected or disconnected as the tunnel is; a failing status command passes to the
    // caller and nothing is emitted.
    QCoro::Task<> checkConnection();
    // Selects `server` and connects to it, taking a running tunnel down first. Never fails: a
    // failure is printed, emits failed and starts one connect() as a retry.
    QCoro::Task<> selectAndConnect(ServerData server);
    // Connects to the selected location; failures pass to the caller.
    QCoro::Task<> connect();
    // Takes the tunnel down; failures pass to the caller.
    QCoro::Task<> disconnect();

private:
    // The configuration text from the location's configuration service. Any failure is printed
    // and raised as "Exception: Failed to get server config".
    QCoro::Task<QString> _getServerConfig(ServerData server);

    void emitConnection(ConnectionState connectionState);
    ServerData selected() const;

    WireGuardInterface &wireguard;
};
