#pragma once

#include "platform/command_error.h"
#include "platform/command_runner.h"

#include <QCoroTimer>
#include <QSet>

#include <algorithm>
#include <chrono>

// Answers "sudo -n wg" with `wgOutput`, every other command with nothing, and fails the
// commands listed in `failing`. Keeps every command it was given and how many ran at once.
class FakeCommandRunner : public CommandRunner
{
public:
    QStringList wgOutput;
    QSet<QString> failing; // by Command::display()
    std::chrono::milliseconds delay {0};

    QStringList commands; // by Command::display(), in the order they started
    int running = 0;
    int mostAtOnce = 0;

    QCoro::Task<QStringList> run(Command command) override
    {
        commands.append(command.display());
        mostAtOnce = std::max(mostAtOnce, ++running);
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        --running;
        if (failing.contains(command.display()))
            throw CommandError(command, 1, QStringLiteral("simulated failure"));
        if (command.arguments == QStringList {QStringLiteral("-n"), QStringLiteral("wg")})
            co_return QStringList(wgOutput); // a copy: co_return moves from lvalues
        co_return QStringList();
    }
};
