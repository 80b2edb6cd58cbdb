// The few calls that Qt 5.15 and Qt 6 spell differently, in one place, so that the rest of the
// sources reads the same on both.
#pragma once

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

namespace QtCompat {

// The folder with Qt's own translations (qtbase_*.qm).
inline QString qtTranslationsPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace QtCompat
