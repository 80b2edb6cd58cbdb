// SPDX-License-Identifier: GPL-3.0-or-later
// The wrap-around walk over a table's cells.
#include "table/cell_walk.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace CellWalk {

QModelIndex find(const QAbstractItemModel &model, const QModelIndex &from, int step, bool includeFrom,
                 const std::function<bool(int row, int column)> &found)
{
    const int columns = model.columnCount();
    const qint64 cells = qint64(model.rowCount()) * columns;
    if (cells == 0)
        return QModelIndex();
    // Cells are numbered row by row; the walk goes round that numbering.
    const qint64 start = from.isValid()
        ? qint64(from.row()) * columns + from.column() + (includeFrom ? 0 : step)
        : (step > 0 ? 0 : cells - 1);
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 cell = ((start + i * step) % cells + cells) % cells;
        const int row = int(cell / columns);
        const int column = int(cell % columns);
        if (found(row, column))
            return model.index(row, column);
    }
    return QModelIndex();
}

void goTo(QAbstractItemView *view, const QModelIndex &cell)
{
    view->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(cell);
}

} // namespace CellWalk
