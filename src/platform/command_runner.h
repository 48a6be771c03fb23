#pragma once

#include "command.h"

#include <QCoroTask>
#include <QStringList>

// Runs commands and gives their standard output as lines. A command that fails is raised as a
// CommandError.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    virtual QCoro::Task<QStringList> run(Command command) = 0;
};
