// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: a small header (a magic word, a version, the file, its stamp at Open, the time
// of the last change) and the rows as length-counted UTF-16 texts (QDataStream), so that every text
// the table can hold comes back as it was, the ones Save would refuse included. A copy whose bytes
// end early or say another version is refused whole.
#include "recovery_copy.h"

#include "file_io.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 Magic = 0x43485243; // "CHRC"
constexpr quint32 Version = 1;
constexpr int Columns = 13;
const char *const CopySuffix = ".copy";
const char *const LockSuffix = ".lock";

int openLocked(const QString &path, bool create)
{
    const int fd = ::open(FileIo::encodeName(path).constData(),
                          O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isOwnRegularFile(const QString &path)
{
    struct stat st;
    return ::lstat(FileIo::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && st.st_uid == ::geteuid();
}

} // namespace

QByteArray RecoveryCopy::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << Magic << Version << fileName << opened.exists << opened.size << opened.modifiedNs << opened.device
        << opened.inode << opened.hash << changed << qint32(rows.size());
    for (const QStringList &row : rows) {
        for (int c = 0; c < Columns; ++c)
            out << row.value(c);
    }
    out << Magic;
    return bytes;
}

bool RecoveryCopy::decode(const QByteArray &bytes, RecoveryCopy *copy, QString *reason)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != Magic || version != Version) {
        *reason = tr("It is not a recovery copy of this version.");
        return false;
    }
    RecoveryCopy c;
    qint32 count = 0;
    in >> c.fileName >> c.opened.exists >> c.opened.size >> c.opened.modifiedNs >> c.opened.device
        >> c.opened.inode >> c.opened.hash;
    // The time is written as its day (8 bytes), its time of day (4) and the kind of time it is
    // (local, UTC, an offset or a zone), each kind with what it needs after it.
    const qint64 kindAt = in.device()->pos() + 12;
    in >> c.changed >> count;
    // Each row takes at least 13 length fields; a count the bytes cannot hold is damage.
    if (in.status() != QDataStream::Ok || count < 0 || qint64(count) * Columns * 4 > bytes.size()) {
        *reason = tr("The recovery copy is damaged.");
        return false;
    }
    // A time Qt cannot place (a time zone or a kind of time it does not know) cannot be shown in
    // the question, nor written again: Qt's own writer fails on a time of an unknown zone, and one
    // of an unknown kind each Qt version reads as some other time.
    const int kind = qint8(bytes.at(int(kindAt)));
    if (!c.changed.isValid() || kind < Qt::LocalTime || kind > Qt::TimeZone) {
        *reason = tr("The recovery copy is damaged: the time of its last change is not valid.");
        return false;
    }
    c.rows.reserve(count);
    for (qint32 r = 0; r < count && in.status() == QDataStream::Ok; ++r) {
        QStringList row;
        row.reserve(Columns);
        for (int k = 0; k < Columns; ++k) {
            QString text;
            in >> text;
            row.append(text);
        }
        c.rows.append(row);
    }
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != Magic || !in.atEnd()) {
        *reason = tr("The recovery copy ends early or is damaged.");
        return false;
    }
    *copy = c;
    return true;
}

RecoveryFolder::RecoveryFolder(const QString &path) : m_path(path)
{
}

QString RecoveryFolder::copyPath(const QString &id) const
{
    return m_path + QLatin1Char('/') + id + QLatin1String(CopySuffix);
}

QString RecoveryFolder::lockPath(const QString &id) const
{
    return m_path + QLatin1Char('/') + id + QLatin1String(LockSuffix);
}

QVector<RecoveryFolder::Left> RecoveryFolder::takeLeftCopies() const
{
    QVector<Left> found;
    const QStringList copies = QDir(m_path).entryList({ QStringLiteral("*") + QLatin1String(CopySuffix) },
                                                      QDir::Files, QDir::Time);
    for (const QString &name : copies) {
        Left left;
        left.id = name.left(name.size() - int(qstrlen(CopySuffix)));
        // Another user's copy (in a folder that others may write) is not this user's to offer, nor
        // to lock: a lock file made for it would keep its owner from taking it back.
        if (!isOwnRegularFile(copyPath(left.id)))
            continue;
        // A running owner holds its lock; a copy without a lock file has no owner left.
        left.lockFd = openLocked(lockPath(left.id), true);
        if (left.lockFd < 0)
            continue;
        QString reason;
        if (!QFileInfo::exists(copyPath(left.id))) {
            // Its owner removed it between the listing and the lock.
            remove(left);
            continue;
        }
        if (!readCopy(copyPath(left.id), &left.copy, &reason)) {
            release(left);
            continue;
        }
        found.append(left);
    }
    return found;
}

bool RecoveryFolder::readCopy(const QString &path, RecoveryCopy *copy, QString *reason)
{
    QByteArray bytes;
    *reason = FileIo::readOwnRegularFile(path, &bytes, RecoveryCopy::MaxBytes);
    return reason->isEmpty() && RecoveryCopy::decode(bytes, copy, reason);
}

void RecoveryFolder::release(Left &left)
{
    if (left.lockFd >= 0)
        ::close(left.lockFd);
    left.lockFd = -1;
}

void RecoveryFolder::remove(Left &left) const
{
    QFile::remove(copyPath(left.id));
    // The lock file goes while it is still held, so that nobody takes a lock on a name that is gone.
    QFile::remove(lockPath(left.id));
    release(left);
}

// Nobody else is to see which files have copies. A folder of another user is left as it is: it is
// theirs to share.
QString RecoveryFolder::makePrivate(const QString &folder)
{
    const QByteArray name = FileIo::encodeName(folder);
    const QString cannot = tr("The recovery folder \"%1\" cannot be made private (%2): other users may "
                              "see its files, though not what the copies hold.");
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return cannot.arg(folder, qt_error_string(errno));
    if (st.st_uid != ::geteuid())
        return tr("The recovery folder \"%1\" belongs to another user: other users may see its files, "
                  "though not what the copies hold.")
            .arg(folder);
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return cannot.arg(folder, qt_error_string(errno));
    return QString();
}

RecoveryFolder::Owned RecoveryFolder::claim(QString *reason, QString *notice) const
{
    Owned owner;
    if (!QDir().mkpath(m_path)) {
        *reason = tr("The folder \"%1\" cannot be made.").arg(m_path);
        return owner;
    }
    const QString shut = makePrivate(m_path);
    if (notice)
        *notice = shut;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString id = QStringLiteral("%1-%2")
                               .arg(qint64(::getpid()))
                               .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        if (QFile::exists(lockPath(id)) || QFile::exists(copyPath(id)))
            continue;
        owner.lockFd = openLocked(lockPath(id), true);
        if (owner.lockFd >= 0) {
            owner.id = id;
            return owner;
        }
    }
    *reason = tr("No lock can be made in the folder \"%1\".").arg(m_path);
    return owner;
}

QString RecoveryFolder::write(const Owned &owner, const QByteArray &bytes) const
{
    return FileIo::writeWhole(copyPath(owner.id), bytes, FileIo::Access::OwnerOnly);
}

void RecoveryFolder::removeCopy(const Owned &owner) const
{
    if (!owner.id.isEmpty())
        QFile::remove(copyPath(owner.id));
}

void RecoveryFolder::letGo(Owned &owner) const
{
    if (owner.id.isEmpty())
        return;
    removeCopy(owner);
    QFile::remove(lockPath(owner.id));
    if (owner.lockFd >= 0)
        ::close(owner.lockFd);
    owner = Owned();
}

void RecoveryFolder::keep(Owned &owner)
{
    if (owner.lockFd >= 0)
        ::close(owner.lockFd);
    owner = Owned();
}
