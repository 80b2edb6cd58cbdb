// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy of a table with unsaved changes: what it holds, its bytes, and the folder of
// copies in which every running editor owns its own and finds those that a stopped one left.
#pragma once

#include "chip_format.h"
#include "csv_format.h"
#include "file_stamp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct RecoveryCopy {
    Q_DECLARE_TR_FUNCTIONS(RecoveryCopy)

public:
    // The database the table belongs to (empty for a table of no file) and what that file was when
    // it was opened, so that a recovered table can still tell whether the file changed since.
    QString fileName;
    FileIo::Stamp opened;
    // When the table last changed.
    QDateTime changed;
    // The table's texts, thirteen a row, exactly as the table shows them.
    QVector<QStringList> rows;

    // The largest copy a table makes. A table holds at most ChipFormat::MaxRows rows, each kept as
    // thirteen texts of a four-byte length and two bytes a UTF-16 unit. Its texts are what the
    // readers gave it: as many database rows (a record shows at most RecordRowUnits units: the
    // 48-byte text area and the short forms of its numbers) or one CSV file of at most
    // CsvFormat::MaxCsvBytes (a byte gives at most one unit). The header (the file's name, its
    // stamp, the time) takes a few KiB at most.
    static constexpr qint64 RecordRowUnits = 200;
    static constexpr qint64 HeaderBytes = 64 * 1024;
    static constexpr qint64 MaxBytes = HeaderBytes + ChipFormat::MaxRows * ChipFormat::ColumnCount * 4
        + 2 * qMax(ChipFormat::MaxRows * RecordRowUnits, CsvFormat::MaxCsvBytes);

    QByteArray encode() const;
    // False, with the reason, for bytes that are not a whole recovery copy, or whose time of the
    // last change is not one Qt can place.
    static bool decode(const QByteArray &bytes, RecoveryCopy *copy, QString *reason);
};

// The folder of recovery copies. Each owner (a window of a running editor) holds a lock on its own
// lock file for as long as it lives, so that no other editor takes its copy; a copy whose lock is
// free was left by an editor that stopped without cleaning up (killed, crashed, a power cut).
class RecoveryFolder {
    Q_DECLARE_TR_FUNCTIONS(RecoveryFolder)

public:
    explicit RecoveryFolder(const QString &path);
    QString path() const { return m_path; }

    // A copy that an owner left, taken (locked) for this editor until release() or remove().
    struct Left {
        QString id;
        int lockFd = -1;
        RecoveryCopy copy;
    };
    // Every copy of this user whose owner is gone, each now locked for the caller. Copies that
    // cannot be read, another user's, links and anything else but a regular file are passed over
    // and left where they are.
    QVector<Left> takeLeftCopies() const;
    // Reads and decodes the copy at path as takeLeftCopies() does: this user's regular file of at
    // most RecoveryCopy::MaxBytes, opened without following a link or waiting on a pipe. False,
    // with the reason, for anything else.
    static bool readCopy(const QString &path, RecoveryCopy *copy, QString *reason);
    // Lets another editor take the copy at its next start (Later).
    static void release(Left &left);
    // Removes the copy and its lock file (Recover, once the table is its own; Discard).
    void remove(Left &left) const;

    // An owner's place for its copy: a new id with its lock held. Empty id when the folder cannot
    // be made or locked; the reason says why. The folder is made, or set, for its owner alone
    // (0700); when that cannot be done the owner is made all the same, and notice says why the
    // folder is not private.
    struct Owned {
        QString id;
        int lockFd = -1;
    };
    Owned claim(QString *reason, QString *notice = nullptr) const;
    // Writes the copy's bytes for the owner through the safe writer, readable by its owner alone
    // (0600); empty on success.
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
    // Gives the folder to its owner alone (0700). Empty when it is private; otherwise why not.
    static QString makePrivate(const QString &folder);
    QString m_path;
};
