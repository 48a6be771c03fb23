/*
 * Turns a connection state into its variant name, taken from each variant's name constant.
 */
#include "connection_state.h"

QString ConnectionState::name() const
{
    const auto named
        = [](const char *name) { return [name] { return QString::fromLatin1(name); }; };
    // Disconnected is reached through orElse.
    return maybeWhen(on<Connecting>(named(Connecting::name)), on<Connected>(named(Connected::name)),
        on<Disconnecting>(named(Disconnecting::name)), on<Failed>(named(Failed::name)),
        orElse(named(Disconnected::name)));
}
