// SPDX-License-Identifier: GPL-3.0-or-later
// Column fitting: sizes the columns of the chip table to their widest texts and the rows to one line
// (or to their lines where a cell holds a line break), at a cost in proportion to the rows fitted
// and not to what measuring them one by one would take.
#pragma once

#include <QVector>

class ChipTableModel;
class QModelIndex;
class QTableView;

// Fits the view's columns and rows to the texts of the model it shows.
void fitTable(QTableView *view, const ChipTableModel &model);
// Widens the columns of these cells where a cell's text no longer fits, as after an edit; columns
// are never made narrower here.
void widenToFit(QTableView *view, const QModelIndex &topLeft, const QModelIndex &bottomRight);
// Fits the view to these rows (new ones, say) as well as to what it already fits: columns only
// widen, and these rows get the height of their lines.
void fitRows(QTableView *view, const ChipTableModel &model, const QVector<int> &rows);
