#pragma once

#include <QCoroTask>

#include <exception>

// The program's one handler for errors nobody waits for: prints the error's text form as one
// line and lets the program go on.
void reportUnhandledError(const std::exception_ptr &error);

// Runs an operation without waiting for it; its failure goes to reportUnhandledError().
void detach(QCoro::Task<> task);

template <class T>
void detach(QCoro::Task<T> task)
{
    detach(
        [](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)));
}
