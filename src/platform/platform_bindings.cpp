#include "platform_bindings.h"

#include "core/console.h"
#include "core/errors.h"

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
    // In this order: temporary directory, key-value store, URL launcher, tunnel driver.
    registerBinding("temporary directory", [] {});
    registerBinding("key-value store", [this] {
        _keyValueStore = std::make_unique<SettingsStore>();
        _platform.keyValueStore = _keyValueStore.get();
    });
    registerBinding("URL launcher", [] {});
    registerBinding("tunnel driver", [] {});

    // Not a binding of its own: QtKeychain finds the Secret Service at each write.
    _platform.secretStore = &_secretStore;
}
