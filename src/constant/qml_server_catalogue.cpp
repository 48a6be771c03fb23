#include "qml_server_catalogue.h"

#include "server_configuration.h"

QVariantList QmlServerCatalogue::servers() const
{
    QVariantList records;
    for (const ServerData &server : serverList())
        records.append(QVariant::fromValue(server));
    return records;
}
