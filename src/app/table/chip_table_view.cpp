// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's view.
#include "table/chip_table_view.h"

#include "table/delegates.h"

#include <QComboBox>
#include <QKeyEvent>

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

bool ChipTableView::openCurrentList()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !qobject_cast<chComboDelegate *>(itemDelegateForColumn(index.column())))
        return false;
    if (!indexWidget(index))
        edit(index);
    auto *combo = qobject_cast<QComboBox *>(indexWidget(index));
    if (!combo)
        return false;
    combo->showPopup();
    return true;
}

void ChipTableView::keyPressEvent(QKeyEvent *event)
{
    // As in a spreadsheet's list cells: the list opens without opening the editor first. An open
    // editor takes the key itself.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
        && openCurrentList()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
