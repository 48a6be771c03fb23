#pragma once

#include <QString>
#include <QStringList>

// A program and its arguments, run as they are: no shell ever reads them.
struct Command
{
    QString program;
    QStringList arguments;

    // The command as one line, for messages; arguments with blanks are quoted.
    QString display() const;

    bool operator==(const Command &) const = default;
};
