// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the table as a screen reader does: the platform's accessibility switched on, as an
// attached screen reader switches it on, and every cell read through the view's accessible table.
#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QString>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace AccessibilityHelper {

// True when accessibility is on. Only then does a view tell its accessible table of changes.
inline bool switchOn()
{
    if (QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *accessibility = platform->accessibility())
            accessibility->setActive(true);
    }
    return QAccessible::isActive();
}

// Empty when every cell of the view's model can be read through the accessible table and reads
// the model's text; else what is wrong with the first cell that cannot.
inline QString unreadableCell(QAbstractItemView *view)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *table = iface ? iface->tableInterface() : nullptr;
    const QAbstractItemModel *model = view->model();
    if (!table || !model)
        return QStringLiteral("the view has no accessible table");
    if (table->rowCount() != model->rowCount() || table->columnCount() != model->columnCount())
        return QStringLiteral("the accessible table has %1 x %2 cells, the model %3 x %4")
            .arg(table->rowCount())
            .arg(table->columnCount())
            .arg(model->rowCount())
            .arg(model->columnCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            QAccessibleInterface *cell = table->cellAt(r, c);
            if (!cell || !cell->isValid())
                return QStringLiteral("cell %1:%2 cannot be read").arg(r).arg(c);
            const QString text = cell->text(QAccessible::Name);
            const QString expected = model->index(r, c).data().toString();
            if (text != expected)
                return QStringLiteral("cell %1:%2 reads \"%3\", the model holds \"%4\"")
                    .arg(r)
                    .arg(c)
                    .arg(text, expected);
        }
    }
    return QString();
}

} // namespace AccessibilityHelper
