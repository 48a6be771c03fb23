#include "app.h"

#include "blocs/auth_cubit/auth_cubit.h"
#include "blocs/auth_cubit/qml_auth_cubit.h"
#include "blocs/login_cubit/login_cubit.h"
#include "blocs/login_cubit/qml_login_cubit.h"
#include "blocs/server_cubit/qml_server_cubit.h"
#include "blocs/server_cubit/server_cubit.h"
#include "constant/qml_server_catalogue.h"
#include "core/console.h"
#include "platform/platform.h"
#include "qml_services.h"
#include "registry.h"
#include "router.h"
#include "vpn_permission/qml_vpn_permission.h"
#include "widgets/image_providers.h"

#include <deployment_values.h>

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

App::App(Router &router, Registry &registry, const Platform &platform)
    : _router(router)
    , _authCubit(std::make_unique<QmlAuthCubit>(registry.get<AuthCubit>()))
    , _loginCubit(std::make_unique<QmlLoginCubit>(registry.get<LoginCubit>()))
    , _serverCubit(std::make_unique<QmlServerCubit>(*registry.get<ServerCubit>()))
    , _serverCatalogue(std::make_unique<QmlServerCatalogue>())
    , _vpnPermission(std::make_unique<QmlVpnPermission>())
    , _deployment(QString::fromUtf8(deployment::walletSignInSite))
{
    exposeToQml("Router", &_router);
    // The controllers, in the order screens are given them.
    exposeToQml("AuthCubit", _authCubit.get());
    exposeToQml("LoginCubit", _loginCubit.get());
    exposeToQml("ServerCubit", _serverCubit.get());
    exposeToQml("ServerCatalogue", _serverCatalogue.get());
    exposeToQml("VpnPermission", _vpnPermission.get());
    exposeToQml("UrlLauncher", platform.urlLauncher ? platform.urlLauncher : &_noLauncher);
    exposeToQml("Console", &_console);
    exposeToQml("Uuid", &_uuid);
    exposeToQml("Deployment", &_deployment);
    // The module lives at qrc:/Korvane; files in its subfolders find it through this path.
    _engine.addImportPath(QStringLiteral("qrc:/"));
    _engine.setNetworkAccessManagerFactory(&_networkFactory);
    installImageProviders(_engine, _networkFactory);
}

App::~App() = default;

void App::loadFonts()
{
    QDirIterator fonts(QStringLiteral(":/Korvane/assets/fonts"),
        {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
    while (fonts.hasNext()) {
        const QString file = fonts.next();
        if (QFontDatabase::addApplicationFont(file) < 0)
            console::printLine(QStringLiteral("Could not load the font ") + file);
    }
    // The theme asks for "Plasma"; the bundled Inter stands in for it.
    QFont::insertSubstitution(QStringLiteral("Plasma"), QStringLiteral("Inter"));
}

bool App::run()
{
    bool failed = false;
    QObject::connect(&_engine, &QQmlApplicationEngine::objectCreationFailed, &_engine,
        [&failed] { failed = true; });
    _engine.load(QUrl(QStringLiteral("qrc:/Korvane/App.qml")));
    QQuickWindow *root = window();
    if (failed || !root)
        return false;
    // Registering the fonts starts the system's font configuration, about a tenth of a second's
    // work here that the splash screen, which shows no text, does not need; so it waits until the
    // first frame is on the screen (queued, so that the frame goes out first). The first screen
    // with text comes seconds later.
    QObject::connect(root, &QQuickWindow::frameSwapped, root, &App::loadFonts,
        Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    showWindow(*root);
    return true;
}

QQuickWindow *App::window() const
{
    const auto roots = _engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void App::showWindow(QQuickWindow &window)
{
    // A normal, decorated top-level window with a taskbar entry, centred on its screen.
    window.setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    if (const QScreen *screen
        = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.setPosition(area.x() + (area.width() - window.width()) / 2,
            area.y() + (area.height() - window.height()) / 2);
    }
    window.show();
    window.requestActivate();
}
