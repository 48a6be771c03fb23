/*
 * Builds the real platform objects one binding at a time through registerBinding, which turns any
 * exception into one printed line so the bindings after it still run. Each binding fills its
 * owning member first and then the matching Platform pointer, so a failed binding leaves its
 * pointer null.
 */
#include "platform_bindings.h"

#include "core/console.h"
#include "core/errors.h"
#include "local_file_writer.h"
#include "local_temporary_directory.h"
#include "tunnel/wireguard_linux.h"
#include "vpn_permission/linux_vpn_permission_handler.h"
#include "url_launcher.h"

#include <exception>
#include <functional>

namespace {
void registerBinding(const char *name, const std::function<void()> &registration)
{
    try {
        registration();
    } catch (...) {
        console::printLine(
            QStringLiteral("Could not register the %1: %2")
                .arg(QLatin1StringView(name), describeError(std::current_exception())));
    }
}
} // namespace

PlatformBindings::PlatformBindings()
{
    // In this order: temporary directory, key-value store, URL launcher, the VPN permission
    // channel's handler, tunnel driver.
    registerBinding("temporary directory", [this] {
        _temporaryDirectory = std::make_unique<LocalTemporaryDirectory>();
        _platform.temporaryDirectory = _temporaryDirectory.get();
    });
    registerBinding("key-value store", [this] {
        _keyValueStore = std::make_unique<SettingsStore>();
        _platform.keyValueStore = _keyValueStore.get();
    });
    registerBinding("URL launcher", [this] {
        _urlLauncher = std::make_unique<UrlLauncher>();
        _platform.urlLauncher = _urlLauncher.get();
    });
    registerBinding("VPN permission handler", [] { registerLinuxVpnPermissionHandler(); });
    // The file writer is stored before the check below, so it stays in the Platform even when the
    // missing temporary directory stops the driver from being registered.
    registerBinding("tunnel driver", [this] {
        _fileWriter = std::make_unique<LocalFileWriter>();
        _platform.fileWriter = _fileWriter.get();
        if (!_platform.temporaryDirectory)
            throw Exception(QStringLiteral("it needs the temporary directory"));
        // registerWith does nothing when the driver slot is already filled; instance() then
        // returns whichever driver is in the slot.
        WireGuardLinux::registerWith(*_platform.temporaryDirectory, *_fileWriter);
        _platform.tunnelDriver = WireGuardInterface::instance();
    });

    // Not a binding of its own: QtKeychain finds the Secret Service at each write.
    _platform.secretStore = &_secretStore;
}

// Defined here, where the member types are complete, so the unique_ptr members can destroy them.
PlatformBindings::~PlatformBindings() = default;
