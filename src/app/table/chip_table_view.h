// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view: a table view that can store the text of an open cell editor on request,
// and opens a list cell's list from the cell with Alt+Down.
#pragma once

#include <QTableView>

class ChipTableView : public QTableView {
    Q_OBJECT
public:
    explicit ChipTableView(QWidget *parent = nullptr);

    // Stores the text of the cell editor that is open on the current cell, if any, and closes it,
    // as Return would.
    void commitCurrentEditor();

    // Opens the current cell's list, as Alt+Down does on a cell of a list column; false when the
    // current cell has none.
    bool openCurrentList();

protected:
    // Alt+Down on a cell of a list column opens its list straight from the cell.
    void keyPressEvent(QKeyEvent *event) override;
};
