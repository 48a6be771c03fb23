/*
 * Tests the server cubit's connection state machine with a fake tunnel driver and a local
 * configuration service that replies with queued status and body pairs. A Rig records, for every
 * emitted state, its connection name and its selected and previous cities. Its forget() clears
 * those records and the driver's call log between phases. The tests cover checking, selecting,
 * connecting and disconnecting, with and without driver or configuration failures. They also cover
 * the retry a failed selection starts on its own, switching between locations that share an
 * interface, and a selection made while another operation is still running.
 */
#include "blocs/server_cubit/server_cubit.h"
#include "config_service.h"
#include "core/console.h"
#include "platform/command_error.h"
#include "support/fake_driver.h"
#include "support/task_outcome.h"

#include <deployment_values.h>

#include <QCoroTimer>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString configA = QStringLiteral("[Interface]\n# configuration A\n");
const QString configB = QStringLiteral("[Interface]\n# configuration B\n");
// The text a failing driver operation raises, and the error a caller sees when such a failure
// reaches it.
const QString upFailure = CommandError(FakeDriver::failingCommand, 1, "simulated failure").toString();

// A catalogue entry whose configuration service is `service`.
ServerData entry(int index, const ConfigService &service)
{
    // Copies the catalogue entry at index but swaps its configuration origin for the local
    // service's, so each test controls the answers.
    const ServerData &e = serverList()[index];
    return ServerData(e.city(), e.country(), e.flag(), e.interfaceName(), e.serverAddress(),
        e.providerBundleIdentifier(), service.origin(), e.available());
}

struct Rig
{
    FakeDriver driver;
    // The cubit is built over the driver declared just before it, so the driver exists first.
    ServerCubit cubit {driver};
    QStringList states; // connection state names, as emitted
    QStringList selections; // "<selected city>/<previous city or null>: <state>", as emitted

    Rig()
    {
        cubit.listen([this](const ServerState &state) {
            states.append(state.connectionState().name());
            selections.append(
                QStringLiteral("%1/%2: %3")
                    .arg(state.selectedServer() ? state.selectedServer()->city() : "null",
                        state.previousServer() ? state.previousServer()->city() : "null",
                        state.connectionState().name()));
        });
    }

    // Only the records and the call log are cleared; the cubit's state and the driver's settings
    // stay.
    void forget()
    {
        states.clear();
        selections.clear();
        driver.calls.clear();
    }
};
} // namespace

class TestServerCubit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the operation and whether the tunnel is up when it starts. It also names
    // which driver operation fails ("config" queues a 500 configuration answer instead), the
    // connection states expected and the error the caller sees. Failed selections end with the
    // retry's "connecting" and give their caller no error. Failures in check, connect and
    // disconnect reach the caller.
    void lifecycle_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("failing"); // a driver operation, or "config" for the service
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("error"); // what the operation's caller sees

        const QString noConfig = "Exception: Failed to get server config";
        QTest::newRow("checkConnection, up")
            << "check" << true << "" << QStringList {"connected"} << "";
        QTest::newRow("checkConnection, down")
            << "check" << false << "" << QStringList {"disconnected"} << "";
        // A failing status check emits nothing and passes its error on to the caller.
        QTest::newRow("checkConnection, status command fails")
            << "check" << false << "isConnected" << QStringList {} << upFailure;
        QTest::newRow("selectAndConnect, old tunnel down")
            << "select" << false << "" << QStringList {"connecting", "connected"} << "";
        QTest::newRow("selectAndConnect, old tunnel up")
            << "select" << true << ""
            << QStringList {"connecting", "disconnecting", "disconnected", "connected"} << "";
        // With startVpn still failing, the retry emits "connecting" and nothing after it.
        QTest::newRow("selectAndConnect, failure, retry fails too")
            << "select" << false << "startVpn" << QStringList {"connecting", "failed", "connecting"}
            << "";
        // The failure comes while taking the old tunnel down, and the retry then connects.
        QTest::newRow("selectAndConnect, failure while taking the old tunnel down")
            << "select" << true << "stopVpn"
            << QStringList {"connecting", "disconnecting", "failed", "connecting", "connected"}
            << "";
        QTest::newRow("connect, success")
            << "connect" << false << "" << QStringList {"connecting", "connected"} << "";
        // The selection made before connect uses the first answer, so connect gets the queued 500
        // and fails after emitting "connecting".
        QTest::newRow("connect, failure after connecting")
            << "connect" << false << "config" << QStringList {"connecting"} << noConfig;
        QTest::newRow("connect, initialize fails")
            << "connect" << false << "initialize" << QStringList {} << upFailure;
        QTest::newRow("disconnect, success")
            << "disconnect" << true << "" << QStringList {"disconnecting", "disconnected"} << "";
        QTest::newRow("disconnect, failure")
            << "disconnect" << true << "stopVpn" << QStringList {"disconnecting"} << upFailure;
    }

    void lifecycle()
    {
        QFETCH(QString, operation);
        QFETCH(bool, up);
        QFETCH(QString, failing);
        QFETCH(QStringList, states);
        QFETCH(QString, error);

        // The first answer serves the selection made before connect and disconnect.
        QList<ConfigService::Answer> answers {ConfigService::configuration(configA)};
        if (failing == u"config")
            answers.append({500, "{}"});
        ConfigService service(answers);
        QVERIFY(service.listening());
        Rig rig;
        const ServerData madrid = entry(0, service);
        // Connect and disconnect need a selected, connected server first; its states and calls are
        // then forgotten.
        if (operation == u"connect" || operation == u"disconnect") {
            QVERIFY(runTask(rig.cubit.selectAndConnect(madrid))->finished);
            QCOMPARE(rig.states.last(), QStringLiteral("connected"));
        }
        rig.forget();
        rig.driver.up = up;
        // The driver's settings apply only from here, so the preparatory selection succeeds.
        rig.driver.failing = {failing};

        std::shared_ptr<TaskOutcome<void>> outcome;
        if (operation == u"check")
            outcome = runTask(rig.cubit.checkConnection());
        else if (operation == u"select")
            outcome = runTask(rig.cubit.selectAndConnect(madrid));
        else if (operation == u"connect")
            outcome = runTask(rig.cubit.connect());
        else
            outcome = runTask(rig.cubit.disconnect());

        QVERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), error);
        // A failed selection's retry runs on its own; give it time to emit all it would.
        QTRY_COMPARE(rig.states, states);
        // After the states match, a further 50 ms wait and a second comparison catch any state the
        // retry emits late.
        QTest::qWait(50);
        QCOMPARE(rig.states, states);
    }

    void switchingBetweenLocationsThatShareAnInterface()
    {
        ConfigService madridService({ConfigService::configuration(configA)});
        ConfigService parisService({ConfigService::configuration(configB)});
        Rig rig;
        const ServerData madrid = entry(0, madridService);
        const ServerData paris = entry(1, parisService);
        // Both entries share one interface, se-1 in the driver calls. Switching therefore takes
        // the tunnel down and brings it up again with Paris's configuration.
        QCOMPARE(paris.interfaceName(), madrid.interfaceName());
        QVERIFY(runTask(rig.cubit.selectAndConnect(madrid))->finished);
        rig.forget();

        QVERIFY(runTask(rig.cubit.selectAndConnect(paris))->finished);

        // Every emit during the switch already has Paris selected and Madrid as previous.
        QCOMPARE(rig.selections,
            (QStringList {"Paris/Madrid: connecting", "Paris/Madrid: disconnecting",
                "Paris/Madrid: disconnected", "Paris/Madrid: connected"}));
        QCOMPARE(rig.driver.calls,
            (QStringList {"isConnected", "stopVpn", "initialize se-1", "startVpn " + configB}));
        QCOMPARE(rig.cubit.state().previousServer(), madrid);
        QCOMPARE(parisService.requests().size(), 1);
        // The one request to Paris's service carries a JSON body.
        QCOMPARE(parisService.requests()[0].contentType, QByteArray("application/json"));
        // The members in their order: name, then the key.
        QCOMPARE(parisService.requests()[0].body,
            QByteArray(R"({"name":"PellixVPN","apiKey":")") + deployment::configApiKey + "\"}");
    }

    // Selecting the same location again makes it its own previous server.
    void selectingTheSelectedLocationAgain()
    {
        ConfigService service({ConfigService::configuration(configA)});
        Rig rig;
        const ServerData madrid = entry(0, service);
        QVERIFY(runTask(rig.cubit.selectAndConnect(madrid))->finished);
        QVERIFY(runTask(rig.cubit.selectAndConnect(madrid))->finished);
        QCOMPARE(rig.cubit.state().selectedServer(), madrid);
        QCOMPARE(rig.cubit.state().previousServer(), madrid);
    }

    void badAnswersFailTheSelection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("cause");

        // A 201 with a valid configuration body still fails the selection, so only status 200 is
        // accepted.
        QTest::newRow("201 with a good body") << 201 << ConfigService::configuration(configA).body
                                              << "Exception: Failed to get server config";
        QTest::newRow("a number under string")
            << 200 << QByteArray(R"({"configuration": {"string": 42}})")
            << R"(TypeError: "string" must be a text, found a number)";
        QTest::newRow("no configuration")
            << 200 << QByteArray(R"({"config": {}})")
            << R"(TypeError: "configuration" must be an object, found nothing)";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>")
                                  << "TypeError: the answer must be an object, found a text";
    }

    void badAnswersFailTheSelection()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, cause);
        // One answer is queued, yet the doubled lines and the request count of 2 show that the
        // retry's request fails with the same cause.
        ConfigService service({{status, body}});
        Rig rig;
        console::Capture printed;

        QVERIFY(runTask(rig.cubit.selectAndConnect(entry(0, service)))->finished);

        // The selection's two lines, then the same two from its retry (the last one printed by
        // the handler of unhandled errors).
        const QString failed = "Exception: Failed to get server config";
        const QStringList lines {"Error getting server config: " + cause, failed};
        QTRY_COMPARE(printed.lines(), lines + lines);
        QCOMPARE(rig.states, (QStringList {"connecting", "failed", "connecting"}));
        // No configuration ever arrives, so the tunnel is never started.
        QCOMPARE(rig.driver.count("startVpn"), 0);
        QCOMPARE(service.requests().size(), 2);
    }

    void theRetryConnects()
    {
        // The first request gets a 500 and fails the selection; the retry's request gets configA
        // and connects.
        ConfigService service({{500, "{}"}, ConfigService::configuration(configA)});
        Rig rig;
        console::Capture printed;

        QVERIFY(runTask(rig.cubit.selectAndConnect(entry(0, service)))->finished);

        QTRY_COMPARE(rig.states, (QStringList {"connecting", "failed", "connecting", "connected"}));
        QCOMPARE(printed.lines(),
            (QStringList {"Error getting server config: ClientError: POST " + service.origin()
                    + "/public/wireguard/client answered status 500",
                "Exception: Failed to get server config"}));
        // One status check, an initialize for each attempt, and a single start with the
        // configuration the retry obtained.
        QCOMPARE(rig.driver.calls,
            (QStringList {
                "isConnected", "initialize se-1", "initialize se-1", "startVpn " + configA}));
    }

    void aSelectionSurvivesTheEmitsOfAnotherOperation()
    {
        ConfigService madridService({ConfigService::configuration(configA)});
        ConfigService parisService({ConfigService::configuration(configB)});
        Rig rig;
        QVERIFY(runTask(rig.cubit.selectAndConnect(entry(0, madridService)))->finished);
        rig.forget();
        // startVpn is slowed by 100 ms, so the selection below starts while connect() is still
        // waiting on it.
        rig.driver.startDelay = 100ms;

        const auto connecting = startTask(rig.cubit.connect());
        // Waiting until startVpn has been called once makes sure connect() is inside the driver
        // before the selection begins.
        QTRY_COMPARE(rig.driver.count("startVpn"), 1);
        const auto selecting = startTask(rig.cubit.selectAndConnect(entry(1, parisService)));
        // Both tasks must finish before their emits are compared in the order they happened.
        QVERIFY(waitFor(connecting) && waitFor(selecting));

        // connect() ends while the new selection is under way: its "connected" keeps Paris.
        QCOMPARE(rig.selections,
            (QStringList {"Madrid/Madrid: connecting", "Paris/Madrid: connecting",
                "Paris/Madrid: disconnecting", "Paris/Madrid: disconnected",
                "Paris/Madrid: connected"}));
    }
};

QTEST_GUILESS_MAIN(TestServerCubit)
#include "tst_server_cubit.moc"
