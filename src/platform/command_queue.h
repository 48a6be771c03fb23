#pragma once

#include "command_runner.h"

#include <QObject>

#include <coroutine>
#include <deque>

// Lets one command run at a time: a command asked for while another runs waits for it, and
// commands start in the order they were asked for. A status check therefore never overlaps a
// tunnel being brought up or down.
class CommandQueue : public QObject, public CommandRunner
{
    Q_OBJECT

public:
    explicit CommandQueue(CommandRunner &runner, QObject *parent = nullptr);

    QCoro::Task<QStringList> run(Command command) override;

private:
    class Turn;
    void release();

    CommandRunner &_runner;
    bool _busy = false;
    std::deque<std::coroutine_handle<>> _waiting;
};
