// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over a table's cells that Find, Replace's search and Next problem share: row by row from
// the current cell, forward or back, wrapping around at the ends.
#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;

namespace CellWalk {

// The first cell of the model for which found(row, column) holds, walking by step (+1 forward, -1
// back) from the cell from, which is looked at first when includeFrom, last otherwise; every cell
// is looked at once. Without a from cell the walk starts at the first cell going forward, at the
// last going back. Invalid when no cell is found.
QModelIndex find(const QAbstractItemModel &model, const QModelIndex &from, int step, bool includeFrom,
                 const std::function<bool(int row, int column)> &found);

// Makes the cell the view's current cell, the only one selected, and scrolls it into sight.
void goTo(QAbstractItemView *view, const QModelIndex &cell);

} // namespace CellWalk
