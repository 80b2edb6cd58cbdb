// SPDX-License-Identifier: GPL-3.0-or-later
// Translation loading. The editor's translations are compiled into it; Qt's own come from the
// folder where the system keeps them (Debian: qttranslations5-l10n).
#include "window/translations.h"
#include "qt_compat.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

static void registerTranslations()
{
    Q_INIT_RESOURCE(translations);
}

bool installTranslations(const QLocale &locale)
{
    registerTranslations();
    static std::unique_ptr<QTranslator> own;
    static std::unique_ptr<QTranslator> qt;
    for (std::unique_ptr<QTranslator> *t : { &own, &qt }) {
        if (*t)
            QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
    auto load = [&locale](std::unique_ptr<QTranslator> &slot, const QString &name, const QString &folder) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, name, QStringLiteral("_"), folder))
            return false;
        QCoreApplication::installTranslator(translator.get());
        slot = std::move(translator);
        return true;
    };
    load(qt, QStringLiteral("qtbase"), QtCompat::qtTranslationsPath());
    return load(own, QStringLiteral("chip-editor"), QStringLiteral(":/translations"));
}
