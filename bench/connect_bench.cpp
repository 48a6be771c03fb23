// Times the connection controller against the bare platform, inside the lab's client namespace
// with the local stack serving there (bench/run --connect starts both):
//
//   korvane-connect-bench <rounds> <work-dir>
//
// Each round asks the first location's configuration service for a configuration of its own,
// brings that up and down with plain `sudo -n wg-quick`, then connects and disconnects the same
// location through ServerCubit. One line per measurement: "<what> <milliseconds>".
#include "blocs/server_cubit/server_cubit.h"
#include "constant/server_configuration.h"
#include "core/errors.h"
#include "platform/http_client.h"
#include "platform/local_file_writer.h"
#include "platform/local_temporary_directory.h"
#include "tunnel/wireguard_interface.h"
#include "tunnel/wireguard_linux.h"

#include <deployment_values.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>
#include <exception>

namespace {
// Prints the milliseconds since the timer was last started as one "<what> <milliseconds>" line,
// and flushes right away so that each reading reaches a pipe as soon as it is taken rather than
// when the output buffer fills.
void report(const char *what, const QElapsedTimer &timer)
{
    std::printf("%s %lld\n", what, static_cast<long long>(timer.elapsed()));
    std::fflush(stdout);
}

// A client name of the benchmark's own, so that the controller's peer on the lab's server is
// left alone.
QJsonObject configurationRequest()
{
    return QJsonObject {{QStringLiteral("name"), QStringLiteral("korvane-bench")},
        {QStringLiteral("apiKey"), QString::fromUtf8(deployment::configApiKey)}};
}

QString configurationText(const QJsonValue &body)
{
    // A missing key at any level yields an empty string rather than an error, so a malformed
    // answer ends in the exception below instead of an empty configuration file.
    const QString text = body.toObject()
                             .value(QStringLiteral("configuration"))
                             .toObject()
                             .value(QStringLiteral("string"))
                             .toString();
    if (text.isEmpty())
        throw Exception(QStringLiteral("The configuration service answered no configuration"));
    return text;
}

// The server is taken by value, so its copy lives in the coroutine frame across the co_await. Only
// the response body is read; a body without a configuration throws in configurationText.
QCoro::Task<QString> requestConfiguration(ServerData server)
{
    HttpClient client;
    const QString url = server.baseURL() + QStringLiteral("/public/wireguard/client");
    const HttpResponse response = co_await client.post(url, configurationRequest());
    co_return configurationText(response.body);
}

// Truncates the file and narrows it to owner read and write before any text is written, so the
// private key in the configuration is never written into a file that others can read. Any failing
// step throws, naming the path.
void writePrivately(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(text.toUtf8()) < 0)
        throw Exception(QStringLiteral("Could not write ") + path);
}

// `sudo -n` fails instead of prompting for a password. Standard output is discarded and standard
// error passes through. A run that does not finish within 60 seconds, crashes or exits non-zero
// throws.
void wgQuick(const QString &action, const QString &path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(
        QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("wg-quick"), action, path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw Exception(QStringLiteral("wg-quick ") + action + QStringLiteral(" failed"));
}

QCoro::Task<int> run(int rounds, QString workDirectory)
{
    try {
        LocalTemporaryDirectory directory;
        LocalFileWriter files;
        WireGuardLinux::registerWith(directory, files);
        ServerCubit cubit(*WireGuardInterface::instance());
        const ServerData server = serverList().first();
        const QString plainFile = workDirectory + QStringLiteral("/bench0.conf");
        QElapsedTimer timer;
        // Each round reports five readings in a fixed order: config-request, plain-up, plain-down,
        // connect and disconnect.
        for (int round = 0; round < rounds; ++round) {
            timer.start();
            const QString configuration = co_await requestConfiguration(server);
            report("config-request", timer);
            // Written after the request's time is reported and before the next timer starts, so
            // the file write counts toward no reading.
            writePrivately(plainFile, configuration);

            timer.start();
            wgQuick(QStringLiteral("up"), plainFile);
            report("plain-up", timer);
            timer.start();
            wgQuick(QStringLiteral("down"), plainFile);
            report("plain-down", timer);

            timer.start();
            co_await cubit.selectAndConnect(server);
            report("connect", timer);
            // The connect time is printed before this check, so a connect that did not succeed
            // still shows its time before the run stops.
            if (!(cubit.state().connectionState() == ConnectionState::connected()))
                throw Exception(QStringLiteral("The controller did not connect"));
            timer.start();
            co_await cubit.disconnect();
            report("disconnect", timer);
        }
        // Reached only when every round succeeds; after an exception the plain file is left in the
        // work directory.
        QFile::remove(plainFile);
        co_return 0;
    } catch (...) {
        std::fprintf(stderr, "%s\n", qPrintable(describeError(std::current_exception())));
        co_return 1;
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool isNumber = false;
    // Rounds are parsed only when exactly two arguments are given; otherwise isNumber stays false
    // and the usage is printed. For example, "korvane-connect-bench 0 /tmp" parses, but fails the
    // rounds < 1 test and exits with 2.
    const int rounds = arguments.size() == 3 ? arguments[1].toInt(&isNumber) : 0;
    if (!isNumber || rounds < 1) {
        std::fprintf(stderr, "usage: korvane-connect-bench <rounds> <work-dir>\n");
        return 2;
    }
    // waitFor runs the event loop until the task finishes, and the task's 0 or 1 becomes the exit
    // status.
    return QCoro::waitFor(run(rounds, arguments[2]));
}
