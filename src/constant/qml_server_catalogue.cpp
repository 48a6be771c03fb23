/*
 * Wraps each given server record in a QVariant so screens can read the list.
 */
#include "qml_server_catalogue.h"

QmlServerCatalogue::QmlServerCatalogue(QList<ServerData> servers, QObject *parent)
    : QObject(parent)
{
    for (const ServerData &server : servers)
        _servers.append(QVariant::fromValue(server));
}
