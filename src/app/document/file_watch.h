// SPDX-License-Identifier: GPL-3.0-or-later
// The watch on the open file: a watcher on the file and on its folder (a file replaced by rename
// or deleted is seen there), which says when the file's bytes are no longer what they were.
#pragma once

#include "file_stamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QThreadPool>

class QThread;

class FileWatch : public QObject {
    Q_OBJECT

public:
    explicit FileWatch(QObject *parent = nullptr);
    ~FileWatch() override;

    // Watches this file, whose bytes are those of the stamp; an empty name watches nothing.
    void watch(const QString &fileName, const FileIo::Stamp &stamp);
    QString fileName() const { return m_fileName; }
    // Looks at the file now, as a change signal does.
    void check();

    // What the watch did, for the tests: each look at the file, each time its bytes were hashed,
    // and the thread the last hash ran on.
    int looks() const { return m_looks; }
    int hashes() const { return m_hashes; }
    QThread *lastHashThread() const { return m_hashThread; }

signals:
    // The file is no longer as last told: new bytes, deleted, or back to what it was. A look
    // that finds the file's size, time and identity as they were reads nothing; one that finds
    // them changed reads and hashes the file on a thread of its own, and a rewrite of the same
    // bytes then tells nothing.
    void changedOnDisk(const FileIo::Stamp &now);

private:
    void arm();
    void hashed(quint64 generation, const FileIo::Stamp &now, QThread *thread);

    QFileSystemWatcher m_watcher;
    QThreadPool m_hasher;
    QString m_fileName;
    FileIo::Stamp m_seen; // the file as last hashed
    quint64 m_generation = 0; // counts the files watched, so that a late hash of another is dropped
    bool m_hashing = false;
    bool m_again = false; // a change came while the file was being hashed
    int m_looks = 0;
    int m_hashes = 0;
    QThread *m_hashThread = nullptr;
};
