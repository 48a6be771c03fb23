// korvane-devstack: the local stack the client's built-in deployment points at.
#include "dev_stack.h"
#include "lab_peer_registry.h"
#include "log.h"
#include "offline_peer_registry.h"
#include "signal_watcher.h"
#include "stack_settings.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Runs after the first signal; the process ends with status 0 only once the stack's shutdown has
// finished.
QCoro::Task<> stop(DevStack *stack)
{
    logLine(QStringLiteral("stopping"));
    co_await stack->shutdown();
    logLine(QStringLiteral("stopped"));
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvane-devstack"));
    // Before anything can be added, so an early Ctrl-C still removes what was.
    SignalWatcher signalWatcher({SIGINT, SIGTERM});

    // Outside the try block, because a bad command line prints usage and exits with status 2 from
    // inside this call.
    const StackSettings settings
        = StackSettings::fromCommandLine(app.arguments(), QProcessEnvironment::systemEnvironment());
    try {
        // Declared before the stack, so it is destroyed after the stack that was given a reference
        // to it.
        std::unique_ptr<PeerRegistry> registry;
        if (settings.labRunDir.isEmpty())
            registry = std::make_unique<OfflinePeerRegistry>();
        else
            registry = LabPeerRegistry::open(settings.labScript, settings.labRunDir);

        DevStack stack(settings, StackAddresses::fromDeployment(), *registry);
        stack.listen();
        for (const QString &line : stack.describe())
            logLine(line);
        logLine(QStringLiteral("user                 %1 (password and API key from the "
                               "environment or the defaults in the README)")
                    .arg(settings.username));

        // Set by the first signal. A second signal while shutdown is still running ends the
        // process with status 1 straight away.
        bool stopping = false;
        QObject::connect(&signalWatcher, &SignalWatcher::received, [&](int) {
            if (stopping) {
                logLine(QStringLiteral("stopped without removing the peers"));
                QCoreApplication::exit(1);
                return;
            }
            stopping = true;
            // The handler does not wait for the returned task; the event loop keeps running while
            // the shutdown proceeds.
            stop(&stack); // ends the event loop when done
        });
        logLine(QStringLiteral("ready; Ctrl-C stops"));
        return app.exec();
    } catch (const std::exception &error) {
        // Errors thrown while setting up end here with status 1, for example a missing lab.env or
        // a non-loopback address compiled into the client.
        std::fprintf(stderr, "korvane-devstack: %s\n", error.what());
        return 1;
    }
}
