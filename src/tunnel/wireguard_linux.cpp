#include "wireguard_linux.h"

#include "configuration_checks.h"
#include "core/console.h"
#include "platform/command_queue.h"
#include "platform/file_errors.h"
#include "platform/file_writer.h"
#include "platform/process_command_runner.h"
#include "platform/temporary_directory.h"
#include "vpn_stage_channel.h"

#include <algorithm>
#include <exception>

namespace {
// sudo -n fails at once where a password would be needed: nobody can type one into a window.
Command sudo(QStringList arguments)
{
    return {QStringLiteral("sudo"), QStringList {QStringLiteral("-n")} + arguments};
}

Command wgShow()
{
    return sudo({QStringLiteral("wg")});
}

Command wgQuick(const QString &action, const QString &target)
{
    return sudo({QStringLiteral("wg-quick"), action, target});
}
} // namespace

// What a driver made by registerWith owns.
struct WireGuardLinux::Owned
{
    std::unique_ptr<VpnStageChannel> stages;
    std::unique_ptr<ProcessCommandRunner> processes;
    std::unique_ptr<CommandQueue> shell;
};

WireGuardLinux::WireGuardLinux(VpnStageChannel &stages, CommandRunner &shell,
    TemporaryDirectory &temporaryDirectory, FileWriter &files)
    : _stages(stages)
    , _shell(shell)
    , _temporaryDirectory(temporaryDirectory)
    , _files(files)
{ }

WireGuardLinux::~WireGuardLinux() = default;

void WireGuardLinux::registerWith(TemporaryDirectory &temporaryDirectory, FileWriter &files)
{
    if (instance())
        return;
    auto owned = std::make_unique<Owned>();
    owned->stages = std::make_unique<VpnStageChannel>();
    owned->processes = std::make_unique<ProcessCommandRunner>();
    owned->shell = std::make_unique<CommandQueue>(*owned->processes);
    auto driver = std::make_unique<WireGuardLinux>(
        *owned->stages, *owned->shell, temporaryDirectory, files);
    driver->_owned = std::move(owned);
    setInstance(std::move(driver));
}

QCoro::Task<> WireGuardLinux::initialize(QString interfaceName)
{
    const QString name = interfaceName.replace(u' ', u'_');
    requirePlainInterfaceName(name);
    _name = name;
    co_await refreshStage();
}

QCoro::Task<> WireGuardLinux::refreshStage()
{
    // Through a variable: GCC 12 mishandles co_await inside an if condition.
    const bool up = co_await isConnected();
    if (up)
        _setStage(VpnStage::connected);
    else if (!_name)
        _setStage(VpnStage::waitingConnection);
    else if (!_configFile)
        _setStage(VpnStage::noConnection);
    else
        _setStage(VpnStage::disconnected);
}

QCoro::Task<bool> WireGuardLinux::isConnected()
{
    const QStringList lines = co_await _shell.run(wgShow());
    // The name may have changed while the command ran; the current one counts.
    if (!_name)
        co_return false;
    const QString wanted = QStringLiteral("interface: ") + *_name;
    co_return std::any_of(lines.cbegin(), lines.cend(),
        [&wanted](const QString &line) { return line.trimmed() == wanted; });
}

QCoro::Task<QString> WireGuardLinux::filePath()
{
    if (!_name)
        throw Exception(QStringLiteral("No interface name set"));
    co_return _temporaryDirectory.path() + u'/' + *_name + QStringLiteral(".conf");
}

QCoro::Task<QString> WireGuardLinux::configPath()
{
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    if (_configFile)
        co_return QString(*_configFile);
    co_return co_await filePath();
}

QCoro::Task<> WireGuardLinux::startVpn(QString config)
{
    // Before anything runs or is written: the text comes from the network.
    refuseHookLines(config);

    const bool wasUp = co_await isConnected();
    if (wasUp)
        console::printLine(QStringLiteral("Already connected"));
    else
        _setStage(VpnStage::preparing);

    bool denied = false;
    try {
        const QString path = co_await filePath();
        _files.create(path);
        _configFile = path;
        _files.replaceContent(path, config.toUtf8());
    } catch (const FileAccessDenied &) {
        denied = true;
    }

    if (denied) {
        console::printLine(QStringLiteral("Denied to write file. Trying to start interface"));
        if (wasUp) {
            _setStage(VpnStage::connected);
            co_return;
        }
        // A bare name makes wg-quick read the system's own configuration of that interface.
        try {
            co_await _shell.run(wgQuick(QStringLiteral("up"), *_name));
        } catch (...) { }
        _setStage(VpnStage::denied);
    }

    if (wasUp)
        co_return;
    _setStage(VpnStage::connecting);
    const QString path = co_await configPath();
    co_await _shell.run(wgQuick(QStringLiteral("up"), path));
    _setStage(VpnStage::connected);
}

QCoro::Task<> WireGuardLinux::stopVpn()
{
    _setStage(VpnStage::disconnecting);
    std::exception_ptr failure;
    try {
        const QString path = co_await configPath();
        co_await _shell.run(wgQuick(QStringLiteral("down"), path));
    } catch (...) {
        failure = std::current_exception();
    }
    // The stage is refreshed either way; a failing refresh is the error reported.
    co_await refreshStage();
    if (failure)
        std::rethrow_exception(failure);
}

void WireGuardLinux::_setStage(VpnStage stage)
{
    _stages.add(stage);
}
