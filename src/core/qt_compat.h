// The few calls that Qt 5.15 and Qt 6 spell differently, in one place, so that the rest of the
// sources reads the same on both.
#pragma once

#include <QCoreApplication>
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

// Before the application object: icons drawn from their @2x images on a high-DPI screen, as Qt 6
// always does.
inline void useHighDpiPixmaps()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

} // namespace QtCompat
