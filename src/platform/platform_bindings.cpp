#include "platform_bindings.h"

#include "core/console.h"
#include "core/errors.h"
#include "url_launcher.h"

#include <exception>
#include <functional>

namespace {
void registerBinding(const char *name, const std::function<void()> &registration)
{
    try {
        registration();
    } catch (...) {
        console::printLine(QStringLiteral("Could not register the %1: %2")
                               .arg(QLatin1StringView(name), describeError(std::current_exception())));
    }
}
} // namespace

PlatformBindings::PlatformBindings()
{
    // In this order: temporary directory, key-value store, URL launcher, tunnel driver.
    registerBinding("temporary directory", [] {});
    registerBinding("key-value store", [] {});
    registerBinding("URL launcher", [this] {
        _urlLauncher = std::make_unique<UrlLauncher>();
        _platform.urlLauncher = _urlLauncher.get();
    });
    registerBinding("tunnel driver", [] {});
}

PlatformBindings::~PlatformBindings() = default;
