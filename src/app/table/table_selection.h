// SPDX-License-Identifier: GPL-3.0-or-later
// The table's selection in whole rows: selecting rows, which rows a selection covers whole, and the
// selection as tab-separated text for the clipboard.
#pragma once

#include <QVector>

class ChipTableModel;
class QItemSelection;
class QItemSelectionModel;
class QString;

// Selects exactly these rows (whole rows) and makes currentRow current; nothing without a
// selection model or a model.
void selectTableRows(QItemSelectionModel *selection, const QVector<int> &rows, int currentRow);

// Selects whole rows (or columns) through every selected cell and the current one, as spreadsheets
// do on Shift+Space (Ctrl+Space); the current cell stays where it is.
void selectLines(QItemSelectionModel *selection, bool rows);

// The rows of a table of rowCount rows and columnCount columns that the selection covers in every
// column, in the order the selection's ranges were made, top to bottom inside each, every row once.
QVector<int> wholeRows(const QItemSelection &selection, int rowCount, int columnCount);

// Whole rows as tab-separated lines of 13 fields, the texts the export writes; with no whole row,
// the block of cells that the selection spans (cells in it that are not selected stay empty).
// Empty when nothing is selected.
QString selectionText(const ChipTableModel &model, const QItemSelectionModel &selection,
                      const QVector<int> &rows);
