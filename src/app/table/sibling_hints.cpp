// SPDX-License-Identifier: GPL-3.0-or-later
// The hints of the chip table.
#include "table/sibling_hints.h"

#include "table/cell_marks.h"
#include "table/chip_table_model.h"

#include <QTimer>

#include <algorithm>

using ChipKnowledge::Hint;

namespace {

// More changed cells than this are announced as one range.
constexpr int kSingleCells = 64;

// Keeps the table's hints in step with its rows. A relevant model signal marks the hints stale and
// schedules one run, which works them out, notes the cells that differ from the previous result
// and announces those through the model's own dataChanged. A query that comes earlier does the
// working out itself and leaves the noted cells for the scheduled run to announce. Signals
// therefore have to reach changed() before a query can see their effect.
bool touchesSiblings(int left, int right)
{
    for (int c = left; c <= right; ++c) {
        if (c == ChipFormat::ColType || ChipKnowledge::isCodeColumn(c))
            return true;
    }
    return false;
}

} // namespace

SiblingHints::SiblingHints(ChipTableModel *model) : QObject(model), m_model(model)
{
    // The flag stays set until the next announce(), which drops the noted cells and clears it.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_quiet = true;
        changed();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &SiblingHints::changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SiblingHints::changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SiblingHints::changed);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                // A change of marks or colours alone leaves every text as it was.
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return;
                if (touchesSiblings(topLeft.column(), bottomRight.column()))
                    changed();
            });
}

bool SiblingHints::hasHint(int row, int column) const
{
    update();
    return m_byCell.contains(cellKey(row, column));
}

QString SiblingHints::message(int row, int column) const
{
    update();
    const auto found = m_byCell.constFind(cellKey(row, column));
    return found == m_byCell.constEnd() ? QString() : ChipKnowledge::hintMessage(m_hints.at(found.value()));
}

const QVector<Hint> &SiblingHints::hints() const
{
    update();
    return m_hints;
}

void SiblingHints::changed()
{
    // This is set even when a run is already waiting: a query may have refreshed the hints since
    // then, and the waiting run would otherwise find nothing to do.
    m_stale = true;
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The zero timer fires once control is back in the event loop, so a step that sends hundreds
    // of signals costs one pass over the table. With this object as context, the call is dropped
    // if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        update();
        announce();
    });
}

void SiblingHints::update() const
{
    if (!m_stale)
        return;
    m_stale = false;
    const ChipTableModel *model = m_model;
    QVector<Hint> hints = ChipKnowledge::siblingHints(
        model->rowCount(), [model](int row, int column) { return model->text(row, column); });
    QHash<qint64, int> byCell;
    byCell.reserve(hints.size());
    for (int i = 0; i < hints.size(); ++i)
        byCell.insert(cellKey(hints.at(i).row, hints.at(i).column), i);
    // The cells whose hint came, went or says something else.
    for (auto it = m_byCell.cbegin(); it != m_byCell.cend(); ++it) {
        // Indexes in m_byCell refer to the old m_hints and those in byCell to the new list, so
        // each must be read with its own list.
        const auto now = byCell.constFind(it.key());
        const Hint &was = m_hints.at(it.value());
        if (now == byCell.constEnd() || !(hints.at(now.value()) == was))
            m_unannounced.append(QPoint(was.column, was.row));
    }
    // Cells that had a hint before were compared above, so only new ones are added here and no
    // cell is noted twice in one pass.
    for (auto it = byCell.cbegin(); it != byCell.cend(); ++it) {
        if (!m_byCell.contains(it.key()))
            m_unannounced.append(QPoint(hints.at(it.value()).column, hints.at(it.value()).row));
    }
    // Both members are replaced together, and only after the comparisons, which still need the old
    // pair.
    m_hints = std::move(hints);
    m_byCell = std::move(byCell);
}

void SiblingHints::announce()
{
    QVector<QPoint> cells;
    // Emptying the member first means that cells noted while the signals below are handled wait
    // for a later announcement, and that a quiet run discards its cells.
    cells.swap(m_unannounced);
    if (m_quiet) {
        m_quiet = false;
        return;
    }
    const int rows = m_model->rowCount();
    // A noted cell may lie in a row that is gone: after a table shrinks from 10 rows to 8, a lost
    // hint in row 9 has no cell to announce.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [rows](const QPoint &p) { return p.y() >= rows; }),
                cells.end());
    if (cells.isEmpty())
        return;
    // No display or edit role is named, so this object's own dataChanged handler ignores the
    // signal; otherwise each announcement would schedule another run.
    const QVector<int> roles { CellMarks::HintRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole };
    if (cells.size() <= kSingleCells) {
        for (const QPoint &p : cells)
            emit m_model->dataChanged(m_model->index(p.y(), p.x()), m_model->index(p.y(), p.x()), roles);
        return;
    }
    // The range is the smallest block around the cells: changes at row 10, column 3 and row 900,
    // column 5 announce rows 10 to 900 in columns 3 to 5, cells without a change included.
    int top = rows;
    int bottom = -1;
    int left = ChipFormat::ColumnCount;
    int right = -1;
    for (const QPoint &p : cells) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    emit m_model->dataChanged(m_model->index(top, left), m_model->index(bottom, right), roles);
}
