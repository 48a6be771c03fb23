#include "local_file_writer.h"

#include "file_errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes the descriptor however the operation ends.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : _fd(fd)
    { }
    ~Descriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

// O_NONBLOCK keeps a planted pipe from blocking the open; it changes nothing for regular files.
constexpr int openFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

void requireRegularFile(int fd, const QString &action, const QString &path)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        throwFileError(errno, action, path);
    if (!S_ISREG(status.st_mode))
        throw FileError(action, path, QStringLiteral("not a regular file"));
}
} // namespace

void LocalFileWriter::create(const QString &path)
{
    const QString action = QStringLiteral("could not create");
    const QByteArray native = QFile::encodeName(path);
    Descriptor created(::open(native.constData(), openFlags | O_CREAT | O_EXCL, 0600));
    if (created.get() >= 0) {
        // The umask may have taken bits away; the owner must be able to write the file.
        if (::fchmod(created.get(), 0600) != 0)
            throwFileError(errno, action, path);
        return;
    }
    if (errno != EEXIST)
        throwFileError(errno, action, path);
    // Already there: keep it, but only when it is a regular file and not a link.
    Descriptor existing(::open(native.constData(), openFlags));
    if (existing.get() < 0)
        throwFileError(errno, action, path);
    requireRegularFile(existing.get(), action, path);
}

void LocalFileWriter::replaceContent(const QString &path, const QByteArray &content)
{
    const QString action = QStringLiteral("could not write");
    Descriptor file(::open(QFile::encodeName(path).constData(), openFlags));
    if (file.get() < 0)
        throwFileError(errno, action, path);
    requireRegularFile(file.get(), action, path);
    if (::ftruncate(file.get(), 0) != 0)
        throwFileError(errno, action, path);
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n
            = ::write(file.get(), content.constData() + written, size_t(content.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, action, path);
        }
        written += n;
    }
}
