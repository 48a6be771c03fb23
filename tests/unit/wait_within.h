#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Runs the event loop until a task finishes, but never longer than a time limit, so a hang fails
// the test instead of stalling the run (QCoro::waitFor() would also hang if the task threw).
// Gives the task's value, or nothing when the time ran out; rethrows the task's error.

namespace wait_within_detail {
template <class T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

inline QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}
} // namespace wait_within_detail

template <class T>
std::optional<T> waitWithin(
    QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    using namespace wait_within_detail;
    // Shared with the coroutine, which may outlive this call when the time runs out.
    const auto outcome = std::make_shared<Outcome<T>>();
    QEventLoop loop;
    outcome->loop = &loop;
    settle(std::move(task), outcome);
    if (!outcome->done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    outcome->loop = nullptr;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return outcome->done ? std::move(outcome->value) : std::nullopt;
}

// For a task without a value: true when it finished in time.
inline bool waitWithin(
    QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return waitWithin(wait_within_detail::finished(std::move(task)), limit).has_value();
}
