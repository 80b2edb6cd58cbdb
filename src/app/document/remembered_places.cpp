// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/remembered_places.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Keeps the dialog folders, the recent files and the window layout as string-keyed values in one
// QSettings store. The getters read the store anew and the setters write straight to it, so the
// object holds no second copy that could fall out of step. Changes to the recent files read the
// whole list, edit it and write it back under the same key.
QString recentKey()
{
    return QStringLiteral("recentFiles");
}

QString placeKey(DialogPlace place)
{
    // Indexed by the enumerator's value, so the order must follow DialogPlace: Export is 2 and
    // gives "folders/export". A new enumerator needs its entry here, or the index runs past the
    // array.
    static const char *const keys[] = { "open", "save", "export", "import" };
    return QStringLiteral("folders/") + QLatin1String(keys[int(place)]);
}

} // namespace

RememberedPlaces::RememberedPlaces(QObject *parent)
    : QObject(parent),
      m_settings(new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("chip-editor"),
                               QStringLiteral("chip-editor"), this))
{
}

QString RememberedPlaces::folder(DialogPlace place) const
{
    const QString folder = m_settings->value(placeKey(place)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::currentPath();
}

void RememberedPlaces::rememberFolder(DialogPlace place, const QString &fileName)
{
    m_settings->setValue(placeKey(place), QFileInfo(fileName).absolutePath());
}

QStringList RememberedPlaces::recentFiles() const
{
    return m_settings->value(recentKey()).toStringList();
}

void RememberedPlaces::addRecentFile(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = recentFiles();
    // Taking the path out first moves a reopened file to the front instead of listing it twice.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > RecentFiles)
        files.removeLast();
    m_settings->setValue(recentKey(), files);
}

void RememberedPlaces::removeRecentFile(const QString &fileName)
{
    QStringList files = recentFiles();
    // Matches the string exactly and does not make it absolute, so pass an entry as recentFiles()
    // gives it.
    files.removeAll(fileName);
    m_settings->setValue(recentKey(), files);
}

void RememberedPlaces::clearRecentFiles()
{
    m_settings->remove(recentKey());
}

QByteArray RememberedPlaces::windowGeometry() const
{
    return m_settings->value(QStringLiteral("window/geometry")).toByteArray();
}

QByteArray RememberedPlaces::windowState() const
{
    return m_settings->value(QStringLiteral("window/state")).toByteArray();
}

void RememberedPlaces::saveWindow(const QByteArray &geometry, const QByteArray &state)
{
    m_settings->setValue(QStringLiteral("window/geometry"), geometry);
    m_settings->setValue(QStringLiteral("window/state"), state);
    m_settings->sync();
}
