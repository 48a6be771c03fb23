#pragma once

#include "command.h"
#include "core/errors.h"

#include <optional>

// A command that could not start, did not finish in time or ended with a non-zero exit status.
// Its text names the command, the exit status and the last line the command wrote to standard
// error. Commands carry paths and names, never a configuration, so the text is safe to print.
class CommandError : public Error
{
public:
    // `exitStatus` is absent when the command never ran to its end; `reason` then says why.
    CommandError(
        Command command, std::optional<int> exitStatus, QString lastErrorLine, QString reason = {});

    const Command &command() const { return _command; }
    std::optional<int> exitStatus() const { return _exitStatus; }
    const QString &lastErrorLine() const { return _lastErrorLine; }
    QString toString() const override;

private:
    Command _command;
    std::optional<int> _exitStatus;
    QString _lastErrorLine;
    QString _reason;
};
