// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of changed cells, given to the model's cells as their frame role.
#include "table/change_tint.h"

#include "table/chip_table_model.h"

#include <QAbstractItemView>

ChangeTint::ChangeTint(ChipTableModel *model, QAbstractItemView *view)
    : QObject(view), m_model(model), m_view(view)
{
    m_model->setFramedCells([this](int row, int column) { return (tintedColumns(row) >> column) & 1u; });
    // A tinted row's index follows its row; where it is now is looked up again after any move.
    auto moved = [this] { m_byRowValid = false; };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, moved);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, moved);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, moved);
    connect(m_model, &QAbstractItemModel::modelReset, this, moved);
}

ChangeTint::~ChangeTint()
{
    if (m_model)
        m_model->setFramedCells(nullptr);
}

void ChangeTint::setRows(const QVector<Row> &rows)
{
    m_rows = rows;
    m_byRowValid = false;
    m_view->viewport()->update();
}

quint16 ChangeTint::tintedColumns(int row) const
{
    if (m_rows.isEmpty())
        return 0;
    if (!m_byRowValid) {
        m_byRow.clear();
        for (const Row &r : m_rows) {
            if (r.index.isValid() && r.index.model() == m_model)
                m_byRow.insert(r.index.row(), r.columns);
        }
        m_byRowValid = true;
    }
    return m_byRow.value(row, 0);
}
