// The merge step: cell texts first, then the new rows; undo takes the rows out and gives the cells
// their texts back, in the opposite order.
#include "merge_command.h"

// takeOther needs an element for each entry of changed. The before texts come from table, so it
// must match the model at the time the step is first done, or undo would bring back other texts.
QVector<MergeCommand::Edit> MergeCommand::editsTaking(const QVector<ChipDiff::Entry> &changed,
                                                      const QVector<bool> &takeOther,
                                                      const QVector<chip_data> &table,
                                                      const QVector<chip_data> &other)
{
    QVector<Edit> edits;
    for (int i = 0; i < changed.size(); ++i) {
        if (!takeOther.at(i))
            continue;
        const ChipDiff::Entry &e = changed.at(i);
        for (int col = 0; col < ChipFormat::ColumnCount; ++col) {
            // Bit col of columns says that column differs; cells that agree get no edit.
            if (e.columns & (1u << col))
                edits.append({ e.a, col, table.at(e.a).column(col), other.at(e.b).column(col) });
        }
    }
    return edits;
}

MergeCommand::MergeCommand(const QString &text, ChipTableModel *model, const QVector<Edit> &edits,
                           const QVector<int> &positions, const QVector<RowItems> &rows)
    : m_model(model), m_edits(edits), m_positions(positions), m_rows(rows)
{
    setText(text);
}

// The edits carry row numbers from before the insertion. Were the rows put in first, an insertion
// at 2 would make an edit for row 5 hit the former row 4.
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
    // Backwards, so a cell edited twice would end with its first before text.
    for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it)
        m_model->setTextDirect(it->row, it->column, it->before);
}
