#include "process_command_runner.h"

#include "command_error.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {
QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// wg echoes a configuration value it cannot read between ` and ' (a malformed key, a whole
// unrecognised line), and a well-formed key is 44 characters of base64: neither may reach an
// error text that gets printed.
QString withoutSecrets(QString line)
{
    static const QRegularExpression quoted(QStringLiteral("`[^']*'"));
    static const QRegularExpression key(QStringLiteral("[A-Za-z0-9+/]{42}[AEIMQUYcgkosw048]="));
    return line.replace(quoted, QStringLiteral("`(hidden)'"))
        .replace(key, QStringLiteral("(key hidden)"));
}

QString lastNonEmptyLine(const QByteArray &bytes)
{
    const QStringList lines = splitLines(bytes);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->trimmed().isEmpty())
            return withoutSecrets(line->trimmed());
    }
    return {};
}
} // namespace

ProcessCommandRunner::ProcessCommandRunner(std::chrono::milliseconds timeout)
    : _timeout(timeout)
{ }

QCoro::Task<QStringList> ProcessCommandRunner::run(Command command)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // A program that cannot start may fail inside start() already, before anything could wait
    // for a signal; so the state is what is watched, whichever way the process ends.
    process.start(command.program, command.arguments);
    const QDeadlineTimer deadline(_timeout);
    while (process.state() != QProcess::NotRunning) {
        const auto changed = co_await qCoro(
            &process, &QProcess::stateChanged, std::chrono::milliseconds(deadline.remainingTime()));
        if (!changed) {
            process.kill();
            process.waitForFinished(1000);
            throw CommandError(command, std::nullopt,
                lastNonEmptyLine(process.readAllStandardError()),
                QStringLiteral("no answer within %1 ms").arg(_timeout.count()));
        }
    }
    if (process.error() == QProcess::FailedToStart)
        throw CommandError(command, std::nullopt, {}, process.errorString());
    if (process.exitStatus() != QProcess::NormalExit)
        throw CommandError(command, std::nullopt, lastNonEmptyLine(process.readAllStandardError()),
            QStringLiteral("it crashed"));
    if (process.exitCode() != 0)
        throw CommandError(
            command, process.exitCode(), lastNonEmptyLine(process.readAllStandardError()));
    co_return splitLines(process.readAllStandardOutput());
}
