// SPDX-License-Identifier: GPL-3.0-or-later
// The undo step of Sort rows: the rows rearranged into their new order, and back on undo; the
// current cell stays on its chip.
#pragma once

#include "commands/table_commands.h"

class SortRowsCommand : public TableStep {
public:
    // order: entry i is the row that goes to place i.
    SortRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                    const QVector<int> &order);
    void undo() override;
    void redo() override;

private:
    QVector<int> m_order;
    QVector<int> m_back;
};
