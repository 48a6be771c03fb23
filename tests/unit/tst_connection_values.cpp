/*
 * Checks the value types behind the server screen: the 28-entry catalogue built from the
 * deployment values, ServerData equality and hashing, the ConnectionState variants, and
 * ServerState with its copyWith. The catalogue and deployment::servers are read side by side, so
 * the catalogue order must match the deployment table index for index. The copyWith tests rely on
 * copyWith telling a field that was left out apart from one set to std::nullopt.
 */
#include "blocs/server_cubit/server_state.h"
#include "constant/server_configuration.h"

#include <deployment_values.h>

#include <QSet>
#include <QTest>

namespace {
// One fixed entry in which only the available flag varies, so two calls differ in at most that
// field.
ServerData record(bool available = true)
{
    return ServerData("Lisbon", "Portugal", "https://flags.test/PT/shiny/64.png", "pt-1",
        "203.0.113.9", "lisbon.vpn.test", "https://lisbon.vpn.test", available);
}
} // namespace

class TestConnectionValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueHoldsTheDeploymentValuesInOrder()
    {
        const QList<ServerData> &servers = serverList();
        QCOMPARE(servers.size(), 28);
        QCOMPARE(servers.size(), qsizetype(deployment::servers.size()));
        // Compares, index by index, the three fields that come from deployment::ServerValues.
        for (qsizetype i = 0; i < servers.size(); ++i) {
            const deployment::ServerValues &values = deployment::servers[size_t(i)];
            QCOMPARE(servers[i].serverAddress(), QString::fromUtf8(values.serverAddress));
            QCOMPARE(servers[i].providerBundleIdentifier(),
                QString::fromUtf8(values.providerBundleIdentifier));
            QCOMPARE(servers[i].baseURL(), QString::fromUtf8(values.baseURL));
        }
        // No two entries are equal, not even those sharing a city or an interface.
        QCOMPARE(QSet<ServerData>(servers.cbegin(), servers.cend()).size(), 28);
        // Entries 0 and 19 share the city Madrid yet differ in other fields, so equality must look
        // beyond the city.
        QVERIFY(servers[0] != servers[19]);
        QCOMPARE(servers[0].city(), servers[19].city());
    }

    void catalogueStartsWithMadrid()
    {
        const ServerData &first = serverList().first();
        // The flag URL is the flag image service followed by the country code path, here ES.
        const QString flag = QString::fromUtf8(deployment::flagImageService) + "/ES/shiny/64.png";
        QCOMPARE(first.toString(),
            "ServerData(city: Madrid, country: Spain, flag: " + flag
                + ", interfaceName: se-1, serverAddress: " + first.serverAddress()
                + ", providerBundleIdentifier: " + first.providerBundleIdentifier()
                + ", baseURL: " + first.baseURL() + ", available: true)");
        QCOMPARE(serverList()[26].city(), QStringLiteral("São Paulo"));
        QCOMPARE(serverList()[26].flag(),
            QString::fromUtf8(deployment::flagImageService) + "/BR/shiny/64.png");
    }

    void serverDataEqualityAndHash()
    {
        QCOMPARE(record(), record());
        QCOMPARE(qHash(record()), qHash(record()));
        QVERIFY(record(true) != record(false));
        QVERIFY(record(false).toString().endsWith(u", available: false)"));
    }

    void connectionStateValues_data()
    {
        QTest::addColumn<ConnectionState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");

        QTest::newRow("disconnected")
            << ConnectionState::disconnected() << "ConnectionState.disconnected()"
            << "disconnected";
        QTest::newRow("connecting")
            << ConnectionState::connecting() << "ConnectionState.connecting()"
            << "connecting";
        QTest::newRow("connected") << ConnectionState::connected() << "ConnectionState.connected()"
                                   << "connected";
        QTest::newRow("disconnecting")
            << ConnectionState::disconnecting() << "ConnectionState.disconnecting()"
            << "disconnecting";
        QTest::newRow("failed") << ConnectionState::failed() << "ConnectionState.failed()"
                                << "failed";
    }

    void connectionStateValues()
    {
        QFETCH(ConnectionState, state);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(state.toString(), text);
        QCOMPARE(state.name(), name);
    }

    void connectionStateEqualityAndMatching()
    {
        QVERIFY(ConnectionState::connected() == ConnectionState::connected());
        QCOMPARE(qHash(ConnectionState::connected()), qHash(ConnectionState::connected()));
        QVERIFY(ConnectionState::connected() != ConnectionState::connecting());
        const auto look = [](const ConnectionState &state) {
            // maybeWhen picks the handler for the matching variant and falls back to orElse for
            // any other, so failed gives 0.
            return state.maybeWhen(on<ConnectionState::Connected>([] { return 1; }),
                on<ConnectionState::Connecting>([] { return 2; }), orElse([] { return 0; }));
        };
        QCOMPARE(look(ConnectionState::connected()), 1);
        QCOMPARE(look(ConnectionState::connecting()), 2);
        QCOMPARE(look(ConnectionState::failed()), 0);
    }

    void initialStateText()
    {
        // A fresh state selects the first catalogue entry, has no previous server and is
        // disconnected.
        QCOMPARE(ServerState::initial().toString(),
            "ServerState(selectedServer: " + serverList().first().toString()
                + ", previousServer: null, connectionState: ConnectionState.disconnected())");
    }

    void copyWithTellsLeftOutFromNone()
    {
        const ServerState withPrevious(record(), serverList()[1], ConnectionState::connected());

        // Only connectionState is named in the designated initializer, so the other fields keep
        // their values.
        const ServerState onlyConnection
            = ServerState::initial().copyWith({.connectionState = ConnectionState::connecting()});
        QCOMPARE(onlyConnection.selectedServer(), serverList().first());
        QCOMPARE(onlyConnection.previousServer(), std::nullopt);
        QCOMPARE(onlyConnection.connectionState(), ConnectionState::connecting());

        // Passing std::nullopt explicitly clears previousServer, unlike leaving it out, while
        // selectedServer stays as it was.
        const ServerState cleared = withPrevious.copyWith({.previousServer = std::nullopt});
        QCOMPARE(cleared.previousServer(), std::nullopt);
        QCOMPARE(cleared.selectedServer(), record());
        QVERIFY(cleared.toString().contains(u", previousServer: null, "));

        // selectedServer can be cleared the same way, and its text then reads null.
        const ServerState noSelection = withPrevious.copyWith({.selectedServer = std::nullopt});
        QCOMPARE(noSelection.selectedServer(), std::nullopt);
        QCOMPARE(noSelection.previousServer(), serverList()[1]);
        QVERIFY(noSelection.toString().startsWith(u"ServerState(selectedServer: null, "));
    }

    void statesDifferingOnlyInPreviousServerDiffer()
    {
        const ServerState a(record(), std::nullopt, ConnectionState::connected());
        const ServerState b = a.copyWith({.previousServer = record()});
        QVERIFY(a != b);
        // copyWith with nothing set yields a state that hashes the same as the original.
        QCOMPARE(qHash(a.copyWith({})), qHash(a));
    }
};

QTEST_GUILESS_MAIN(TestConnectionValues)
#include "tst_connection_values.moc"
