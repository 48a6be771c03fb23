#pragma once

#include "platform.h"

#include <memory>

// The real platform bindings, registered in a fixed order when the program starts. A binding
// whose registration fails is reported on one line and left out; start-up goes on.
class PlatformBindings
{
public:
    PlatformBindings();
    PlatformBindings(const PlatformBindings &) = delete;
    PlatformBindings &operator=(const PlatformBindings &) = delete;

    ~PlatformBindings();

    const Platform &platform() const { return _platform; }

private:
    Platform _platform;
    std::unique_ptr<UrlLauncher> _urlLauncher;
};
