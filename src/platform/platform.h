#pragma once

// The platform bindings start-up registers before anything else: the objects through which the
// program reaches the operating system. Start-up fills it with the real ones; tests with fakes.
// Nothing here is owned: whoever builds the Platform keeps the objects alive.
class KeyValueStore;
class SecretStore;

struct Platform
{
    KeyValueStore *keyValueStore = nullptr;
    SecretStore *secretStore = nullptr;
};
