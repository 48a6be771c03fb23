#pragma once

#include <QCoroTask>
#include <QJSValue>
#include <QObject>

#include <optional>

// A boolean a screen waits for: `answer.then(function (value) { ... })`. The callback gets the
// answer once it is there, also when it came before then() was called. A failure goes to the
// handler of unhandled errors and the callback is never called. The object removes itself once
// it has delivered or failed.
class QmlAnswer : public QObject
{
    Q_OBJECT

public:
    // Starts waiting for `task`; the answer object is owned by `parent`.
    static QmlAnswer *start(QCoro::Task<bool> task, QObject *parent);

    Q_INVOKABLE void then(const QJSValue &callback);

private:
    explicit QmlAnswer(QObject *parent);
    QCoro::Task<> receive(QCoro::Task<bool> task);
    void deliver();

    std::optional<bool> _answer;
    QJSValue _callback;
};
