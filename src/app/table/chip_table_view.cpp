// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view.
#include "table/chip_table_view.h"

#include "table/change_tint.h"

#include <QPaintEvent>
#include <QPainter>

ChipTableView::ChipTableView(QWidget *parent) : QTableView(parent)
{
}

void ChipTableView::commitCurrentEditor()
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ChipTableView::setChangeTint(ChangeTint *tint)
{
    m_tint = tint;
    viewport()->update();
}

void ChipTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!m_tint || m_tint->isEmpty())
        return;
    QPainter painter(viewport());
    m_tint->paint(&painter, event->rect());
}
