// Whole-file reading and safe whole-file writing with the reason of a failure. The writer works on
// the system's own calls: every write is checked as it is made (nothing waits in a buffer), the new
// file is synced to the disk before it takes the old one's place, and devices are written in place.
#include "file_io.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringView>

#include <cerrno>
#include <climits>
#include <fcntl.h>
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

// The new file beside the target, then renamed over it.
QString replaceFile(const QByteArray &target, const struct stat *old, const QByteArray &bytes)
{
    if (old && ::access(target.constData(), W_OK) != 0)
        return openFailure(errno, target, false);
    const QByteArray folder = folderOf(target);
    QByteArray temp = folder + "/." + baseNameOf(target) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno, target, true);
    if (old) {
        // The new file takes the old one's owner and permissions; only root may give it the owner.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) { }
        ::fchmod(fd, old->st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    QString reason = writeAll(fd, bytes);
    if (reason.isEmpty())
        reason = syncToDisk(fd);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = errnoText(errno);
    if (reason.isEmpty() && ::rename(temp.constData(), target.constData()) != 0)
        reason = errnoText(errno);
    if (!reason.isEmpty()) {
        ::unlink(temp.constData());
        return reason;
    }
    // The rename itself is on the disk once the folder is synced.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return QString();
}

bool localeIsUtf8()
{
    // Qt takes file names as UTF-8 under a UTF-8 locale, and under the C locale as well.
    static const bool utf8 = QFile::encodeName(QStringLiteral("\u00e9")) == QByteArray("\xc3\xa9");
    return utf8;
}

// The length of the valid UTF-8 sequence at p (n bytes available), or 0 when there is none.
int utf8Length(const unsigned char *p, int n)
{
    const unsigned char c = p[0];
    int more;
    unsigned v;
    unsigned min;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        more = 1, v = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        more = 2, v = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        more = 3, v = c & 0x07, min = 0x10000;
    else
        return 0;
    if (more >= n)
        return 0;
    for (int k = 1; k <= more; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[k] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    return more + 1;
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
        const int len = utf8Length(p + i, n - i);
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
    const QString tooLargeReason = !tooLarge.isEmpty()
        ? tooLarge
        : tr("The file is larger than %L1 bytes, too large to read.").arg(limit);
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
    // A regular file is read in one go at its size; a device or a pipe, or a file that grows while
    // it is read, in growing steps up to one byte past the limit.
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

QString writeWhole(const QString &path, const QByteArray &bytes)
{
    return writeWholeNative(encodeName(path), bytes);
}

QString writeWholeNative(const QByteArray &path, const QByteArray &bytes)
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
        return replaceFile(target, nullptr, bytes);
    }
    if (S_ISDIR(st.st_mode))
        return tr("It is a directory, not a file.");
    if (!S_ISREG(st.st_mode))
        return writeDevice(target, bytes);
    return replaceFile(target, &st, bytes);
}

} // namespace FileIo
