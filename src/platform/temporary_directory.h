#pragma once

#include <QString>

// Where the program keeps files that only this user may read, such as a tunnel configuration.
class TemporaryDirectory
{
public:
    virtual ~TemporaryDirectory() = default;
    // The directory's absolute path, made if missing; raises a FileError when it cannot be had.
    virtual QString path() = 0;
};
