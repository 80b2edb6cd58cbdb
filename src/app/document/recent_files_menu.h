// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's list of recent databases: one entry a database, most recent first, numbered 1 to 8
// for the keyboard, then Clear, all kept in the remembered places.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class RememberedPlaces;

class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    RecentFilesMenu(QMenu *menu, RememberedPlaces *places, QObject *parent);

    // The database an entry of the menu stands for; empty for Clear.
    static QString fileOf(const QAction *entry);
    void add(const QString &fileName);
    void remove(const QString &fileName);

private:
    void show();

    QMenu *m_menu;
    RememberedPlaces *m_places;
};
