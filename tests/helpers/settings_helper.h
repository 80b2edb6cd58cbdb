// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the tests away from the user's settings: before main runs, every QSettings of the test
// program (the window's remembered places and recent files, the file dialog's own history) is
// pointed at a folder of its own, removed when the program ends. Every window test includes this
// through the dialog helper; clear() gives a test a first start.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace TestSettings {

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

struct Location {
    Location()
    {
        for (QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
            QSettings::setPath(format, QSettings::UserScope, folder().path());
            QSettings::setPath(format, QSettings::SystemScope, folder().path() + QStringLiteral("/system"));
        }
    }
};
inline const Location location;

// The editor's own settings, as the window reads them.
inline void clear()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("chip-editor"),
                       QStringLiteral("chip-editor"));
    settings.clear();
    settings.sync();
}

} // namespace TestSettings
