// SPDX-License-Identifier: GPL-3.0-or-later
// Sort rows: the table's rows in the order of one column, then of a second, each ascending or
// descending, as one explicit command (record order matters to the programmer, so a header click
// never sorts). The sort is stable: rows equal in both columns keep their order.
#pragma once

#include <QDialog>
#include <QVector>

class ChipTableModel;
class QComboBox;

namespace SortRows {

struct Key {
    int column = -1; // -1: no key
    bool descending = false;
};

// The rows' new order: entry i is the row that goes to place i. Numbers compare as numbers (Size as
// bytes, Block size and Delay as whole numbers, the hexadecimal fields by value), names in the
// natural order of people (W25Q16 before W25Q128), letter case aside; a text that is not in its
// column's form comes after those that are, ascending or descending.
QVector<int> order(const ChipTableModel &model, const Key &first, const Key &second);

} // namespace SortRows

// The question of the sort keys: "Sort by" a column and an order, "then by" another or none.
class SortDialog : public QDialog {
    Q_OBJECT
public:
    SortDialog(int column, QWidget *parent);
    SortRows::Key first() const;
    SortRows::Key second() const;

private:
    QComboBox *m_column;
    QComboBox *m_order;
    QComboBox *m_thenColumn;
    QComboBox *m_thenOrder;
};
