#include "command_queue.h"

#include <QTimer>

// Awaited before a command runs: goes on at once when the queue is free, else waits until
// release() hands the turn over.
class CommandQueue::Turn
{
public:
    explicit Turn(CommandQueue &queue)
        : _queue(queue)
    { }

    bool await_ready() const noexcept
    {
        if (_queue._busy)
            return false;
        _queue._busy = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiter) { _queue._waiting.push_back(waiter); }
    void await_resume() const noexcept { }

private:
    CommandQueue &_queue;
};

CommandQueue::CommandQueue(CommandRunner &runner, QObject *parent)
    : QObject(parent)
    , _runner(runner)
{ }

QCoro::Task<QStringList> CommandQueue::run(Command command)
{
    co_await Turn(*this);
    QStringList lines;
    try {
        lines = co_await _runner.run(std::move(command));
    } catch (...) {
        release();
        throw;
    }
    release();
    co_return lines;
}

void CommandQueue::release()
{
    if (_waiting.empty()) {
        _busy = false;
        return;
    }
    // The turn passes straight to the next waiter; it resumes from the event loop, not from
    // inside the command that just ended.
    const std::coroutine_handle<> next = _waiting.front();
    _waiting.pop_front();
    QTimer::singleShot(0, this, [next] { next.resume(); });
}
