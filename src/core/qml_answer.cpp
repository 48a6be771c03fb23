#include "qml_answer.h"

#include "core/detach.h"

#include <QJSEngine>
#include <QPointer>

#include <exception>

QmlAnswer::QmlAnswer(QObject *parent)
    : QObject(parent)
{
    // Returned to QML, which would otherwise take it over and might collect it before the
    // answer arrives.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QmlAnswer *QmlAnswer::start(QCoro::Task<bool> task, QObject *parent)
{
    auto *answer = new QmlAnswer(parent);
    // The task may already be done; receive() then delivers before start() returns.
    answer->receive(std::move(task));
    return answer;
}

void QmlAnswer::then(const QJSValue &callback)
{
    _callback = callback;
    deliver();
}

QCoro::Task<> QmlAnswer::receive(QCoro::Task<bool> task)
{
    const QPointer<QmlAnswer> self(this);
    std::exception_ptr failure;
    bool answer = false;
    try {
        answer = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        reportUnhandledError(failure);
        if (self)
            self->deleteLater();
        co_return;
    }
    if (!self)
        co_return;
    self->_answer = answer;
    self->deliver();
}

void QmlAnswer::deliver()
{
    if (!_answer || !_callback.isCallable())
        return;
    const QJSValue callback = std::exchange(_callback, QJSValue());
    callback.call({QJSValue(*_answer)});
    deleteLater();
}
