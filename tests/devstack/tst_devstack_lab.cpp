// The stack as a process, and its way to the lab's WireGuard server through the lab script.
#include "http_exchange.h"
#include "lab_peer_registry.h"

#include <deployment_values.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The expected server public key; it is written into lab.env and must come back unchanged from
// serverPublicKey(), and the "no endpoint" row reuses it so that only the endpoint is missing
// there.
const QString serverKey = QStringLiteral("c2VydmVyLXB1YmxpYy1rZXktZm9yLXRoZS10ZXN0cyE=");

// Turns a throwing task into flags: any exception is stored instead of escaping the coroutine, and
// done is set after either outcome so that the wait in fails ends in both cases.
QCoro::Task<> capture(QCoro::Task<> task, bool *done, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Runs `task` to its end (at most 10 s) and tells whether it failed.
bool fails(QCoro::Task<> task)
{
    bool done = false;
    std::exception_ptr error;
    // The task returned by capture is dropped; qWaitFor keeps processing events while it polls
    // done, which lets the awaited work advance. If the wait times out, qFatal ends the process,
    // so capture never writes into this frame after it is gone.
    capture(std::move(task), &done, &error);
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qFatal("the task did not finish");
    // True only when the task threw; a normal finish leaves error null.
    return bool(error);
}

// A failed QVERIFY here returns from this helper only, so the calling test records the failure but
// keeps running.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestDevStackLab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labRegistryRunsTheLabScript()
    {
        QTemporaryDir runDir;
        // The file mixes a comment line, an export prefix, single quotes and double quotes, so
        // open must accept each of these forms to yield the two values compared below.
        writeFile(runDir.filePath("lab.env"),
            "# written by the lab\n"
            "export LAB_SERVER_PUBLIC_KEY='"
                + serverKey.toLatin1()
                + "'\n"
                  "LAB_SERVER_ENDPOINT=\"192.0.2.1:51820\"\n");
        const auto registry = LabPeerRegistry::open(FAKE_LAB_SCRIPT, runDir.path());
        QCOMPARE(registry->serverPublicKey(), serverKey);
        QCOMPARE(registry->serverEndpoint(), "192.0.2.1:51820");

        // The fake script is expected to reject the peer key "refused", so only the third call
        // counts as a failure.
        QVERIFY(!fails(registry->addPeer("peer-key", "198.51.100.7")));
        QVERIFY(!fails(registry->removePeer("peer-key")));
        QVERIFY(fails(registry->addPeer("refused", "198.51.100.8")));

        QFile calls(runDir.filePath("calls"));
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QString dir = runDir.path();
        // The fake script appends one line per call in the form "<verb> <run dir> <key>
        // [<address>]". The refused add is listed too, so the script is called even when it then
        // fails, and the lines must appear in call order.
        QCOMPARE(QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList {"add-peer " + dir + " peer-key 198.51.100.7",
                "remove-peer " + dir + " peer-key", "add-peer " + dir + " refused 198.51.100.8"}));
    }

    // Each row leaves out or spoils one value that open needs; the test below expects
    // std::runtime_error for each of them.
    void labRegistryNeedsTheLabsValues_data()
    {
        QTest::addColumn<QByteArray>("labEnv");
        QTest::newRow("no lab.env") << QByteArray();
        QTest::newRow("no key") << QByteArray("LAB_SERVER_ENDPOINT=192.0.2.1:51820\n");
        QTest::newRow("no endpoint") << "LAB_SERVER_PUBLIC_KEY=" + serverKey.toLatin1() + "\n";
        QTest::newRow("key not a key")
            << QByteArray("LAB_SERVER_PUBLIC_KEY=abc\nLAB_SERVER_ENDPOINT=192.0.2.1:51820\n");
    }

    void labRegistryNeedsTheLabsValues()
    {
        QFETCH(QByteArray, labEnv);
        QTemporaryDir runDir;
        // An empty row means that no file is written at all, so the "no lab.env" row checks a
        // missing file rather than an empty one.
        if (!labEnv.isEmpty())
            writeFile(runDir.filePath("lab.env"), labEnv);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, LabPeerRegistry::open(FAKE_LAB_SCRIPT, runDir.path()));
    }

    void stackStopsCleanlyOnSigterm()
    {
        // If port 47601 cannot be bound, another stack is probably running, so the test is
        // skipped. The probe is closed again so that the stack can take the port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 47601))
            QSKIP("the local stack's ports are in use (is a stack running?)");
        probe.close();

        QProcess stack;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVANE_DEVSTACK_PASSWORD", "never-printed-password");
        stack.setProcessEnvironment(environment);
        // Merged channels let readAll gather stdout and stderr together for the text and secret
        // checks.
        stack.setProcessChannelMode(QProcess::MergedChannels);
        stack.start(DEVSTACK_BINARY, {"--no-lab"});
        QByteArray output;
        // readAll drains the process buffer, so the lambda appends each read to output and returns
        // everything seen so far.
        const auto readOutput = [&] {
            output += stack.readAll();
            return output;
        };
        QVERIFY2(QTest::qWaitFor([&] { return readOutput().contains("ready"); }, 10000), output);
        QVERIFY(output.contains("http://127.0.0.1:47602/login?session_id=<id>"));

        QNetworkAccessManager network;
        // Requesting one client configuration adds exactly one peer, which the shutdown must
        // report as "1 peer(s) removed".
        const HttpExchange answer = postJson(network,
            QUrl(QString(deployment::servers[0].baseURL) + "/public/wireguard/client"),
            {{"name", "korvane"}, {"apiKey", deployment::configApiKey}});
        QCOMPARE(answer.status, 200);

        // On Unix, terminate sends SIGTERM, which is the signal the stack must handle cleanly with
        // exit code 0.
        stack.terminate();
        QVERIFY(stack.waitForFinished(10000));
        // One last read after the process exits picks up the shutdown lines.
        readOutput();
        QCOMPARE(stack.exitStatus(), QProcess::NormalExit);
        QCOMPARE(stack.exitCode(), 0);
        QVERIFY2(output.contains("1 peer(s) removed") && output.contains("stopped"), output);

        const QString config
            = answer.json().value("configuration").toObject().value("string").toString();
        // Takes the text after "PrivateKey = " up to the next newline; for example "PrivateKey =
        // abc\nAddress = …" gives "abc".
        const QString privateKey = config.section("PrivateKey = ", 1).section('\n', 0, 0);
        QVERIFY(!privateKey.isEmpty());
        // None of the three secrets, the generated private key, the password from the environment
        // or the API key, may appear anywhere in the merged output.
        for (const QByteArray &secret : {privateKey.toLatin1(),
                 QByteArray("never-printed-password"), QByteArray(deployment::configApiKey)})
            QVERIFY(!output.contains(secret));
    }
};

QTEST_GUILESS_MAIN(TestDevStackLab)
#include "tst_devstack_lab.moc"
