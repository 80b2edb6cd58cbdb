// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the cells a comparison found changed, or that hold a merge's conflicts: the rows
// and columns framed, which the model gives its cells as their frame role, and which the cell
// editors then draw over the cells, so that the type colours and marks underneath stay as they are.
#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>

class ChipTableModel;
class QAbstractItemView;

class ChangeTint : public QObject {
    Q_OBJECT
public:
    // The frames of the model's cells as the view shows them; a child of the view.
    ChangeTint(ChipTableModel *model, QAbstractItemView *view);
    ~ChangeTint() override;

    struct Row {
        QPersistentModelIndex index; // column 0 of the row, so that the tint follows the row
        quint16 columns; // one bit per tinted column
    };
    // Tints these cells from now on; an empty list tints nothing.
    void setRows(const QVector<Row> &rows);
    void clear() { setRows({}); }
    // The columns tinted in a row of the table (0 when none).
    quint16 tintedColumns(int row) const;
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    QPointer<ChipTableModel> m_model;
    QAbstractItemView *m_view;
    QVector<Row> m_rows;
    // The tinted columns by the row each tinted row is at now, worked out again after rows moved.
    mutable QHash<int, quint16> m_byRow;
    mutable bool m_byRowValid = true;
};
