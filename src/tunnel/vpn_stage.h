#pragma once

#include <QMetaType>
#include <QString>

// Where the tunnel driver stands, as it publishes it on its stage channel.
class VpnStage
{
public:
    enum Value {
        connected,
        connecting,
        disconnecting,
        disconnected,
        waitingConnection,
        noConnection,
        preparing,
        denied,
    };

    constexpr VpnStage(Value value = disconnected)
        : _value(value)
    { }

    constexpr Value value() const { return _value; }
    // The short code, such as "wait_connection" for waitingConnection.
    QString code() const;
    // "VpnStage.<name>", such as "VpnStage.waitingConnection".
    QString toString() const;

    constexpr bool operator==(const VpnStage &) const = default;

private:
    Value _value;
};

Q_DECLARE_METATYPE(VpnStage)
