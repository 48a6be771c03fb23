/*
 * Test double of the WireGuard interface. Each operation appends a line to `calls`, and throws a
 * CommandError built from failingCommand when its name is in `failing`. Otherwise it updates `up`,
 * which isConnected reports. startDelay holds startVpn in progress for a while, and count tallies
 * the recorded calls by prefix.
 */
#pragma once

#include "platform/command_error.h"
#include "tunnel/wireguard_interface.h"

#include <QCoroTimer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>

// Keeps the calls it gets; the operations named in `failing` fail with a command error.
class FakeDriver : public WireGuardInterface
{
public:
    static inline const Command failingCommand {
        "sudo", {"-n", "wg-quick", "up", "/run/user/0/korvane/se-1.conf"}};

    bool up = false;
    QSet<QString> failing;
    std::chrono::milliseconds startDelay {0};
    QStringList calls;

    QCoro::Task<> initialize(QString interfaceName) override
    {
        calls.append("initialize " + interfaceName);
        failIfAsked("initialize");
        co_return;
    }
    QCoro::Task<> refreshStage() override { co_return; }
    QCoro::Task<bool> isConnected() override
    {
        calls.append("isConnected");
        failIfAsked("isConnected");
        co_return up;
    }
    QCoro::Task<QString> filePath() override { co_return QString(); }
    QCoro::Task<> startVpn(QString config) override
    {
        calls.append("startVpn " + config);
        // With a zero delay the await is skipped, so the start completes without waiting on a
        // timer.
        if (startDelay.count() > 0)
            co_await QCoro::sleepFor(startDelay);
        // The failure check comes after the call record and the delay, so a failing start is still
        // logged and still takes startDelay, and `up` stays false.
        failIfAsked("startVpn");
        up = true;
    }
    QCoro::Task<> stopVpn() override
    {
        calls.append("stopVpn");
        failIfAsked("stopVpn");
        up = false;
        co_return;
    }

    qsizetype count(const QString &callPrefix) const
    {
        return std::count_if(calls.cbegin(), calls.cend(),
            [&](const QString &call) { return call.startsWith(callPrefix); });
    }

private:
    void failIfAsked(const QString &operation)
    {
        if (failing.contains(operation))
            throw CommandError(failingCommand, 1, "simulated failure");
    }
};
