// SPDX-License-Identifier: GPL-3.0-or-later
// What a file was when it was read: its identity, size, modification time and a hash of its
// bytes, so that a later write can tell whether another program changed it in between.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileIo {

struct Stamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray hash;

    // How the file at a path stands against a stamp taken earlier.
    enum class Change { Same, Changed, Deleted };

    // The stamp of a file whose bytes the caller has just read: the hash is of those bytes.
    static Stamp of(const QString &path, const QByteArray &bytes);
    // Reads the file to stamp it; a file that cannot be read gives a stamp that does not exist.
    static Stamp read(const QString &path);
    // The file system's part of a stamp, read without opening the file: no hash.
    static Stamp lookAt(const QString &path);
    // The size first; the bytes are read and hashed only when it agrees, so that a change which
    // keeps size and time (a rewrite within the same tick of a coarse clock, a tool that restores
    // the time) is still noticed, and a rewrite of the same bytes is no change.
    static Change compare(const QString &path, const Stamp &earlier);
    // Whether two paths name one file (after symbolic links), both existing.
    static bool sameFile(const QString &a, const QString &b);
    static QByteArray hashOf(const QByteArray &bytes);

    // The same, read from the file system only (no hash): whether the file looks as stamped.
    bool looksLike(const Stamp &other) const;
};

} // namespace FileIo
