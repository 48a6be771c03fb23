#pragma once

#include "core/errors.h"

#include <QCoroTask>
#include <QTest>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// How a task ended: its value or its error, or not at all within the time limit. Tests run
// tasks through runTask() so a task that hangs or throws fails the test instead of stalling it.
template <class T>
struct TaskOutcome
{
    bool finished = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;

    // The error's text form, or an empty text when the task succeeded.
    QString errorText() const { return error ? describeError(error) : QString(); }
};

namespace task_outcome_detail {
template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}
} // namespace task_outcome_detail

// Starts `task` and runs the event loop until it ends, for at most `limitMs`.
template <class T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    task_outcome_detail::settle(std::move(task), outcome);
    return outcome;
}

template <class T>
bool waitFor(const std::shared_ptr<TaskOutcome<T>> &outcome, int limitMs = 5000)
{
    return QTest::qWaitFor([&outcome] { return outcome->finished; }, limitMs);
}

template <class T>
std::shared_ptr<TaskOutcome<T>> runTask(QCoro::Task<T> task, int limitMs = 5000)
{
    auto outcome = startTask(std::move(task));
    waitFor(outcome, limitMs);
    return outcome;
}

// For tests that only care about the value: the task's value, or nothing when the time ran out;
// the task's error is rethrown.
template <class T>
std::optional<T> waitWithin(
    QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto outcome = runTask(std::move(task), int(limit.count()));
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return outcome->finished ? outcome->value : std::nullopt;
}

// For a task without a value: true when it finished in time; its error is rethrown.
inline bool waitWithin(
    QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto outcome = runTask(std::move(task), int(limit.count()));
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return outcome->finished;
}
