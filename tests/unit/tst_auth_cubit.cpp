/*
 * Tests AuthCubit against a ScriptedHttpServer that is created fresh for each test function. Two
 * areas are covered: restoring a session from an INI settings file, and polling the status
 * endpoint until a session is confirmed. Polling pauses go through a SessionPolling whose pause
 * records the duration and returns at once, so retries take no real time. A RecordingStore logs
 * writes into the same list as the emitted states, so a test can compare their order.
 */
#include "blocs/auth_cubit/auth_cubit.h"
#include "core/console.h"
#include "core/errors.h"
#include "platform/key_value_store.h"
#include "platform/settings_store.h"
#include "support/scripted_http_server.h"
#include "support/task_outcome.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {
// Console line expected before each request; the session id is appended to it.
const QString checking = u"Checking auth status for session ID: "_s;
const QByteArray confirmed = R"({"session_id":"s-1","wallet_address":"0xabc","id":"u-1"})";
const QString authorized = u"AuthState.authorized(id: u-1, sessionId: s-1, walletAddress: 0xabc)"_s;

// Records each write in a shared log of events; can refuse the first one.
class RecordingStore : public KeyValueStore
{
public:
    explicit RecordingStore(QStringList *events)
        : _events(events)
    { }

    // When set, the first setText throws, and std::exchange clears the flag on that same write, so
    // only one write fails.
    bool refuseFirstWrite = false;

    // Reads always find nothing, so a cubit built on this store never starts from a stored
    // session.
    std::optional<QString> text(const QString &) override { return std::nullopt; }
    void setText(const QString &key, const QString &value) override
    {
        if (std::exchange(refuseFirstWrite, false))
            throw Exception(u"disk full"_s);
        *_events << u"write %1=%2"_s.arg(key, value);
    }

private:
    QStringList *_events;
};

QCoro::Task<> noPause()
{
    co_return;
}

// Pacing whose pauses are recorded and take no time.
SessionPolling recordedPauses(QList<int> *pauses, milliseconds requestTimeout = milliseconds(5000))
{
    SessionPolling polling;
    polling.requestTimeout = requestTimeout;
    // The lambda captures the raw list pointer, so the list has to outlive the cubit that calls
    // the pause.
    polling.pause = [pauses](milliseconds duration) {
        pauses->append(int(duration.count()));
        return noPause();
    };
    return polling;
}

// All three checks start before any of them is awaited, so they run against the same session at
// the same time.
QCoro::Task<QList<bool>> threeChecks(AuthCubit *cubit, QString sessionId)
{
    auto a = cubit->checkAuthStatus(sessionId);
    auto b = cubit->checkAuthStatus(sessionId);
    auto c = cubit->checkAuthStatus(sessionId);
    QList<bool> results;
    results << co_await std::move(a);
    results << co_await std::move(b);
    results << co_await std::move(c);
    co_return results;
}
} // namespace

class TestAuthCubit : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> _server;

    QString endpoint() const { return _server->url(u"/dravelo/login/status/"_s).toString(); }

private Q_SLOTS:
    void init()
    {
        _server = std::make_unique<ScriptedHttpServer>();
        // If the server could not bind, every row would fail for that reason alone, so the test
        // stops here.
        QVERIFY(_server->listening());
    }

    void cleanup() { _server.reset(); }

    void initFromTheStore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");

        QTest::newRow("all three keys")
            << QByteArray("[General]\nsessionId=s-1\nwalletAddress=0xabc\nid=u-1\n") << authorized;
        // A partial session counts as none: without id, the state is unauthorized.
        QTest::newRow("id missing") << QByteArray("[General]\nsessionId=s-1\nwalletAddress=0xabc\n")
                                    << u"AuthState.unauthorized()"_s;
        QTest::newRow("empty store") << QByteArray() << u"AuthState.unauthorized()"_s;
        // QSettings reads an unquoted value containing a comma as a list, so id is not a text and
        // init throws a TypeError.
        QTest::newRow("a list under id")
            << QByteArray("[General]\nsessionId=s-1\nwalletAddress=0xabc\nid=u-1, u-2\n")
            << uR"(TypeError: The key-value store holds something other than a text under "id")"_s;
    }

    void initFromTheStore()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"korvane.ini"_s);
        QFile out(path);
        // The file is written exactly as given, so the later byte comparison can show that init
        // wrote nothing.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        SettingsStore store(path);
        AuthCubit cubit(&store, endpoint());
        QStringList states;
        cubit.listen([&](const AuthState &s) { states << s.toString(); });

        QString outcome;
        try {
            cubit.init();
            outcome = states.join(u" | ");
        } catch (const Error &error) {
            outcome = error.toString();
            QVERIFY(states.isEmpty());
        }

        QCOMPARE(outcome, expected);
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), file); // nothing written
        // Restoring from the store makes no network request.
        QCOMPARE(_server->requests().size(), 0);
    }

    void checkAuthStatus_data()
    {
        QTest::addColumn<QList<ScriptedReply>>("script");
        QTest::addColumn<bool>("refuseFirstWrite");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<int>>("pauses");

        // Events that a confirmed s-1 leaves in the shared log.
        const QStringList stored {authorized, u"write sessionId=s-1"_s,
            u"write walletAddress=0xabc"_s, u"write id=u-1"_s};
        const ScriptedReply ok {200, confirmed};

        // Pauses double per retry: 1000 ms after the first 404 and 2000 ms after the second; the
        // third reply succeeds, so there are two pauses.
        QTest::newRow("404 twice, then 200")
            << QList<ScriptedReply> {{404, "{}"}, {404, "{}"}, ok} << false
            << QStringList {checking + u"s-1"_s, checking + u"s-1"_s, checking + u"s-1"_s} << stored
            << QList<int> {1000, 2000};
        // A 204 counts as a failure and writes its own two console lines, followed by one 1000 ms
        // pause.
        QTest::newRow("204, then 200")
            << QList<ScriptedReply> {{204, ""}, ok} << false
            << QStringList {checking + u"s-1"_s, u"Authentication failed for session ID: s-1"_s,
                   u"Retrying authentication check..."_s, checking + u"s-1"_s}
            << stored << QList<int> {1000};
        // An id that is a number, like a plain-text body in the next row, is not taken as
        // confirmation and is retried like a failed status.
        QTest::newRow("200 with the id a number")
            << QList<ScriptedReply> {{200,
                                         R"({"session_id":"s-1","wallet_address":"0xabc","id":7})"},
                   ok}
            << false << QStringList {checking + u"s-1"_s, checking + u"s-1"_s} << stored
            << QList<int> {1000};
        QTest::newRow("200 with plain text")
            << QList<ScriptedReply> {{200, "confirmed", "text/plain"}, ok} << false
            << QStringList {checking + u"s-1"_s, checking + u"s-1"_s} << stored
            << QList<int> {1000};
        // The state and the writes take the session id from the answer, not the one asked about;
        // one request, no pause.
        QTest::newRow("another session id in the answer")
            << QList<ScriptedReply> {{200,
                   R"({"session_id":"s-2","wallet_address":"0xabc","id":"u-1"})"}}
            << false << QStringList {checking + u"s-1"_s}
            << QStringList {u"AuthState.authorized(id: u-1, sessionId: s-2, walletAddress: 0xabc)"_s,
                   u"write sessionId=s-2"_s, u"write walletAddress=0xabc"_s, u"write id=u-1"_s}
            << QList<int> {};
        // The refused write makes the first attempt fail. After one 1000 ms pause the second 200
        // succeeds, and the log matches the clean case.
        QTest::newRow("a failed write, written again")
            << QList<ScriptedReply> {ok, ok} << true
            << QStringList {checking + u"s-1"_s, checking + u"s-1"_s} << stored
            << QList<int> {1000};
        // Doubling from 1000 gives 1000, 2000 and 4000, then 8000 is capped at 5000, twice; five
        // failures before the sixth reply give five pauses.
        QTest::newRow("pauses stop growing at 5 s")
            << QList<ScriptedReply> {{500, "{}"}, {500, "{}"}, {503, "{}"}, {502, "{}"},
                   {500, "{}"}, ok}
            << false << QStringList(6, checking + u"s-1"_s) << stored
            << QList<int> {1000, 2000, 4000, 5000, 5000};
    }

    void checkAuthStatus()
    {
        QFETCH(QList<ScriptedReply>, script);
        QFETCH(bool, refuseFirstWrite);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, pauses);
        _server->answer(script);
        QStringList seen;
        RecordingStore store(&seen);
        store.refuseFirstWrite = refuseFirstWrite;
        QList<int> paused;
        AuthCubit cubit(&store, endpoint(), recordedPauses(&paused));
        cubit.listen([&](const AuthState &s) { seen << s.toString(); });
        console::Capture capture;

        // waitWithin rethrows an error from the task and returns nothing on a timeout, so either
        // case fails the comparison below.
        const auto result = waitWithin(cubit.checkAuthStatus(u"s-1"_s));

        QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(capture.lines(), lines);
        QCOMPARE(seen, events); // the state comes before the writes
        QCOMPARE(paused, pauses);
        // One request per scripted reply: the script is used up exactly, with no reply skipped and
        // no request beyond it.
        QCOMPARE(_server->requests().size(), script.size());
        for (const ReceivedRequest &request : _server->requests()) {
            QCOMPARE(request.method, "GET");
            QCOMPARE(request.path, u"/dravelo/login/status/s-1");
        }
    }

    void checksOfOneSessionShareTheirRequests()
    {
        _server->answer({{404, "{}"}, {404, "{}"}, {200, confirmed}});
        QStringList seen;
        RecordingStore store(&seen);
        QList<int> paused;
        AuthCubit cubit(&store, endpoint(), recordedPauses(&paused));
        console::Capture capture;

        const auto results = waitWithin(threeChecks(&cubit, u"s-1"_s));

        QCOMPARE(results, std::optional<QList<bool>>({true, true, true}));
        // Three requests, not nine: the concurrent checks share one polling sequence (404, 404,
        // 200) and all receive its result.
        QCOMPARE(_server->requests().size(), 3);
        QCOMPARE(capture.lines(), QStringList(3, checking + u"s-1"_s));
        QCOMPARE(_server->connections(), 1); // one kept-alive connection for every attempt
    }

    void aServerThatNeverAnswersIsGivenUpOn()
    {
        // The first connection gets no answer at all; the next one is answered at once.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        int connections = 0;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = silent.nextPendingConnection();
            // The first socket is neither read nor answered, so the cubit's first request can only
            // end through its own timeout.
            if (++connections == 1)
                return;
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // A minimal HTTP/1.1 reply with Content-Length, so the client knows where the body
                // ends without the connection being closed.
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    + QByteArray::number(confirmed.size()) + "\r\n\r\n" + confirmed);
            });
        });
        QStringList seen;
        RecordingStore store(&seen);
        QList<int> paused;
        // A 300 ms request timeout keeps the stalled first attempt short; the usual 1000 ms pause
        // still follows it, as after any other failure.
        AuthCubit cubit(&store,
            u"http://127.0.0.1:%1/dravelo/login/status/"_s.arg(silent.serverPort()),
            recordedPauses(&paused, milliseconds(300)));
        console::Capture capture;

        QCOMPARE(waitWithin(cubit.checkAuthStatus(u"s-1"_s)), std::optional<bool>(true));
        QCOMPARE(capture.lines(), QStringList(2, checking + u"s-1"_s));
        QCOMPARE(paused, QList<int> {1000});
    }
};

QTEST_GUILESS_MAIN(TestAuthCubit)
#include "tst_auth_cubit.moc"
