// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view.
#include "table/chip_table_view.h"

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
