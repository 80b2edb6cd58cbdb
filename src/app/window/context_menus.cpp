// SPDX-License-Identifier: GPL-3.0-or-later
// The table's context menus.
#include "window/context_menus.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

namespace {

// Null entries are separators.
void popUp(QWidget *over, const QPoint &at, const QList<QAction *> &actions, const char *name)
{
    QMenu menu(over);
    menu.setObjectName(QLatin1String(name));
    for (QAction *a : actions) {
        if (a)
            menu.addAction(a);
        else
            menu.addSeparator();
    }
    // Blocks until the menu closes, which is what lets the menu live on the stack. The position is
    // turned into screen coordinates through the same widget it was measured in, so callers pass
    // the viewport, not the view or header.
    menu.exec(over->mapToGlobal(at));
}

} // namespace

void installContextMenus(QTableView *view, const QList<QAction *> &cellActions,
                         const QList<QAction *> &rowActions)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The action list is copied into the handler because it outlives this call; the actions are
    // only pointed to.
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view, cellActions](const QPoint &at) {
        if (!view->model())
            return;
        // A scroll area's request comes in its viewport's coordinates.
        const QModelIndex index = view->indexAt(at);
        // Moves the current index along with the selection. Below the last row the index is
        // invalid: the selection stays and the menu still opens.
        if (index.isValid() && !view->selectionModel()->isSelected(index))
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        popUp(view->viewport(), at, cellActions, "cellMenu");
    });
    QHeaderView *header = view->verticalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, view,
                     [view, header, rowActions](const QPoint &at) {
                         if (!view->model())
                             return;
                         const int row = header->logicalIndexAt(at);
                         // Past the last section the row is -1 and nothing is selected. A row with
                         // only some cells selected counts as unselected and is selected whole.
                         if (row >= 0 && !view->selectionModel()->isRowSelected(row, QModelIndex()))
                             view->selectRow(row);
                         popUp(header->viewport(), at, rowActions, "rowMenu");
                     });
}
