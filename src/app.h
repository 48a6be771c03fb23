#pragma once

#include <QQmlApplicationEngine>

#include <memory>

class AuthCubitQml;
class LoginCubitQml;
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
    // Hands the registry's controllers and the router to QML.
    App(Router &router, Registry &registry);
    ~App();

    // Builds the root; false when the QML could not be created.
    bool run();
    QQuickWindow *window() const;
    QQmlApplicationEngine &engine() { return _engine; }

    static void loadFonts();

private:
    void showWindow(QQuickWindow &window);

    Router &_router;
    std::unique_ptr<AuthCubitQml> _authCubit;
    std::unique_ptr<LoginCubitQml> _loginCubit;
    std::unique_ptr<QmlServerCubit> _serverCubit;
    std::unique_ptr<QmlServerCatalogue> _serverCatalogue;
    std::unique_ptr<QmlVpnPermission> _vpnPermission;
    QQmlApplicationEngine _engine;
};
