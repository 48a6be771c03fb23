/*
 * Builds the objects the screens use, exposes them to a QML engine and drives them through a small
 * QML component, as the screens would. initTestCase creates the component once, so the test
 * functions share its state and run in order: the pick test changes the selection that the first
 * test reads as Madrid. QuietDriver implements WireGuardInterface without side effects apart from
 * recording the interface names passed to initialize, and permissionHandler answers the
 * vpn_permission channel according to the global native, which each permission row sets before
 * asking.
 */
#include "blocs/server_cubit/qml_server_cubit.h"
#include "blocs/server_cubit/server_cubit.h"
#include "config_service.h"
#include "constant/qml_server_catalogue.h"
#include "core/console.h"
#include "qml_services.h"
#include "tunnel/wireguard_interface.h"
#include "vpn_permission/channel_errors.h"
#include "vpn_permission/method_channel.h"
#include "vpn_permission/qml_vpn_permission.h"
#include "vpn_permission/vpn_permission.h"

#include <QCoroTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
class QuietDriver : public WireGuardInterface
{
public:
    // Interface names passed to initialize, in call order; the pick test expects exactly one.
    QStringList initialized;

    QCoro::Task<> initialize(QString interfaceName) override
    {
        initialized.append(interfaceName);
        co_return;
    }
    QCoro::Task<> refreshStage() override { co_return; }
    QCoro::Task<bool> isConnected() override { co_return false; }
    QCoro::Task<QString> filePath() override { co_return QString(); }
    QCoro::Task<> startVpn(QString) override { co_return; }
    QCoro::Task<> stopVpn() override { co_return; }
};

// What the permission handler answers in the current test.
enum class Native { yes, yesLater, errorReply, text };
// Global so that the free function permissionHandler, which receives no test context, can read the
// current row's choice.
Native native = Native::yes;

QCoro::Task<QVariant> permissionHandler(QString, QVariant)
{
    switch (native) {
    case Native::yes:
        co_return true;
    case Native::yesLater:
        co_await QCoro::sleepFor(20ms);
        co_return true;
    case Native::errorReply:
        throw MethodCallError("UNAVAILABLE", "no VPN service");
    case Native::text:
        co_return QStringLiteral("yes");
    }
    // Reached only if native holds a value outside the enum.
    co_return QVariant();
}

// Index 27 is the last of the 28 catalogue entries. answers is a JS array that the permission
// callback pushes to; permissionAnswers resets it through setProperty before each row.
const char *screen = R"(
import QtQml
import Korvane.Services
QtObject {
    property int count: ServerCatalogue.servers.length
    property string lastCity: ServerCatalogue.servers[27].city
    property bool lastAvailable: ServerCatalogue.servers[27].available
    property string connection: ServerCubit.connectionState
    property string selectedCity: ServerCubit.selectedServer.city
    property var answers: []
    function pick(index) { ServerCubit.selectAndConnect(ServerCatalogue.servers[index]) }
    function askPermission() {
        VpnPermission.checkPermission().then(function (granted) { answers.push(granted) })
    }
}
)";
} // namespace

// The objects the screens reach, driven from QML as the screens do.
class TestConnectionQml : public QObject
{
    Q_OBJECT

private:
    // Members are built in declaration order, so the driver exists before the cubit that takes it,
    // and the cubit before its QML wrapper.
    ConfigService _service {{ConfigService::configuration("[Interface]\n")}};
    QuietDriver _driver;
    ServerCubit _cubit {_driver};
    QmlServerCubit _serverCubit {_cubit};
    std::unique_ptr<QmlServerCatalogue> _catalogue;
    QmlVpnPermission _permission;
    QQmlEngine _engine;
    std::unique_ptr<QObject> _screen;

private Q_SLOTS:
    void initTestCase()
    {
        // The catalogue, with every configuration service on the test's loopback server.
        QList<ServerData> servers;
        // Each entry is copied with only its base URL replaced by the local ConfigService origin,
        // so configuration requests made by a connect reach the test's own service.
        for (const ServerData &s : serverList())
            servers.append(ServerData(s.city(), s.country(), s.flag(), s.interfaceName(),
                s.serverAddress(), s.providerBundleIdentifier(), _service.origin(), s.available()));
        _catalogue = std::make_unique<QmlServerCatalogue>(servers);
        // The names are exposed before component.create(), since the QML text imports and binds to
        // them.
        exposeToQml("ServerCubit", &_serverCubit);
        exposeToQml("ServerCatalogue", _catalogue.get());
        exposeToQml("VpnPermission", &_permission);
        QQmlComponent component(&_engine);
        component.setData(screen, QUrl("qrc:/test.qml"));
        _screen.reset(component.create());
        QVERIFY2(_screen, qPrintable(component.errorString()));
    }

    void catalogueAndStateReadFromQml()
    {
        QCOMPARE(_screen->property("count").toInt(), 28);
        QCOMPARE(_screen->property("lastCity").toString(), QStringLiteral("Toronto"));
        QCOMPARE(_screen->property("lastAvailable").toBool(), false);
        QCOMPARE(_screen->property("connection").toString(), QStringLiteral("disconnected"));
        QCOMPARE(_screen->property("selectedCity").toString(), QStringLiteral("Madrid"));
    }

    void aPickFromQmlSelectsAndConnects()
    {
        QMetaObject::invokeMethod(_screen.get(), "pick", Q_ARG(QVariant, 6));
        // QTRY_COMPARE keeps the event loop running while it polls, because the connection
        // completes asynchronously.
        QTRY_COMPARE(_screen->property("connection").toString(), QStringLiteral("connected"));
        QCOMPARE(_screen->property("selectedCity").toString(), QStringLiteral("Amsterdam"));
        QCOMPARE(_driver.initialized, QStringList {"nl-1"});
    }

    void permissionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("yes") << int(Native::yes) << true << QVariantList {true} << QStringList {};
        QTest::newRow("yes, later")
            << int(Native::yesLater) << true << QVariantList {true} << QStringList {};
        QTest::newRow("error reply")
            << int(Native::errorReply) << true << QVariantList {false} << QStringList {};
        // A non-boolean answer is not passed to QML as false: the callback never runs and a
        // TypeError line is printed, unlike the error reply row, which yields false.
        QTest::newRow("not a boolean")
            << int(Native::text) << true << QVariantList {}
            << QStringList {"TypeError: the answer to checkVpnPermission is not a boolean"};
        QTest::newRow("no handler")
            << int(Native::yes) << false << QVariantList {}
            << QStringList {"MissingHandlerError: no handler for checkVpnPermission on channel "
                            "vpn_permission"};
    }

    void permissionAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, handled);
        QFETCH(QVariantList, answers);
        QFETCH(QStringList, lines);
        native = Native(answer);
        MethodChannel::setHandler(
            VpnPermission::channelName, handled ? permissionHandler : nullptr);
        _screen->setProperty("answers", QVariantList {});
        console::Capture printed;

        QMetaObject::invokeMethod(_screen.get(), "askPermission");

        // 60 ms of event processing covers the 20 ms delay of the yes, later row and gives any
        // late answer time to show up in the rows that expect none.
        QTest::qWait(60);
        QCOMPARE(_screen->property("answers").toList(), answers);
        QCOMPARE(printed.lines(), lines);
    }
};

QTEST_GUILESS_MAIN(TestConnectionQml)
#include "tst_connection_qml.moc"
