// SPDX-License-Identifier: GPL-3.0-or-later
// The hints of the chip table: code cells unlike those of every other row of their Type (the core's
// siblingHints), kept for the whole table. Information only: never counted as a problem, never in
// the way of a save.
#pragma once

#include "chip_knowledge.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QVector>

class ChipTableModel;

// Worked out again after each change of the rows or of a Type or code cell: on the next turn of the
// event loop, or at once when a cell's hint is asked for first. Cells whose hint came, went or
// changed are then announced as a change of CellMarks::HintRole alone, which leaves every text as
// it was.
class SiblingHints : public QObject {
    Q_OBJECT
public:
    explicit SiblingHints(ChipTableModel *model);

    bool hasHint(int row, int column) const;
    // "every other 24_EEPROM row has 0x01"; empty for a cell without a hint.
    QString message(int row, int column) const;
    // Every hint, in row order and in column order within a row.
    const QVector<ChipKnowledge::Hint> &hints() const;

private:
    void changed();
    void update() const;
    void announce();
    static qint64 cellKey(int row, int column) { return qint64(row) * 16 + column; }

    ChipTableModel *m_model;
    bool m_scheduled = false;
    // After a new table nothing is announced: every cell is drawn afresh anyway.
    bool m_quiet = true;
    mutable bool m_stale = true;
    mutable QVector<ChipKnowledge::Hint> m_hints;
    mutable QHash<qint64, int> m_byCell; // the hint of a cell, by its index in m_hints
    mutable QVector<QPoint> m_unannounced; // cells (column, row) whose hint changed
};
