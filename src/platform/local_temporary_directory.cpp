/*
 * Works out the private directory's path and makes sure that directory is fit for use each time
 * path() is called. The constructors only store the two candidate locations. path() chooses one
 * and hands it to ensurePrivateDirectory, which creates the directory or accepts one already
 * there. It then inspects the entry with lstat, so a symbolic link counts as a non-directory and
 * is refused, as is anything not owned by this user or not mode 0700.
 */
#include "local_temporary_directory.h"

#include "file_errors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void ensurePrivateDirectory(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // mkdir failing with EEXIST is not an error: whatever already sits at the path is then judged
    // by the same checks as a new directory.
    if (::mkdir(native.constData(), 0700) == 0) {
        // The umask may have taken bits away; the mode must be exactly 0700.
        if (::chmod(native.constData(), 0700) != 0)
            throwFileError(errno, QStringLiteral("could not protect"), path);
    } else if (errno != EEXIST) {
        throwFileError(errno, QStringLiteral("could not create"), path);
    }

    struct stat status
    {
    };
    if (::lstat(native.constData(), &status) != 0)
        throwFileError(errno, QStringLiteral("could not inspect"), path);
    const QString refusing = QStringLiteral("refusing");
    if (!S_ISDIR(status.st_mode))
        throw FileError(refusing, path, QStringLiteral("not a directory"));
    if (status.st_uid != ::geteuid())
        throw FileError(refusing, path, QStringLiteral("owned by another user"));
    // Only the permission bits are compared, so a directory left at 0755 is refused with "mode
    // 0755 instead of 0700".
    if ((status.st_mode & 07777) != 0700)
        throw FileError(refusing, path,
            QStringLiteral("mode %1 instead of 0700")
                .arg(status.st_mode & 07777, 4, 8, QChar(u'0')));
}
} // namespace

LocalTemporaryDirectory::LocalTemporaryDirectory()
    : LocalTemporaryDirectory(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath())
{ }

LocalTemporaryDirectory::LocalTemporaryDirectory(
    QString runtimeDirectory, QString systemTemporaryPath)
    : _runtimeDirectory(std::move(runtimeDirectory))
    , _systemTemporaryPath(std::move(systemTemporaryPath))
{ }

QString LocalTemporaryDirectory::path()
{
    const QFileInfo runtime(_runtimeDirectory);
    // The runtime directory counts only when set, absolute and an existing directory; otherwise,
    // for effective user 1000 and a temporary path of /tmp, this gives /tmp/korvane-1000.
    const QString path = !_runtimeDirectory.isEmpty() && runtime.isAbsolute() && runtime.isDir()
        ? QDir::cleanPath(_runtimeDirectory) + QStringLiteral("/korvane")
        : QDir::cleanPath(QDir(_systemTemporaryPath).absolutePath()) + QStringLiteral("/korvane-")
            + QString::number(::geteuid());
    ensurePrivateDirectory(path);
    return path;
}
