#pragma once

#include "command_runner.h"

#include <chrono>

// Runs each command as a child process with a program and an argument list. Standard input is
// empty, so a command that would ask a question (sudo wanting a password) cannot hang on it.
class ProcessCommandRunner : public CommandRunner
{
public:
    explicit ProcessCommandRunner(std::chrono::milliseconds timeout = std::chrono::minutes(2));

    QCoro::Task<QStringList> run(Command command) override;

private:
    std::chrono::milliseconds _timeout;
};
