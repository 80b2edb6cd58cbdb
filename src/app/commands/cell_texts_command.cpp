// SPDX-License-Identifier: GPL-3.0-or-later
// The step of a many-cell write.
#include "commands/cell_texts_command.h"

#include <QRect>

CellTextsCommand::CellTextsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                                   const QVector<Cell> &cells, const QVector<QRect> &select,
                                   const QPoint &current)
    : TableStep(model, selection), m_cells(cells), m_select(select), m_current(current)
{
    setText(text);
}

void CellTextsCommand::undo()
{
    apply(false);
}

void CellTextsCommand::redo()
{
    apply(true);
}

void CellTextsCommand::apply(bool after)
{
    QVector<ChipTableModel::CellText> texts;
    texts.reserve(m_cells.size());
    for (const Cell &c : qAsConst(m_cells))
        texts.append({ c.row, c.column, after ? c.after : c.before });
    m_model->setTexts(texts);
    QItemSelectionModel *sm = selection();
    if (!sm)
        return;
    QItemSelection cells;
    for (const QRect &r : qAsConst(m_select))
        cells.select(m_model->index(r.top(), r.left()), m_model->index(r.bottom(), r.right()));
    const QModelIndex current = m_model->index(m_current.y(), m_current.x());
    if (current.isValid())
        sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (!cells.isEmpty())
        sm->select(cells, QItemSelectionModel::ClearAndSelect);
}
