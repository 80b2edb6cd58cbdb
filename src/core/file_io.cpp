// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and safe whole-file writing with the reason of a failure. The writer works on
// the system's own calls: every write is checked as it is made (nothing waits in a buffer), the new
// file is synced to the disk before it takes the old one's place, and devices are written in place.
#include "file_io.h"

#include "utf8.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringView>
#include <QVector>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIo {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FileIo", text);
}

QString errnoText(int error)
{
    return qt_error_string(error);
}

// A path for messages: the name as the system gives it, not valid characters replaced.
QString shown(const QByteArray &path)
{
    return decodeName(path);
}

QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The first folder on the way to path that cannot be entered, or an empty array.
QByteArray closedFolderOnTheWay(const QByteArray &path)
{
    QByteArray folder = path.startsWith('/') ? QByteArrayLiteral("/") : QByteArray();
    const QList<QByteArray> parts = folderOf(path).split('/');
    for (const QByteArray &part : parts) {
        if (part.isEmpty())
            continue;
        folder += folder.isEmpty() || folder.endsWith('/') ? part : '/' + part;
        if (::access(folder.constData(), X_OK) != 0)
            return folder;
    }
    if (!path.contains('/') && ::access(".", X_OK) != 0)
        return QByteArrayLiteral(".");
    return QByteArray();
}

// Why a file could not be opened or made: the system's reason, naming the folder when a folder
// and not the file itself refuses.
QString openFailure(int error, const QByteArray &path, bool creating)
{
    QString reason = errnoText(error);
    if (error == EACCES || error == EPERM || error == EROFS) {
        const QByteArray closed = closedFolderOnTheWay(path);
        if (!closed.isEmpty()) {
            reason += tr(": the folder \"%1\" cannot be entered.").arg(shown(closed));
        } else if (creating) {
            reason += tr(": the folder \"%1\" does not let a new file be made in it; a safe save "
                         "writes the new file there before it replaces the old one.")
                          .arg(shown(folderOf(path)));
        }
    } else if (error == ENOENT && creating) {
        reason += tr(": the folder \"%1\" does not exist.").arg(shown(folderOf(path)));
    }
    return reason;
}

// The standard output and the other open descriptors of this process, named as files.
int descriptorNamed(const QByteArray &path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    static const QRegularExpression fdPath(QStringLiteral("^/(?:dev|proc/self)/fd/(\\d{1,6})$"));
    const QRegularExpressionMatch m = fdPath.match(QString::fromLatin1(path));
    if (m.hasMatch())
        return m.captured(1).toInt();
    const QByteArray own = "/proc/" + QByteArray::number(qint64(::getpid())) + "/fd/";
    if (path.startsWith(own)) {
        bool ok = false;
        const int fd = path.mid(own.size()).toInt(&ok);
        if (ok)
            return fd;
    }
    return -1;
}

// Follows symbolic links to the file they end at (which need not exist yet). Stops early at a name
// of an open descriptor, whose link in /proc would lead nowhere useful.
QByteArray followLinks(QByteArray path)
{
    for (int hop = 0; hop < 40 && descriptorNamed(path) < 0; ++hop) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray target(int(st.st_size > 0 && st.st_size < PATH_MAX ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
        if (n <= 0)
            break;
        target.truncate(int(n));
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return path;
}

// Writes every byte, retrying interrupted and partial writes. Empty on success.
QString writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            return errnoText(error)
                + tr(" (%1 of %2 bytes were written).").arg(bytes.size() - left).arg(bytes.size());
        }
        p += n;
        left -= n;
    }
    return QString();
}

// Syncs what was written to the disk; a descriptor that cannot be synced (a pipe, a terminal,
// /dev/null) holds nothing to sync.
QString syncToDisk(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return QString();
    return errnoText(errno);
}

QString writeStraightThrough(int fd, const QByteArray &bytes)
{
    QString reason = writeAll(fd, bytes);
    if (reason.isEmpty())
        reason = syncToDisk(fd);
    return reason;
}

QString writeDevice(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return openFailure(errno, path, false);
    QString reason = writeStraightThrough(fd, bytes);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = errnoText(errno);
    return reason;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// ---- the temporary files of a write ----------------------------------------------------------

// A write in progress: its folder and the name of its new file there. A signal that ends the
// program removes these files; the slots are plain memory that a signal handler may read.
struct PendingFile {
    std::atomic<int> folderFd { -1 };
    char name[64] = {};
};
constexpr int PendingSlots = 8;
PendingFile pendingFiles[PendingSlots];

int holdPending(int folderFd, const QByteArray &name)
{
    if (name.size() >= int(sizeof pendingFiles[0].name))
        return -1;
    for (int i = 0; i < PendingSlots; ++i) {
        PendingFile &slot = pendingFiles[i];
        int expected = -1;
        // -2 marks a slot being filled in, which the handler passes over.
        if (!slot.folderFd.compare_exchange_strong(expected, -2))
            continue;
        std::memcpy(slot.name, name.constData(), std::size_t(name.size()) + 1);
        slot.folderFd.store(folderFd);
        return i;
    }
    return -1;
}

void releasePending(int slot)
{
    if (slot >= 0)
        pendingFiles[slot].folderFd.store(-1);
}

struct SavedAction {
    int signal;
    struct sigaction action;
};
SavedAction savedActions[] = { { SIGTERM, {} }, { SIGINT, {} }, { SIGHUP, {} }, { SIGQUIT, {} } };

extern "C" void removePendingFilesAndEnd(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    for (PendingFile &slot : pendingFiles) {
        const int folderFd = slot.folderFd.load();
        if (folderFd >= 0)
            ::unlinkat(folderFd, slot.name, 0);
    }
    for (SavedAction &saved : savedActions) {
        if (saved.signal != signal)
            continue;
        if (saved.action.sa_flags & SA_SIGINFO) {
            if (saved.action.sa_sigaction) {
                saved.action.sa_sigaction(signal, info, context);
                errno = savedErrno;
                return;
            }
        } else if (saved.action.sa_handler != SIG_DFL && saved.action.sa_handler != SIG_IGN) {
            saved.action.sa_handler(signal);
            errno = savedErrno;
            return;
        }
        // The signal's own end of the program, as if nothing had caught it.
        ::sigaction(signal, &saved.action, nullptr);
        ::raise(signal);
    }
    errno = savedErrno;
}

// The start of every temporary name for a target: a fixed length whatever the target's name, so
// that a name of 255 bytes or a path of 4,095 saves as well as a short one. The hash tells one
// target's files from another's in the same folder.
QByteArray prefixFor(const QByteArray &targetName)
{
    quint64 h = 1469598103934665603ULL; // FNV-1a
    for (const char c : targetName) {
        h ^= quint64(uchar(c));
        h *= 1099511628211ULL;
    }
    return ".~chipdb-" + QByteArray::number(h, 16).rightJustified(16, '0') + '-';
}

constexpr int RandomPartLength = 8;

bool isTemporaryNameOf(const char *entry, const QByteArray &prefix)
{
    if (std::strncmp(entry, prefix.constData(), std::size_t(prefix.size())) != 0)
        return false;
    const char *rest = entry + prefix.size();
    if (std::strlen(rest) != std::size_t(RandomPartLength))
        return false;
    for (const char *c = rest; *c; ++c) {
        if (!std::isalnum(uchar(*c)))
            return false;
    }
    return true;
}

// Removes the temporary files of this target that an earlier run left behind: a run killed while
// it wrote, or a computer that lost power. A file that a running write holds (locked) is left
// alone, as is one of another user.
void removeLeftovers(int folderFd, const QByteArray &prefix)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *folder = ::fdopendir(listFd);
    if (!folder) {
        ::close(listFd);
        return;
    }
    QVector<QByteArray> names;
    while (const dirent *entry = ::readdir(folder)) {
        if (isTemporaryNameOf(entry->d_name, prefix))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(folder);
    for (const QByteArray &name : qAsConst(names)) {
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
}

// Makes a new file in the folder under a fresh temporary name and locks it, so that no other
// write takes it for a leftover. Returns its descriptor and name, or -1 with errno set.
int makeTemporaryFile(int folderFd, const QByteArray &prefix, QByteArray *name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = prefix;
        for (int k = 0; k < RandomPartLength; ++k)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int fd = ::openat(folderFd, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another write may have taken the new file for a leftover before the lock: then it is
        // gone from the folder, and a fresh one is made.
        struct stat held;
        struct stat named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0
            && ::fstatat(folderFd, candidate.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            *name = candidate;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the old one's owner, group and permissions. Only root may give a file away,
// so for anyone else the new file is their own, as with every program that saves by rename; the
// group is kept when the user belongs to it. Empty on success.
QString takeOwnerAndMode(int fd, const struct stat *old, Access access)
{
    if (access == Access::OwnerOnly) {
        if (::fchmod(fd, 0600) != 0)
            return tr("The new file's permissions could not be set: %1").arg(errnoText(errno));
        return QString();
    }
    if (!old) {
        if (::fchmod(fd, newFileMode()) != 0)
            return tr("The new file's permissions could not be set: %1").arg(errnoText(errno));
        return QString();
    }
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, uid_t(-1), old->st_gid) != 0) {
        const int error = errno;
        struct stat now;
        if (::fstat(fd, &now) != 0 || now.st_gid != old->st_gid) {
            const struct group *g = ::getgrgid(old->st_gid);
            const QString group = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(old->st_gid);
            return tr("The new file could not be given the file's group \"%1\" (%2), so the file is "
                      "left as it was; its group would lose the access it has.")
                .arg(group, errnoText(error));
        }
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0)
        return tr("The new file could not be given the file's permissions (%1), so the file is "
                  "left as it was.")
            .arg(errnoText(errno));
    return QString();
}

// The folder of a target, opened for the calls that work inside it; a folder that may be written
// but not listed is opened as a place only, and then cannot be synced or searched for leftovers.
int openFolder(const QByteArray &folder, bool *listable)
{
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    *listable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// The new file beside the target, then renamed over it. Every name is taken inside the folder, so
// the length of the folder's path adds nothing to the temporary name's.
QString replaceFile(const QByteArray &target, const struct stat *old, const QByteArray &bytes, Access access)
{
    if (old && ::access(target.constData(), W_OK) != 0)
        return openFailure(errno, target, false);
    bool listable = false;
    const int folderFd = openFolder(folderOf(target), &listable);
    if (folderFd < 0)
        return openFailure(errno, target, true);
    const QByteArray name = baseNameOf(target);
    const QByteArray prefix = prefixFor(name);
    if (listable)
        removeLeftovers(folderFd, prefix);
    // A signal that ends the program finds the new file in the list of those to remove from the
    // moment it exists: the signals wait while it is made and entered.
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (const SavedAction &saved : savedActions)
        sigaddset(&ending, saved.signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    QByteArray temp;
    const int fd = makeTemporaryFile(folderFd, prefix, &temp);
    const int error = errno;
    const int pending = fd >= 0 ? holdPending(folderFd, temp) : -1;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
        const QString reason = openFailure(error, target, true);
        ::close(folderFd);
        return reason;
    }
    QString reason = takeOwnerAndMode(fd, old, access);
    if (reason.isEmpty())
        reason = writeAll(fd, bytes);
    if (reason.isEmpty())
        reason = syncToDisk(fd);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = errnoText(errno);
    if (reason.isEmpty() && ::renameat(folderFd, temp.constData(), folderFd, name.constData()) != 0)
        reason = errnoText(errno);
    if (!reason.isEmpty())
        ::unlinkat(folderFd, temp.constData(), 0);
    releasePending(pending);
    // The rename itself is on the disk once the folder is synced.
    if (reason.isEmpty() && listable && ::fsync(folderFd) != 0 && errno != EINVAL && errno != EROFS
        && errno != ENOTSUP)
        reason = tr("The file was written, but its folder could not be synced to the disk (%1): "
                    "a power cut now may bring back the old file.")
                     .arg(errnoText(errno));
    ::close(folderFd);
    return reason;
}

QString tooLargeText(qint64 limit, const QString &tooLarge)
{
    return !tooLarge.isEmpty() ? tooLarge
                               : tr("The file is larger than %L1 bytes, too large to read.").arg(limit);
}

// Reads the open file whole and closes it. A regular file is read in one go at its size; a device
// or a pipe, or a file that grows while it is read, in growing steps up to one byte past the
// limit.
QString readOpened(int fd, const struct stat &st, QByteArray *bytes, qint64 limit,
                   const QString &tooLargeReason)
{
    QByteArray data;
    qint64 used = 0;
    qint64 room = S_ISREG(st.st_mode) ? qint64(st.st_size) + 1 : 65536;
    QString reason;
    for (;;) {
        room = qMin(room, limit + 1);
        if (data.size() < room)
            data.resize(int(room));
        if (used >= room) {
            if (used > limit) {
                reason = tooLargeReason;
                break;
            }
            room *= 2;
            continue;
        }
        const ssize_t n = ::read(fd, data.data() + used, std::size_t(room - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = errnoText(errno);
            break;
        }
        if (n == 0)
            break;
        used += n;
        if (used > limit) {
            reason = tooLargeReason;
            break;
        }
    }
    ::close(fd);
    if (!reason.isEmpty())
        return reason;
    data.truncate(int(used));
    *bytes = data;
    return QString();
}

bool localeIsUtf8()
{
    // Qt takes file names as UTF-8 under a UTF-8 locale, and under the C locale as well.
    static const bool utf8 = QFile::encodeName(QStringLiteral("\u00e9")) == QByteArray("\xc3\xa9");
    return utf8;
}

} // namespace

QString decodeName(const QByteArray &native)
{
    if (!localeIsUtf8())
        return QFile::decodeName(native);
    const auto *p = reinterpret_cast<const unsigned char *>(native.constData());
    const int n = native.size();
    QString name;
    name.reserve(n);
    int run = 0; // start of the valid bytes not yet converted
    for (int i = 0; i < n;) {
        const int len = Utf8::sequenceLength(p + i, n - i);
        if (len > 0) {
            i += len;
            continue;
        }
        name += QString::fromUtf8(native.constData() + run, i - run);
        name += QChar(ushort(0xDC00 + p[i]));
        run = ++i;
    }
    name += QString::fromUtf8(native.constData() + run, n - run);
    return name;
}

QByteArray encodeName(const QString &name)
{
    if (!localeIsUtf8())
        return QFile::encodeName(name);
    QByteArray native;
    native.reserve(name.size());
    const QChar *d = name.constData();
    const int n = name.size();
    int run = 0;
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode();
        const bool escaped = u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !d[i - 1].isHighSurrogate());
        if (!escaped)
            continue;
        native += QStringView(d + run, i - run).toUtf8();
        native += char(u - 0xDC00);
        run = i + 1;
    }
    native += QStringView(d + run, n - run).toUtf8();
    return native;
}

QString readWhole(const QString &path, QByteArray *bytes, qint64 limit, const QString &tooLarge)
{
    return readWholeNative(encodeName(path), bytes, limit, tooLarge);
}

QString readWholeNative(const QByteArray &path, QByteArray *bytes, qint64 limit, const QString &tooLarge)
{
    limit = qBound(qint64(0), limit, MaxReadBytes);
    const QString tooLargeReason = tooLargeText(limit, tooLarge);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return openFailure(errno, path, false);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const QString reason = errnoText(errno);
        ::close(fd);
        return reason;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return tr("It is a directory, not a file.");
    }
    if (S_ISREG(st.st_mode) && st.st_size > limit) {
        ::close(fd);
        return tooLargeReason;
    }
    return readOpened(fd, st, bytes, limit, tooLargeReason);
}

QString readOwnRegularFile(const QString &path, QByteArray *bytes, qint64 limit)
{
    limit = qBound(qint64(0), limit, MaxReadBytes);
    const QByteArray name = encodeName(path);
    // O_NONBLOCK: the open of a pipe with no writer returns at once instead of waiting for one.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP)
            return tr("It is a symbolic link, which is not followed.");
        return openFailure(errno, name, false);
    }
    struct stat st;
    QString reason;
    if (::fstat(fd, &st) != 0)
        reason = errnoText(errno);
    else if (!S_ISREG(st.st_mode))
        reason = tr("It is not a regular file.");
    else if (st.st_uid != ::geteuid())
        reason = tr("It belongs to another user.");
    else if (st.st_size > limit)
        reason = tooLargeText(limit, QString());
    if (!reason.isEmpty()) {
        ::close(fd);
        return reason;
    }
    return readOpened(fd, st, bytes, limit, tooLargeText(limit, QString()));
}

QString writeWhole(const QString &path, const QByteArray &bytes, Access access)
{
    return writeWholeNative(encodeName(path), bytes, access);
}

QString writeWholeNative(const QByteArray &path, const QByteArray &bytes, Access access)
{
    if (path.isEmpty())
        return errnoText(ENOENT);
    const QByteArray target = followLinks(path);
    const int fd = descriptorNamed(target);
    if (fd >= 0)
        return writeStraightThrough(fd, bytes);
    struct stat st;
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            return openFailure(errno, target, true);
        return replaceFile(target, nullptr, bytes, access);
    }
    if (S_ISDIR(st.st_mode))
        return tr("It is a directory, not a file.");
    if (!S_ISREG(st.st_mode))
        return writeDevice(target, bytes);
    return replaceFile(target, &st, bytes, access);
}

void removeTemporaryFilesOnSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (SavedAction &saved : savedActions) {
        struct sigaction now { };
        if (::sigaction(saved.signal, nullptr, &now) != 0)
            continue;
        // A signal the program was told to ignore (nohup) stays ignored.
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN)
            continue;
        saved.action = now;
        struct sigaction mine { };
        mine.sa_sigaction = removePendingFilesAndEnd;
        mine.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&mine.sa_mask);
        ::sigaction(saved.signal, &mine, nullptr);
    }
}

QByteArray temporaryNamePrefix(const QByteArray &targetName)
{
    return prefixFor(targetName);
}

} // namespace FileIo
