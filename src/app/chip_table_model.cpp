// The chip table model. Row operations move item pointers with the model's signals held back and
// announce the result once, so that a command touching thousands of rows of a long table costs one
// pass over the table instead of one shift of the table per row.
#include "chip_table_model.h"

#include "cell_marks.h"
#include "column_help.h"
#include "table_commands.h"
#include "type_colour.h"

#include <QBrush>
#include <QUndoStack>

#include <algorithm>

using namespace ChipFormat;

namespace {

constexpr int kColumns = ChipFormat::ColumnCount;

int popCount(quint16 v)
{
    int n = 0;
    for (; v; v &= quint16(v - 1))
        ++n;
    return n;
}

// Holds the model's signals back for the life of the object.
class SignalHold {
public:
    explicit SignalHold(QObject *o) : m_o(o), m_was(o->blockSignals(true)) { }
    ~SignalHold() { m_o->blockSignals(m_was); }

private:
    QObject *m_o;
    bool m_was;
};

} // namespace

QVariant ChipItem::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_text;
    return QStandardItem::data(role);
}

void ChipItem::setData(const QVariant &value, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        QStandardItem::setData(value, role);
        return;
    }
    const QString text = value.toString();
    if (text == m_text && text.isNull() == m_text.isNull())
        return; // an equal text reports no change
    m_text = text;
    QStandardItemModel *m = model();
    if (!m)
        return;
    const QModelIndex at = index();
    if (at.isValid()) // announced as a change of the text roles only, as the standard item does
        emit m->dataChanged(at, at, { Qt::DisplayRole, Qt::EditRole });
    else // a header item: the standard item keeps the label too and announces the header change
        QStandardItem::setData(value, role);
}

ChipTableModel::ChipTableModel(QObject *parent) : QStandardItemModel(parent)
{
    setItemPrototype(new ChipItem);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ChipTableModel::onRowsInserted);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ChipTableModel::onRowsRemoved);
    connect(this, &QAbstractItemModel::dataChanged, this, &ChipTableModel::onOwnDataChanged);
}

ChipTableModel::~ChipTableModel() = default;

QVariant ChipTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString::number(section);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return shownColumnLabel(QStandardItemModel::headerData(section, orientation, role).toString());
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section < columnCount()) {
        const QString help = columnHelp(section);
        if (!help.isEmpty())
            return help;
    }
    return QStandardItemModel::headerData(section, orientation, role);
}

bool ChipTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && m_undo && !m_direct && index.isValid() && !index.parent().isValid()) {
        const QString before = text(index.row(), index.column());
        const QString after = value.toString();
        if (before == after && itemFromIndex(index))
            return true; // nothing changes: no step to undo
        m_undo->push(new CellEditCommand(this, index.row(), index.column(), before, after));
        return true;
    }
    return QStandardItemModel::setData(index, value, role);
}

QVariant ChipTableModel::data(const QModelIndex &index, int role) const
{
    if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole || role == CellMarks::ProblemRole)
        && index.isValid() && !index.parent().isValid()) {
        const int row = index.row();
        const int column = index.column();
        if (role == CellMarks::ProblemRole)
            return cellHasProblem(row, column);
        if (role == Qt::ForegroundRole) {
            if (cellHasProblem(row, column))
                return QBrush(CellMarks::problemText());
            // A Type cell whose colour is too light for the table's green gets a darker green.
            const QVariant background = QStandardItemModel::data(index, Qt::BackgroundRole);
            if (background.canConvert<QBrush>()) {
                const QColor text = CellMarks::textOn(background.value<QBrush>().color());
                if (text != CellMarks::tableText())
                    return QBrush(text);
            }
        } else {
            QString tip = cellProblemText(row, column);
            if (column == ColJedec) {
                const int earlier = earlierSameJedec(row);
                if (earlier >= 0) {
                    const QString note = tr("Same JEDEC ID as row %1").arg(earlier);
                    tip = tip.isEmpty() ? note : tip + QLatin1Char('\n') + note;
                }
            }
            if (!tip.isEmpty())
                return tip;
        }
    }
    return QStandardItemModel::data(index, role);
}

QString ChipTableModel::text(int row, int column) const
{
    const QStandardItem *it = item(row, column);
    if (!it)
        return QString();
    return it->type() == ChipItem::Type ? static_cast<const ChipItem *>(it)->chipText() : it->text();
}

chip_data ChipTableModel::rowData(int row) const
{
    chip_data c;
    for (int col = 0; col < kColumns; ++col)
        c.column(col) = text(row, col);
    return c;
}

void ChipTableModel::setTextDirect(int row, int column, const QString &text)
{
    const bool was = m_direct;
    m_direct = true;
    QStandardItemModel::setData(index(row, column), text, Qt::EditRole);
    m_direct = was;
}

RowItems ChipTableModel::makeRow(const QStringList &texts)
{
    RowItems items(kColumns);
    for (int col = 0; col < kColumns; ++col)
        items[col] = new ChipItem(col < texts.size() ? texts.at(col) : QString());
    colourTypeCell(items[ColType], texts.value(ColType), OtherTypeText::White);
    return items;
}

RowItems ChipTableModel::cloneRow(int row) const
{
    RowItems items(kColumns);
    for (int col = 0; col < kColumns; ++col) {
        const QStandardItem *it = item(row, col);
        items[col] = it ? it->clone() : new ChipItem;
    }
    return items;
}

void ChipTableModel::loadRows(const QVector<chip_data> &rows)
{
    beginResetModel();
    {
        SignalHold hold(this);
        removeRows(0, rowCount());
        setColumnCount(kColumns);
        setRowCount(rows.size());
        m_marks.fill(0, rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const chip_data &c = rows.at(r);
            for (int col = 0; col < kColumns; ++col) {
                auto *it = new ChipItem(c.column(col));
                if (col == ColType)
                    colourTypeCell(it, c.chipTypeTxt, OtherTypeText::NoBackground);
                setItem(r, col, it);
            }
        }
    }
    m_problemCount = 0;
    m_marksValid = true;
    for (int r = 0; r < rows.size(); ++r) {
        quint16 mask = 0;
        for (const CellProblem &p : checkProblems(rows.at(r)))
            mask |= quint16(1u << p.column);
        m_marks[r] = mask;
        m_problemCount += popCount(mask);
    }
    m_marksValid = false;
    endResetModel();
    emit problemCountChanged(m_problemCount);
}

void ChipTableModel::placeItems(int row, const RowItems &items)
{
    for (int col = 0; col < kColumns; ++col)
        setItem(row, col, items.at(col));
}

RowItems ChipTableModel::takeItems(int row)
{
    RowItems items(kColumns);
    for (int col = 0; col < kColumns; ++col)
        items[col] = takeItem(row, col);
    return items;
}

void ChipTableModel::emitRowsChanged(int first, int last)
{
    if (first > last)
        return;
    m_marksValid = true;
    emit dataChanged(index(first, 0), index(last, kColumns - 1));
    m_marksValid = false;
}

void ChipTableModel::insertRowItems(const QVector<int> &positions, const QVector<RowItems> &rows,
                                    const QVector<quint16> *marks)
{
    Q_ASSERT(positions.size() == rows.size());
    if (marks && marks->size() != rows.size())
        marks = nullptr;
    const int k = positions.size();
    if (k == 0)
        return;
    const int n = rowCount();
    // Empty rows at the end first (cheap, and the view learns the new row count), then every row
    // from the first insertion point down is moved to its final place, bottom up.
    m_marksValid = true;
    insertRows(n, k);
    m_marksValid = false;
    int pending = k - 1;
    int src = n - 1;
    {
        SignalHold hold(this);
        for (int f = n + k - 1; pending >= 0; --f) {
            if (f == positions.at(pending)) {
                placeItems(f, rows.at(pending));
                m_marks[f] = 0;
                --pending;
            } else {
                placeItems(f, takeItems(src));
                m_marks[f] = m_marks.at(src);
                --src;
            }
        }
    }
    // The inserted rows are checked, or take back the marks they had; the moved ones keep theirs.
    int count = m_problemCount;
    for (int i = 0; i < k; ++i) {
        const int r = positions.at(i);
        quint16 mask = 0;
        if (marks) {
            mask = marks->at(i);
        } else {
            for (const CellProblem &p : checkProblems(rowData(r)))
                mask |= quint16(1u << p.column);
        }
        m_marks[r] = mask;
        count += popCount(mask);
    }
    emitRowsChanged(positions.first(), n + k - 1);
    if (count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(count);
    }
}

QVector<RowItems> ChipTableModel::takeRowItems(const QVector<int> &positions, QVector<quint16> *marks)
{
    QVector<RowItems> taken;
    const int k = positions.size();
    if (marks)
        marks->clear();
    if (k == 0)
        return taken;
    const int n = rowCount();
    taken.reserve(k);
    if (marks)
        marks->reserve(k);
    int count = m_problemCount;
    {
        SignalHold hold(this);
        int next = 0;
        int write = positions.first();
        for (int r = positions.first(); r < n; ++r) {
            if (next < k && r == positions.at(next)) {
                taken.append(takeItems(r));
                count -= popCount(m_marks.at(r));
                if (marks)
                    marks->append(m_marks.at(r));
                ++next;
                continue;
            }
            placeItems(write, takeItems(r));
            m_marks[write] = m_marks.at(r);
            ++write;
        }
    }
    // The emptied rows are now the last k; removing them from the end shifts nothing.
    m_marksValid = true;
    removeRows(n - k, k);
    m_marksValid = false;
    emitRowsChanged(positions.first(), n - k - 1);
    if (count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(count);
    }
    return taken;
}

void ChipTableModel::moveBlocks(const QVector<QPair<int, int>> &blocks, int delta)
{
    if (blocks.isEmpty())
        return;
    int lo = rowCount();
    int hi = -1;
    {
        SignalHold hold(this);
        for (const auto &b : blocks) {
            const int first = b.first;
            const int last = b.second;
            if (delta < 0) {
                // The row above the block goes below it.
                const RowItems passed = takeItems(first - 1);
                const quint16 passedMask = m_marks.at(first - 1);
                for (int r = first; r <= last; ++r) {
                    placeItems(r - 1, takeItems(r));
                    m_marks[r - 1] = m_marks.at(r);
                }
                placeItems(last, passed);
                m_marks[last] = passedMask;
                lo = std::min(lo, first - 1);
                hi = std::max(hi, last);
            } else {
                const RowItems passed = takeItems(last + 1);
                const quint16 passedMask = m_marks.at(last + 1);
                for (int r = last; r >= first; --r) {
                    placeItems(r + 1, takeItems(r));
                    m_marks[r + 1] = m_marks.at(r);
                }
                placeItems(first, passed);
                m_marks[first] = passedMask;
                lo = std::min(lo, first);
                hi = std::max(hi, last + 1);
            }
        }
    }
    emitRowsChanged(lo, hi);
}

bool ChipTableModel::cellHasProblem(int row, int column) const
{
    return row >= 0 && row < m_marks.size() && (m_marks.at(row) & (1u << column));
}

QString ChipTableModel::cellProblemText(int row, int column) const
{
    if (!cellHasProblem(row, column))
        return QString();
    const QString message = cellProblem(rowData(row), column);
    return message.isEmpty() ? QString() : shownColumnName(column) + QLatin1String(": ") + message;
}

int ChipTableModel::earlierSameJedec(int row) const
{
    const QString id = text(row, ColJedec);
    if (id.isEmpty() || id.compare(QLatin1String("0x000000"), Qt::CaseInsensitive) == 0)
        return -1;
    for (int r = 0; r < row; ++r) {
        if (text(r, ColJedec).compare(id, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

quint16 ChipTableModel::rowMask(int row) const
{
    quint16 mask = 0;
    const chip_data c = rowData(row);
    for (const CellProblem &p : checkProblems(c))
        mask |= quint16(1u << p.column);
    return mask;
}

void ChipTableModel::recheckRows(int first, int last)
{
    int count = m_problemCount;
    for (int r = first; r <= last && r < m_marks.size(); ++r) {
        const quint16 mask = rowMask(r);
        count += popCount(mask) - popCount(m_marks.at(r));
        m_marks[r] = mask;
    }
    if (count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(count);
    }
}

void ChipTableModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    m_marks.insert(first, last - first + 1, 0);
    if (!m_marksValid)
        recheckRows(first, last);
}

void ChipTableModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    int count = m_problemCount;
    for (int r = first; r <= last && r < m_marks.size(); ++r)
        count -= popCount(m_marks.at(r));
    m_marks.remove(first, std::min(last, m_marks.size() - 1) - first + 1);
    if (!m_marksValid && count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(count);
    }
}

void ChipTableModel::onOwnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QVector<int> &roles)
{
    if (m_marksValid || topLeft.parent().isValid())
        return;
    // A colour change alone leaves every text as it was.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    recheckRows(topLeft.row(), bottomRight.row());
}
