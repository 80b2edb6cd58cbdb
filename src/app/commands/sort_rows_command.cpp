// SPDX-License-Identifier: GPL-3.0-or-later
// The step of a sort.
#include "commands/sort_rows_command.h"

// Sorts by a permutation and undoes it by the inverse, worked out once here.
SortRowsCommand::SortRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                                 const QVector<int> &order)
    : TableStep(model, selection), m_order(order), m_back(order.size())
{
    setText(text);
    // order must hold each row once: {2, 0, 1} gives m_back {1, 2, 0}.
    for (int i = 0; i < order.size(); ++i)
        m_back[order.at(i)] = i;
}

void SortRowsCommand::redo()
{
    m_model->permute(m_order);
}

void SortRowsCommand::undo()
{
    m_model->permute(m_back);
}
