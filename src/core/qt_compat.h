// SPDX-License-Identifier: GPL-3.0-or-later
// The few calls that Qt 5.15 and Qt 6 spell differently, in one place, so that the rest of the
// sources reads the same on both.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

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

// For tests: while it lives, toLocal8Bit() and fromLocal8Bit() use the named code page
// ("windows-1251") instead of the locale's, where Qt lets a program choose that (Qt 5). Qt 6
// always uses UTF-8 for them on Unix; there isSet() is false and nothing changes.
class LocaleCodePage {
public:
    explicit LocaleCodePage(const char *name)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        m_before = QTextCodec::codecForLocale();
        if (QTextCodec *codec = QTextCodec::codecForName(name)) {
            QTextCodec::setCodecForLocale(codec);
            m_set = true;
        }
#else
        Q_UNUSED(name)
#endif
    }
    ~LocaleCodePage()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QTextCodec::setCodecForLocale(m_before);
#endif
    }
    LocaleCodePage(const LocaleCodePage &) = delete;
    LocaleCodePage &operator=(const LocaleCodePage &) = delete;
    bool isSet() const
    {
        return m_set;
    }

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QTextCodec *m_before = nullptr;
#endif
    bool m_set = false;
};

} // namespace QtCompat
