// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the cells a comparison found changed: the table view draws them over its cells
// after it painted them, so that the type colours, check marks and delegates underneath stay as
// they are.
#pragma once

#include <QColor>
#include <QObject>
#include <QPersistentModelIndex>
#include <QVector>

class ChipTableView;
class QPainter;
class QRect;

class ChangeTint : public QObject {
    Q_OBJECT
public:
    explicit ChangeTint(ChipTableView *view);

    struct Row {
        QPersistentModelIndex index; // column 0 of the row, so that the tint follows the row
        quint16 columns; // one bit per tinted column
    };
    // Tints these cells from now on; an empty list tints nothing.
    void setRows(const QVector<Row> &rows);
    void clear() { setRows({}); }
    // The columns tinted in a row of the table (0 when none), for tests and tool tips.
    quint16 tintedColumns(int row) const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The colour of the frame drawn around a changed cell.
    static QColor borderColour();

    // Draws the frames that fall into area of the view's viewport.
    void paint(QPainter *painter, const QRect &area) const;

private:
    ChipTableView *m_view;
    QVector<Row> m_rows;
};
