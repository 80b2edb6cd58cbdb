// SPDX-License-Identifier: GPL-3.0-or-later
// The watch on the open file. Every signal of the file or its folder (another file made or removed
// beside it is one) costs one stat(2) on the GUI thread; only a file whose size, time or identity
// changed is read and hashed, on the watch's own thread, so that a long database beside a busy
// folder keeps the window responsive.
#include "document/file_watch.h"

#include <QFileInfo>
#include <QThread>

FileWatch::FileWatch(QObject *parent) : QObject(parent)
{
    m_hasher.setMaxThreadCount(1);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatch::check);
}

FileWatch::~FileWatch()
{
    m_hasher.waitForDone();
}

void FileWatch::watch(const QString &fileName, const FileIo::Stamp &stamp)
{
    ++m_generation;
    m_hashing = false;
    m_again = false;
    m_fileName = fileName;
    m_seen = stamp;
    arm();
}

// Arms the watch on the name again: a file replaced by rename is a new file, and the watcher
// stops watching the old one.
void FileWatch::arm()
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (m_fileName.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(m_fileName).absolutePath());
    if (QFileInfo::exists(m_fileName))
        m_watcher.addPath(m_fileName);
}

void FileWatch::check()
{
    if (m_fileName.isEmpty())
        return;
    arm();
    ++m_looks;
    if (m_hashing) {
        m_again = true;
        return;
    }
    const FileIo::Stamp now = FileIo::Stamp::lookAt(m_fileName);
    if (now.looksLike(m_seen))
        return;
    if (!now.exists) {
        m_seen = now;
        emit changedOnDisk(now);
        return;
    }
    m_hashing = true;
    const quint64 generation = m_generation;
    const QString fileName = m_fileName;
    m_hasher.start([this, generation, fileName] {
        FileIo::Stamp read = FileIo::Stamp::read(fileName);
        // A file that is there but cannot be read is changed, not deleted.
        if (!read.exists)
            read = FileIo::Stamp::lookAt(fileName);
        QThread *thread = QThread::currentThread();
        QMetaObject::invokeMethod(
            this, [this, generation, read, thread] { hashed(generation, read, thread); },
            Qt::QueuedConnection);
    });
}

void FileWatch::hashed(quint64 generation, const FileIo::Stamp &now, QThread *thread)
{
    if (generation != m_generation)
        return;
    m_hashing = false;
    ++m_hashes;
    m_hashThread = thread;
    const bool sameBytes = now.exists == m_seen.exists && !now.hash.isEmpty() && now.hash == m_seen.hash;
    m_seen = now;
    // A file that changed while it was read, or could not be read, has no hash: the next look
    // reads it again.
    if (now.hash.isEmpty())
        m_seen.size = -1;
    if (!sameBytes)
        emit changedOnDisk(now);
    if (m_again) {
        m_again = false;
        check();
    }
}
