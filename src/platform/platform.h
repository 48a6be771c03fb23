#pragma once

class FileWriter;
class KeyValueStore;
class SecretStore;
class TemporaryDirectory;
class WireGuardInterface;
class UrlLauncher;

// The platform bindings start-up registers before anything else: the objects through which the
// program reaches the operating system. Start-up fills it with the real ones; tests with fakes.
// Nothing here is owned: whoever builds the Platform keeps the objects alive.

struct Platform
{
    KeyValueStore *keyValueStore = nullptr;
    SecretStore *secretStore = nullptr;
    TemporaryDirectory *temporaryDirectory = nullptr;
    FileWriter *fileWriter = nullptr;
    // The driver in the driver slot once its binding is registered.
    WireGuardInterface *tunnelDriver = nullptr;
    UrlLauncher *urlLauncher = nullptr;
};
