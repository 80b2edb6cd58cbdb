// SPDX-License-Identifier: GPL-3.0-or-later
// File stamps: stat(2) for identity, size and time, SHA-1 of the bytes for the contents. The hash
// only has to notice a change made by an honest program, not resist a forger; SHA-1 is fast enough
// to hash the largest database in a fraction of a second.
#include "file_stamp.h"

#include "file_io.h"

#include <QCryptographicHash>

#include <sys/stat.h>

namespace FileIo {

namespace {

Stamp statOf(const QString &path)
{
    Stamp s;
    struct stat st;
    if (::stat(FileIo::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    return s;
}

} // namespace

QByteArray Stamp::hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

Stamp Stamp::of(const QString &path, const QByteArray &bytes)
{
    Stamp s = statOf(path);
    s.hash = hashOf(bytes);
    return s;
}

Stamp Stamp::lookAt(const QString &path)
{
    return statOf(path);
}

Stamp Stamp::read(const QString &path)
{
    Stamp before = statOf(path);
    if (!before.exists)
        return before;
    QByteArray bytes;
    if (!FileIo::readWhole(path, &bytes).isEmpty())
        return Stamp();
    // A file changed while it was read has no stamp of one state: the caller sees it as changed.
    Stamp after = of(path, bytes);
    if (!after.looksLike(before))
        after.hash.clear();
    return after;
}

bool Stamp::looksLike(const Stamp &other) const
{
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
        && device == other.device && inode == other.inode;
}

Stamp::Change Stamp::compare(const QString &path, const Stamp &earlier)
{
    const Stamp now = statOf(path);
    if (!now.exists)
        return earlier.exists ? Change::Deleted : Change::Same;
    if (!earlier.exists || now.size != earlier.size)
        return Change::Changed;
    // The same time and size are no proof of the same bytes, and a new time is no proof of new
    // ones (a program that writes back what it read): the hash decides both.
    QByteArray bytes;
    if (!FileIo::readWhole(path, &bytes).isEmpty() || earlier.hash.isEmpty() || hashOf(bytes) != earlier.hash)
        return Change::Changed;
    return Change::Same;
}

bool Stamp::sameFile(const QString &a, const QString &b)
{
    const Stamp x = statOf(a);
    const Stamp y = statOf(b);
    return x.exists && y.exists && x.device == y.device && x.inode == y.inode;
}

} // namespace FileIo
