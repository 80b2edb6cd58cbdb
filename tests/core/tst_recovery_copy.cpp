// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy: its bytes give back every text of the table and the file's stamp, damaged
// bytes are refused, and in the folder of copies each owner keeps its own: a copy is offered only
// when its owner is gone, and to one editor at a time.
#include "recovery_copy.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds one sample copy with awkward values and checks it in two ways: encoded and decoded in
// memory, then written to a temporary folder under an owner's lock. The folder tests follow one
// order: claim an owner, write its bytes, then ask for left copies. A live owner is played by this
// process, a dead one by a forked child that exits while still holding its claim. A copy taken
// from the folder stays held until it is released or removed.
RecoveryCopy sampleCopy()
{
    RecoveryCopy c;
    c.fileName = QStringLiteral("/home/user/\u0447\u0438\u043f\u044b.Dat");
    c.opened.exists = true;
    c.opened.size = 2108;
    // Needs a full 64-bit integer on the way through the bytes: a double keeps 53 bits and would
    // change the last digits.
    c.opened.modifiedNs = 1766570000123456789LL;
    c.opened.device = 2049;
    c.opened.inode = 1234567;
    c.opened.hash = QByteArray(20, '\x5a');
    // The 250 ms are there so that a stamp stored in whole seconds fails the comparison.
    c.changed = QDateTime(QDate(2026, 12, 24), QTime(18, 30, 5, 250), Qt::UTC);
    QStringList first;
    for (int k = 0; k < 13; ++k)
        first << QStringLiteral("cell %1").arg(k);
    // Texts Save would refuse, and texts no CSV line holds plainly.
    const QStringList odd { QString(),
                            QStringLiteral("a;b,\"c\"\nd"),
                            QStringLiteral("\u0412\u0438\u043d\u0431\u043e\u043d\u0434"),
                            QString(QChar(0xD800)),
                            QStringLiteral("  spaces  "),
                            QStringLiteral("0xGG"),
                            QStringLiteral("\t"),
                            QStringLiteral("-5"),
                            QStringLiteral("\U0001F600"),
                            QString(300, QLatin1Char('x')),
                            QStringLiteral("1.8V"),
                            QStringLiteral("\r\n"),
                            QStringLiteral("last") };
    // All three rows have 13 texts. The odd one sits between two plain ones, so a length misread
    // in it also spoils the row after it. Its lone surrogate 0xD800 does not survive a trip
    // through UTF-8, so the texts must be kept as UTF-16 units.
    c.rows = { first, odd, first };
    return c;
}

// An owner that ends without cleaning up: a child process that claims, writes its copy and exits
// at once (as a killed editor leaves things). Returns the id it had.
QString leaveACopy(const RecoveryFolder &folder, const RecoveryCopy &copy)
{
    // After the fork the two processes share no variables, so the child's id comes back through
    // this pipe.
    int fds[2];
    if (::pipe(fds) != 0)
        return QString();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QString reason;
        const RecoveryFolder::Owned owner = folder.claim(&reason);
        const QByteArray id = owner.id.toUtf8();
        // An empty string from write() means success. The id is sent only once the copy is stored,
        // so a failed claim or write sends nothing.
        if (!owner.id.isEmpty() && folder.write(owner, copy.encode()).isEmpty()
            && ::write(fds[1], id.constData(), std::size_t(id.size())) < 0) { }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[128];
    // Blocks until the child writes or ends. With the parent's write end closed, a child that sent
    // nothing gives 0 here instead of a hang, and the caller gets an empty id. The wait below
    // makes sure the owner is really gone before anyone looks for its copy.
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return n > 0 ? QString::fromUtf8(buf, int(n)) : QString();
}

// Bytes as QDataStream writes them in the copy's version.
QByteArray streamed(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    write(out);
    return bytes;
}

QStringList filesIn(const QString &path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

uid_t ownerOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// Another user, for the cases of files that are not this user's: a test can give a file away only
// as root, which CI runs as.
constexpr uid_t Nobody = 65534;

// What may stand at a copy's name.
enum class Standing { LinkToFifo, Fifo, LinkToDevZero, LinkToCopy, TooLarge, AnotherUsers, OwnCopy };

// Makes it at `at` in folder dir; false when it cannot be made.
bool makeStanding(Standing standing, const QString &dir, const QString &at)
{
    const QByteArray copy = sampleCopy().encode();
    auto writeCopy = [&copy](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(copy) == copy.size();
    };
    const QByteArray name = QFile::encodeName(at);
    switch (standing) {
    case Standing::LinkToFifo:
        return ::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe")).constData(), 0600) == 0
            && QFile::link(dir + QStringLiteral("/pipe"), at);
    case Standing::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Standing::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), at);
    case Standing::LinkToCopy:
        return writeCopy(dir + QStringLiteral("/real.copy"))
            && QFile::link(dir + QStringLiteral("/real.copy"), at);
    case Standing::TooLarge:
        // Sparse: it takes no room on the disk.
        return writeCopy(at) && QFile(at).resize(RecoveryCopy::MaxBytes + 1);
    case Standing::AnotherUsers:
        return writeCopy(at) && ::chown(name.constData(), Nobody, Nobody) == 0;
    case Standing::OwnCopy:
        return writeCopy(at);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Standing)

class TestRecoveryCopy : public QObject {
    Q_OBJECT

private slots:
    void aCopyGivesBackEveryTextAndTheStamp();
    void damagedBytesAreRefused_data();
    void damagedBytesAreRefused();
    void aCopyWhoseTimeIsNotValidIsRefused_data();
    void aCopyWhoseTimeIsNotValidIsRefused();
    void aCopyReadBackIsWrittenAsTheSameBytes_data();
    void aCopyReadBackIsWrittenAsTheSameBytes();
    void aCopyIsOfferedOnlyWhenItsOwnerIsGone();
    void aLeftCopyIsOfferedToOneEditorAtATime();
    void laterKeepsTheCopyAndDiscardRemovesIt();
    void anOwnerThatLetsGoLeavesNothing();
    void onlyThisUsersRegularFilesAreRead_data();
    void onlyThisUsersRegularFilesAreRead();
    void anotherUsersCopyIsPassedOverUntouched();
    void copiesAreTheOwnersAloneAndSoIsTheFolder();
    void aFolderOfAnotherUserIsLeftAsItIsAndSaidSo();
};

void TestRecoveryCopy::aCopyGivesBackEveryTextAndTheStamp()
{
    const RecoveryCopy c = sampleCopy();
    RecoveryCopy back;
    QString reason;
    QVERIFY2(RecoveryCopy::decode(c.encode(), &back, &reason), qPrintable(reason));
    QCOMPARE(back.fileName, c.fileName);
    QCOMPARE(back.opened.exists, true);
    QCOMPARE(back.opened.size, c.opened.size);
    QCOMPARE(back.opened.modifiedNs, c.opened.modifiedNs);
    QCOMPARE(back.opened.device, c.opened.device);
    QCOMPARE(back.opened.inode, c.opened.inode);
    QCOMPARE(back.opened.hash, c.opened.hash);
    QCOMPARE(back.changed, c.changed);
    QCOMPARE(back.rows, c.rows);
}

void TestRecoveryCopy::damagedBytesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = sampleCopy().encode();
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("the header only") << whole.left(8);
    QTest::newRow("cut in the first row") << whole.left(whole.size() / 3);
    QTest::newRow("cut before the closing word") << whole.left(whole.size() - 4);
    QTest::newRow("bytes after the closing word") << whole + "x";
    // Writing to a byte detaches this array from the shared data, so "whole" stays intact for the
    // next row.
    QByteArray version = whole;
    version[7] = '\x02';
    QTest::newRow("another version") << version;
    QByteArray magic = whole;
    magic[0] = 'X';
    QTest::newRow("another magic word") << magic;
}

void TestRecoveryCopy::damagedBytesAreRefused()
{
    QFETCH(QByteArray, bytes);
    RecoveryCopy back;
    // A marker: a refused decode must leave the caller's file name as it was.
    back.fileName = QStringLiteral("untouched");
    QString reason;
    QVERIFY(!RecoveryCopy::decode(bytes, &back, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(back.fileName, QStringLiteral("untouched"));
}

void TestRecoveryCopy::aCopyWhoseTimeIsNotValidIsRefused_data()
{
    // The time of the last change as Qt writes it: the day, the time of day, what kind of time it
    // is (and for a time zone its name).
    QTest::addColumn<QByteArray>("time");
    QTest::newRow("a time zone Qt does not know") << streamed([](QDataStream &out) {
        out << QDate(2026, 12, 24) << QTime(18, 30) << qint8(Qt::TimeZone) << QStringLiteral("Nowhere/Zone");
    });
    // Qt 5 reads the first as an offset of none, which it then writes as UTC; the second as a zone.
    QTest::newRow("a kind of time Qt does not know (6)")
        << streamed([](QDataStream &out) { out << QDate(2026, 12, 24) << QTime(18, 30) << qint8(6); });
    QTest::newRow("a kind of time Qt does not know (7)")
        << streamed([](QDataStream &out) { out << QDate(2026, 12, 24) << QTime(18, 30) << qint8(7); });
    QTest::newRow("no day") << streamed(
        [](QDataStream &out) { out << QDate() << QTime(18, 30) << qint8(Qt::UTC); });
}

void TestRecoveryCopy::aCopyWhoseTimeIsNotValidIsRefused()
{
    QFETCH(QByteArray, time);
    const RecoveryCopy c = sampleCopy();
    const QByteArray whole = c.encode();
    const QByteArray valid = streamed([&](QDataStream &out) { out << c.changed; });
    const int at = whole.indexOf(valid);
    QVERIFY(at > 0 && whole.indexOf(valid, at + 1) < 0);
    const QByteArray bytes = whole.left(at) + time + whole.mid(at + valid.size());
    // The same bytes with a valid time in that form are a copy: only the time is refused.
    const QByteArray utc
        = streamed([](QDataStream &out) { out << QDateTime(QDate(2026, 12, 24), QTime(18, 30), Qt::UTC); });
    RecoveryCopy back;
    QString reason;
    QVERIFY2(RecoveryCopy::decode(whole.left(at) + utc + whole.mid(at + valid.size()), &back, &reason),
             qPrintable(reason));
    back.fileName = QStringLiteral("untouched");
    QVERIFY(!RecoveryCopy::decode(bytes, &back, &reason));
    QVERIFY2(reason.contains(QLatin1String("time")), qPrintable(reason));
    QCOMPARE(back.fileName, QStringLiteral("untouched"));
}

void TestRecoveryCopy::aCopyReadBackIsWrittenAsTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QDateTime>("instant");
    const QDate day(2026, 12, 24);
    QTest::newRow("UTC") << streamed([&](QDataStream &out) { out << day << QTime(18, 30) << qint8(Qt::UTC); })
                         << QDateTime(day, QTime(18, 30), Qt::UTC);
    QTest::newRow("an offset of an hour") << streamed([&](QDataStream &out) {
        out << day << QTime(18, 30) << qint8(Qt::OffsetFromUTC) << qint32(3600);
    }) << QDateTime(day, QTime(17, 30), Qt::UTC);
    const QTimeZone berlin("Europe/Berlin");
    if (berlin.isValid())
        QTest::newRow("a named time zone")
            << streamed([&](QDataStream &out) { out << QDateTime(day, QTime(18, 30), berlin); })
            << QDateTime(day, QTime(17, 30), Qt::UTC);
}

// Read, written and read again, a copy is the same copy and gives the same bytes.
void TestRecoveryCopy::aCopyReadBackIsWrittenAsTheSameBytes()
{
    QFETCH(QByteArray, time);
    QFETCH(QDateTime, instant);
    const RecoveryCopy c = sampleCopy();
    const QByteArray whole = c.encode();
    const QByteArray valid = streamed([&](QDataStream &out) { out << c.changed; });
    const int at = whole.indexOf(valid);
    QVERIFY(at > 0);
    RecoveryCopy first;
    QString reason;
    QVERIFY2(RecoveryCopy::decode(whole.left(at) + time + whole.mid(at + valid.size()), &first, &reason),
             qPrintable(reason));
    QCOMPARE(first.changed, instant);
    const QByteArray again = first.encode();
    RecoveryCopy second;
    QVERIFY2(RecoveryCopy::decode(again, &second, &reason), qPrintable(reason));
    QCOMPARE(second.changed, instant);
    QCOMPARE(second.changed.timeSpec(), first.changed.timeSpec());
    QCOMPARE(second.rows, c.rows);
    QCOMPARE(second.encode(), again);
}

void TestRecoveryCopy::aCopyIsOfferedOnlyWhenItsOwnerIsGone()
{
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the claims also show that it gets created.
    const RecoveryFolder folder(dir.filePath(QStringLiteral("recovery")));
    QString reason;
    // Two windows of a running editor, each with its copy.
    RecoveryFolder::Owned first = folder.claim(&reason);
    RecoveryFolder::Owned second = folder.claim(&reason);
    QVERIFY2(!first.id.isEmpty() && !second.id.isEmpty(), qPrintable(reason));
    // Both claims come from one process, so a process id alone would not be enough as an id.
    QVERIFY(first.id != second.id);
    QCOMPARE(folder.write(first, sampleCopy().encode()), QString());
    QCOMPARE(folder.write(second, sampleCopy().encode()), QString());
    // The owners live in the asking process itself, and their locks must still count as held.
    QCOMPARE(folder.takeLeftCopies().size(), 0);

    RecoveryCopy copy = sampleCopy();
    copy.fileName = QStringLiteral("/left/behind.Dat");
    const QString id = leaveACopy(folder, copy);
    QVERIFY(!id.isEmpty());
    QVector<RecoveryFolder::Left> left = folder.takeLeftCopies();
    // Three copies lie in the folder now, but two still have live owners. The different file name
    // shows that the right one came back.
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().id, id);
    QCOMPARE(left.first().copy.fileName, copy.fileName);
    QCOMPARE(left.first().copy.rows, copy.rows);
    RecoveryFolder::release(left.first());
    folder.letGo(first);
    folder.letGo(second);
}

void TestRecoveryCopy::aLeftCopyIsOfferedToOneEditorAtATime()
{
    QTemporaryDir dir;
    const RecoveryFolder folder(dir.path());
    QVERIFY(!leaveACopy(folder, sampleCopy()).isEmpty());
    // Taking also holds: the copy stays reserved for as long as this entry is not released.
    QVector<RecoveryFolder::Left> mine = folder.takeLeftCopies();
    QCOMPARE(mine.size(), 1);
    // A second editor starting while the first one asks about it is not offered it.
    QCOMPARE(folder.takeLeftCopies().size(), 0);
    RecoveryFolder::release(mine.first());
    QCOMPARE(folder.takeLeftCopies().size(), 1);
}

void TestRecoveryCopy::laterKeepsTheCopyAndDiscardRemovesIt()
{
    QTemporaryDir dir;
    const RecoveryFolder folder(dir.path());
    const QString id = leaveACopy(folder, sampleCopy());
    QVector<RecoveryFolder::Left> left = folder.takeLeftCopies();
    QCOMPARE(left.size(), 1);
    RecoveryFolder::release(left.first()); // Later
    // Release gives up the hold but deletes neither file, which is why the copy can be taken again
    // below.
    QCOMPARE(filesIn(dir.path()),
             (QStringList { id + QStringLiteral(".copy"), id + QStringLiteral(".lock") }));
    left = folder.takeLeftCopies();
    QCOMPARE(left.size(), 1);
    folder.remove(left.first()); // Discard
    QCOMPARE(filesIn(dir.path()), QStringList());
    QCOMPARE(folder.takeLeftCopies().size(), 0);
}

void TestRecoveryCopy::anOwnerThatLetsGoLeavesNothing()
{
    QTemporaryDir dir;
    const RecoveryFolder folder(dir.path());
    QString reason;
    RecoveryFolder::Owned owner = folder.claim(&reason);
    QCOMPARE(folder.write(owner, sampleCopy().encode()), QString());
    QCOMPARE(folder.write(owner, sampleCopy().encode()), QString());
    // Two writes by one owner still leave one copy and one lock: the second replaces the first,
    // with no temporary file left over.
    QCOMPARE(filesIn(dir.path()).size(), 2);
    folder.removeCopy(owner); // a Save: the lock stays for the next change
    QCOMPARE(filesIn(dir.path()), QStringList { owner.id + QStringLiteral(".lock") });
    folder.letGo(owner); // a clean exit
    QCOMPARE(filesIn(dir.path()), QStringList());
}

void TestRecoveryCopy::onlyThisUsersRegularFilesAreRead_data()
{
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<QString>("reason"); // a piece of the reason given; empty: the copy is read
    QTest::newRow("a link to a FIFO") << Standing::LinkToFifo << QStringLiteral("symbolic link");
    QTest::newRow("a FIFO") << Standing::Fifo << QStringLiteral("not a regular file");
    QTest::newRow("a link to /dev/zero") << Standing::LinkToDevZero << QStringLiteral("symbolic link");
    QTest::newRow("a link to a good copy") << Standing::LinkToCopy << QStringLiteral("symbolic link");
    QTest::newRow("larger than the largest copy a table makes")
        << Standing::TooLarge << QStringLiteral("too large");
    QTest::newRow("another user's copy") << Standing::AnotherUsers << QStringLiteral("another user");
    QTest::newRow("this user's copy") << Standing::OwnCopy << QString();
}

// A copy is read only when it is this user's own regular file, and no larger than the largest a
// table makes: a link is not followed (to a FIFO, whose open would wait for ever for a writer, or
// to /dev/zero, which never ends), nor is a pipe waited on.
void TestRecoveryCopy::onlyThisUsersRegularFilesAreRead()
{
    QFETCH(Standing, standing);
    QFETCH(QString, reason);
    if (standing == Standing::AnotherUsers && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString at = dir.filePath(QStringLiteral("left.copy"));
    QVERIFY(makeStanding(standing, dir.path(), at));
    RecoveryCopy copy;
    QString why;
    const bool read = RecoveryFolder::readCopy(at, &copy, &why);
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(copy.rows, sampleCopy().rows);
    } else {
        QVERIFY(!read);
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
}

// In a folder that others may write (a shared one, mode 1777), a copy of another user is not
// offered, and no lock file is made for it, which would keep its owner from it.
void TestRecoveryCopy::anotherUsersCopyIsPassedOverUntouched()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
    const RecoveryFolder folder(dir.path());
    const QString id = leaveACopy(folder, sampleCopy());
    QVERIFY(!id.isEmpty());
    const QString lock = dir.filePath(id + QStringLiteral(".lock"));
    QVERIFY(QFile::remove(lock));
    QVERIFY(::chown(QFile::encodeName(folder.copyPath(id)).constData(), Nobody, Nobody) == 0);
    QCOMPARE(folder.takeLeftCopies().size(), 0);
    QCOMPARE(filesIn(dir.path()), QStringList { id + QStringLiteral(".copy") });
    QCOMPARE(ownerOf(folder.copyPath(id)), Nobody);
    // Given back to this user, it is offered.
    QVERIFY(::chown(QFile::encodeName(folder.copyPath(id)).constData(), ::geteuid(), ::getegid()) == 0);
    QVector<RecoveryFolder::Left> left = folder.takeLeftCopies();
    QCOMPARE(left.size(), 1);
    folder.remove(left.first());
}

// Copies are readable by their owner alone (0600), whatever the umask and whatever an older copy
// let, and the folder is its owner's alone (0700) even when it was made open before.
void TestRecoveryCopy::copiesAreTheOwnersAloneAndSoIsTheFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    const mode_t umaskBefore = ::umask(022);
    const RecoveryFolder folder(path);
    QString reason;
    QString notice = QStringLiteral("not set");
    RecoveryFolder::Owned owner = folder.claim(&reason, &notice);
    QVERIFY2(!owner.id.isEmpty(), qPrintable(reason));
    QCOMPARE(notice, QString());
    QCOMPARE(modeOf(path), mode_t(0700));
    QCOMPARE(folder.write(owner, sampleCopy().encode()), QString());
    QCOMPARE(modeOf(folder.copyPath(owner.id)), mode_t(0600));
    QVERIFY(::chmod(QFile::encodeName(folder.copyPath(owner.id)).constData(), 0644) == 0);
    QCOMPARE(folder.write(owner, sampleCopy().encode()), QString());
    QCOMPARE(modeOf(folder.copyPath(owner.id)), mode_t(0600));
    ::umask(umaskBefore);
    folder.letGo(owner);
}

// A shared folder of another user is not taken from them: copies are kept in it all the same (each
// its owner's alone), and the notice says that the folder is not private.
void TestRecoveryCopy::aFolderOfAnotherUserIsLeftAsItIsAndSaidSo()
{
    if (::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 01777) == 0);
    const RecoveryFolder folder(path);
    QString reason;
    QString notice;
    RecoveryFolder::Owned owner = folder.claim(&reason, &notice);
    QVERIFY2(!owner.id.isEmpty(), qPrintable(reason));
    QVERIFY2(notice.contains(path) && notice.contains(QLatin1String("another user")), qPrintable(notice));
    QCOMPARE(modeOf(path), mode_t(01777));
    QCOMPARE(folder.write(owner, sampleCopy().encode()), QString());
    QCOMPARE(modeOf(folder.copyPath(owner.id)), mode_t(0600));
    folder.letGo(owner);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRecoveryCopy)
#include "tst_recovery_copy.moc"
