// SPDX-License-Identifier: GPL-3.0-or-later
// The undoable step of a merge result: the cells of changed rows that take the other file's texts,
// and the rows of the other file that the table lacked, inserted where the result puts them.
#pragma once

#include "chip_diff.h"
#include "commands/table_commands.h"
#include "table/chip_table_model.h"

#include <QUndoCommand>

class MergeCommand : public QUndoCommand {
public:
    // The result is that of merging into the model's rows as they are now.
    MergeCommand(const QString &text, ChipTableModel *model, const ChipDiff::MergeResult &result);
    void undo() override;
    void redo() override;

private:
    static QVector<RowItems> rowItems(const ChipDiff::MergeResult &result);

    ChipTableModel *m_model;
    QVector<ChipDiff::CellEdit> m_edits;
    QVector<int> m_positions;
    HeldRows m_rows;
};
