// The undoable step of a merge: the cells of changed rows that take the other file's texts, and
// the rows of the other file that the table lacked, inserted where the merge puts them.
#pragma once

#include "chip_diff.h"
#include "chip_table_model.h"
#include "table_commands.h"

#include <QUndoCommand>

class MergeCommand : public QUndoCommand {
public:
    struct Edit {
        int row; // in the table before the insertion
        int column;
        QString before;
        QString after;
    };
    // The cell edits that give the changed rows whose other version is taken (takeOther[i] for
    // changed[i]) the other file's texts in every cell that differs.
    static QVector<Edit> editsTaking(const QVector<ChipDiff::Entry> &changed, const QVector<bool> &takeOther,
                                     const QVector<chip_data> &table, const QVector<chip_data> &other);
    // rows[i] goes to final row positions[i] (ascending), after the edits are made.
    MergeCommand(const QString &text, ChipTableModel *model, const QVector<Edit> &edits,
                 const QVector<int> &positions, const QVector<RowItems> &rows);
    void undo() override;
    void redo() override;

private:
    ChipTableModel *m_model;
    QVector<Edit> m_edits;
    QVector<int> m_positions;
    HeldRows m_rows;
};
