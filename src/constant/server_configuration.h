#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One server location: where it is, how its flag looks, which WireGuard interface it uses and
// where its tunnel configuration comes from. Immutable.
class ServerData
{
    Q_GADGET
    QML_VALUE_TYPE(serverData)
    /// City name of the location.
    Q_PROPERTY(QString city READ city CONSTANT)
    /// Country name of the location.
    Q_PROPERTY(QString country READ country CONSTANT)
    /// URL of the location's flag picture.
    Q_PROPERTY(QString flag READ flag CONSTANT)
    /// Name of the WireGuard interface and of its configuration file.
    Q_PROPERTY(QString interfaceName READ interfaceName CONSTANT)
    /// IPv4 address shown to the user.
    Q_PROPERTY(QString serverAddress READ serverAddress CONSTANT)
    /// Host name of the location.
    Q_PROPERTY(QString providerBundleIdentifier READ providerBundleIdentifier CONSTANT)
    /// Origin of the location's tunnel-configuration service, without a trailing "/".
    Q_PROPERTY(QString baseURL READ baseURL CONSTANT)
    /// Whether the location is offered as available; it can be connected to either way.
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    // Only for the meta-type system; the program builds every record with all its fields.
    ServerData() = default;
    ServerData(QString city, QString country, QString flag, QString interfaceName,
        QString serverAddress, QString providerBundleIdentifier, QString baseURL, bool available);

    const QString &city() const { return _city; }
    const QString &country() const { return _country; }
    const QString &flag() const { return _flag; }
    const QString &interfaceName() const { return _interfaceName; }
    const QString &serverAddress() const { return _serverAddress; }
    const QString &providerBundleIdentifier() const { return _providerBundleIdentifier; }
    const QString &baseURL() const { return _baseURL; }
    bool available() const { return _available; }

    // "ServerData(city: ..., country: ..., ..., available: true)"
    QString toString() const;

    bool operator==(const ServerData &) const = default;

private:
    QString _city;
    QString _country;
    QString _flag;
    QString _interfaceName;
    QString _serverAddress;
    QString _providerBundleIdentifier;
    QString _baseURL;
    bool _available = false;
};

// The record type, then the eight fields in order.
size_t qHash(const ServerData &server, size_t seed = 0);

Q_DECLARE_METATYPE(ServerData)

// The built-in catalogue of the 28 locations, in the order the user sees them. Fixed at build
// time; the deployment values come from the build's deployment file.
const QList<ServerData> &serverList();
