/*
 * Runs an external program as a coroutine and turns every way it can fail into a CommandError
 * whose text carries only the program's file name and its arguments.
 */
#include "command.h"

#include <QCoroProcess>
#include <QFileInfo>
#include <QProcess>

QCoro::Task<QByteArray> runCommand(
    QString program, QStringList arguments, QByteArray input, std::chrono::milliseconds timeout)
{
    // For example, "/usr/bin/wg" with ["pubkey"] shows as "wg pubkey"; trimmed() drops the
    // trailing space when there are no arguments.
    const QString shown
        = QStringList {QFileInfo(program).fileName(), arguments.join(u' ')}.join(u' ').trimmed();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!co_await qCoro(process).start(program, arguments))
        throw CommandError(QStringLiteral("%1: could not start").arg(shown).toStdString());
    if (!input.isEmpty())
        process.write(input);
    // Closed even when there is no input, so a program that reads standard input sees its end
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    if (!co_await qCoro(process).waitForFinished(timeout)) {
        // Gives the killed process up to a second to end before the error is thrown and the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished(1000);
        throw CommandError(QStringLiteral("%1: timed out").arg(shown).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw CommandError(QStringLiteral("%1: crashed").arg(shown).toStdString());
    if (process.exitCode() != 0)
        throw CommandError(
            QStringLiteral("%1: exit status %2").arg(shown).arg(process.exitCode()).toStdString());
    co_return process.readAllStandardOutput();
}
