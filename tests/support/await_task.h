#pragma once

#include "core/errors.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// What became of a task a test waited for.
template <class T>
struct Outcome
{
    bool finished = false;
    std::optional<T> value;
    std::exception_ptr error;

    QString errorText() const { return error ? describeError(error) : QString(); }
};

struct Done
{
};

namespace await_detail {
// Shared with the capturing coroutine, which may outlive a test that gave up waiting.
template <class T>
struct Waiting
{
    Outcome<T> outcome;
    QEventLoop *loop = nullptr;
};

template <class T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Waiting<T>> waiting)
{
    try {
        waiting->outcome.value = co_await std::move(task);
    } catch (...) {
        waiting->outcome.error = std::current_exception();
    }
    waiting->outcome.finished = true;
    if (waiting->loop)
        waiting->loop->quit();
}

inline QCoro::Task<Done> asDone(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return Done {};
}
} // namespace await_detail

// Runs the event loop until the task finishes or the time limit passes, so a hanging or failing
// task fails the test instead of stalling it. (QCoro::waitFor never returns when a task throws.)
template <class T>
Outcome<T> awaitTask(
    QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto waiting = std::make_shared<await_detail::Waiting<T>>();
    QEventLoop loop;
    waiting->loop = &loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    await_detail::capture(std::move(task), waiting);
    if (!waiting->outcome.finished)
        loop.exec();
    waiting->loop = nullptr;
    return waiting->outcome;
}

inline Outcome<Done> awaitTask(
    QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return awaitTask(await_detail::asDone(std::move(task)), limit);
}
