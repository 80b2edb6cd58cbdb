// SPDX-License-Identifier: GPL-3.0-or-later
// The context menus of the table: one on the cells and one on the row header, each with the Edit
// commands that apply there (the window's own actions, so their keys and states are the menus').
#pragma once

#include <QList>

class QAction;
class QTableView;

// A right click on a cell or a row header section that is not selected selects it first, as a left
// click does; a right click on the selection keeps it.
void installContextMenus(QTableView *view, const QList<QAction *> &cellActions,
                         const QList<QAction *> &rowActions);
