// SPDX-License-Identifier: GPL-3.0-or-later
// The window's recovery copy: while the table has unsaved changes a copy of it is kept in the
// user's data folder, written when typing pauses and at most every couple of seconds while it goes
// on, and removed on Save, on Discard and on a clean exit. At start the copies that a stopped
// editor left are offered back.
#pragma once

#include "recovery_copy.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

class ChipTableModel;
class QSessionManager;
class QUndoStack;
class QWidget;

class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    // How long typing pauses before a copy is written, and the longest a change waits for one.
    static constexpr int IdleMs = 700;
    static constexpr int LongestWaitMs = 2000;
    // The rows the snapshot takes in one turn of the event loop: about a millisecond's worth.
    static constexpr int SnapshotStepRows = 2000;

    // The table and its history, whose unsaved changes the copy keeps.
    RecoveryKeeper(ChipTableModel *model, QUndoStack *undo, QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    // The folder of every editor's copies: the user's data folder for this program.
    static QString folderPath();

    // The file the table belongs to and its stamp as it was read: what a copy names.
    void setFile(const QString &fileName, const FileIo::Stamp &opened);
    // The table changed, or was replaced: a copy is written soon, or removed when the table is
    // its file.
    void tableChanged();
    // The table is its file (read or written whole): no copy is needed.
    void removeCopy();

    // Asks about each copy that a stopped editor left: Recover makes it this window's table (after
    // the window's own guard agreed), Discard removes it, Later keeps it for the next start.
    // maySwitch is asked before the table is replaced; false leaves the copy for later. takeCopy
    // makes the copy the table.
    void offerLeftCopies(QWidget *parent, const std::function<bool()> &maySwitch,
                         const std::function<void(const RecoveryCopy &)> &takeCopy);

    // The session ends: the copy is written now, with no question, and kept.
    void keepForSession();
    // A clean end of the window (its guard agreed): the copy goes.
    void endCleanly();

    // Where this window's copy is, empty before the first one; for tests and the manual's words.
    QString copyPath() const;
    // Builds the copy's bytes from a table snapshot; public for the benchmark.
    static QByteArray snapshotBytes(const ChipTableModel *model, const RecoveryCopy &header);
    // Takes the table's texts, on the GUI thread: the one part of a write typing waits for (the
    // keeper takes them in steps, SnapshotStepRows at a time).
    static QVector<QStringList> snapshotRows(const ChipTableModel *model);
    static QStringList rowTexts(const ChipTableModel *model, int row);

signals:
    // A copy was written (or could not be: the reason), for tests and the status bar.
    void copyWritten(const QString &reason);
    // The copies are kept in a folder that other users may look into (whose mode cannot be set to
    // its owner's alone, or that belongs to another user): why, once, for the status bar.
    void folderNotPrivate(const QString &why);

private:
    bool isModified() const;
    void writeNow();
    void startSnapshot();
    void stopSnapshot();
    void snapshotStep();
    void finished(quint64 generation, const QString &reason);
    bool ensureOwner();

    ChipTableModel *m_model;
    QUndoStack *m_undo;
    QString m_fileName;
    FileIo::Stamp m_opened;
    RecoveryFolder m_folder;
    RecoveryFolder::Owned m_owner;
    QTimer m_idle;
    QTimer m_longest;
    QTimer m_step;
    QThreadPool m_writer;
    QVector<QStringList> m_snap;
    int m_snapRow = -1; // the next row the snapshot takes; -1 while none is taken
    QVector<QMetaObject::Connection> m_watch;
    QDateTime m_changed;
    quint64 m_generation = 0; // counts the table's states that need no copy any more
    bool m_writing = false;
    bool m_again = false;
};
