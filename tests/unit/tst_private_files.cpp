/*
 * Tests the private temporary directory and the private file writer against the real file system.
 * It checks modes under permissive and strict umasks, and refusal of directories that are open to
 * others, links, plain files or owned by another user. It also checks in-place rewriting, refusal
 * to follow links or write to pipes and directories, and telling an access refusal apart from
 * other failures. Each test starts in an emptied sandbox, and lstat-based helpers read modes and
 * inodes without following links. A helper makes the kernel deny access even when the tests run as
 * root.
 */
#include "platform/file_errors.h"
#include "platform/local_file_writer.h"
#include "platform/local_temporary_directory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Permission bits of the path itself, since lstat does not follow a link, including the setuid,
// setgid and sticky bits. Returns 0 if the path cannot be read, which no expected mode equals.
mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// The status is zero-initialised and the result of lstat is not checked.
ino_t inodeOf(const QString &path)
{
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

// Sets the umask for the scope: created files and directories must get their modes anyway.
class Umask
{
public:
    // umask returns the previous mask, which the destructor puts back when the scope ends.
    explicit Umask(mode_t mask)
        : _old(::umask(mask))
    { }
    ~Umask() { ::umask(_old); }

private:
    mode_t _old;
};

// Runs `operation` where the operating system really denies access: as root, with the effective
// user switched to "nobody" (permissions never stop root); otherwise in a directory without
// write permission.
void whereAccessIsDenied(const QString &directory, const std::function<void()> &operation)
{
    const bool root = ::geteuid() == 0;
    ::chmod(QFile::encodeName(directory).constData(), 0500);
    // The group is changed first, while the process still has root's effective user id, which
    // setegid needs. Restoring goes the other way, user first.
    if (root)
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
    // On an exception the user, group and directory mode are restored before it is rethrown, so
    // the tests that follow run with the original identity and a writable directory.
    try {
        operation();
    } catch (...) {
        if (root)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        ::chmod(QFile::encodeName(directory).constData(), 0700);
        throw;
    }
    if (root)
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
    ::chmod(QFile::encodeName(directory).constData(), 0700);
}
} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private:
    // One sandbox for the test object, emptied by init before each test.
    QTemporaryDir _sandbox;

    QString sandbox(const QString &name = {}) const
    {
        return name.isEmpty() ? _sandbox.path() : _sandbox.filePath(name);
    }

private Q_SLOTS:
    void init()
    {
        // Removing and recreating the directory gives every test and data row an empty sandbox,
        // even after a test that left links, pipes or read-only files.
        QDir(_sandbox.path()).removeRecursively();
        QVERIFY(QDir().mkpath(_sandbox.path()));
    }

    void temporaryDirectoryIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime"); // inside the sandbox unless empty or relative
        QTest::addColumn<QString>("expected");

        // The fallback is named with the effective user id, for example tmp/korvane-1000 for user
        // 1000, inside the sandbox's tmp.
        const QString fallback = QStringLiteral("tmp/korvane-") + QString::number(::geteuid());
        QTest::newRow("runtime directory") << "run"
                                           << "run/korvane";
        // An empty, a relative or a nonexistent runtime directory all fall back. "relative" is
        // passed as given, not joined to the sandbox.
        QTest::newRow("no runtime directory") << "" << fallback;
        QTest::newRow("relative runtime directory") << "relative" << fallback;
        QTest::newRow("runtime directory missing") << "missing" << fallback;
    }

    void temporaryDirectoryIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(sandbox("run")) && QDir().mkpath(sandbox("tmp")));
        const QString runtimePath
            = runtime.isEmpty() || runtime == u"relative" ? runtime : sandbox(runtime);
        // Under umask 022 a directory made with mode 0777 would end up 0755, so the 0700 check
        // shows the mode is set explicitly.
        const Umask permissive(022);
        LocalTemporaryDirectory directory(runtimePath, sandbox("tmp"));

        QCOMPARE(directory.path(), sandbox(expected));
        QCOMPARE(modeOf(sandbox(expected)), mode_t(0700));
        // Asked again, the same directory is fine.
        QCOMPARE(directory.path(), sandbox(expected));
    }

    void temporaryDirectoryIsPrivateWhateverTheUmask()
    {
        QVERIFY(QDir().mkpath(sandbox("run")));
        // Under umask 0277, 0777 & ~0277 gives 0500, so the expected 0700 again needs an explicit
        // mode change.
        const Umask strict(0277);
        LocalTemporaryDirectory directory(sandbox("run"), sandbox("tmp"));
        QCOMPARE(modeOf(directory.path()), mode_t(0700));
    }

    void temporaryDirectoryRefusesWhatIsNotOurs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");

        // Each row plants something at the fallback path before the directory is asked for, and
        // names the reason the error must give.
        QTest::newRow("open to others") << "mode 0755"
                                        << "mode 0755 instead of 0700";
        QTest::newRow("a link to our own directory") << "link"
                                                     << "not a directory";
        QTest::newRow("a file") << "file"
                                << "not a directory";
        QTest::newRow("another user's") << "owner"
                                        << "owned by another user";
    }

    void temporaryDirectoryRefusesWhatIsNotOurs()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(sandbox("tmp")));
        const QString path = sandbox("tmp/korvane-") + QString::number(::geteuid());
        const QByteArray native = QFile::encodeName(path);
        if (setup == u"mode 0755") {
            // chmod ignores the umask, so the directory really ends up 0755.
            QVERIFY(
                ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), 0755) == 0);
        } else if (setup == u"link") {
            QVERIFY(QDir().mkpath(sandbox("elsewhere")));
            ::chmod(QFile::encodeName(sandbox("elsewhere")).constData(), 0700);
            // Even a link to a private directory of our own is refused, so the check does not
            // follow the link.
            QVERIFY(QFile::link(sandbox("elsewhere"), path));
        } else if (setup == u"file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            // Giving a directory to another user needs root, so the row is skipped otherwise.
            if (::geteuid() != 0)
                QSKIP("only root can give a directory to another user");
            QVERIFY(::mkdir(native.constData(), 0700) == 0
                && ::chown(native.constData(), 65534, 65534) == 0);
        }
        // An empty runtime directory forces the fallback under the sandbox's tmp.
        LocalTemporaryDirectory directory(QString(), sandbox("tmp"));

        try {
            // The refusal comes when the path is asked for, not when the object is built, so the
            // constructor above does not throw.
            directory.path();
            QFAIL("the directory was accepted");
        } catch (const FileError &error) {
            QCOMPARE(
                error.toString(), QStringLiteral("FileError: refusing ") + path + ": " + reason);
        }
    }

    void writerCreatesAFileOnlyTheUserCanRead()
    {
        const QString path = sandbox("se-1.conf");
        const Umask strict(0277);
        LocalFileWriter writer;

        // Under umask 0277 a file created with 0666 would be 0400, so the 0600 check shows the
        // writer sets the mode itself.
        writer.create(path);
        writer.replaceContent(path, "[Interface]\n");

        QCOMPARE(modeOf(path), mode_t(0600));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Interface]\n"));
    }

    void writerKeepsAnExistingFileAndReplacesAllOfIt()
    {
        const QString path = sandbox("se-1.conf");
        LocalFileWriter writer;
        writer.create(path);
        writer.replaceContent(path, "a long first configuration\nwith two lines\n");
        // The inode taken after the first write is compared after the second, so the rewrite must
        // reuse the same file rather than put a new one in its place. The shorter second content
        // must leave nothing of the first behind.
        const ino_t inode = inodeOf(path);

        writer.create(path);
        writer.replaceContent(path, "short\n");

        QCOMPARE(inodeOf(path), inode);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("short\n"));
    }

    void writerNeverFollowsALinkNorWritesToOtherKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link") << "link";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("directory") << "directory";
    }

    void writerNeverFollowsALinkNorWritesToOtherKinds()
    {
        QFETCH(QString, kind);
        const QString path = sandbox("se-1.conf");
        const QString target = sandbox("target");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("untouched");
        }
        // The path becomes a link to target, a named pipe or a directory. In each case both calls
        // must throw and target must keep its content.
        if (kind == u"link")
            QVERIFY(QFile::link(target, path));
        else if (kind == u"pipe")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            QVERIFY(QDir().mkdir(path));
        LocalFileWriter writer;

        QVERIFY_THROWS_EXCEPTION(FileError, writer.create(path));
        QVERIFY_THROWS_EXCEPTION(FileError, writer.replaceContent(path, "secret"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("untouched"));
    }

    void writerTellsARefusalApart()
    {
        const QString directory = sandbox("private");
        QVERIFY(QDir().mkpath(directory));
        const QString existing = directory + QStringLiteral("/existing.conf");
        LocalFileWriter writer;
        writer.create(existing);
        ::chmod(QFile::encodeName(existing).constData(), 0400);

        // Inside, the directory's lack of write permission stops a new file and the read-only
        // existing file stops a rewrite. Both must raise FileAccessDenied.
        whereAccessIsDenied(directory, [&] {
            QVERIFY_THROWS_EXCEPTION(
                FileAccessDenied, writer.create(directory + QStringLiteral("/new.conf")));
            QVERIFY_THROWS_EXCEPTION(FileAccessDenied, writer.replaceContent(existing, "x"));
        });
        // Any other failure is a plain FileError, not a refusal.
        try {
            // A missing parent directory gives a failure that is not a permission refusal.
            writer.create(sandbox("missing/new.conf"));
            QFAIL("created in a missing directory");
        } catch (const FileAccessDenied &) {
            // This handler comes before the FileError one, so a refusal is told apart even if it
            // is also a FileError.
            QFAIL("a missing directory counted as a refusal");
        } catch (const FileError &error) {
            QVERIFY(error.toString().startsWith(u"FileError: could not create "));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_private_files.moc"
