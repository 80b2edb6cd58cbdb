// The merge step: cell texts first, then the new rows; undo takes the rows out and gives the cells
// their texts back, in the opposite order.
#include "merge_command.h"

MergeCommand::MergeCommand(const QString &text, ChipTableModel *model, const QVector<Edit> &edits,
                           const QVector<int> &positions, const QVector<RowItems> &rows)
    : m_model(model), m_edits(edits), m_positions(positions), m_rows(rows)
{
    setText(text);
}

MergeCommand::~MergeCommand()
{
    for (RowItems &items : m_rows)
        qDeleteAll(items);
}

void MergeCommand::redo()
{
    for (const Edit &e : qAsConst(m_edits))
        m_model->setTextDirect(e.row, e.column, e.after);
    if (!m_positions.isEmpty())
        m_model->insertRowItems(m_positions, m_rows, m_marks.isEmpty() ? nullptr : &m_marks);
    m_rows.clear();
}

void MergeCommand::undo()
{
    if (!m_positions.isEmpty())
        m_rows = m_model->takeRowItems(m_positions, &m_marks);
    for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it)
        m_model->setTextDirect(it->row, it->column, it->before);
}
