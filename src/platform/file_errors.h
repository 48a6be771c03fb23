#pragma once

#include "core/errors.h"

// A file or directory operation the operating system refused or that found something other
// than what it expects at the path: "FileError: <what> <path>: <reason>".
class FileError : public Error
{
public:
    FileError(QString action, QString path, QString reason);

    const QString &path() const { return _path; }
    QString toString() const override;

protected:
    virtual QString kind() const;

private:
    QString _action;
    QString _path;
    QString _reason;
};

// The operating system denied access to the path (no permission). Callers that can go on
// without the file catch this kind alone.
class FileAccessDenied : public FileError
{
public:
    using FileError::FileError;

protected:
    QString kind() const override;
};

// Raises FileAccessDenied for a permission error, else FileError, with the text of `errorNumber`.
[[noreturn]] void throwFileError(int errorNumber, const QString &action, const QString &path);
