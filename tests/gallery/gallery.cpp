// Renders every screen with fake controllers in a real window and saves each as a PNG, for the
// README. Run it through scripts/pictures, which gives it a virtual display.

#include "app.h"
#include "fake_services.h"
#include "gallery_flags.h"
#include "platform/caching_network_factory.h"
#include "qml_services.h"
#include "router.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// Imports the statically linked QML plugin so that its module is registered before the engine
// loads App.qml.
Q_IMPORT_QML_PLUGIN(KorvanePlugin)

namespace {
// Runs a nested event loop for ms milliseconds, so that animations, layout and network replies
// such as flag images keep advancing and the window keeps rendering.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Searches depth-first in pre-order and returns the first item whose objectName matches, or
// nullptr when there is none. main dereferences the result directly, so the QML must contain the
// names it looks up.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Holds references to the engine and the window, so both must outlive it; pictures are written
// into _directory.
class Gallery
{
public:
    Gallery(QQmlEngine &engine, QQuickWindow &window, QString directory)
        : _engine(engine)
        , _window(window)
        , _directory(std::move(directory))
    { }

    QObject *fake(const char *name)
    {
        // Fetches the engine's instance of the singleton registered under servicesUri version 1.0
        // with this name.
        return _engine.singletonInstance<QObject *>(qmlTypeId(servicesUri, 1, 0, name));
    }

    // Calls a fake's function with up to two arguments; missing ones arrive as undefined.
    void call(const char *name, const char *method, QVariantList arguments = {})
    {
        // resize pads the list with invalid QVariants so that indexes 0 and 1 exist, and it drops
        // any third argument.
        arguments.resize(2);
        QVariant ignored;
        // A QML function's parameters and return value are seen from C++ as QVariant, hence this
        // signature; the return value is discarded.
        QMetaObject::invokeMethod(fake(name), method, Q_RETURN_ARG(QVariant, ignored),
            Q_ARG(QVariant, arguments[0]), Q_ARG(QVariant, arguments[1]));
    }

    void resize(int width, int height)
    {
        _window.resize(width, height);
        // The pause lets the new size reach layout before the next shot.
        pause(300);
    }

    void shoot(const QString &name, int settleMs = 900)
    {
        // Waits settleMs (900 ms by default) so that transitions finish before the window is
        // grabbed. A failed save is only reported, and the run goes on.
        pause(settleMs);
        const QImage picture = _window.grabWindow();
        const QString path = _directory + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!picture.save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    }

private:
    QQmlEngine &_engine;
    QQuickWindow &_window;
    QString _directory;
};
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    // QGuiApplication has already removed Qt's own options such as -platform from argc and argv,
    // so argv[1] is this program's own argument.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory> | --live\n", argv[0]);
        return 2;
    }
    // --live: no pictures; the main screen stays up for a person or an accessibility client.
    const bool live = QByteArray(argv[1]) == "--live";
    // In live mode this holds "--live" and is never used.
    const QString directory = QString::fromLocal8Bit(argv[1]);
    if (!live)
        QDir().mkpath(directory);

    // Flags from a server of our own on loopback.
    QHttpServer flags;
    // The <arg> segment is passed on as the country code; codes that galleryFlagPng does not know
    // still get a PNG, a grey square.
    flags.route(QStringLiteral("/<arg>/shiny/64.png"),
        [](const QString &code) { return QHttpServerResponse("image/png", galleryFlagPng(code)); });
    // Listening without a port picks a free one; the URL below is built from whichever port was
    // chosen.
    const quint16 port = flags.listen(QHostAddress::LocalHost);

    App::loadFonts();
    registerFakeServices(false);
    Router router;
    exposeToQml("Router", &router);

    // The network cache lives in a temporary directory that is removed when main returns.
    QTemporaryDir cache;
    CachingNetworkFactory network(cache.path());
    QQmlApplicationEngine engine;
    prepareEngine(engine, network);
    engine.load(QUrl(QStringLiteral("qrc:/Korvane/App.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // App.qml's root object must be a window; its content item is searched further down.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    window->setColor(Qt::black);
    window->show();

    Gallery gallery(engine, *window, directory);
    const QString flagService = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // Points the fake catalogue at the local flag server, then selects the catalogue's first
    // server before any screen is shown.
    gallery.fake("ServerCatalogue")->setProperty("flagService", flagService);
    const QVariantList servers = gallery.fake("ServerCatalogue")->property("servers").toList();
    gallery.fake("ServerCubit")->setProperty("selectedServer", servers.first());

    if (live) {
        gallery.call("AuthCubit", "hold", {QStringLiteral("authorized"), QStringLiteral("0xabc")});
        router.replace(QStringLiteral("/main"));
        // Prints the route stack on every change and flushes, so that a reader on a pipe sees each
        // line at once.
        QObject::connect(&router, &Router::stackChanged, [&router] {
            std::printf("stack: %s\n", qPrintable(router.stack().join(QLatin1Char(' '))));
            std::fflush(stdout);
        });
        return QGuiApplication::exec();
    }

    // The splash screen gets a longer settle time (2300 ms) than the later shots.
    gallery.shoot(QStringLiteral("splash"), 2300);

    router.replace(QStringLiteral("/login"));
    gallery.shoot(QStringLiteral("login"));

    router.replace(QStringLiteral("/"));
    gallery.shoot(QStringLiteral("home"));
    // Typed in, the password field focused, the sign-in under way.
    QQuickItem *content = window->contentItem();
    findItem(content, QStringLiteral("username"))->setProperty("text", QStringLiteral("ada"));
    QQuickItem *password = findItem(content, QStringLiteral("password"));
    password->setProperty("text", QStringLiteral("correct horse"));
    password->forceActiveFocus();
    gallery.fake("LoginCubit")->setProperty("loading", true);
    gallery.shoot(QStringLiteral("home-busy"), 700);
    // Loading is cleared again so that later screens do not show the busy state.
    gallery.fake("LoginCubit")->setProperty("loading", false);

    gallery.call("AuthCubit", "hold",
        {QStringLiteral("authorized"),
            QStringLiteral("0x71C7656EC7ab88b098defB751B7401B5f6d8976F")});
    router.replace(QStringLiteral("/main"));
    gallery.shoot(QStringLiteral("main-disconnected"), 1500);
    // servers.at(8) needs the fake catalogue to hold at least nine servers.
    gallery.call("ServerCubit", "emitState", {QStringLiteral("connecting"), servers.at(8)});
    gallery.shoot(QStringLiteral("main-connecting"), 1200);
    gallery.call("ServerCubit", "emitState", {QStringLiteral("connected")});
    gallery.shoot(QStringLiteral("main-connected"), 1200);

    router.push(QStringLiteral("/select-server"));
    gallery.shoot(QStringLiteral("select-server"), 1500);
    // After the pop, the main screen stays current for the narrow-panel shots below.
    router.pop();

    // A smaller 720 x 690 window captures the panel layout in the three connection states.
    gallery.resize(720, 690);
    gallery.call("ServerCubit", "emitState", {QStringLiteral("disconnected"), servers.first()});
    gallery.shoot(QStringLiteral("panel-720-disconnected"), 1500);
    gallery.call("ServerCubit", "emitState", {QStringLiteral("connecting")});
    gallery.shoot(QStringLiteral("panel-720-connecting"), 1200);
    gallery.call("ServerCubit", "emitState", {QStringLiteral("connected")});
    gallery.shoot(QStringLiteral("panel-720-connected"), 1200);
    return 0;
}
