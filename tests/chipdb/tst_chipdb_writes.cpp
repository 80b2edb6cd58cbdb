// SPDX-License-Identifier: GPL-3.0-or-later
// How chipdb writes its output, run as a separate process: merge writes OUT before it prints its
// summary, a stopped command leaves no partial file beside its output, and a merge into BASE
// refuses when another program changed BASE while it merged.
#include "chip_format.h"
#include "file_io.h"
#include "process_helper.h"
#include "test_data.h"
#include "wait_guard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProcessHelper;

namespace {

// Hidden files are included because a leftover whose name starts with a dot would otherwise go
// unseen. Sorting by name lets the result be compared with a fixed list.
QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Waits for the first inotify event of the watch that names a file starting with prefix (any
// file when prefix is empty): true at the event, false when the process ends without it. The
// guard of minutes only ends a hang; no run, however loaded, comes near it.
bool waitForEvent(int watch, const QByteArray &prefix, QProcess *process)
{
    char events[4096];
    QElapsedTimer guard;
    guard.start();
    while (guard.elapsed() < WaitGuard::Ms) {
        pollfd ready { watch, POLLIN, 0 };
        if (::poll(&ready, 1, 50) <= 0) {
            if (process->waitForFinished(0) || process->state() == QProcess::NotRunning)
                return false;
            continue;
        }
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(events + at);
            if (prefix.isEmpty() || (e->len > 0 && QByteArray(e->name).startsWith(prefix)))
                return true;
            at += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
    return false;
}

// The largest database there is, made once for the run: its CSV takes long enough to write for the
// signal to come while the temporary file is there.
const QByteArray &largestDatabase()
{
    static const QByteArray bytes = ChipFormat::encodeDatabase(TestData::generatedChips(ChipFormat::MaxRows));
    return bytes;
}

} // namespace

// Each test makes its own temporary folder, so the tests share nothing. Two of them use inotify to
// act at a known moment of a running chipdb: the command is started, waitForEvent sees it reach
// that point, and the test then sends a signal or rewrites a file.
class TestChipdbWrites : public QObject {
    Q_OBJECT

private slots:
    void mergeWritesOutThoughItsSummaryCannotBePrinted_data();
    void mergeWritesOutThoughItsSummaryCannotBePrinted();
    void aStoppedCommandLeavesNoPartialFile_data();
    void aStoppedCommandLeavesNoPartialFile();
    void mergeIntoBaseRefusesWhenBaseChangedMeanwhile_data();
    void mergeIntoBaseRefusesWhenBaseChangedMeanwhile();
};

void TestChipdbWrites::mergeWritesOutThoughItsSummaryCannotBePrinted_data()
{
    QTest::addColumn<QString>("redirect");
    // With >&- the command starts without a standard output at all; with /dev/full it has one, but
    // writing to it fails for lack of space.
    QTest::newRow("the standard output closed") << QStringLiteral(">&-");
    QTest::newRow("the standard output on /dev/full") << QStringLiteral(">/dev/full");
}

void TestChipdbWrites::mergeWritesOutThoughItsSummaryCannotBePrinted()
{
    QFETCH(QString, redirect);
    QTemporaryDir dir;
    QVector<chip_data> base = TestData::generatedChips(6);
    QVector<chip_data> other = base;
    // A new name makes another chip and not a changed one, which is why the summary below counts 1
    // added, 1 removed and 0 changed, with the other 5 of 6 unchanged.
    other[2].chipName = QStringLiteral("ANOTHER");
    const QString baseFile
        = TestData::writeFile(dir, QStringLiteral("base.Dat"), ChipFormat::encodeDatabase(base));
    const QString otherFile
        = TestData::writeFile(dir, QStringLiteral("other.Dat"), ChipFormat::encodeDatabase(other));
    const QString out = dir.filePath(QStringLiteral("out.Dat"));
    // The redirect is shell syntax and must be part of the script, while the paths go in as $0 to
    // $3 and need no quoting of their own.
    const Run r = runProgram(QStringLiteral("/bin/sh"),
                             { QStringLiteral("-c"),
                               QStringLiteral("exec \"$0\" merge \"$1\" \"$2\" \"$3\" ") + redirect,
                               chipdbPath(), baseFile, otherFile, out });
    QVERIFY(r.finished);
    // The status reports the lost summary, although the merged file itself is complete.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("cannot write to the standard output"), r.err.constData());
    // The same file as a merge that could print its summary writes.
    const QString shown = dir.filePath(QStringLiteral("shown.Dat"));
    const Run told = chipdb({ QStringLiteral("merge"), baseFile, otherFile, shown });
    QCOMPARE(told.status, 0);
    QCOMPARE(told.out, QByteArray("1 added, 1 removed, 0 changed, 5 unchanged\n"));
    QCOMPARE(TestData::readFile(out), TestData::readFile(shown));
}

void TestChipdbWrites::aStoppedCommandLeavesNoPartialFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestChipdbWrites::aStoppedCommandLeavesNoPartialFile()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString in = TestData::writeFile(dir, QStringLiteral("in.Dat"), largestDatabase());
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(TestData::writeFile(dir, QStringLiteral("out.csv"), "old") == out);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0
            && ::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE) >= 0);
    QProcess p;
    p.start(chipdbPath(), { QStringLiteral("to-csv"), in, out });
    QVERIFY(p.waitForStarted());
    const bool seen = waitForEvent(watch, FileIo::temporaryNamePrefix("out.csv"), &p);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(WaitGuard::Ms));
    ::close(watch);
    QVERIFY(seen);
    QVERIFY2(p.exitStatus() == QProcess::CrashExit, "the command ended before the signal came");
    QCOMPARE(filesIn(dir), (QStringList { QStringLiteral("in.Dat"), QStringLiteral("out.csv") }));
    QCOMPARE(TestData::readFile(out), QByteArray("old"));
}

void TestChipdbWrites::mergeIntoBaseRefusesWhenBaseChangedMeanwhile_data()
{
    QTest::addColumn<bool>("sameSizeAndTime");
    QTest::newRow("a row added to BASE") << false;
    QTest::newRow("a cell changed, size and time kept") << true;
}

void TestChipdbWrites::mergeIntoBaseRefusesWhenBaseChangedMeanwhile()
{
    QFETCH(bool, sameSizeAndTime);
    QTemporaryDir dir;
    const QVector<chip_data> base = TestData::generatedChips(20);
    const QString baseFile
        = TestData::writeFile(dir, QStringLiteral("base.Dat"), ChipFormat::encodeDatabase(base));
    // A large OTHER keeps the merge busy after it has read BASE.
    const QString otherFile = TestData::writeFile(dir, QStringLiteral("other.csv"),
                                                  TestData::csvBytes(TestData::generatedChips(200000)));
    QVector<chip_data> theirs = base;
    if (sameSizeAndTime)
        theirs[3].chipName = QStringLiteral("PART3-X");
    else
        theirs.append(TestData::generatedChips(21).last());
    const QByteArray theirBytes = ChipFormat::encodeDatabase(theirs);
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(baseFile).constData(), &before) == 0);

    const int watch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0
            && ::inotify_add_watch(watch, QFile::encodeName(baseFile).constData(), IN_CLOSE_NOWRITE) >= 0);
    QProcess p;
    p.start(chipdbPath(), { QStringLiteral("merge"), baseFile, otherFile, baseFile });
    QVERIFY(p.waitForStarted());
    // Another program writes BASE as soon as the merge has read it.
    const bool seen = waitForEvent(watch, QByteArray(), &p);
    QFile f(baseFile);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(theirBytes) == theirBytes.size());
    f.close();
    if (sameSizeAndTime) {
        const timespec times[2] = { before.st_atim, before.st_mtim };
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(baseFile).constData(), times, 0) == 0);
    }
    QVERIFY(p.waitForFinished(WaitGuard::Ms));
    ::close(watch);
    QVERIFY(seen);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("was changed by another program")), qPrintable(err));
    QCOMPARE(TestData::readFile(baseFile), theirBytes);
}

QTEST_GUILESS_MAIN(TestChipdbWrites)
#include "tst_chipdb_writes.moc"
