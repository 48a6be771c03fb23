#pragma once

#include "wireguard_interface.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class CommandRunner;
class FileWriter;
class TemporaryDirectory;
class VpnStage;
class VpnStageChannel;

// The driver on Linux: `sudo -n wg` tells which interfaces are up, `sudo -n wg-quick up|down`
// starts and stops one from a configuration file in the temporary directory. Progress goes out
// as stages on the stage channel.
class WireGuardLinux : public WireGuardInterface
{
public:
    // Every command goes through `shell`, which must run one command at a time.
    WireGuardLinux(VpnStageChannel &stages, CommandRunner &shell,
        TemporaryDirectory &temporaryDirectory, FileWriter &files);
    ~WireGuardLinux() override;

    // Puts a driver with its own stage channel and command runner into the driver slot, unless
    // the slot holds one already.
    static void registerWith(TemporaryDirectory &temporaryDirectory, FileWriter &files);

    QCoro::Task<> initialize(QString interfaceName) override;
    QCoro::Task<> refreshStage() override;
    QCoro::Task<bool> isConnected() override;
    QCoro::Task<QString> filePath() override;
    QCoro::Task<> startVpn(QString config) override;
    QCoro::Task<> stopVpn() override;

    VpnStageChannel &stages() const { return _stages; }
    CommandRunner &shell() const { return _shell; }

private:
    struct Owned;

    void _setStage(VpnStage stage);
    // The configuration file written earlier in this run, else the one for the current name.
    QCoro::Task<QString> configPath();

    std::optional<QString> _name;
    std::optional<QString> _configFile;
    VpnStageChannel &_stages;
    CommandRunner &_shell;
    TemporaryDirectory &_temporaryDirectory;
    FileWriter &_files;
    std::unique_ptr<Owned> _owned;
};
