// Column fitting: sizes the columns of the chip table to their widest texts and the rows to one line
// (or to their contents where a cell holds a line break), without measuring every row of a long
// table.
#pragma once

class ChipTableModel;
class QTableView;

// Fits the view's columns and rows to the texts of the model it shows.
void fitTable(QTableView *view, const ChipTableModel &model);
