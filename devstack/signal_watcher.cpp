/*
 * Delivers POSIX signals to the event loop through a self-pipe. The static handler writes the
 * signal number as one byte to the write end, a socket notifier wakes on the read end, and
 * readPipe emits received for each byte. The pipe ends live at file scope because the handler has
 * no object to reach.
 */
#include "signal_watcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {
int pipeEnds[2] = {-1, -1};
}

SignalWatcher::SignalWatcher(QList<int> signalNumbers, QObject *parent)
    : QObject(parent)
    , _signalNumbers(std::move(signalNumbers))
{
    // A second watcher would share the pipe and overwrite its ends, so it is refused.
    if (pipeEnds[0] != -1)
        throw std::logic_error("only one SignalWatcher per process");
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    _notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readPipe);

    struct sigaction action
    {
    };
    action.sa_handler = &SignalWatcher::handle;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : std::as_const(_signalNumbers))
        ::sigaction(number, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    // Default handling is restored before the pipe closes, so a late signal is not written to a
    // closed descriptor.
    for (int number : std::as_const(_signalNumbers))
        std::signal(number, SIG_DFL);
    delete _notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalWatcher::handle(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

void SignalWatcher::readPipe()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop drains every queued byte and stops once the pipe
    // is empty.
    while (::read(pipeEnds[0], &byte, 1) == 1)
        Q_EMIT received(byte);
}
