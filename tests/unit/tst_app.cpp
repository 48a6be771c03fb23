/*
 * Builds the real application once in initTestCase, with a FakeDriver as the tunnel driver, then
 * checks the window and the router-driven page stack. The test functions run in declaration order
 * and share one App, Router and stack, so each starts from the page the previous one left. For
 * example, pushThenPopReturnsTheSamePage expects MainScreen, which replaceLeavesOnePage put there.
 */
#include "app.h"
#include "injector.h"
#include "platform/platform.h"
#include "registry.h"
#include "router.h"
#include "support/fake_driver.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvanePlugin)

// The root window and its page stack, built from the real QML.
class TestApp : public QObject
{
    Q_OBJECT

    FakeDriver driver;
    Platform platform;
    Registry registry;
    Router router;
    std::unique_ptr<App> app;

    // Finds the page stack by its objectName "pages" under the window; findChild gives null if no
    // such child exists.
    QQuickItem *pages() const { return app->window()->findChild<QQuickItem *>(u"pages"_qs); }
    QQuickItem *currentPage() const
    {
        return pages()->property("currentItem").value<QQuickItem *>();
    }
    // Class names of QML-defined types carry a generated suffix after an underscore, so keeping
    // the part before the first underscore leaves the component name. A null page yields an empty
    // text.
    static QString screenName(const QObject *page)
    {
        return page ? QString::fromLatin1(page->metaObject()->className()).section(u'_', 0, 0)
                    : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing here reaches the platform, so its bindings may stay empty.
        platform.tunnelDriver = &driver;
        // The registry is configured before App is built from it.
        configureDependencies(registry, platform);
        app = std::make_unique<App>(router, registry, platform);
        QVERIFY(app->run());
        QVERIFY(app->window());
    }

    void theWindowOpensCentredWithTheSplashScreen()
    {
        QQuickWindow *window = app->window();
        QCOMPARE(window->title(), u"Korvane");
        QCOMPARE(window->size(), QSize(360, 690));
        QVERIFY(window->isVisible());
        QCOMPARE(window->color().alpha(), 0);
        QVERIFY(window->flags() & Qt::WindowTitleHint);
        QVERIFY(window->flags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(window->flags() & Qt::FramelessWindowHint));
        // Centring is measured against the available geometry, the screen area not taken by docks
        // or panels, rather than the full screen.
        const QRect area = window->screen()->availableGeometry();
        // Centred, give or take the pixel that integer halves lose.
        QVERIFY((window->geometry().center() - area.center()).manhattanLength() <= 2);
        QCOMPARE(screenName(currentPage()), u"SplashScreen");
        QCOMPARE(router.stack(), QStringList {u"/splash"_qs});
    }

    void theBundledFontsAreThereOnceTheFirstFrameIs()
    {
        QTRY_VERIFY(QFontDatabase::families().contains(u"Poppins"_qs));
        QVERIFY(QFontDatabase::families().contains(u"Inter"_qs));
        // Asking for the family Plasma must resolve to the bundled Inter.
        QCOMPARE(QFont::substitute(u"Plasma"_qs).toLower(), u"inter");
    }

    void replaceLeavesOnePage()
    {
        router.replace(u"/main"_qs);
        QCOMPARE(pages()->property("depth").toInt(), 1);
        QTRY_COMPARE(screenName(currentPage()), u"MainScreen");
        QCOMPARE(router.stack(), QStringList {u"/main"_qs});
    }

    void pushThenPopReturnsTheSamePage()
    {
        QQuickItem *main = currentPage();
        // The marker set on this instance proves that pop returns the same page object rather than
        // building a new one.
        main->setProperty("marker", 42);
        router.push(u"/select-server"_qs);
        QCOMPARE(pages()->property("depth").toInt(), 2);
        QTRY_COMPARE(screenName(currentPage()), u"SelectServerScreen");
        router.pop();
        QTRY_COMPARE(currentPage(), main);
        QCOMPARE(main->property("marker").toInt(), 42);
        QCOMPARE(router.stack(), QStringList {u"/main"_qs});
    }

    void anUnknownPathShowsTheErrorPage()
    {
        router.push(u"/nowhere"_qs);
        QTRY_COMPARE(screenName(currentPage()), u"ErrorPage");
        QCOMPARE(currentPage()->property("location").toString(), u"/nowhere");
        // Popping leaves the stack at /main for any test run after this one.
        router.pop();
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
