// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor remembers between runs, in the user's settings under the program's own name: the
// folder each kind of file dialog was last used in, the recent databases and the window's size and
// layout. The tests point the whole settings location elsewhere before a window is built.
#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

// The kinds of file dialog, each with a folder of its own.
enum class DialogPlace { Open, Save, Export, Import };

class RememberedPlaces : public QObject {
public:
    // The most recent databases kept.
    static constexpr int RecentFiles = 8;

    explicit RememberedPlaces(QObject *parent);

    // The folder this dialog was last used in while it still is one; else the current folder.
    QString folder(DialogPlace place) const;
    // Remembers the folder of the file picked in this dialog.
    void rememberFolder(DialogPlace place, const QString &fileName);

    // Absolute paths, most recent first.
    QStringList recentFiles() const;
    void addRecentFile(const QString &fileName);
    void removeRecentFile(const QString &fileName);
    void clearRecentFiles();

    QByteArray windowGeometry() const;
    QByteArray windowState() const;
    // Keeps the window's size and layout, written out at once.
    void saveWindow(const QByteArray &geometry, const QByteArray &state);

private:
    QSettings *m_settings;
};
