// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-file reader and the safe writer: a full disk, a file-size limit, devices, pipes,
// missing and closed folders, symbolic links and names that are not valid UTF-8. A failed write
// leaves the old file byte for byte; a device is written in place and stays a device.
#include "file_io.h"
#include "wait_guard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Byte i is seed + i * 7, cut to eight bits: pattern(3, 'a') is 97, 104, 111, that is "aho". The
// run repeats after 256 bytes, and two different seeds differ at every index, so old and new
// contents cannot be mistaken for each other even when they have the same length.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7);
    return b;
}

// Goes through QFile rather than FileIo, so that setting up a test does not lean on the code being
// tested. The flush counts in the result because a buffered write may meet its error only there.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A file that cannot be opened gives a marker text, so it does not compare equal to an empty file.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// Every write of this process fails past `bytes` in any file while it lives: a disk that fills
// up part way. The signal the limit sends is ignored, so the write reports EFBIG instead.
struct FileSizeLimit {
    rlimit saved {};
    void (*savedHandler)(int) = nullptr;
    // False when the limit could not be set; the test has to check it, since without the limit the
    // write would simply succeed.
    bool active = false;
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return;
        // Comes before the limit is lowered: the default action of SIGXFSZ ends the process.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // The hard limit stays as it was. A process without privileges may raise its soft limit
        // again up to the hard one, and the destructor depends on that.
        limited.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (!active)
            return;
        // The limit goes back first and the handler after it, so there is no moment with the low
        // limit in force and the signal no longer ignored.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

// A small tmpfs mounted for one test, unmounted at the end.
struct SmallDisk {
    // Members are destroyed after the destructor body has run, so the disk is unmounted before
    // QTemporaryDir removes the folder it was mounted on.
    QTemporaryDir dir;
    bool mounted = false;
    // Says why `mounted` is false; the test puts it into its skip message.
    QString error;
    // `size` is the text of the tmpfs size option, such as "64k". A failure does not stop the test
    // here: the caller looks at `mounted` and skips.
    explicit SmallDisk(const char *size)
    {
        if (!isRoot()) {
            error = QStringLiteral("mounting a small disk needs root");
            return;
        }
        const QByteArray options = QByteArray("size=") + size;
        // The disk is mounted over the temporary folder itself, so paths built from `dir` lead
        // onto the small disk from here on.
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options.constData())
            == 0;
        if (!mounted)
            error = QStringLiteral("mount -t tmpfs failed: ") + qt_error_string(errno);
    }
    // MNT_DETACH takes the mount out of the folder tree at once, even if some file on it is still
    // open.
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // Writes filler until the disk takes no more.
    bool fill() const
    {
        // The filler stays on the disk after the close, which is what keeps the disk full; the
        // test therefore expects "fill" in its folder listing.
        const int fd = ::open(QFile::encodeName(path("fill")).constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) { }
        // errno is taken before the next writes and the close can change it. If the blocks stopped
        // for a reason other than a full disk, the result is false.
        const bool full = errno == ENOSPC;
        // The last partial block may still fit byte by byte.
        while (::write(fd, "f", 1) > 0) { }
        ::close(fd);
        return full;
    }
};

// Runs fn in a child process that has given up root for the "nobody" user, so that permission
// bits apply; returns what fn returned, or a text starting with "<" when the child could not run.
QString asNobody(const std::function<QString()> &fn)
{
    // The child has its own copy of the memory, so whatever fn changes there is lost to the
    // parent. The returned text is the one thing that comes back, through this pipe.
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // This text is sent when either change of identity fails; callers take the leading "<" as
        // a sign to skip.
        QByteArray out = "<cannot become nobody>";
        // The group is changed first: once the user id is given up, the process no longer has the
        // right to change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            out = fn().toUtf8();
        // The child then leaves by _exit, so it does not run the destructors of the objects copied
        // from the parent. A QTemporaryDir among them would delete the folder that the parent
        // still uses.
        if (::write(fds[1], out.constData(), std::size_t(out.size())) < 0) { }
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reads until the end of the pipe, which comes once no write end is open. That is why the
    // parent closed its own copy just before.
    QByteArray result;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        result.append(buf, int(n));
    ::close(fds[0]);
    // The child is waited for after the pipe has been drained; the other way round, a child
    // blocked on a full pipe and a waiting parent would hold each other up.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromUtf8(result);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table of rows for
// the slot of the same name. The FileIo calls return an empty string for success and a reason in
// words otherwise, which is what the tests compare. Tests that need files make their own temporary
// folder, so they do not depend on running in a given order.
class TestFileIo : public QObject {
    Q_OBJECT

private slots:
    void aWriteReplacesTheFileAndKeepsItsPermissions();
    void aFullDiskFailsTheWriteAndKeepsTheOldFile_data();
    void aFullDiskFailsTheWriteAndKeepsTheOldFile();
    void aFileSizeLimitFailsTheWriteAndKeepsTheOldFile_data();
    void aFileSizeLimitFailsTheWriteAndKeepsTheOldFile();
    void aDeviceOrPipeIsWrittenInPlaceAndStaysWhatItWas_data();
    void aDeviceOrPipeIsWrittenInPlaceAndStaysWhatItWas();
    void aFullDeviceFailsTheWrite();
    void aWriteThatCannotStartSaysWhyAndChangesNothing_data();
    void aWriteThatCannotStartSaysWhyAndChangesNothing();
    void aClosedFolderIsNamedAsTheCause_data();
    void aClosedFolderIsNamedAsTheCause();
    void aSymbolicLinkKeepsPointingWhereItDid_data();
    void aSymbolicLinkKeepsPointingWhereItDid();
    void namesThatAreNotUtf8AreWrittenAndRead();
    void namesComeBackAsTheSameBytes_data();
    void namesComeBackAsTheSameBytes();
    void aLongNameOrPathIsWritten_data();
    void aLongNameOrPathIsWritten();
    void aWriteRemovesOnlyItsOwnTargetsLeftovers();
    void aSignalDuringAWriteLeavesNoTemporaryFile_data();
    void aSignalDuringAWriteLeavesNoTemporaryFile();
    void aGroupThatCannotBeKeptLeavesTheFile();

    void theReaderRefusesWhatIsLargerThanItsLimit_data();
    void theReaderRefusesWhatIsLargerThanItsLimit();
    void theReaderSaysWhyItCannotRead_data();
    void theReaderSaysWhyItCannotRead();
    void theReaderReadsAPipeWhole();
};

// The old file is longer than the new one, 5000 bytes against 300, so an overwrite that forgot to
// cut the old tail would show in the comparison.
void TestFileIo::aWriteReplacesTheFileAndKeepsItsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.Dat"));
    QVERIFY(writeRaw(path, pattern(5000, 'a')));
    // 0640 is neither the 0600 usual for temporary files nor the 0644 a new file gets under the
    // common umask, so it can hardly come out right by chance.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    const QByteArray fresh = pattern(300, 'z');
    QCOMPARE(FileIo::writeWhole(path, fresh), QString());
    QCOMPARE(readRaw(path), fresh);
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("keep.Dat") });
}

// The sizes below 64 KiB would fit on the disk if it were empty. They matter because a buffering
// writer can accept a small write without complaint and hear of the full disk only when it
// flushes.
void TestFileIo::aFullDiskFailsTheWriteAndKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("100 bytes, well inside a write buffer") << 100;
    QTest::newRow("575 bytes, a small CSV file") << 575;
    QTest::newRow("16 KiB less one") << 16383;
    QTest::newRow("200 KiB, larger than the disk") << 200 * 1024;
}

void TestFileIo::aFullDiskFailsTheWriteAndKeepsTheOldFile()
{
    QFETCH(int, size);
    SmallDisk disk("64k");
    if (!disk.mounted)
        QSKIP(qPrintable(QStringLiteral("No small disk for this test: ") + disk.error));
    const QString path = disk.path("keep.csv");
    const QByteArray old = pattern(575, 'o');
    // The old file has to be written before the disk is filled, or there would be no room left for
    // it.
    QVERIFY(writeRaw(path, old));
    QVERIFY(disk.fill());

    const QString reason = FileIo::writeWhole(path, pattern(size, 'n'));
    QVERIFY2(reason.contains(QStringLiteral("No space left on device")), qPrintable(reason));
    QCOMPARE(readRaw(path), old);
    // QDir::Hidden is in the filter so that a forgotten temporary file whose name starts with a
    // dot is listed too.
    QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList { QStringLiteral("fill"), QStringLiteral("keep.csv") }));
}

// A write that crosses the limit is first cut short at it, and the next one fails. The reason
// therefore has to give the limit as the count written, such as "4096 of 4097 bytes" in the second
// row.
void TestFileIo::aFileSizeLimitFailsTheWriteAndKeepsTheOldFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::newRow("3 records past a limit of 100 bytes") << 100 << 272;
    QTest::newRow("one byte past a limit of 4 KiB") << 4096 << 4097;
    QTest::newRow("one byte past a limit of 16 KiB less one") << 16383 << 16384;
    QTest::newRow("far past a limit of 20 KiB") << 20480 << 100000;
    QTest::newRow("one byte past a limit of 1 MiB") << 1048576 << 1048577;
}

void TestFileIo::aFileSizeLimitFailsTheWriteAndKeepsTheOldFile()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.Dat"));
    const QByteArray old = pattern(68 * 4, 'o');
    QVERIFY(writeRaw(path, old));
    // Declared outside the block so that the text outlives the limit.
    QString reason;
    {
        // The limit holds for the whole process, the test log included if that goes to a file. The
        // block ends right after the write, so the checks below report without it.
        FileSizeLimit guard { rlim_t(limit) };
        QVERIFY(guard.active);
        reason = FileIo::writeWhole(path, pattern(size, 'n'));
    }
    QVERIFY2(reason.contains(QStringLiteral("File too large")), qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("%1 of %2 bytes").arg(limit).arg(size)), qPrintable(reason));
    QCOMPARE(readRaw(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("keep.Dat") });
}

void TestFileIo::aDeviceOrPipeIsWrittenInPlaceAndStaysWhatItWas_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a character device like /dev/null") << false;
    QTest::newRow("a named pipe") << true;
}

// The targets are made in the temporary folder instead of using the system's /dev/null: a writer
// that replaced its target by a file would then damage nothing but the test's own folder.
void TestFileIo::aDeviceOrPipeIsWrittenInPlaceAndStaysWhatItWas()
{
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("target")));
    int reader = -1;
    if (pipe) {
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
        // The reader has to be open before the write, since opening a pipe for writing normally
        // waits for one. O_NONBLOCK lets this open return although there is no writer yet.
        reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        QSKIP(qPrintable(QStringLiteral("mknod of a null device needs root: ") + qt_error_string(errno)));
    }
    // Small enough for the pipe's own buffer, so the write can finish while nobody is reading.
    const QByteArray bytes = pattern(408, 'd');
    QCOMPARE(FileIo::writeWholeNative(path, bytes), QString());

    struct stat st;
    // lstat looks at the name itself, so a link put in the target's place would not pass for the
    // device or pipe.
    QVERIFY(::lstat(path.constData(), &st) == 0);
    QVERIFY(pipe ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
    if (pipe) {
        // Larger than the 408 bytes sent, so that surplus bytes would be seen as well.
        QByteArray got(1000, '\0');
        const ssize_t n = ::read(reader, got.data(), std::size_t(got.size()));
        ::close(reader);
        QCOMPARE(got.left(int(n)), bytes);
    }
    // QDir lists pipes and devices when QDir::System is given; without it the target would be
    // absent from the result.
    QCOMPARE(QDir(dir.path()).entryList(QDir::System | QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("target") });
}

// The device accepts being opened and refuses the write, so the error has to come from writing and
// not from the checks made before it.
void TestFileIo::aFullDeviceFailsTheWrite()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("full")));
    if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP(qPrintable(QStringLiteral("mknod of a full device (as /dev/full) needs root: ")
                         + qt_error_string(errno)));
    const QString reason = FileIo::writeWholeNative(path, pattern(100, 'f'));
    QVERIFY2(reason.contains(QStringLiteral("No space left on device")), qPrintable(reason));
    struct stat st;
    QVERIFY(::lstat(path.constData(), &st) == 0);
    QVERIFY(S_ISCHR(st.st_mode));
}

// "%1" stands for the temporary folder, whose name is not known until the test runs.
void TestFileIo::aWriteThatCannotStartSaysWhyAndChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a missing folder")
        << QStringLiteral("missing/new.Dat")
        << QStringLiteral("No such file or directory: the folder \"%1/missing\" does not exist.");
    QTest::newRow("a directory as the target")
        << QStringLiteral("folder") << QStringLiteral("It is a directory, not a file.");
    QTest::newRow("a file where a folder should be")
        << QStringLiteral("plain/new.Dat") << QStringLiteral("Not a directory");
}

void TestFileIo::aWriteThatCannotStartSaysWhyAndChangesNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("plain")), "plain"));
    // A listing from before the attempt, compared afterwards, shows both a stray temporary file
    // and a folder made on the way to the target.
    const QStringList before
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // arg is called just for the text that has a place for it; Qt prints a warning when the marker
    // is missing.
    QCOMPARE(FileIo::writeWhole(dir.filePath(target), pattern(100, 'x')),
             reason.contains(QLatin1String("%1")) ? reason.arg(dir.path()) : reason);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing above does not look inside "folder", where a temporary file could land when that
    // folder is itself the target.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("folder"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// 0555 lets anybody enter and list the folder but not add to it. 0600 lacks the execute bit,
// without which no path through the folder can be followed, for reading or for writing.
void TestFileIo::aClosedFolderIsNamedAsTheCause_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("saving into a read-only folder")
        << true << 0555
        << QStringLiteral("Permission denied: the folder \"%1\" does not let a new file be made in it");
    QTest::newRow("saving into a folder that cannot be entered")
        << true << 0600 << QStringLiteral("Permission denied: the folder \"%1\" cannot be entered.");
    QTest::newRow("reading from a folder that cannot be entered")
        << false << 0600 << QStringLiteral("Permission denied: the folder \"%1\" cannot be entered.");
}

void TestFileIo::aClosedFolderIsNamedAsTheCause()
{
    QFETCH(bool, writing);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone. Unless it is opened, "nobody" would
    // already be stopped here and the reason would concern the wrong folder.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    const QString path = folder + QStringLiteral("/chips.Dat");
    const QByteArray old = pattern(136, 'o');
    QVERIFY(writeRaw(path, old));
    // With the file itself open to everybody, the folder is the one thing left that can refuse.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
    auto attempt = [&] {
        QByteArray bytes;
        return writing ? FileIo::writeWhole(path, pattern(68, 'n')) : FileIo::readWhole(path, &bytes);
    };
    // Root passes every permission bit; the case is run as an ordinary user.
    const QString got = isRoot() ? asNobody(attempt) : attempt();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    if (got.startsWith(QLatin1Char('<')))
        QSKIP(qPrintable(QStringLiteral("Cannot run as an ordinary user: ") + got));
    // Compares just the beginning, because the reason may go on after the expected text; the first
    // row stops in mid-sentence.
    QVERIFY2(got.startsWith(reason.arg(folder)), qPrintable(got));
    QCOMPARE(readRaw(path), old);
}

void TestFileIo::aSymbolicLinkKeepsPointingWhereItDid_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to a file") << true;
    QTest::newRow("a link to a file not made yet") << false;
}

// The folder "real" is made for both rows: where the link's target does not exist yet, the write
// has to create the file but still needs a folder to put it in.
void TestFileIo::aSymbolicLinkKeepsPointingWhereItDid()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/chips.Dat"));
    const QString link = dir.filePath(QStringLiteral("link.Dat"));
    if (targetExists)
        QVERIFY(writeRaw(real, pattern(700, 'o')));
    // The link text is relative, so it is resolved from the link's own folder and not from the
    // working directory of the test.
    QVERIFY(::symlink("real/chips.Dat", QFile::encodeName(link).constData()) == 0);
    const QByteArray fresh = pattern(340, 'n');
    QCOMPARE(FileIo::writeWhole(link, fresh), QString());
    // symLinkTarget gives an absolute path, and an empty one for an ordinary file, so a link that
    // was replaced by the new file fails here.
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QCOMPARE(readRaw(real), fresh);
}

void TestFileIo::namesThatAreNotUtf8AreWrittenAndRead()
{
    QTemporaryDir dir;
    // 0xcf opens a two-byte UTF-8 sequence and 0xf0 cannot continue it, so the name is not valid
    // UTF-8. The path is put together as bytes and handed to the native calls to keep it out of
    // QString.
    const QByteArray path = QFile::encodeName(dir.path()) + "/\xcf\xf0\xe8\xe2\xe5\xf2.Dat"; // CP1251
    const QByteArray bytes = pattern(68, 'c');
    QCOMPARE(FileIo::writeWholeNative(path, bytes), QString());
    QByteArray back;
    QCOMPARE(FileIo::readWholeNative(path, &back), QString());
    QCOMPARE(back, bytes);
    // Asks the system for the exact bytes. Write and read could agree on some converted name and
    // still have missed this one.
    struct stat st;
    QVERIFY(::stat(path.constData(), &st) == 0);
    QCOMPARE(qint64(st.st_size), qint64(bytes.size()));
    // QTemporaryDir cannot remove a name it cannot decode.
    QVERIFY(::unlink(path.constData()) == 0);
}

// A byte that is not part of valid UTF-8 becomes the code unit 0xdc00 plus its value: 0xcf turns
// into 0xdccf. The encoded surrogate is illegal in UTF-8, so its three bytes are escaped one by
// one. The character outside the BMP is held as a genuine surrogate pair, which encoding must not
// take for escaped bytes.
void TestFileIo::namesComeBackAsTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << QByteArray("chips.Dat") << QStringLiteral("chips.Dat");
    QTest::newRow("valid UTF-8") << QByteArray("\xd0\x9f\xd1\x80.Dat") << QStringLiteral("\u041f\u0440.Dat");
    QTest::newRow("CP1251 bytes") << QByteArray("\xcf\xf0.Dat") << QStringLiteral("\xdccf\xdcf0.Dat");
    QTest::newRow("a cut UTF-8 sequence at the end") << QByteArray("a\xd0") << QStringLiteral("a\xdcd0");
    QTest::newRow("an encoded surrogate")
        << QByteArray("\xed\xa0\x80") << QStringLiteral("\xdced\xdca0\xdc80");
    QTest::newRow("a character outside the BMP")
        << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
}

void TestFileIo::namesComeBackAsTheSameBytes()
{
    QFETCH(QByteArray, native);
    QFETCH(QString, name);
    // The expected strings assume UTF-8 file names; under another locale the rows would not apply.
    if (QFile::encodeName(QStringLiteral("\u00e9")) != QByteArray("\xc3\xa9"))
        QSKIP("file names are not UTF-8 under this locale");
    QCOMPARE(FileIo::decodeName(native), name);
    // The way back matters as much: a name shown as text and then used to open the file must give
    // the original bytes.
    QCOMPARE(FileIo::encodeName(name), native);
}

// A path length of 0 means that the path may have any length. With a 255-byte name there is no
// room to add to it, so a temporary name cannot simply be the target's name with something
// appended.
void TestFileIo::aLongNameOrPathIsWritten_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("pathLength");
    QTest::newRow("a name of 248 bytes") << 248 << 0;
    QTest::newRow("a name of 255 bytes, the longest") << 255 << 0;
    QTest::newRow("a path of 4,095 bytes, the longest, with a short name") << 5 << 4095;
    QTest::newRow("a path of 4,095 bytes ending in a 255-byte name") << 255 << 4095;
}

void TestFileIo::aLongNameOrPathIsWritten()
{
    QFETCH(int, nameLength);
    QFETCH(int, pathLength);
    QTemporaryDir dir;
    QByteArray folder = QFile::encodeName(dir.path());
    // Folders of up to 200 bytes deep enough that the path has the length asked for.
    while (pathLength > 0 && folder.size() + 1 + nameLength < pathLength) {
        // What is left for the next folder's name, after one slash before it and one before the
        // file name.
        const int room = pathLength - nameLength - 1 - folder.size() - 1;
        // A full 200 bytes are taken while at least a slash and a one-byte folder would still fit
        // afterwards. With 500 bytes of room the folders get 200, 200 and 98 bytes: each slash
        // costs one, so 500 - 201 - 201 leaves 98, which is used whole.
        const int part = qMin(200, room >= 200 + 2 ? 200 : room);
        folder += '/' + QByteArray(qMax(1, part), 'd');
        QVERIFY2(::mkdir(folder.constData(), 0755) == 0, qPrintable(qt_error_string(errno)));
    }
    // The four bytes of ".Dat" count towards the name, so a length of 5 gives "n.Dat".
    const QByteArray path = folder + '/' + QByteArray(nameLength - 4, 'n') + ".Dat";
    if (pathLength > 0)
        QCOMPARE(path.size(), pathLength);
    const QByteArray old = pattern(136, 'o');
    const QByteArray fresh = pattern(204, 'n');
    // Written twice, because the first call makes a new file and the second has to replace an
    // existing one.
    QCOMPARE(FileIo::writeWholeNative(path, old), QString());
    QCOMPARE(FileIo::writeWholeNative(path, fresh), QString());
    QByteArray back;
    QCOMPARE(FileIo::readWholeNative(path, &back), QString());
    QCOMPARE(back, fresh);
}

void TestFileIo::aWriteRemovesOnlyItsOwnTargetsLeftovers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.Dat"));
    QVERIFY(writeRaw(path, pattern(68, 'o')));
    const QString prefix = QString::fromLatin1(FileIo::temporaryNamePrefix("keep.Dat"));
    const QString otherPrefix = QString::fromLatin1(FileIo::temporaryNamePrefix("other.Dat"));
    // The one file that has to go: the right prefix, eight characters after it, no lock on it, and
    // the same owner as the writer.
    const QString leftover = prefix + QStringLiteral("a1b2C3d4");
    const QString running = prefix + QStringLiteral("Runs0000");
    const QStringList kept { otherPrefix + QStringLiteral("a1b2C3d4"), // another target's
                             prefix + QStringLiteral("abc"), // not a name the writer gives
                             prefix + QStringLiteral("a1b2C3d4.bak"), QStringLiteral(".keep.Dat.a1b2C3"),
                             running };
    for (const QString &name : kept + QStringList { leftover })
        QVERIFY(writeRaw(dir.filePath(name), pattern(4096, 't')));
    // A write still running holds its file locked.
    const int held = ::open(QFile::encodeName(dir.filePath(running)).constData(), O_RDONLY);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    QString foreign;
    // Giving a file to another user takes root, so this part of the test is left out otherwise.
    if (isRoot()) {
        // Another user's file of the same name form is theirs to remove.
        foreign = prefix + QStringLiteral("Nobody00");
        QVERIFY(writeRaw(dir.filePath(foreign), "theirs"));
        QVERIFY(::chown(QFile::encodeName(dir.filePath(foreign)).constData(), 65534, 65534) == 0);
    }

    QCOMPARE(FileIo::writeWhole(path, pattern(136, 'n')), QString());
    ::close(held);
    QStringList expected = kept + QStringList { QStringLiteral("keep.Dat") };
    if (!foreign.isEmpty())
        expected << foreign;
    // Sorted by plain character order to match QDir::Name, which heeds upper and lower case.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(readRaw(path), pattern(136, 'n'));
}

void TestFileIo::aSignalDuringAWriteLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestFileIo::aSignalDuringAWriteLeavesNoTemporaryFile()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.Dat"));
    const QByteArray old = pattern(680, 'o');
    QVERIFY(writeRaw(path, old));
    const QByteArray prefix = FileIo::temporaryNamePrefix("big.Dat");
    const QByteArray folder = QFile::encodeName(dir.path());
    const int watch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0 && ::inotify_add_watch(watch, folder.constData(), IN_CREATE) >= 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As a program starts: the test framework's own handlers are not the child's.
        for (const int s : { SIGTERM, SIGINT, SIGHUP, SIGQUIT })
            std::signal(s, SIG_DFL);
        FileIo::removeTemporaryFilesOnSignals();
        // Larger than a disk takes in the moment the signal needs to arrive.
        const QByteArray bytes(512 * 1024 * 1024, 'x');
        FileIo::writeWholeNative(folder + "/big.Dat", bytes);
        ::_exit(0);
    }
    // The signal goes as soon as the temporary file is there; a child that ends without one ends
    // the wait, and the guard of minutes a hang.
    bool seen = false;
    char events[4096];
    QElapsedTimer guard;
    guard.start();
    while (!seen && guard.elapsed() < WaitGuard::Ms && ::waitpid(pid, nullptr, WNOHANG) == 0) {
        pollfd ready { watch, POLLIN, 0 };
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(events + at);
            if (e->len > 0 && QByteArray(e->name).startsWith(prefix))
                seen = true;
            at += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(watch);
    QVERIFY(seen);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, "the write ended before the signal came");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("big.Dat") });
    QCOMPARE(readRaw(path), old);
}

void TestFileIo::aGroupThatCannotBeKeptLeavesTheFile()
{
    if (!isRoot())
        QSKIP("needs a file of a group that the user does not belong to: run as root");
    QTemporaryDir dir;
    // Replacing a file takes write permission on its folder; with that granted, the group is the
    // obstacle that remains.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    // root's file that anybody may write: nobody may replace it, but not give the new file root's group.
    const QString path = dir.filePath(QStringLiteral("shared.Dat"));
    const QByteArray old = pattern(136, 'o');
    QVERIFY(writeRaw(path, old));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    // The refusal is expected to come before the old file is replaced, as its contents, group and
    // folder listing are checked afterwards.
    const QString got = asNobody([&] { return FileIo::writeWhole(path, pattern(68, 'n')); });
    if (got.startsWith(QLatin1Char('<')))
        QSKIP(qPrintable(QStringLiteral("Cannot run as an ordinary user: ") + got));
    QVERIFY2(got.startsWith(QStringLiteral("The new file could not be given the file's group \"root\"")),
             qPrintable(got));
    QCOMPARE(readRaw(path), old);
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_gid), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("shared.Dat") });
}

// An empty source means that a file of the given size is made. The limit itself is still allowed:
// 1000 bytes pass a limit of 1000 and 1001 do not. /dev/zero has no size to ask for beforehand, so
// there the limit has to be applied while reading.
void TestFileIo::theReaderRefusesWhatIsLargerThanItsLimit_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a sparse file of 1.4 GB")
        << QString() << qint64(1400) * 1000 * 1000 << qint64(81600068) << true;
    QTest::newRow("a file one byte past the limit") << QString() << qint64(1001) << qint64(1000) << true;
    QTest::newRow("a file at the limit") << QString() << qint64(1000) << qint64(1000) << false;
    QTest::newRow("an endless device") << QStringLiteral("/dev/zero") << qint64(0) << qint64(3 << 20) << true;
    QTest::newRow("a sparse file larger than a byte array holds")
        << QString() << qint64(3) * 1024 * 1024 * 1024 << FileIo::MaxReadBytes << true;
}

void TestFileIo::theReaderRefusesWhatIsLargerThanItsLimit()
{
    QFETCH(QString, source);
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QString path = source;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("big.Dat"));
        QFile f(path);
        // resize sets the length without writing data, so even the file of 3 GiB takes hardly any
        // disk space.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
    }
    // Nine bytes that must still be there after a refusal: the reader may not touch the caller's
    // array unless it succeeds.
    QByteArray bytes("untouched");
    const QString reason = FileIo::readWhole(path, &bytes, limit, QStringLiteral("too large"));
    QCOMPARE(reason, refused ? QStringLiteral("too large") : QString());
    // The cast to int is reached just for the row that is allowed, with its 1000 bytes; 3 GiB
    // would not fit into an int.
    QCOMPARE(bytes.size(), refused ? 9 : int(size));
}

void TestFileIo::theReaderSaysWhyItCannotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a missing file") << QStringLiteral("missing.Dat")
                                    << QStringLiteral("No such file or directory");
    QTest::newRow("a directory") << QStringLiteral("folder")
                                 << QStringLiteral("It is a directory, not a file.");
}

// The reason is compared whole, so the reader may not add the path or anything else to it.
void TestFileIo::theReaderSaysWhyItCannotRead()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QByteArray bytes;
    QCOMPARE(FileIo::readWhole(dir.filePath(name), &bytes), reason);
}

// A pipe has no length to ask for and may hand over its data in pieces, so the reader has to go on
// until the end. That end comes because the parent closes its own write end before reading and the
// child exits after writing.
void TestFileIo::theReaderReadsAPipeWhole()
{
    int fds[2];
    QVERIFY(::pipe(fds) == 0);
    const QByteArray bytes = pattern(60000, 'p');
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::write(fds[1], bytes.constData(), std::size_t(bytes.size())) < 0) { }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    // The reader takes a path, and /dev/fd/N gives the open pipe one.
    const QString reason = FileIo::readWhole(QStringLiteral("/dev/fd/%1").arg(fds[0]), &got);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    QCOMPARE(reason, QString());
    QCOMPARE(got, bytes);
}

// Makes a main function that runs the tests without a GUI, so no display is needed. The moc file
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_file_io.moc"
