// What a long wallet-session wait costs: AuthCubit polls a loopback server that answers every
// status request with 404, as the real one does until the wallet page is approved.
//
//   korvane-polling-bench shortened <attempts>   the pause shortened to 1 ms: the memory the
//                                                wait holds and the connections it opens
//   korvane-polling-bench shipped <seconds>      the shipped pacing: when requests arrive
//
// Each run is a process of its own: a wait never ends, so one left behind would keep polling.
// Results go to standard output as "<what> <value>" lines; the controller's own diagnostics
// (three lines per attempt) are discarded.
#include "blocs/auth_cubit/auth_cubit.h"
#include "core/detach.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
FILE *results = stdout;

// Answers every request with 404 and counts what it sees. Requests here have no body, so each
// one ends at its blank line.
class NotFoundServer : public QTcpServer
{
    Q_OBJECT

public:
    NotFoundServer()
    {
        QObject::connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                QObject::connect(
                    socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    int connections = 0;
    int requests = 0;
    QList<qint64> arrivals; // milliseconds since `clock` started
    QElapsedTimer clock;

Q_SIGNALS:
    void answered();

private:
    void answer(QTcpSocket &socket)
    {
        QByteArray &pending = _pending[&socket];
        pending += socket.readAll();
        qsizetype end;
        while ((end = pending.indexOf("\r\n\r\n")) >= 0) {
            pending.remove(0, end + 4);
            ++requests;
            arrivals.append(clock.elapsed());
            socket.write("HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\n"
                         "Content-Length: 32\r\n\r\n{\"detail\": \"Session not found\"}\n");
            Q_EMIT answered();
        }
    }

    QHash<QTcpSocket *, QByteArray> _pending;
};

long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void report(const char *what, long long value)
{
    std::fprintf(results, "%s %lld\n", what, value);
    std::fflush(results);
}

QCoro::Task<> waitForRequests(NotFoundServer &server, int count)
{
    while (server.requests < count)
        co_await qCoro(&server, &NotFoundServer::answered);
}

QString endpoint(const NotFoundServer &server)
{
    return QStringLiteral("http://127.0.0.1:%1/auth/session/").arg(server.serverPort());
}

QCoro::Task<> shortenedPauses(int attempts)
{
    NotFoundServer server;
    server.listen(QHostAddress::LocalHost);
    server.clock.start();
    // Never deleted: its check never completes, and the process ends after the measurement.
    auto *cubit = new AuthCubit(nullptr, endpoint(server),
        SessionPolling {
            .firstPause = 1ms, .longestPause = 1ms, .requestTimeout = 10s, .pause = {}});
    detach(cubit->checkAuthStatus(QStringLiteral("7f1c7f7e-4b8e-4c53-9d7a-3f9c1b2a6e10")));

    // Caches, the connection and the allocator settle over the first attempts.
    const int settled = std::min(1000, attempts / 10);
    co_await waitForRequests(server, settled);
    const long rssSettled = statusKiB("VmRSS");
    const qint64 settledAt = server.clock.elapsed();
    co_await waitForRequests(server, attempts);
    const qint64 elapsed = server.clock.elapsed() - settledAt;
    report("fast-attempts", server.requests);
    report("fast-settled-after", settled);
    report("fast-rss-settled-kib", rssSettled);
    report("fast-rss-end-kib", statusKiB("VmRSS"));
    report("fast-hwm-end-kib", statusKiB("VmHWM"));
    report("fast-connections", server.connections);
    report("fast-us-per-attempt", elapsed * 1000 / std::max(1, attempts - settled));
}

QCoro::Task<> shippedPacing(int seconds)
{
    NotFoundServer server;
    server.listen(QHostAddress::LocalHost);
    server.clock.start();
    // Never deleted, as above.
    auto *cubit = new AuthCubit(nullptr, endpoint(server));
    detach(cubit->checkAuthStatus(QStringLiteral("0b6d4b0c-2a7e-4f57-8e0a-5c1d9e3f7a21")));
    co_await QCoro::sleepFor(std::chrono::seconds(seconds));
    report("shipped-seconds", seconds);
    report("shipped-requests", server.requests);
    report("shipped-connections", server.connections);
    for (qsizetype i = 0; i < server.arrivals.size(); ++i)
        report("shipped-arrival-ms", server.arrivals[i]);
}

QCoro::Task<int> run(QString mode, int count)
{
    if (mode == QStringLiteral("shortened"))
        co_await shortenedPauses(count);
    else
        co_await shippedPacing(count);
    co_return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    bool isNumber = false;
    const int count = arguments.value(2).toInt(&isNumber);
    const bool shortened = mode == QStringLiteral("shortened");
    if (arguments.size() != 3 || !isNumber || (!shortened && mode != QStringLiteral("shipped"))
        || count < (shortened ? 100 : 1)) {
        std::fprintf(stderr,
            "usage: korvane-polling-bench shortened <attempts, 100 or more>\n"
            "       korvane-polling-bench shipped <seconds>\n");
        return 2;
    }
    // The controller prints three lines an attempt to standard output; the results keep the
    // real one, the diagnostics go nowhere.
    results = fdopen(dup(STDOUT_FILENO), "w");
    if (!results || !std::freopen("/dev/null", "w", stdout))
        return 1;
    return QCoro::waitFor(run(mode, count));
}

#include "polling_bench.moc"
