// SPDX-License-Identifier: GPL-3.0-or-later
// The undo step of a command that writes the texts of many cells at once (Paste into cells, Store
// in the file's form, Replace): it holds each cell's text before and after, and selects the cells
// it was made for when it is done or undone.
#pragma once

#include "commands/table_commands.h"

class CellTextsCommand : public TableStep {
public:
    struct Cell {
        int row;
        int column;
        QString before;
        QString after;
    };
    // select: the cells to select after redo and undo alike, as rectangles of columns (x) and rows
    // (y); current: the cell made current then (none when it is not valid).
    CellTextsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                     const QVector<Cell> &cells, const QVector<QRect> &select, const QPoint &current);
    void undo() override;
    void redo() override;

private:
    void apply(bool after);
    QVector<Cell> m_cells;
    QVector<QRect> m_select;
    QPoint m_current;
};
