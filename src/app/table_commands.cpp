// Undoable steps on the chip table.
#include "table_commands.h"

#include "column_help.h"

#include <QAbstractItemView>
#include <QHash>
#include <QItemSelectionModel>

namespace {

// Steps on the chip table that can be undone and redone. Each changes the model first and then, if
// a view is registered for that model and still shows it, sets the selection and current cell to
// suit. The items of detached rows belong to the command that holds them until it puts them back
// in the model, and a command destroyed in between frees them. Row positions are fixed when a step
// is made, so redo() has to come first and then alternate with undo(), with the table in the same
// state each time.
QHash<const ChipTableModel *, QPointer<QAbstractItemView>> &stepViews()
{
    // One map serves all steps. It does not own the views: a QPointer turns null when its view is
    // destroyed.
    static QHash<const ChipTableModel *, QPointer<QAbstractItemView>> views;
    return views;
}

QAbstractItemView *viewOf(const ChipTableModel *model)
{
    QAbstractItemView *view = stepViews().value(model);
    // A registered view may have been given another model since; selecting rows in it would then
    // act on the wrong table.
    return view && view->model() == model ? view : nullptr;
}

void deleteRows(QVector<RowItems> &rows)
{
    for (RowItems &items : rows)
        qDeleteAll(items);
    // Clearing the list leaves no pointers to the freed items behind.
    rows.clear();
}

// The row a selected row ends at when the blocks move by delta.
int movedRow(int row, const QVector<QPair<int, int>> &blocks, int delta)
{
    // For a move by one row, with a block of rows 3 to 5 and delta -1: row 4 goes to 3, row 2,
    // which the block passes over, goes to 5, and row 1 stays.
    for (const auto &b : blocks) {
        if (row >= b.first && row <= b.second)
            return row + delta;
        if (delta < 0 && row == b.first - 1)
            return b.second;
        // The same downwards: with delta 1, row 6 makes way for the block 3 to 5 and ends at 3.
        if (delta > 0 && row == b.second + 1)
            return b.first;
    }
    return row;
}

// A step that changes rows leaves a current cell while the table has rows: the one the
// selection model kept, else the cell of this row (within the table) in the column used last.
void keepCurrentCell(QAbstractItemView *view, int row)
{
    QItemSelectionModel *sm = view->selectionModel();
    QAbstractItemModel *model = view->model();
    // A valid current cell is left alone, so callers can run this after they have set the
    // selection without undoing their own choice.
    if (!sm || !model || model->rowCount() == 0 || sm->currentIndex().isValid())
        return;
    const int column = std::max(0, std::min(view->currentIndex().column(), model->columnCount() - 1));
    sm->setCurrentIndex(model->index(std::max(0, std::min(row, model->rowCount() - 1)), column),
                        QItemSelectionModel::NoUpdate);
}

} // namespace

void setStepView(ChipTableModel *model, QAbstractItemView *view)
{
    // A second call for the same model replaces its view.
    stepViews().insert(model, view);
}

void selectTableRows(QAbstractItemView *view, const QVector<int> &rows, int currentRow)
{
    if (!view || !view->model() || !view->selectionModel())
        return;
    QAbstractItemModel *model = view->model();
    const int lastColumn = model->columnCount() - 1;
    QVector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    for (int i = 0; i < sorted.size();) {
        int j = i;
        // Equal and adjacent rows share a run, so the list may hold repeats and need not be sorted
        // by the caller.
        while (j + 1 < sorted.size() && sorted.at(j + 1) <= sorted.at(j) + 1)
            ++j;
        if (sorted.at(i) >= 0 && sorted.at(j) < model->rowCount())
            selection.select(model->index(sorted.at(i), 0), model->index(sorted.at(j), lastColumn));
        i = j + 1;
    }
    QItemSelectionModel *sm = view->selectionModel();
    // A currentRow of -1, or one beyond the table, leaves the current cell where it is while the
    // rows are still selected.
    if (currentRow >= 0 && currentRow < model->rowCount()) {
        const int column = std::max(0, sm->currentIndex().column());
        sm->setCurrentIndex(model->index(currentRow, column), QItemSelectionModel::NoUpdate);
    }
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

CellEditCommand::CellEditCommand(ChipTableModel *model, int row, int column, const QString &before,
                                 const QString &after)
    : m_model(model), m_row(row), m_column(column), m_before(before), m_after(after)
{
    setText(QObject::tr("Edit %1").arg(shownColumnName(column)));
}

void CellEditCommand::apply(const QString &text)
{
    // The text is written whether or not a view exists; the view only has to follow.
    m_model->setTextDirect(m_row, m_column, text);
    if (QAbstractItemView *view = viewOf(m_model)) {
        const QModelIndex index = m_model->index(m_row, m_column);
        // When the edited cell is already current, a wider selection around it is kept; otherwise
        // the edited cell becomes the only selected one, so that the user sees what changed.
        if (view->selectionModel() && view->selectionModel()->currentIndex() != index)
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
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

// Takes over the items in rows, which the destructor frees if the step is never carried out. The
// positions must not be empty, since redo() and undo() read the first one.
InsertRowsCommand::InsertRowsCommand(const QString &text, ChipTableModel *model,
                                     const QVector<int> &positions, const QVector<RowItems> &rows,
                                     const QVector<int> &selectAfter, const QVector<int> &selectBefore)
    : m_model(model),
      m_positions(positions),
      m_rows(rows),
      m_selectAfter(selectAfter),
      m_selectBefore(selectBefore)
{
    setText(text);
}

InsertRowsCommand::~InsertRowsCommand()
{
    // The list holds items only before the first redo() or after an undo(). Once the rows are in
    // the table it is empty, and destroying the step leaves them alone.
    deleteRows(m_rows);
}

void InsertRowsCommand::redo()
{
    // The first redo() has no marks to give, since undo() is what collects them, and passes null.
    m_model->insertRowItems(m_positions, m_rows, m_marks.isEmpty() ? nullptr : &m_marks);
    // Only the pointers are dropped here. If they stayed, the destructor would free items that the
    // table still uses.
    m_rows.clear();
    if (QAbstractItemView *view = viewOf(m_model)) {
        if (!m_selectAfter.isEmpty()) {
            selectTableRows(view, m_selectAfter, m_selectAfter.last());
        } else {
            // Rows that choose no selection (an import) leave the current cell where it is; with
            // none, the first new row's cell becomes current, on every redo alike.
            if (m_currentAfter == kUnset)
                m_currentAfter = view->currentIndex().isValid() ? -1 : m_positions.first();
            // The choice is made once and then kept: -1 means a cell was current at that time and
            // is not to be moved. If none was and the first new row is 5, m_currentAfter is 5 and
            // later redos go to row 5 again.
            if (m_currentAfter >= 0 && view->selectionModel()) {
                const int column = std::max(0, view->currentIndex().column());
                view->selectionModel()->setCurrentIndex(m_model->index(m_currentAfter, column),
                                                        QItemSelectionModel::NoUpdate);
            }
        }
        keepCurrentCell(view, m_positions.first());
    }
}

void InsertRowsCommand::undo()
{
    // The items come back to this command together with their marks, ready for the next redo().
    m_rows = m_model->takeRowItems(m_positions, &m_marks);
    if (QAbstractItemView *view = viewOf(m_model)) {
        // A step that chose no rows (an import) leaves the selection of the other rows as it is;
        // the selection of the rows it takes away goes with them.
        if (!m_selectBefore.isEmpty())
            selectTableRows(view, m_selectBefore, m_selectBefore.last());
        // This matters when the current cell was lost with the rows: it goes to where the first of
        // them stood, or to the last row if the table now ends before that.
        keepCurrentCell(view, m_positions.first());
    }
}

// The positions must not be empty, as their first and last are read to place the current cell. The
// step holds no items until redo() detaches them.
RemoveRowsCommand::RemoveRowsCommand(const QString &text, ChipTableModel *model,
                                     const QVector<int> &positions)
    : m_model(model), m_positions(positions)
{
    setText(text);
}

RemoveRowsCommand::~RemoveRowsCommand()
{
    // Items are held here while the removal stands, and undo() empties the list; so a step dropped
    // after being undone frees nothing.
    deleteRows(m_rows);
}

void RemoveRowsCommand::redo()
{
    m_rows = m_model->takeRowItems(m_positions, &m_marks);
    if (QAbstractItemView *view = viewOf(m_model)) {
        // The current cell goes to the row where the first removed block was, in its column.
        QItemSelectionModel *sm = view->selectionModel();
        if (sm) {
            // The selection is cleared before the current cell is set with NoUpdate, so the step
            // ends with a current cell but no selected row.
            sm->clearSelection();
            const int rows = m_model->rowCount();
            if (rows > 0) {
                const int column = std::max(0, sm->currentIndex().column());
                // Removing rows 8 and 9 of 10 leaves 8 rows, so the current row is min(8, 7) = 7,
                // the last one.
                sm->setCurrentIndex(m_model->index(std::min(m_positions.first(), rows - 1), column),
                                    QItemSelectionModel::NoUpdate);
            }
        }
    }
}

void RemoveRowsCommand::undo()
{
    // The marks can be passed without a check for empty because the redo() before this has
    // collected them.
    m_model->insertRowItems(m_positions, m_rows, &m_marks);
    m_rows.clear();
    if (QAbstractItemView *view = viewOf(m_model)) {
        // The restored rows are selected again, with the last of them current.
        selectTableRows(view, m_positions, m_positions.last());
        keepCurrentCell(view, m_positions.last());
    }
}

// Where the selection ends up is worked out once, from the rows before the move, so redo() and
// undo() only choose between two stored lists. A currentRow of -1 stays -1, and the current cell
// is then not set from it.
MoveRowsCommand::MoveRowsCommand(const QString &text, ChipTableModel *model,
                                 const QVector<QPair<int, int>> &blocks, int delta,
                                 const QVector<int> &selected, int currentRow)
    : m_model(model),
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
    m_model->moveBlocks(m_blocks, m_delta);
    if (QAbstractItemView *view = viewOf(m_model)) {
        selectTableRows(view, m_selectedAfter, m_currentAfter);
        // The row given here counts only if there is still no current cell after the selection was
        // set.
        keepCurrentCell(view, m_selectedAfter.isEmpty() ? 0 : m_selectedAfter.last());
    }
}

void MoveRowsCommand::undo()
{
    QVector<QPair<int, int>> back;
    back.reserve(m_blocks.size());
    // Undoing starts from where the blocks are now: a block of rows 3 to 5 moved by -1 stands at 2
    // to 4, and moving that by 1 brings it back.
    for (const auto &b : m_blocks)
        back.append(qMakePair(b.first + m_delta, b.second + m_delta));
    m_model->moveBlocks(back, -m_delta);
    if (QAbstractItemView *view = viewOf(m_model)) {
        selectTableRows(view, m_selectedBefore, m_currentBefore);
        keepCurrentCell(view, m_selectedBefore.isEmpty() ? 0 : m_selectedBefore.last());
    }
}
