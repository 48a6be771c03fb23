/*
 * Runs the Qt Quick Test suite with a setup object. Once the application exists, it loads the
 * fonts, registers the fake services and builds a caching network factory over a temporary
 * directory. Each new QML engine is then prepared with that factory.
 */
#include "app.h"
#include "fake_services.h"
#include "platform/caching_network_factory.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(KorvanePlugin)

// Every test file gets a fresh engine, and with it fresh fakes.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        App::loadFonts();
        registerFakeServices();
        _network = std::make_unique<CachingNetworkFactory>(_cache.path());
    }

    void qmlEngineAvailable(QQmlEngine *engine) { prepareEngine(*engine, *_network); }

private:
    QTemporaryDir _cache;
    std::unique_ptr<CachingNetworkFactory> _network;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_qml, Setup)

#include "tst_qml.moc"
