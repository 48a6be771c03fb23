/*
 * Formats file failures and picks their class from an errno value. The printed prefix comes from
 * the virtual kind(), so a FileAccessDenied's text starts with its own name.
 */
#include "file_errors.h"

#include <cerrno>
#include <cstring>

FileError::FileError(QString action, QString path, QString reason)
    : _action(std::move(action))
    , _path(std::move(path))
    , _reason(std::move(reason))
{ }

QString FileError::toString() const
{
    return kind() + QStringLiteral(": ") + _action + u' ' + _path + QStringLiteral(": ") + _reason;
}

QString FileError::kind() const
{
    return QStringLiteral("FileError");
}

QString FileAccessDenied::kind() const
{
    return QStringLiteral("FileAccessDenied");
}

void throwFileError(int errorNumber, const QString &action, const QString &path)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    // EACCES and EPERM both count as denial. A missing file (ENOENT) raises plain FileError
    // instead.
    if (errorNumber == EACCES || errorNumber == EPERM)
        throw FileAccessDenied(action, path, reason);
    throw FileError(action, path, reason);
}
