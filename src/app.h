#pragma once

#include "deployment_info.h"
#include "platform/caching_network_factory.h"
#include "platform/qml_console.h"
#include "platform/url_launcher.h"
#include "platform/uuid_source.h"

#include <QQmlApplicationEngine>

#include <memory>

class QmlAuthCubit;
class QmlLoginCubit;
struct Platform;
class QQuickWindow;
class QmlServerCatalogue;
class QmlServerCubit;
class QmlVpnPermission;
class Registry;
class Router;

// The root of the interface: loads the fonts and the QML root over the router, then applies the
// window options and shows the window.
class App
{
public:
    // Hands the registry's controllers, the router and the platform's services to QML.
    App(Router &router, Registry &registry, const Platform &platform);
    ~App();

    // Builds the root; false when the QML could not be created.
    bool run();
    QQuickWindow *window() const;

    static void loadFonts();

private:
    void showWindow(QQuickWindow &window);

    Router &_router;
    std::unique_ptr<QmlAuthCubit> _authCubit;
    std::unique_ptr<QmlLoginCubit> _loginCubit;
    std::unique_ptr<QmlServerCubit> _serverCubit;
    std::unique_ptr<QmlServerCatalogue> _serverCatalogue;
    std::unique_ptr<QmlVpnPermission> _vpnPermission;
    QmlConsole _console;
    UuidSource _uuid;
    DeploymentInfo _deployment;
    // Stands in when the platform has no launcher, so the screens still load.
    UrlLauncher _noLauncher {[](const QUrl &) { return false; }};
    CachingNetworkFactory _networkFactory;
    // Last, so that it goes first: the engine still uses the objects above while it is torn down.
    QQmlApplicationEngine _engine;
};
