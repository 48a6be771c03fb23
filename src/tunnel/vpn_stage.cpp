/*
 * Maps each stage value to two texts: the enumerator's name, which toString uses, and the short
 * code.
 */
#include "vpn_stage.h"

namespace {
struct Names
{
    const char *name;
    const char *code;
};

Names namesOf(VpnStage::Value value)
{
    switch (value) {
    case VpnStage::connected:
        return {"connected", "connected"};
    case VpnStage::connecting:
        return {"connecting", "connecting"};
    case VpnStage::disconnecting:
        return {"disconnecting", "disconnecting"};
    case VpnStage::disconnected:
        return {"disconnected", "disconnected"};
    case VpnStage::waitingConnection:
        // Only waitingConnection, noConnection and preparing have a code that differs from their
        // name.
        return {"waitingConnection", "wait_connection"};
    case VpnStage::noConnection:
        return {"noConnection", "no_connection"};
    case VpnStage::preparing:
        return {"preparing", "prepare"};
    case VpnStage::denied:
        return {"denied", "denied"};
    }
    // Reached only for a value outside the enumeration, since each enumerator returns above.
    Q_UNREACHABLE();
}
} // namespace

QString VpnStage::code() const
{
    // For example, preparing gives "prepare".
    return QLatin1StringView(namesOf(_value).code);
}

QString VpnStage::toString() const
{
    return QStringLiteral("VpnStage.") + QLatin1StringView(namesOf(_value).name);
}
