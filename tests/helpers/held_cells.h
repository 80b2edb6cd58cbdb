// SPDX-License-Identifier: GPL-3.0-or-later
// Persistent indexes held on every cell of a table, and the check that each still sits on its
// cell's data after the table changed: at the row its row went to, in its column, with its text.
#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QVector>

// A persistent index on every cell, with the text it showed.
struct HeldCell {
    QPersistentModelIndex index;
    int row;
    int column;
    QString text;
};

inline QVector<HeldCell> holdEveryCell(const QAbstractItemModel &m)
{
    QVector<HeldCell> held;
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            held.append({ QPersistentModelIndex(m.index(r, c)), r, c, m.index(r, c).data().toString() });
    return held;
}

// Where the rows go in a step that gives the table whose row i is old row order[i] (-1 for a new
// row): *rowAfter[old row] is its row after the step (-1 when it is gone), *rowBack[row] the old row
// it goes back to on undo (-1 for a new row).
inline void rowMoves(const QVector<int> &order, int oldRows, QVector<int> *rowAfter, QVector<int> *rowBack)
{
    rowAfter->fill(-1, oldRows);
    rowBack->fill(-1, order.size());
    for (int i = 0; i < order.size(); ++i) {
        if (order.at(i) >= 0) {
            (*rowAfter)[order.at(i)] = i;
            (*rowBack)[i] = order.at(i);
        }
    }
}

// Empty when each held index sits where its row went (rowAfter[old row], or invalid for -1), in
// its column, with its text.
inline QString heldCellProblem(const QVector<HeldCell> &held, const QVector<int> &rowAfter)
{
    for (const HeldCell &h : held) {
        const int expected = rowAfter.at(h.row);
        if (expected < 0) {
            if (h.index.isValid())
                return QStringLiteral("the index of removed cell %1:%2 still points at %3:%4")
                    .arg(h.row)
                    .arg(h.column)
                    .arg(h.index.row())
                    .arg(h.index.column());
            continue;
        }
        if (!h.index.isValid())
            return QStringLiteral("the index of cell %1:%2 points at nothing").arg(h.row).arg(h.column);
        if (h.index.row() != expected || h.index.column() != h.column)
            return QStringLiteral("the index of cell %1:%2 is at %3:%4, not %5:%2")
                .arg(h.row)
                .arg(h.column)
                .arg(h.index.row())
                .arg(h.index.column())
                .arg(expected);
        if (h.index.data().toString() != h.text)
            return QStringLiteral("the index of cell %1:%2 shows \"%3\", not \"%4\"")
                .arg(h.row)
                .arg(h.column)
                .arg(h.index.data().toString(), h.text);
    }
    return QString();
}
