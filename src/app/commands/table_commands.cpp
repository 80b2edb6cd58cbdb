// SPDX-License-Identifier: GPL-3.0-or-later
// Undoable steps on the chip table.
#include "commands/table_commands.h"

#include "table/column_help.h"
#include "table/item_disposal.h"
#include "table/table_selection.h"

namespace {

// The row a selected row ends at when the blocks move by delta.
int movedRow(int row, const QVector<QPair<int, int>> &blocks, int delta)
{
    for (const auto &b : blocks) {
        if (row >= b.first && row <= b.second)
            return row + delta;
        if (delta < 0 && row == b.first - 1)
            return b.second;
        if (delta > 0 && row == b.second + 1)
            return b.first;
    }
    return row;
}

// A step that changes rows leaves a current cell while the table has rows: the one the
// selection model kept, else the cell of this row (within the table) in the column used last.
void keepCurrentCell(QItemSelectionModel *sm, int row)
{
    const QAbstractItemModel *model = sm->model();
    if (!model || model->rowCount() == 0 || sm->currentIndex().isValid())
        return;
    const int column = std::max(0, std::min(sm->currentIndex().column(), model->columnCount() - 1));
    sm->setCurrentIndex(model->index(std::max(0, std::min(row, model->rowCount() - 1)), column),
                        QItemSelectionModel::NoUpdate);
}

// A step that sets the selection after it changes rows drops the old one first: the selection model
// would otherwise carry every selected row through the rearrangement as a persistent index of its
// own, only for the step to replace them all.
void dropSelection(QItemSelectionModel *sm)
{
    if (sm && sm->hasSelection())
        sm->clearSelection();
}

// Add line keeps the rows it copied selected, each now apart from the next by its copy. When they
// would be more pieces than this, each selected block is selected with its copies instead, which
// keeps the selection in as many pieces as it had: every drawn cell looks through all the pieces.
constexpr int kMostSelectedPieces = 1000;

} // namespace

HeldRows::~HeldRows()
{
    freeRowsLater(std::move(m_rows));
}

void HeldRows::putInto(ChipTableModel *model, const QVector<int> &positions)
{
    // Rows that were never in the table come without marks and are checked as they go in.
    model->insertRowItems(positions, m_rows, m_marks.size() == 0 ? nullptr : &m_marks);
    m_rows.clear();
}

void HeldRows::takeFrom(ChipTableModel *model, const QVector<int> &positions)
{
    m_rows = model->takeRowItems(positions, &m_marks);
}

QItemSelectionModel *TableStep::selection() const
{
    return m_selection && m_selection->model() == m_model ? m_selection.data() : nullptr;
}

CellEditCommand::CellEditCommand(ChipTableModel *model, QItemSelectionModel *selection,
                                 const QModelIndex &cell, const QString &before, const QString &after)
    : TableStep(model, selection),
      m_row(cell.row()),
      m_column(cell.column()),
      m_before(before),
      m_after(after)
{
    setText(QObject::tr("Edit %1").arg(shownColumnName(m_column)));
}

void CellEditCommand::apply(const QString &text)
{
    m_model->setTextDirect(m_row, m_column, text);
    if (QItemSelectionModel *sm = selection()) {
        const QModelIndex index = m_model->index(m_row, m_column);
        if (sm && sm->currentIndex() != index)
            sm->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}

void CellEditCommand::undo()
{
    apply(m_before);
}

void CellEditCommand::redo()
{
    apply(m_after);
}

InsertRowsCommand *InsertRowsCommand::copiesBelow(const QString &text, ChipTableModel *model,
                                                  QItemSelectionModel *selection, const QVector<int> &rows)
{
    QVector<int> positions;
    QVector<int> originals;
    QVector<RowItems> copies;
    positions.reserve(rows.size());
    originals.reserve(rows.size());
    copies.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        positions.append(rows.at(i) + i + 1);
        originals.append(rows.at(i) + i);
        copies.append(model->cloneRow(rows.at(i)));
    }
    const QVector<int> selectAfter = rows.size() > kMostSelectedPieces ? positions + originals : originals;
    // The copies take the marks of their rows along instead of being checked again.
    auto *step = new InsertRowsCommand(text, model, selection, positions, copies, selectAfter, rows,
                                       model->rowMarks(rows));
    step->m_currentAfter = positions.last();
    step->m_currentColumnAfter = ChipFormat::ColName;
    return step;
}

InsertRowsCommand *InsertRowsCommand::newRows(const QString &text, ChipTableModel *model,
                                              QItemSelectionModel *selection,
                                              const QVector<QStringList> &texts, int at, bool selectInserted,
                                              const QVector<int> &selectBefore)
{
    QVector<int> positions;
    QVector<RowItems> items;
    positions.reserve(texts.size());
    items.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        positions.append(at + i);
        items.append(ChipTableModel::makeRow(texts.at(i)));
    }
    return new InsertRowsCommand(text, model, selection, positions, items,
                                 selectInserted ? positions : QVector<int>(), selectBefore);
}

InsertRowsCommand::InsertRowsCommand(const QString &text, ChipTableModel *model,
                                     QItemSelectionModel *selection, const QVector<int> &positions,
                                     const QVector<RowItems> &rows, const QVector<int> &selectAfter,
                                     const QVector<int> &selectBefore, const RowMarks &marks)
    : TableStep(model, selection),
      m_positions(positions),
      m_rows(rows, marks),
      m_selectAfter(selectAfter),
      m_selectBefore(selectBefore)
{
    setText(text);
}

void InsertRowsCommand::redo()
{
    if (!m_selectAfter.isEmpty())
        dropSelection(selection());
    m_rows.putInto(m_model, m_positions);
    if (QItemSelectionModel *sm = selection()) {
        if (m_currentColumnAfter >= 0) {
            if (m_currentColumnBefore < 0)
                m_currentColumnBefore = std::max(0, sm->currentIndex().column());
            selectTableRows(sm, m_selectAfter, -1);
            sm->setCurrentIndex(m_model->index(m_currentAfter, m_currentColumnAfter),
                                QItemSelectionModel::NoUpdate);
        } else if (!m_selectAfter.isEmpty()) {
            selectTableRows(sm, m_selectAfter, m_selectAfter.last());
        } else {
            // Rows that choose no selection (an import) leave the current cell where it is; with
            // none, the first new row's cell becomes current, on every redo alike.
            if (m_currentAfter == kUnset)
                m_currentAfter = sm->currentIndex().isValid() ? -1 : m_positions.first();
            if (m_currentAfter >= 0 && sm) {
                const int column = std::max(0, sm->currentIndex().column());
                sm->setCurrentIndex(m_model->index(m_currentAfter, column), QItemSelectionModel::NoUpdate);
            }
        }
        keepCurrentCell(sm, m_positions.first());
    }
}

void InsertRowsCommand::undo()
{
    if (!m_selectBefore.isEmpty())
        dropSelection(selection());
    m_rows.takeFrom(m_model, m_positions);
    if (QItemSelectionModel *sm = selection()) {
        // A step that chose no rows (an import) leaves the selection of the other rows as it is;
        // the selection of the rows it takes away goes with them.
        if (!m_selectBefore.isEmpty())
            selectTableRows(sm, m_selectBefore, m_selectBefore.last());
        if (m_currentColumnBefore >= 0 && !m_selectBefore.isEmpty())
            sm->setCurrentIndex(m_model->index(m_selectBefore.last(), m_currentColumnBefore),
                                QItemSelectionModel::NoUpdate);
        keepCurrentCell(sm, m_positions.first());
    }
}

RemoveRowsCommand::RemoveRowsCommand(const QString &text, ChipTableModel *model,
                                     QItemSelectionModel *selection, const QVector<int> &positions)
    : TableStep(model, selection), m_positions(positions)
{
    setText(text);
}

void RemoveRowsCommand::redo()
{
    dropSelection(selection());
    m_rows.takeFrom(m_model, m_positions);
    if (QItemSelectionModel *sm = selection()) {
        // The current cell goes to the row where the first removed block was, in its column.
        const int rows = m_model->rowCount();
        if (rows > 0) {
            const int column = std::max(0, sm->currentIndex().column());
            sm->setCurrentIndex(m_model->index(std::min(m_positions.first(), rows - 1), column),
                                QItemSelectionModel::NoUpdate);
        }
    }
}

void RemoveRowsCommand::undo()
{
    dropSelection(selection());
    m_rows.putInto(m_model, m_positions);
    if (QItemSelectionModel *sm = selection()) {
        selectTableRows(sm, m_positions, m_positions.last());
        keepCurrentCell(sm, m_positions.last());
    }
}

QVector<QPair<int, int>> MoveRowsCommand::movableBlocks(const QVector<int> &rows, int rowCount, int delta)
{
    const int last = rowCount - 1;
    QVector<QPair<int, int>> blocks;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        const int first = rows.at(i);
        const int end = rows.at(j);
        if ((delta < 0 && first > 0) || (delta > 0 && end < last))
            blocks.append(qMakePair(first, end));
        i = j + 1;
    }
    return blocks;
}

MoveRowsCommand::MoveRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                                 const QVector<QPair<int, int>> &blocks, int delta,
                                 const QVector<int> &selected, int currentRow)
    : TableStep(model, selection),
      m_blocks(blocks),
      m_delta(delta),
      m_selectedBefore(selected),
      m_currentBefore(currentRow)
{
    setText(text);
    for (int r : selected)
        m_selectedAfter.append(movedRow(r, blocks, delta));
    m_currentAfter = currentRow >= 0 ? movedRow(currentRow, blocks, delta) : -1;
}

void MoveRowsCommand::redo()
{
    dropSelection(selection());
    m_model->moveBlocks(m_blocks, m_delta);
    if (QItemSelectionModel *sm = selection()) {
        selectTableRows(sm, m_selectedAfter, m_currentAfter);
        keepCurrentCell(sm, m_selectedAfter.isEmpty() ? 0 : m_selectedAfter.last());
    }
}

void MoveRowsCommand::undo()
{
    QVector<QPair<int, int>> back;
    back.reserve(m_blocks.size());
    for (const auto &b : m_blocks)
        back.append(qMakePair(b.first + m_delta, b.second + m_delta));
    dropSelection(selection());
    m_model->moveBlocks(back, -m_delta);
    if (QItemSelectionModel *sm = selection()) {
        selectTableRows(sm, m_selectedBefore, m_currentBefore);
        keepCurrentCell(sm, m_selectedBefore.isEmpty() ? 0 : m_selectedBefore.last());
    }
}
