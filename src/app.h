#pragma once

#include "deployment_info.h"
#include "platform/caching_network_factory.h"
#include "platform/qml_console.h"
#include "platform/url_launcher.h"
#include "platform/uuid_source.h"

#include <QQmlApplicationEngine>

struct Platform;
class QQuickWindow;
class Registry;
class Router;

// The root of the interface: loads the fonts and the QML root over the router, then applies the
// window options and shows the window.
class App
{
public:
    // Hands the registry's controllers, the router and the platform's services to QML.
    App(Router &router, Registry &registry, const Platform &platform);

    // Builds the root; false when the QML could not be created.
    bool run();
    QQuickWindow *window() const;
    QQmlApplicationEngine &engine() { return _engine; }

    static void loadFonts();

private:
    void showWindow(QQuickWindow &window);

    Router &_router;
    QmlConsole _console;
    UuidSource _uuid;
    DeploymentInfo _deployment;
    // Stands in when the platform has no launcher, so the screens still load.
    UrlLauncher _noLauncher {[](const QUrl &) { return false; }};
    CachingNetworkFactory _networkFactory;
    // Last, so that it goes first: the engine still uses the objects above while it is torn down.
    QQmlApplicationEngine _engine;
};
