// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view: a table view that can store the text of an open cell editor on request,
// and that draws the frames of a comparison's changed cells over its cells once it painted them.
#pragma once

#include <QTableView>

class ChangeTint;

class ChipTableView : public QTableView {
    Q_OBJECT
public:
    explicit ChipTableView(QWidget *parent = nullptr);

    // Stores the text of the cell editor that is open on the current cell, if any, and closes it,
    // as Return would.
    void commitCurrentEditor();
    // The frames drawn over the cells after they are painted; none when null.
    void setChangeTint(ChangeTint *tint);
    ChangeTint *changeTint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChangeTint *m_tint = nullptr;
};
