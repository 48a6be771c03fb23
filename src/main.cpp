#include "app.h"
#include "injector.h"
#include "platform/platform_bindings.h"
#include "router.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvanePlugin)

int main(int argc, char *argv[])
{
    // Qt needs its application object before any other Qt object, so it comes first; the steps
    // below then run in start-up order.
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("korvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("korvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickWindow::setDefaultAlphaBuffer(true);
    // The software scene graph draws this interface with less start-up time, memory and CPU
    // than Qt's OpenGL path, which runs on a CPU rasteriser where there is no GPU (bench/run
    // measures both; README, Performance). QT_QUICK_BACKEND still decides: "rhi" is Qt's default.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    PlatformBindings bindings;
    Registry registry;
    configureDependencies(registry, bindings.platform());

    Router router;
    App app(router, registry, bindings.platform());
    if (!app.run())
        return 1;
    return QGuiApplication::exec();
}
