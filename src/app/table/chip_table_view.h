// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view: a table view that can store the text of an open cell editor on request.
#pragma once

#include <QTableView>

class ChipTableView : public QTableView {
    Q_OBJECT
public:
    explicit ChipTableView(QWidget *parent = nullptr);

    // Stores the text of the cell editor that is open on the current cell, if any, and closes it,
    // as Return would.
    void commitCurrentEditor();
};
