// Runs inside the lab's client namespace (see run_lab_test.sh), as root, with the real sudo,
// wg, wg-quick and wireguard-go. The configuration services are served on this namespace's own
// loopback; the configurations route only the lab's tunnel network.
#include "support/task_outcome.h"
#include "blocs/server_cubit/server_cubit.h"
#include "platform/local_file_writer.h"
#include "platform/local_temporary_directory.h"
#include "tunnel/wireguard_linux.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <sys/stat.h>

namespace {
// Joins the lab directory from the environment with a file name; initTestCase checks that the
// variable is set.
QString labFile(const QString &name)
{
    return qEnvironmentVariable("KORVANE_LAB_DIR") + u'/' + name;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file yields an empty array, which callers treat as missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run
{
    // The defaults (-1 and empty output) are what a process that failed to start or timed out
    // reports.
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished also returns false when the program cannot be started, so both cases fall
    // back to the default Run.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    // lstat does not follow a symlink. The mask keeps the permission, setuid, setgid and sticky
    // bits and drops the file type, so a directory with st_mode 040700 gives 0700. A failed lstat
    // gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A location's configuration service, answering one configuration text.
class Service
{
public:
    Service(const ServerData &entry, const QByteArray &configuration)
    {
        // Every POST gets the same JSON shape, {"configuration": {"string": text}}; the text is
        // captured by value, so it outlives the constructor argument.
        _server.route(
            "/public/wireguard/client", QHttpServerRequest::Method::Post, [configuration] {
                return QJsonObject {
                    {"configuration", QJsonObject {{"string", QString::fromUtf8(configuration)}}}};
            });
        // The catalogue's own address when it is on loopback (this namespace's loopback is the
        // test's alone); else any free port, under a copy of the entry.
        const QUrl origin(entry.baseURL());
        const bool loopback = origin.scheme() == u"http" && origin.host() == u"127.0.0.1";
        const quint16 port = _server.listen(QHostAddress::LocalHost, loopback ? origin.port() : 0);
        // For any other origin, the copy keeps every field of the entry except its base URL, which
        // points at this service's port so that the client fetches from here.
        _entry = loopback
            ? entry
            : ServerData(entry.city(), entry.country(), entry.flag(), entry.interfaceName(),
                entry.serverAddress(), entry.providerBundleIdentifier(),
                QStringLiteral("http://127.0.0.1:%1").arg(port), entry.available());
        // listen returns 0 when binding fails, so this flag tells the test whether the service is
        // reachable.
        _listening = port != 0;
    }

    const ServerData &entry() const { return _entry; }
    bool listening() const { return _listening; }

private:
    QHttpServer _server;
    ServerData _entry;
    bool _listening = false;
};
} // namespace

// A failing QCOMPARE inside verifyTunnel returns only from verifyTunnel; this macro then returns
// from the test as well, so later steps do not run on a broken tunnel. The do/while(false) wrapper
// makes it act as one statement.
#define VERIFY_TUNNEL(...)                                                                         \
    do {                                                                                           \
        verifyTunnel(__VA_ARGS__);                                                                 \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestLabConnection : public QObject
{
    Q_OBJECT

private:
    // These are handed to WireGuardLinux::registerWith and are declared before _cubit, so they are
    // destroyed after it.
    LocalTemporaryDirectory _directory;
    LocalFileWriter _files;
    std::unique_ptr<ServerCubit> _cubit;
    // Names of every connection state the cubit emits, appended by the listener set up in
    // initTestCase; each step clears it first.
    QStringList _states;

    // Waits for `task`, then checks the tunnel is really as `up` says: `wg` through sudo, the
    // interfaces this namespace sees, and a ping through the tunnel.
    void verifyTunnel(bool up, const QString &publicKey = {})
    {
        // sudo -n fails instead of prompting for a password; wg as root must list se-1 exactly
        // when up is true.
        const Run wg = run("sudo", {"-n", "wg"});
        QCOMPARE(wg.exitCode, 0);
        QCOMPARE(wg.output.contains(QStringLiteral("interface: se-1\n")), up);
        const Run interfaces = run("wg", {"show", "interfaces"});
        // The interface list must be exactly "se-1", or empty when the tunnel is down.
        QCOMPARE(interfaces.output.trimmed(), up ? QStringLiteral("se-1") : QString());
        if (!up) {
            // When down, the se-1 link must no longer exist at all.
            QVERIFY(run("ip", {"link", "show", "se-1"}).exitCode != 0);
            return;
        }
        QCOMPARE(run("wg", {"show", "se-1", "public-key"}).output.trimmed(), publicKey);
        // Sends one ping with a 10 s deadline to a host on the lab network, through the tunnel.
        const Run ping = run("ping", {"-c", "1", "-w", "10", "198.51.100.1"});
        QVERIFY2(ping.exitCode == 0, qPrintable(ping.output));
        // Only the lab's network goes through the tunnel.
        const Run routes = run("ip", {"route", "show", "dev", "se-1"});
        QCOMPARE(routes.output.trimmed(), QStringLiteral("198.51.100.0/24 scope link"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("KORVANE_LAB_DIR").isEmpty(), "run through run_lab_test.sh");
        // WireGuardLinux is registered before WireGuardInterface::instance() is used.
        WireGuardLinux::registerWith(_directory, _files);
        _cubit = std::make_unique<ServerCubit>(*WireGuardInterface::instance());
        _cubit->listen(
            [this](const ServerState &state) { _states.append(state.connectionState().name()); });
    }

    void connectSwitchAndDisconnect()
    {
        const QByteArray first = readFile(labFile("client-1.conf"));
        const QByteArray second = readFile(labFile("client-2.conf"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Two catalogue entries that share the interface se-1.
        Service madrid(serverList()[0], first);
        Service paris(serverList()[1], second);
        QVERIFY(madrid.listening() && paris.listening());
        // Both entries use the same interface name, so switching has to take se-1 down and bring
        // it back up.
        QCOMPARE(paris.entry().interfaceName(), madrid.entry().interfaceName());

        // Each runTask result must report finished within its timeout. Starting from nothing, a
        // check emits only "disconnected" and leaves no tunnel.
        QVERIFY(runTask(_cubit->checkConnection(), 30000)->finished);
        QCOMPARE(_states, QStringList {"disconnected"});
        VERIFY_TUNNEL(false);

        _states.clear();
        QVERIFY(runTask(_cubit->selectAndConnect(madrid.entry()), 60000)->finished);
        QCOMPARE(_states, (QStringList {"connecting", "connected"}));
        VERIFY_TUNNEL(true, readFile(labFile("client-1.pub")).trimmed());
        const QString directory = _directory.path();
        const QString file = directory + QStringLiteral("/se-1.conf");
        // The configuration directory must be 0700 and the file 0600, and the file must hold the
        // served configuration byte for byte.
        QCOMPARE(modeOf(directory), mode_t(0700));
        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(readFile(file), first);

        _states.clear();
        QVERIFY(runTask(_cubit->selectAndConnect(paris.entry()), 60000)->finished);
        // Switching while connected takes the old tunnel down before the new one comes up under
        // the same name, so four states are emitted in this order.
        QCOMPARE(
            _states, (QStringList {"connecting", "disconnecting", "disconnected", "connected"}));
        VERIFY_TUNNEL(true, readFile(labFile("client-2.pub")).trimmed());
        // The file is overwritten with the second configuration and keeps mode 0600.
        QCOMPARE(readFile(file), second);
        QCOMPARE(modeOf(file), mode_t(0600));

        _states.clear();
        QVERIFY(runTask(_cubit->disconnect(), 60000)->finished);
        QCOMPARE(_states, (QStringList {"disconnecting", "disconnected"}));
        VERIFY_TUNNEL(false);
        // A fresh check after the disconnect must agree that the connection is down.
        QVERIFY(runTask(_cubit->checkConnection(), 30000)->finished);
        QCOMPARE(_cubit->state().connectionState(), ConnectionState::disconnected());
    }
};

QTEST_GUILESS_MAIN(TestLabConnection)
#include "tst_lab_connection.moc"
