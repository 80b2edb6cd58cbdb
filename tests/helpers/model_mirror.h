// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of a table model's texts that learns of changes only from the model's signals, as a view
// or a proxy model does: rows inserted or removed, data changed, and rearrangements, for which it
// moves its rows where the model moved the persistent indexes and reads nothing again. When the
// copy and the model differ, a change went unannounced or was announced wrong.
#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVector>

class ModelMirror : public QObject {
public:
    explicit ModelMirror(QAbstractItemModel *model) : m_model(model)
    {
        for (int r = 0; r < model->rowCount(); ++r)
            m_rows.append(readRow(r));
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    for (int r = first; r <= last; ++r)
                        m_rows.insert(r, readRow(r));
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { m_rows.remove(first, last - first + 1); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
                        for (int c = topLeft.column(); c <= bottomRight.column(); ++c)
                            m_rows[r][c] = text(r, c);
                });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            m_held.clear();
            for (int r = 0; r < m_model->rowCount(); ++r)
                m_held.append(QPersistentModelIndex(m_model->index(r, 0)));
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            QVector<QStringList> moved(m_rows.size());
            for (int r = 0; r < m_held.size(); ++r) {
                if (!m_held.at(r).isValid() || m_held.at(r).row() >= moved.size()) {
                    ++m_lostRows;
                    continue;
                }
                moved[m_held.at(r).row()] = m_rows.at(r);
            }
            m_rows = moved;
            m_held.clear();
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_rows.clear();
            for (int r = 0; r < m_model->rowCount(); ++r)
                m_rows.append(readRow(r));
        });
    }

    // Empty when the copy agrees with the model; else the first row where they differ.
    QString difference() const
    {
        if (m_lostRows > 0)
            return QStringLiteral("%1 rows lost in a rearrangement").arg(m_lostRows);
        if (m_rows.size() != m_model->rowCount())
            return QStringLiteral("the copy has %1 rows, the model %2")
                .arg(m_rows.size())
                .arg(m_model->rowCount());
        for (int r = 0; r < m_rows.size(); ++r) {
            if (m_rows.at(r) != readRow(r))
                return QStringLiteral("row %1 is \"%2\" in the copy, \"%3\" in the model")
                    .arg(r)
                    .arg(m_rows.at(r).join(QLatin1Char('|')), readRow(r).join(QLatin1Char('|')));
        }
        return QString();
    }

private:
    QString text(int row, int column) const { return m_model->index(row, column).data().toString(); }
    QStringList readRow(int row) const
    {
        QStringList cells;
        for (int c = 0; c < m_model->columnCount(); ++c)
            cells << text(row, c);
        return cells;
    }

    QAbstractItemModel *m_model;
    QVector<QStringList> m_rows;
    QVector<QPersistentModelIndex> m_held;
    int m_lostRows = 0;
};
