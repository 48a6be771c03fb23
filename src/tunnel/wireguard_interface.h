#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

// Brings a WireGuard tunnel up and down. There is one driver per process, kept in the driver
// slot; whoever needs it takes it from there (see WireGuardLinux::registerWith).
class WireGuardInterface
{
public:
    virtual ~WireGuardInterface() = default;

    // Sets the interface to work on; blanks in the name become "_".
    virtual QCoro::Task<> initialize(QString interfaceName) = 0;
    // Publishes the stage the tunnel is in now.
    virtual QCoro::Task<> refreshStage() = 0;
    // Whether the interface set by initialize() is up.
    virtual QCoro::Task<bool> isConnected() = 0;
    // Where the interface's configuration file goes.
    virtual QCoro::Task<QString> filePath() = 0;
    // Writes `config` (a wg-quick configuration) to the file and brings the interface up.
    virtual QCoro::Task<> startVpn(QString config) = 0;
    // Takes the interface down.
    virtual QCoro::Task<> stopVpn() = 0;

    // The driver slot: empty until a driver is put in, then never emptied.
    static WireGuardInterface *instance();
    // Fills the slot when it is empty, and keeps `driver` alive until the process ends; does
    // nothing when the slot is filled.
    static void setInstance(std::unique_ptr<WireGuardInterface> driver);
};
