// Selecting rows of the table view in tests: through the selection model, or by clicking the row
// header as a person does.
#pragma once

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

namespace ViewHelper {

// Selects whole rows one after another, as separate pieces in this order; the last is current.
inline void selectRows(QTableView *v, const QVector<int> &rows)
{
    QItemSelectionModel *sm = v->selectionModel();
    sm->clearSelection();
    for (int r : rows)
        sm->setCurrentIndex(v->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline void clickRowHeader(QTableView *v, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QHeaderView *header = v->verticalHeader();
    const QPoint at(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
}

} // namespace ViewHelper
