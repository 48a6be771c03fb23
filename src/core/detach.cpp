#include "detach.h"

#include "console.h"
#include "errors.h"

void reportUnhandledError(const std::exception_ptr &error)
{
    console::printLine(describeError(error));
}

namespace {
QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUnhandledError(std::current_exception());
    }
}
} // namespace

void detach(QCoro::Task<> task)
{
    // QCoro tasks start at once and free themselves when done, so the returned task may go.
    guarded(std::move(task));
}
