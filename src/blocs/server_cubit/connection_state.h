/*
 * Declares the five connection states as empty variants of a tagged union, with one factory per
 * state and a name() for the screens.
 */
#pragma once

#include "core/union.h"

struct ConnectionStateVariants
{
    // Each literal is what name() returns, and what QML compares the connectionState property
    // against.
    KORVANE_EMPTY_VARIANT(Disconnected, "disconnected");
    KORVANE_EMPTY_VARIANT(Connecting, "connecting");
    KORVANE_EMPTY_VARIANT(Connected, "connected");
    KORVANE_EMPTY_VARIANT(Disconnecting, "disconnecting");
    KORVANE_EMPTY_VARIANT(Failed, "failed");
};

// Where the connection stands, as the connection controller tells the screens.
class ConnectionState : public Union<ConnectionState, ConnectionStateVariants::Disconnected,
                            ConnectionStateVariants::Connecting, ConnectionStateVariants::Connected,
                            ConnectionStateVariants::Disconnecting, ConnectionStateVariants::Failed>
{
public:
    static constexpr const char *typeName = "ConnectionState";

    using Disconnected = ConnectionStateVariants::Disconnected;
    using Connecting = ConnectionStateVariants::Connecting;
    using Connected = ConnectionStateVariants::Connected;
    using Disconnecting = ConnectionStateVariants::Disconnecting;
    using Failed = ConnectionStateVariants::Failed;

    using Union::Union;

    // Each factory wraps an empty variant; ServerCubit builds every connection change from these
    // five.
    static ConnectionState disconnected() { return Disconnected {}; }
    static ConnectionState connecting() { return Connecting {}; }
    static ConnectionState connected() { return Connected {}; }
    static ConnectionState disconnecting() { return Disconnecting {}; }
    static ConnectionState failed() { return Failed {}; }

    // The variant's name, such as "connecting".
    QString name() const;
};
