#pragma once

class UrlLauncher;

// The platform bindings start-up registers before anything else: the objects through which the
// program reaches the operating system. Start-up fills it with the real ones; tests with fakes.
// Nothing here is owned: whoever builds the Platform keeps the objects alive.
struct Platform
{
    UrlLauncher *urlLauncher = nullptr;
};
