// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the table that says when another program changed, replaced or deleted the open
// file, in the manner of KDE's message widget: it asks nothing until the user picks Reload or
// Keep this table. It watches the file itself and arms its watch again after every change, since
// a program that saves by rename leaves the watch on a file that is gone.
#pragma once

#include "file_stamp.h"

#include <QFileSystemWatcher>
#include <QFrame>

class QGridLayout;
class QLabel;
class QPushButton;

// The questions of a file that changed on disk: before Save replaces it, and before Reload
// replaces unsaved changes.
namespace DiskChanges {
enum class SaveOver { Save, CompareFirst, Cancel };
SaveOver askSaveOver(QWidget *parent, const QString &fileName);
bool askReload(QWidget *parent, const QString &fileName);
} // namespace DiskChanges

class DiskChangeBar : public QFrame {
    Q_OBJECT

public:
    explicit DiskChangeBar(QWidget *parent = nullptr);

    // Puts the bar above the widget in its grid, moving the rest of the grid one row down.
    void placeAbove(QGridLayout *grid, QWidget *table);

    // The file to watch and what it was when it was read or written; an empty name watches nothing.
    void watch(const QString &fileName, const FileIo::Stamp &stamp);
    // Looks at the file now, as a change signal does.
    void check();
    // What the bar says, empty while it is hidden; whether it tells of a deleted file.
    QString text() const;
    bool saysDeleted() const { return m_deleted; }
    QString fileName() const { return m_fileName; }

signals:
    void reloadRequested();

private:
    void arm();
    void show(bool deleted);

    QFileSystemWatcher m_watcher;
    QString m_fileName;
    FileIo::Stamp m_stamp;
    QLabel *m_text;
    QPushButton *m_reload;
    QPushButton *m_keep;
    bool m_deleted = false;
    // Set by Keep this table: the file as it was then is not told of again.
    FileIo::Stamp m_kept;
    bool m_keptValid = false;
};
