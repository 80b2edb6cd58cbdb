// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of a table with unsaved changes: what it holds, its bytes, and the folder of
// copies in which every running editor owns its own and finds those that a stopped one left.
#pragma once

#include "file_stamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct RecoveryCopy {
    // The database the table belongs to (empty for a table of no file) and what that file was when
    // it was opened, so that a recovered table can still tell whether the file changed since.
    QString fileName;
    FileIo::Stamp opened;
    // When the table last changed.
    QDateTime changed;
    // The table's texts, thirteen a row, exactly as the table shows them.
    QVector<QStringList> rows;

    QByteArray encode() const;
    // False, with the reason, for bytes that are not a whole recovery copy, or whose time of the
    // last change is not one Qt can place.
    static bool decode(const QByteArray &bytes, RecoveryCopy *copy, QString *reason);
};

// The folder of recovery copies. Each owner (a window of a running editor) holds a lock on its own
// lock file for as long as it lives, so that no other editor takes its copy; a copy whose lock is
// free was left by an editor that stopped without cleaning up (killed, crashed, a power cut).
class RecoveryFolder {
public:
    explicit RecoveryFolder(const QString &path);
    QString path() const { return m_path; }

    // A copy that an owner left, taken (locked) for this editor until release() or remove().
    struct Left {
        QString id;
        int lockFd = -1;
        RecoveryCopy copy;
    };
    // Every copy whose owner is gone, each now locked for the caller; copies that cannot be read
    // are passed over and left where they are.
    QVector<Left> takeLeftCopies() const;
    // Lets another editor take the copy at its next start (Later).
    static void release(Left &left);
    // Removes the copy and its lock file (Recover, once the table is its own; Discard).
    void remove(Left &left) const;

    // An owner's place for its copy: a new id with its lock held. Empty id when the folder cannot
    // be made or locked; the reason says why.
    struct Owned {
        QString id;
        int lockFd = -1;
    };
    Owned claim(QString *reason) const;
    // Writes the copy's bytes for the owner through the safe writer; empty on success.
    QString write(const Owned &owner, const QByteArray &bytes) const;
    // Removes the owner's copy and, when it lets go, its lock file.
    void removeCopy(const Owned &owner) const;
    void letGo(Owned &owner) const;
    // Lets the lock go and leaves the copy, for the next start to offer.
    static void keep(Owned &owner);
    // Where an owner's copy lives.
    QString copyPath(const QString &id) const;

private:
    QString lockPath(const QString &id) const;
    QString m_path;
};
