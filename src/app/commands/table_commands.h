// SPDX-License-Identifier: GPL-3.0-or-later
// Undoable steps on the chip table. Each step stores only what it changed: the cell texts of an
// edit, the items of the rows it inserted or removed, or the blocks it moved. A step is given the
// model it changes and the selection model of the view that shows it, in which it restores the
// selection and the current cell (none: they are left alone).
#pragma once

#include "table/chip_table_model.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QUndoCommand>

// The rows a step holds while they are not in the table, with the check marks they had there: the
// step owns their items until it puts them (back) in.
class HeldRows {
public:
    HeldRows() = default;
    explicit HeldRows(const QVector<RowItems> &rows, const RowMarks &marks = RowMarks())
        : m_rows(rows), m_marks(marks)
    {
    }
    ~HeldRows();
    HeldRows(const HeldRows &) = delete;
    HeldRows &operator=(const HeldRows &) = delete;

    // Puts the rows in so that row i ends at positions[i] (ascending), with the marks they had.
    void putInto(ChipTableModel *model, const QVector<int> &positions);
    // Takes the rows at these positions (ascending) out of the table, with their marks.
    void takeFrom(ChipTableModel *model, const QVector<int> &positions);

private:
    QVector<RowItems> m_rows;
    RowMarks m_marks;
};

// A step on the table: the model it changes and the selection it restores, which it is given when
// it is made.
class TableStep : public QUndoCommand {
protected:
    TableStep(ChipTableModel *model, QItemSelectionModel *selection) : m_model(model), m_selection(selection)
    {
    }
    // The selection, while it still belongs to the step's model; null otherwise.
    QItemSelectionModel *selection() const;

    ChipTableModel *m_model;

private:
    QPointer<QItemSelectionModel> m_selection;
};

class CellEditCommand : public TableStep {
public:
    // The cell is named by its index, so that a row and a column cannot be given the wrong way round.
    CellEditCommand(ChipTableModel *model, QItemSelectionModel *selection, const QModelIndex &cell,
                    const QString &before, const QString &after);
    void undo() override;
    void redo() override;

private:
    void apply(const QString &text);
    int m_row;
    int m_column;
    QString m_before;
    QString m_after;
};

// Inserts rows (Add line, Import from CSV, Paste); undo takes them out again.
class InsertRowsCommand : public TableStep {
public:
    // rows[i] goes to final row positions[i]; selectAfter are the rows to select after redo, and
    // selectBefore those to select after undo (row numbers of the table without the new rows).
    InsertRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                      const QVector<int> &positions, const QVector<RowItems> &rows,
                      const QVector<int> &selectAfter, const QVector<int> &selectBefore,
                      const RowMarks &marks = RowMarks());
    // Add line: a copy of each of the rows (ascending) directly below it; the rows themselves stay
    // selected, and the last copy's IC Name becomes the current cell, so that typing renames the
    // copy and not the row it was made from.
    static InsertRowsCommand *copiesBelow(const QString &text, ChipTableModel *model,
                                          QItemSelectionModel *selection, const QVector<int> &rows);
    // New rows of these texts at rows at, at+1, ...; selectInserted selects them after the step.
    static InsertRowsCommand *newRows(const QString &text, ChipTableModel *model,
                                      QItemSelectionModel *selection, const QVector<QStringList> &texts,
                                      int at, bool selectInserted, const QVector<int> &selectBefore);
    void undo() override;
    void redo() override;

private:
    QVector<int> m_positions;
    HeldRows m_rows;
    QVector<int> m_selectAfter;
    QVector<int> m_selectBefore;
    static constexpr int kUnset = -2;
    int m_currentAfter = kUnset; // the row made current after redo, -1 for none
    int m_currentColumnAfter = -1; // the column of the current cell after redo; -1: the one it had
    int m_currentColumnBefore = -1; // the column it had, which undo gives back
};

// Removes rows (Delete lines); undo puts them back where they were.
class RemoveRowsCommand : public TableStep {
public:
    RemoveRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                      const QVector<int> &positions);
    void undo() override;
    void redo() override;

private:
    QVector<int> m_positions;
    HeldRows m_rows;
};

// Moves blocks of adjacent rows one place up or down (Move up, Move down).
class MoveRowsCommand : public TableStep {
public:
    // blocks: [first, last] runs that move by delta; selected: every selected row, to select
    // (shifted with its block) after the move.
    MoveRowsCommand(const QString &text, ChipTableModel *model, QItemSelectionModel *selection,
                    const QVector<QPair<int, int>> &blocks, int delta, const QVector<int> &selected,
                    int currentRow);
    // The blocks of adjacent rows among these (ascending) that can move by delta in a table of
    // rowCount rows: a block already at the top (up) or bottom (down) stays where it is.
    static QVector<QPair<int, int>> movableBlocks(const QVector<int> &rows, int rowCount, int delta);
    void undo() override;
    void redo() override;

private:
    QVector<QPair<int, int>> m_blocks;
    int m_delta;
    QVector<int> m_selectedBefore;
    QVector<int> m_selectedAfter;
    int m_currentBefore;
    int m_currentAfter;
};
