// SPDX-License-Identifier: GPL-3.0-or-later
// The merge step: cell texts first, then the new rows; undo takes the rows out and gives the cells
// their texts back, in the opposite order.
#include "commands/merge_command.h"

QVector<RowItems> MergeCommand::rowItems(const ChipDiff::MergeResult &result)
{
    QVector<RowItems> rows;
    rows.reserve(result.insertions.size());
    for (const ChipDiff::Insertion &in : result.insertions)
        rows.append(ChipTableModel::makeRow(in.row.toColumns()));
    return rows;
}

MergeCommand::MergeCommand(const QString &text, ChipTableModel *model, const ChipDiff::MergeResult &result)
    : m_model(model), m_edits(result.edits), m_rows(rowItems(result))
{
    setText(text);
    m_positions.reserve(result.insertions.size());
    for (const ChipDiff::Insertion &in : result.insertions)
        m_positions.append(in.position);
}

void MergeCommand::redo()
{
    for (const ChipDiff::CellEdit &e : qAsConst(m_edits))
        m_model->setTextDirect(e.row, e.column, e.after);
    if (!m_positions.isEmpty())
        m_rows.putInto(m_model, m_positions);
}

void MergeCommand::undo()
{
    if (!m_positions.isEmpty())
        m_rows.takeFrom(m_model, m_positions);
    for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it)
        m_model->setTextDirect(it->row, it->column, it->before);
}
