#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Turns SIGINT/SIGTERM-style signals into a Qt signal on the event loop. The handler only
// writes the signal's number into a pipe (all a handler may safely do); the loop reads it.
// One watcher per process.
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QList<int> signalNumbers, QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPipe();

    QList<int> _signalNumbers;
    QSocketNotifier *_notifier = nullptr;
};
