// SPDX-License-Identifier: GPL-3.0-or-later
// The recent files submenu. Its entries are made once and only change their texts, since the list
// changes while one of them is being triggered.
#include "document/recent_files_menu.h"

#include "document/remembered_places.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

// show() finds the entries by position, so they must be the first actions of the menu: it has to
// be empty when handed in, and the separator and Clear come after them.
RecentFilesMenu::RecentFilesMenu(QMenu *menu, RememberedPlaces *places, QObject *parent)
    : QObject(parent), m_menu(menu), m_places(places)
{
    for (int i = 0; i < RememberedPlaces::RecentFiles; ++i) {
        QAction *entry = m_menu->addAction(QString());
        entry->setObjectName(QStringLiteral("actionRecent_file_%1").arg(i + 1));
    }
    m_menu->addSeparator();
    QAction *clear = m_menu->addAction(tr("&Clear list"));
    clear->setObjectName(QStringLiteral("actionClear_recent_files"));
    connect(clear, &QAction::triggered, this, [this] {
        m_places->clearRecentFiles();
        show();
    });
    show();
}

// The path is the data show() sets on the entry. Clear is never given any, so it yields an empty
// string.
QString RecentFilesMenu::fileOf(const QAction *entry)
{
    return entry->data().toString();
}

void RecentFilesMenu::add(const QString &fileName)
{
    m_places->addRecentFile(fileName);
    show();
}

void RecentFilesMenu::remove(const QString &fileName)
{
    m_places->removeRecentFile(fileName);
    show();
}

// Rewrites every entry from the remembered list, so it must run after each change of that list.
void RecentFilesMenu::show()
{
    const QStringList files = m_places->recentFiles();
    const QList<QAction *> entries = m_menu->actions();
    for (int i = 0; i < RememberedPlaces::RecentFiles; ++i) {
        QAction *entry = entries.at(i);
        // Past the end of the list value() gives an empty string: with three files the entries
        // from the fourth on are hidden and lose their old path.
        const QString path = files.value(i);
        entry->setVisible(!path.isEmpty());
        entry->setData(path);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        QString name = info.fileName();
        // A single ampersand in a menu text marks the shortcut key, so R&D.bin is written as
        // R&&D.bin to show as it is.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        folder.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Name and folder go in with one call, so a %3 within a file name is not taken for the
        // folder's place. The ampersand before the number makes that digit the entry's key.
        entry->setText(QStringLiteral("&%1 %2 [%3]").arg(i + 1).arg(name, folder));
        entry->setToolTip(QDir::toNativeSeparators(path));
    }
    // An empty list greys out the whole submenu, Clear included.
    m_menu->menuAction()->setEnabled(!files.isEmpty());
}
