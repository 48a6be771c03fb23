#include "app.h"

#include "core/console.h"
#include "platform/platform.h"
#include "qml_services.h"
#include "registry.h"
#include "router.h"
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
    , _deployment(QString::fromUtf8(deployment::walletSignInSite))
{
    exposeToQml("Router", &_router);
    exposeToQml("UrlLauncher", platform.urlLauncher ? platform.urlLauncher : &_noLauncher);
    exposeToQml("Console", &_console);
    exposeToQml("Uuid", &_uuid);
    exposeToQml("Deployment", &_deployment);
    // The module lives at qrc:/Korvane; files in its subfolders find it through this path.
    _engine.addImportPath(QStringLiteral("qrc:/"));
    _engine.setNetworkAccessManagerFactory(&_networkFactory);
    installImageProviders(_engine, _networkFactory);
}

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
    loadFonts();
    bool failed = false;
    QObject::connect(&_engine, &QQmlApplicationEngine::objectCreationFailed, &_engine,
        [&failed] { failed = true; });
    _engine.load(QUrl(QStringLiteral("qrc:/Korvane/App.qml")));
    QQuickWindow *root = window();
    if (failed || !root)
        return false;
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
