#pragma once

#include "server_configuration.h"

#include <QObject>
#include <QVariantList>

// The catalogue as the screens see it.
class QmlServerCatalogue : public QObject
{
    Q_OBJECT
    /// The 28 server records, in catalogue order.
    Q_PROPERTY(QVariantList servers READ servers CONSTANT)

public:
    // Tests hand in their own records; the program shows the built-in catalogue.
    explicit QmlServerCatalogue(
        QList<ServerData> servers = serverList(), QObject *parent = nullptr);

    QVariantList servers() const { return _servers; }

private:
    QVariantList _servers;
};
