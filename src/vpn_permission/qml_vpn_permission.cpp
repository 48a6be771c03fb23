/*
 * Wraps each permission task in a QmlAnswer started with this object, so a screen gets the boolean
 * through then().
 */
#include "qml_vpn_permission.h"

#include "core/qml_answer.h"
#include "vpn_permission.h"

QmlAnswer *QmlVpnPermission::checkPermission()
{
    return QmlAnswer::start(VpnPermission::checkPermission(), this);
}

QmlAnswer *QmlVpnPermission::requestPermission()
{
    return QmlAnswer::start(VpnPermission::requestPermission(), this);
}
