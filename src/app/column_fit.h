// Column fitting: sizes the columns of the chip table to their widest texts and the rows to one line
// (or to their contents where a cell holds a line break), without measuring every row of a long
// table.
#pragma once

class ChipTableModel;
class QModelIndex;
class QTableView;

// Fits the view's columns and rows to the texts of the model it shows.
void fitTable(QTableView *view, const ChipTableModel &model);
// Widens the columns of these cells where a cell's text no longer fits, as after an edit; columns
// are never made narrower here.
void widenToFit(QTableView *view, const QModelIndex &topLeft, const QModelIndex &bottomRight);
