#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

// A command that did not start, timed out or exited with a non-zero status. The text names the
// program and its arguments, never its input or output (input may be a private key).
class CommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs `program` with an argument list (no shell), writes `input` to its standard input and
// returns its standard output. Its standard error goes straight to ours.
QCoro::Task<QByteArray> runCommand(QString program, QStringList arguments, QByteArray input = {},
    std::chrono::milliseconds timeout = std::chrono::seconds(30));
