// The merge step: cell texts first, then the new rows; undo takes the rows out and gives the cells
// their texts back, in the opposite order.
#include "merge_command.h"

MergeCommand::MergeCommand(const QString &text, ChipTableModel *model, const QVector<Edit> &edits,
                           const QVector<int> &positions, const QVector<RowItems> &rows)
    : m_model(model), m_edits(edits), m_positions(positions), m_rows(rows)
{
    setText(text);
}

void MergeCommand::redo()
{
    for (const Edit &e : qAsConst(m_edits))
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
