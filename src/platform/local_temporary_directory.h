#pragma once

#include "temporary_directory.h"

// "korvane" in the user's runtime directory ($XDG_RUNTIME_DIR), else "korvane-<uid>" in the
// system's temporary directory. Either way the directory must be a real directory owned by this
// user with mode 0700; anything else found at the path is refused, since a directory others can
// enter or replace would expose the private key written into it.
class LocalTemporaryDirectory : public TemporaryDirectory
{
public:
    // From the environment: $XDG_RUNTIME_DIR and the system's temporary path.
    LocalTemporaryDirectory();
    LocalTemporaryDirectory(QString runtimeDirectory, QString systemTemporaryPath);

    QString path() override;

private:
    QString _runtimeDirectory;
    QString _systemTemporaryPath;
};
