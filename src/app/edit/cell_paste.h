// SPDX-License-Identifier: GPL-3.0-or-later
// Paste into cells: clipboard text that is not chip rows goes into the table's cells, one value into
// every selected cell, a block of cells into a block of the same shape at the current cell.
#pragma once

#include "commands/cell_texts_command.h"

#include <QRect>
#include <QStringList>
#include <QVector>

class ChipTableModel;
class QItemSelectionModel;

namespace CellPaste {

// The cells of text as spreadsheets copy them: lines of tab-separated fields, where a field in
// double quotes may hold tabs, line breaks and doubled quotes; a line break at the end ends the last
// line rather than starting another.
QVector<QStringList> parseCells(const QString &text);

// What pasting these cells does: the cells it writes (only those whose text changes), the cells to
// select, and how many cells it covers; refusal says why nothing is pasted (a block that does not
// fit the table from the current cell on).
struct Plan {
    QVector<CellTextsCommand::Cell> cells;
    QVector<QRect> select;
    QPoint current { -1, -1 };
    int covered = 0;
    QString refusal;
};
Plan plan(const ChipTableModel &model, const QItemSelectionModel &selection,
          const QVector<QStringList> &block);

} // namespace CellPaste
