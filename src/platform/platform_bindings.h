#pragma once

#include "keychain_secret_store.h"
#include "platform.h"
#include "settings_store.h"

#include <memory>

class LocalFileWriter;
class LocalTemporaryDirectory;
class UrlLauncher;

// The real platform bindings, registered in a fixed order when the program starts. A binding
// whose registration fails is reported on one line and left out; start-up goes on.
class PlatformBindings
{
public:
    PlatformBindings();
    ~PlatformBindings();
    PlatformBindings(const PlatformBindings &) = delete;
    PlatformBindings &operator=(const PlatformBindings &) = delete;

    const Platform &platform() const { return _platform; }

private:
    Platform _platform;
    std::unique_ptr<SettingsStore> _keyValueStore;
    KeychainSecretStore _secretStore;
    std::unique_ptr<LocalTemporaryDirectory> _temporaryDirectory;
    std::unique_ptr<LocalFileWriter> _fileWriter;
    std::unique_ptr<UrlLauncher> _urlLauncher;
};
