// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of changed cells, painted over the table view's cells.
#include "table/change_tint.h"

#include "table/cell_marks.h"
#include "table/chip_table_view.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace {

// A dark amber frame: at least 3:1 against white, every type colour and the selection. The inside
// of the cell is left as the view drew it, because any wash over the text would take the green
// text on the lighter type colours below a readable contrast.
const QColor kBorder(160, 80, 0);

} // namespace

QColor ChangeTint::borderColour()
{
    return kBorder;
}

ChangeTint::ChangeTint(ChipTableView *view) : QObject(view), m_view(view)
{
    m_view->setChangeTint(this);
}

void ChangeTint::setRows(const QVector<Row> &rows)
{
    m_rows = rows;
    m_view->viewport()->update();
}

quint16 ChangeTint::tintedColumns(int row) const
{
    for (const Row &r : m_rows) {
        if (r.index.isValid() && r.index.row() == row)
            return r.columns;
    }
    return 0;
}

void ChangeTint::paint(QPainter *painter, const QRect &area) const
{
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    painter->save();
    painter->setClipRect(area);
    QPen pen(kBorder);
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    const QHeaderView *rows = m_view->verticalHeader();
    for (const Row &r : qAsConst(m_rows)) {
        if (!r.index.isValid() || r.index.model() != model)
            continue;
        const int row = r.index.row();
        const int top = rows->sectionViewportPosition(row);
        if (top > area.bottom() || top + rows->sectionSize(row) < area.top())
            continue;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!(r.columns & (1u << c)))
                continue;
            const QRect cell = m_view->visualRect(model->index(row, c));
            if (!cell.intersects(area))
                continue;
            // The top right corner stays clear, where a problem cell carries its mark: the same
            // triangle, whether or not the cell has one.
            const int side = CellMarks::problemMarkSide(cell);
            const QRect in = cell.adjusted(1, 1, -2, -2);
            QPolygon outline;
            outline << QPoint(in.right() + 1 - side, in.top()) << in.topLeft() << in.bottomLeft()
                    << in.bottomRight() << QPoint(in.right(), in.top() + side);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawPolyline(outline);
        }
    }
    painter->restore();
}
