// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table model. Row operations move the cells' contents between items that stay in place,
// as "How rows move" in the header says, so that a command touching thousands of rows of a long
// table costs one pass over the table instead of one shift of the table per row.
#include "table/chip_table_model.h"

#include "chip_key.h"
#include "table/cell_marks.h"
#include "table/column_help.h"
#include "table/maker_names.h"
#include "table/sibling_hints.h"
#include "table/type_colour.h"

#include <QBrush>
#include <QScopedValueRollback>

#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// Rows that go in or out as at most this many blocks are inserted or removed where they are: each
// block shifts the rows below it in the model's list of items, one move of pointers, where a
// rearrangement moves the content of every cell below the first block (see "How rows move").
constexpr int kFewBlocks = 8;

// The blocks of adjacent rows among these positions (ascending), as [index of the first in
// positions, count] pairs; more than kFewBlocks + 1 are not counted.
QVector<QPair<int, int>> fewBlocks(const QVector<int> &positions)
{
    QVector<QPair<int, int>> blocks;
    for (int i = 0; i < positions.size() && blocks.size() <= kFewBlocks;) {
        int j = i + 1;
        while (j < positions.size() && positions.at(j) == positions.at(j - 1) + 1)
            ++j;
        blocks.append(qMakePair(i, j - i));
        i = j;
    }
    return blocks;
}

// A table is millions of small blocks: the items, their private parts and their texts. The C
// library keeps small freed blocks apart, each size in a list of its own that hands out the block
// freed last first; so the items of a table opened after another would each take one of the old
// table's blocks in turn, a row's cells strewn over the whole heap, and every later pass over the
// rows would wait on memory, two to three times as long. Without those lists a freed block merges
// with its free neighbours at once, and the next table is laid out row after row, as the first was.
void keepFreedBlocksMerged()
{
#ifdef __GLIBC__
    static const bool set = mallopt(M_MXFAST, 0) == 1;
    Q_UNUSED(set);
#endif
}

} // namespace

QVariant ChipItem::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_text;
    return QStandardItem::data(role);
}

void ChipItem::takeContent(QStandardItem &from)
{
    QStandardItem::operator=(from);
    if (from.type() == Type)
        m_text = std::move(static_cast<ChipItem &>(from).m_text);
    else
        m_text = from.text();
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

ChipTableModel::ChipTableModel(QObject *parent) : QStandardItemModel(parent), m_hints(new SiblingHints(this))
{
    keepFreedBlocksMerged();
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
    // A screen reader reads the column's name in words ("Block size"), not the label's lines.
    if (orientation == Qt::Horizontal && role == Qt::AccessibleTextRole && section >= 0 && section < kColumns)
        return shownColumnName(section);
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section < columnCount()) {
        const QString help = columnHelp(section);
        if (!help.isEmpty())
            return help;
    }
    return QStandardItemModel::headerData(section, orientation, role);
}

bool ChipTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && m_recordEdit && !m_direct && index.isValid() && !index.parent().isValid()) {
        const QString before = text(index.row(), index.column());
        const QString after = value.toString();
        if (before == after && itemFromIndex(index))
            return true; // nothing changes: no step to undo
        m_recordEdit(index.row(), index.column(), before, after);
        return true;
    }
    return QStandardItemModel::setData(index, value, role);
}

QVariant ChipTableModel::data(const QModelIndex &index, int role) const
{
    if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole || role == CellMarks::ProblemRole
         || role == CellMarks::ProblemTextRole || role == CellMarks::HintRole || role == CellMarks::FrameRole
         || role == Qt::AccessibleDescriptionRole)
        && index.isValid() && !index.parent().isValid()) {
        const int row = index.row();
        const int column = index.column();
        if (role == CellMarks::ProblemRole)
            return cellHasProblem(row, column);
        if (role == CellMarks::FrameRole)
            return m_framed && m_framed(row, column);
        if (role == CellMarks::HintRole)
            return cellHasHint(row, column);
        if (role == CellMarks::ProblemTextRole)
            return cellProblemMessage(row, column);
        if (role == Qt::AccessibleDescriptionRole) {
            // What the marks and the tool tip show, said to a screen reader: that the cell is
            // marked, and why.
            QStringList said;
            if (cellHasProblem(row, column))
                said << tr("Marked as a problem: %1").arg(cellProblemMessage(row, column));
            const QString hint = cellHintText(row, column);
            if (!hint.isEmpty())
                said << tr("Hint: %1").arg(hint);
            const int earlier = column == ColJedec ? earlierSameJedec(row) : -1;
            if (earlier >= 0)
                said << tr("Same JEDEC ID as row %1").arg(earlier);
            if (said.isEmpty())
                return QStandardItemModel::data(index, role);
            return said.join(QLatin1Char('\n'));
        }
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
            QStringList tip;
            tip << cellProblemText(row, column) << cellHintText(row, column);
            if (column == ColJedec) {
                const int earlier = earlierSameJedec(row);
                if (earlier >= 0)
                    tip << tr("Same JEDEC ID as row %1").arg(earlier);
                tip << makersNote(text(row, column));
            }
            tip.removeAll(QString());
            if (!tip.isEmpty())
                return tip.join(QLatin1Char('\n'));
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
    const QScopedValueRollback<bool> direct(m_direct, true);
    QStandardItemModel::setData(index(row, column), text, Qt::EditRole);
}

void ChipTableModel::setTexts(const QVector<CellText> &cells)
{
    if (cells.isEmpty())
        return;
    int top = rowCount();
    int bottom = -1;
    int left = kColumns;
    int right = -1;
    {
        const QSignalBlocker blocker(this);
        for (const CellText &c : cells) {
            if (c.row < 0 || c.row >= rowCount() || c.column < 0 || c.column >= kColumns)
                continue;
            cell(c.row, c.column)->setData(c.text, Qt::EditRole);
            top = std::min(top, c.row);
            bottom = std::max(bottom, c.row);
            left = std::min(left, c.column);
            right = std::max(right, c.column);
        }
    }
    if (bottom < 0)
        return;
    recheckRows(top, bottom);
    if (left <= ColName) {
        renumberKeys(top, bottom);
        refreshKeys();
    }
    const QScopedValueRollback<bool> marksKept(m_marksKept, true);
    emit dataChanged(index(top, left), index(bottom, right), { Qt::DisplayRole, Qt::EditRole });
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

RowMarks ChipTableModel::rowMarks(const QVector<int> &rows) const
{
    RowMarks marks;
    marks.keyList = m_keyNumbers.list();
    marks.problems.reserve(rows.size());
    marks.keys.reserve(rows.size());
    for (int r : rows) {
        marks.problems.append(m_marks.value(r));
        marks.keys.append(m_keyOf.value(r));
    }
    return marks;
}

// What Open makes of each row before the table takes it: its items, its check marks and its key.
struct ChipTableModel::BuiltRows {
    QVector<QStandardItem *> items; // row after row, kColumns a row
    QVector<quint16> marks;
    QVector<ChipKey::Key> keys;
    QVector<quint64> keyHashes;
};

namespace {

// Rows are built in blocks of this many, by as many threads as the machine has cores (at most
// kMostBuilders); a table of fewer rows is built on the thread that asks.
constexpr int kBuildBlock = 4096;
constexpr int kMostBuilders = 8;

} // namespace

// The items of new rows are built on worker threads: items that are in no model yet belong to none,
// and their texts are shared, not copied. Each worker takes the next block of rows until none is
// left, so that one slow block holds up no other.
void ChipTableModel::buildRows(const QVector<chip_data> &rows, BuiltRows *built,
                               const std::function<void()> &meanwhile)
{
    const int n = rows.size();
    built->items.resize(n * kColumns);
    built->marks.resize(n);
    built->keys.resize(n);
    built->keyHashes.resize(n);
    // The threads write into the lists' own storage, each into its rows alone.
    QStandardItem **items = built->items.data();
    quint16 *marks = built->marks.data();
    ChipKey::Key *keys = built->keys.data();
    quint64 *keyHashes = built->keyHashes.data();
    const chip_data *from = rows.constData();
    auto buildBlock = [=](int block) {
        const int last = std::min(n, (block + 1) * kBuildBlock);
        for (int r = block * kBuildBlock; r < last; ++r) {
            const chip_data &c = from[r];
            for (int col = 0; col < kColumns; ++col) {
                auto *it = new ChipItem(c.column(col));
                if (col == ColType)
                    colourTypeCell(it, c.chipTypeTxt, OtherTypeText::NoBackground);
                items[r * kColumns + col] = it;
            }
            quint16 mask = 0;
            for (const CellProblem &p : checkProblems(c))
                mask |= quint16(1u << p.column);
            marks[r] = mask;
            keys[r] = ChipKey::keyOf(c);
            keyHashes[r] = ChipKey::hash64(keys[r]);
        }
    };
    const int blocks = (n + kBuildBlock - 1) / kBuildBlock;
    const int builders = std::min({ blocks, kMostBuilders, std::max(1, QThread::idealThreadCount()) });
    if (builders <= 1) {
        meanwhile();
        for (int block = 0; block < blocks; ++block)
            buildBlock(block);
        return;
    }
    std::atomic<int> next { 0 };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(builders));
    for (int i = 0; i < builders; ++i) {
        threads.emplace_back([&next, &buildBlock, blocks] {
            for (int block = next++; block < blocks; block = next++)
                buildBlock(block);
        });
    }
    meanwhile();
    for (std::thread &t : threads)
        t.join();
}

void ChipTableModel::loadRows(const QVector<chip_data> &rows)
{
    beginResetModel();
    BuiltRows built;
    {
        const QSignalBlocker blocker(this);
        // The old table is freed while the new rows are built.
        buildRows(rows, &built, [this] { removeRows(0, rowCount()); });
        setColumnCount(kColumns);
        setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            for (int col = 0; col < kColumns; ++col)
                setItem(r, col, built.items.at(r * kColumns + col));
        }
    }
    m_marks = std::move(built.marks);
    m_problemCount = 0;
    for (const quint16 mask : qAsConst(m_marks))
        m_problemCount += popCount(mask);
    m_keyNumbers.clear();
    m_keyOf.resize(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        m_keyOf[r] = m_keyNumbers.numberOf(built.keys.at(r), built.keyHashes.at(r));
    refreshKeys(false);
    endResetModel();
    emit problemCountChanged(problemCount());
}

ChipItem *ChipTableModel::cell(int row, int column)
{
    QStandardItem *it = item(row, column);
    if (it && it->type() == ChipItem::Type)
        return static_cast<ChipItem *>(it);
    // An empty place gets an item of the model's own type, its content kept, without a signal:
    // the caller announces what it changes.
    auto *chip = new ChipItem;
    if (it)
        chip->takeContent(*it);
    const QSignalBlocker blocker(this);
    setItem(row, column, chip);
    return chip;
}

ChipTableModel::RowCells ChipTableModel::rowCells(int row)
{
    RowCells cells;
    for (int col = 0; col < kColumns; ++col)
        cells[std::size_t(col)] = cell(row, col);
    return cells;
}

// Rearranges rows first.. so that row first + i shows what row source[i] showed, as one announced
// rearrangement: every persistent index in the range moves with its cell's content.
void ChipTableModel::permuteRows(int first, const QVector<int> &source)
{
    int lo = 0;
    int hi = source.size() - 1;
    while (lo <= hi && source.at(lo) == first + lo)
        ++lo;
    while (hi >= lo && source.at(hi) == first + hi)
        --hi;
    if (lo > hi)
        return; // nothing changes place
    const int base = first + lo;
    const int count = hi - lo + 1;
    // dest[i] is the row the content now in row base + i goes to.
    QVector<int> dest(count);
    for (int i = 0; i < count; ++i)
        dest[source.at(lo + i) - base] = base + i;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the announcement: whoever listens keeps its indexes as persistent ones now.
    QModelIndexList before;
    QModelIndexList after;
    const QModelIndexList held = persistentIndexList();
    for (const QModelIndex &at : held) {
        const int row = at.row();
        if (row < base || row >= base + count || at.parent().isValid())
            continue;
        before.append(at);
        after.append(index(dest.at(row - base), at.column()));
    }

    // Each cycle of the rearrangement: its first row's content is held aside, every row of the
    // cycle takes the content of the row it comes from, and the last takes the held content.
    // Each row's cells are looked up once: as the row a content goes from, they are the row the
    // next content goes to.
    QVector<char> placed(count, 0);
    std::array<ChipItem, kColumns> heldCells;
    for (int start = 0; start < count; ++start) {
        if (placed.at(start))
            continue;
        placed[start] = 1;
        if (source.at(lo + start) == base + start)
            continue;
        RowCells to = rowCells(base + start);
        for (int col = 0; col < kColumns; ++col)
            heldCells[std::size_t(col)].takeContent(*to[std::size_t(col)]);
        const quint16 heldMask = m_marks.at(base + start);
        const int heldKey = m_keyOf.at(base + start);
        int at = start;
        for (;;) {
            const int from = source.at(lo + at) - base;
            if (from == start)
                break;
            const RowCells cells = rowCells(base + from);
            for (int col = 0; col < kColumns; ++col)
                to[std::size_t(col)]->takeContent(*cells[std::size_t(col)]);
            m_marks[base + at] = m_marks.at(base + from);
            m_keyOf[base + at] = m_keyOf.at(base + from);
            placed[from] = 1;
            at = from;
            to = cells;
        }
        for (int col = 0; col < kColumns; ++col)
            to[std::size_t(col)]->takeContent(heldCells[std::size_t(col)]);
        m_marks[base + at] = heldMask;
        m_keyOf[base + at] = heldKey;
    }

    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ChipTableModel::insertRowItems(const QVector<int> &positions, const QVector<RowItems> &rows,
                                    const RowMarks *marks)
{
    Q_ASSERT(positions.size() == rows.size());
    if (marks && (marks->size() != rows.size() || marks->keys.size() != rows.size()))
        marks = nullptr;
    // Key numbers of another list (the table was replaced meanwhile) are read again from the texts.
    const bool keysKept = marks && marks->keyList == m_keyNumbers.list();
    const int k = positions.size();
    if (k == 0)
        return;
    const int n = rowCount();
    const QVector<QPair<int, int>> blocks = fewBlocks(positions);
    if (blocks.size() <= kFewBlocks) {
        int count = m_problemCount;
        for (const auto &block : blocks) {
            const int at = positions.at(block.first);
            {
                const QScopedValueRollback<bool> marksKept(m_marksKept, true);
                insertRows(at, block.second);
            }
            const QSignalBlocker blocker(this);
            for (int i = 0; i < block.second; ++i) {
                const RowItems &items = rows.at(block.first + i);
                for (int col = 0; col < kColumns; ++col)
                    setItem(at + i, col, col < items.size() && items.at(col) ? items.at(col) : new ChipItem);
                const quint16 mask = marks ? marks->problems.at(block.first + i) : rowMask(at + i);
                m_marks[at + i] = mask;
                count += popCount(mask);
                m_keyOf[at + i] = keysKept ? marks->keys.at(block.first + i) : keyNumber(at + i);
            }
        }
        // The rows were announced empty as they went in; now they hold their texts.
        for (const auto &block : blocks)
            announceRows(positions.at(block.first), positions.at(block.first) + block.second - 1);
        if (count != m_problemCount) {
            m_problemCount = count;
            emit problemCountChanged(problemCount());
        }
        refreshKeys();
        return;
    }
    // The new rows are appended, which shifts nothing, and take the given items.
    {
        const QScopedValueRollback<bool> marksKept(m_marksKept, true);
        insertRows(n, k);
    }
    {
        const QSignalBlocker blocker(this);
        for (int i = 0; i < k; ++i) {
            const RowItems &items = rows.at(i);
            for (int col = 0; col < kColumns; ++col)
                setItem(n + i, col, col < items.size() && items.at(col) ? items.at(col) : new ChipItem);
        }
    }
    // They are checked, or take back the marks they had.
    int count = m_problemCount;
    for (int i = 0; i < k; ++i) {
        const quint16 mask = marks ? marks->problems.at(i) : rowMask(n + i);
        m_marks[n + i] = mask;
        count += popCount(mask);
        m_keyOf[n + i] = keysKept ? marks->keys.at(i) : keyNumber(n + i);
    }
    // Then every row from the first insertion point down goes to its final place, and the rows
    // there are reported changed: the new ones took their texts, all of them their new places.
    const int first = positions.first();
    QVector<int> source(n + k - first);
    int pending = 0;
    int old = first;
    for (int f = first; f < n + k; ++f)
        source[f - first] = pending < k && positions.at(pending) == f ? n + pending++ : old++;
    permuteRows(first, source);
    announceRows(first, n + k - 1);
    if (count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(problemCount());
    }
    refreshKeys();
}

// Taking an item ends the persistent indexes on its place unannounced: those of rows first..last
// are set aside while take() runs and put back for the removal, which ends them as it announces it.
void ChipTableModel::setAsideWhileTaking(int first, int last, const std::function<void()> &take)
{
    static char setAside;
    QModelIndexList held;
    QModelIndexList aside;
    for (const QModelIndex &at : persistentIndexList()) {
        if (at.row() >= first && at.row() <= last && !at.parent().isValid()) {
            held.append(at);
            aside.append(createIndex(at.row(), at.column(), &setAside));
        }
    }
    changePersistentIndexList(held, aside);
    {
        const QSignalBlocker blocker(this);
        take();
    }
    changePersistentIndexList(aside, held);
}

QVector<RowItems> ChipTableModel::takeRowItems(const QVector<int> &positions, RowMarks *marks)
{
    QVector<RowItems> taken;
    const int k = positions.size();
    if (marks) {
        *marks = RowMarks();
        marks->keyList = m_keyNumbers.list();
    }
    if (k == 0)
        return taken;
    const int n = rowCount();
    int count = m_problemCount;
    const QVector<QPair<int, int>> blocks = fewBlocks(positions);
    if (blocks.size() <= kFewBlocks) {
        taken.resize(k);
        QVector<quint16> takenMarks(k);
        QVector<int> takenKeys(k);
        for (int b = blocks.size() - 1; b >= 0; --b) {
            const int at = positions.at(blocks.at(b).first);
            const int rows = blocks.at(b).second;
            setAsideWhileTaking(at, at + rows - 1, [&] {
                for (int i = 0; i < rows; ++i) {
                    RowItems items(kColumns);
                    for (int col = 0; col < kColumns; ++col)
                        items[col] = takeItem(at + i, col);
                    taken[blocks.at(b).first + i] = items;
                    takenMarks[blocks.at(b).first + i] = m_marks.at(at + i);
                    takenKeys[blocks.at(b).first + i] = m_keyOf.at(at + i);
                    count -= popCount(m_marks.at(at + i));
                }
            });
            const QScopedValueRollback<bool> marksKept(m_marksKept, true);
            removeRows(at, rows);
        }
        if (marks) {
            marks->problems = takenMarks;
            marks->keys = takenKeys;
        }
    } else {
        // The kept rows close up in their order and the removed ones go to the end, in theirs.
        const int first = positions.first();
        QVector<int> source;
        source.reserve(n - first);
        int next = 0;
        for (int r = first; r < n; ++r) {
            if (next < k && positions.at(next) == r)
                ++next;
            else
                source.append(r);
        }
        source += positions;
        permuteRows(first, source);

        taken.reserve(k);
        if (marks) {
            marks->problems.reserve(k);
            marks->keys.reserve(k);
        }
        setAsideWhileTaking(n - k, n - 1, [&] {
            for (int r = n - k; r < n; ++r) {
                RowItems items(kColumns);
                for (int col = 0; col < kColumns; ++col)
                    items[col] = takeItem(r, col);
                taken.append(items);
                count -= popCount(m_marks.at(r));
                if (marks) {
                    marks->problems.append(m_marks.at(r));
                    marks->keys.append(m_keyOf.at(r));
                }
            }
        });
        // Removing the last rows shifts nothing.
        {
            const QScopedValueRollback<bool> marksKept(m_marksKept, true);
            removeRows(n - k, k);
        }
        announceRows(first, n - k - 1);
    }
    if (count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(problemCount());
    }
    refreshKeys();
    return taken;
}

void ChipTableModel::permute(const QVector<int> &source)
{
    if (source.size() != rowCount() || source.isEmpty())
        return;
    permuteRows(0, source);
    announceRows(0, rowCount() - 1);
    refreshKeys();
}

void ChipTableModel::moveBlocks(const QVector<QPair<int, int>> &blocks, int delta)
{
    if (blocks.isEmpty())
        return;
    int lo = rowCount();
    int hi = -1;
    for (const auto &b : blocks) {
        lo = std::min(lo, delta < 0 ? b.first - 1 : b.first);
        hi = std::max(hi, delta < 0 ? b.second : b.second + 1);
    }
    QVector<int> source(hi - lo + 1);
    std::iota(source.begin(), source.end(), lo);
    for (const auto &b : blocks) {
        if (delta < 0) {
            // The row above the block goes below it.
            for (int r = b.first; r <= b.second; ++r)
                source[r - 1 - lo] = r;
            source[b.second - lo] = b.first - 1;
        } else {
            for (int r = b.first; r <= b.second; ++r)
                source[r + 1 - lo] = r;
            source[b.first - lo] = b.second + 1;
        }
    }
    permuteRows(lo, source);
    announceRows(lo, hi);
    // Which of two rows of one key is the earlier can change.
    refreshKeys();
}

// Rows that took other contents are reported changed, so that whoever follows the data, not only
// the rows, sees them too: the window recolours their Type cells. Their check marks came with them.
void ChipTableModel::announceRows(int first, int last)
{
    if (first > last)
        return;
    const QScopedValueRollback<bool> marksKept(m_marksKept, true);
    const QScopedValueRollback<bool> withColours(m_announcingContent, true);
    emit dataChanged(index(first, 0), index(last, kColumns - 1));
}

bool ChipTableModel::cellHasProblem(int row, int column) const
{
    if (row < 0 || row >= m_marks.size())
        return false;
    const quint16 bit = quint16(1u << column);
    return (m_marks.at(row) & bit) || (row < m_keyMarks.size() && (m_keyMarks.at(row) & bit));
}

QString ChipTableModel::cellProblemMessage(int row, int column) const
{
    if (!cellHasProblem(row, column))
        return QString();
    for (const CellProblem &p : ChipKey::rowProblems(rowData(row), sameChipRow(row))) {
        if (p.column == column)
            return p.message;
    }
    return QString();
}

int ChipTableModel::rowsOfKnownKeys(const QVector<QStringList> &rows) const
{
    // Each number's rows in the table, less those already paired with one of the given rows.
    QVector<int> unpaired(m_keyNumbers.count(), 0);
    for (const int number : m_keyOf)
        ++unpaired[number];
    int known = 0;
    for (const QStringList &texts : rows) {
        const int number = m_keyNumbers.find(
            ChipKey::keyOf(texts.value(ColType), texts.value(ColManuf), texts.value(ColName)));
        if (number >= 0 && unpaired.at(number) > 0) {
            --unpaired[number];
            ++known;
        }
    }
    return known;
}

int ChipTableModel::sameChipRow(int row) const
{
    return row >= 0 && row < m_sameAs.size() ? m_sameAs.at(row) : -1;
}

// Which rows are the same chip as an earlier one, and which have no manufacturer or name: worked out
// over the whole table, since a change of one row's key can mark or clear another row, from the
// rows' key numbers alone, which is a pass over a list of numbers. Cells whose marks changed are
// announced (with roles that leave the texts as they were) when announce is set.
void ChipTableModel::refreshKeys(bool announce)
{
    const int n = rowCount();
    const int before = problemCount();
    QVector<int> firstOf(m_keyNumbers.count(), -1);
    QVector<int> sameAs(n, -1);
    QVector<quint16> keyMarks(n, 0);
    int firstChanged = n;
    int lastChanged = -1;
    for (int r = 0; r < n && r < m_keyOf.size(); ++r) {
        const int number = m_keyOf.at(r);
        const int earlier = firstOf.at(number);
        if (earlier < 0)
            firstOf[number] = r;
        sameAs[r] = earlier;
        const quint16 mask
            = m_keyNumbers.emptyColumns(number) | (earlier >= 0 ? quint16(1u << ColName) : quint16(0));
        keyMarks[r] = mask;
        const bool changed = r >= m_keyMarks.size() || m_keyMarks.at(r) != mask
            || (earlier >= 0 && m_sameAs.value(r, -1) != earlier);
        if (changed) {
            firstChanged = std::min(firstChanged, r);
            lastChanged = r;
        }
    }
    m_sameAs = std::move(sameAs);
    m_keyMarks = std::move(keyMarks);
    countKeyProblems();
    if (announce && firstChanged <= lastChanged) {
        const QScopedValueRollback<bool> marksKept(m_marksKept, true);
        emit dataChanged(index(firstChanged, ColManuf), index(lastChanged, ColName),
                         { Qt::ForegroundRole, Qt::ToolTipRole, CellMarks::ProblemRole });
    }
    if (announce && problemCount() != before)
        emit problemCountChanged(problemCount());
}

// The rows' key numbers, read again from their texts.
void ChipTableModel::renumberKeys(int first, int last)
{
    for (int r = first; r <= last && r < m_keyOf.size(); ++r)
        m_keyOf[r] = keyNumber(r);
}

int ChipTableModel::keyNumber(int row)
{
    return m_keyNumbers.numberOf(text(row, ColType), text(row, ColManuf), text(row, ColName));
}

// The cells marked for their key alone: a cell whose text is not in its form counts once, as that.
void ChipTableModel::countKeyProblems()
{
    int keyOnly = 0;
    for (int r = 0; r < m_keyMarks.size(); ++r)
        keyOnly += popCount(quint16(m_keyMarks.at(r) & ~m_marks.value(r)));
    m_keyProblemCount = keyOnly;
}

QString ChipTableModel::cellProblemText(int row, int column) const
{
    const QString message = cellProblemMessage(row, column);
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

bool ChipTableModel::cellHasHint(int row, int column) const
{
    return m_hints->hasHint(row, column);
}

QString ChipTableModel::cellHintText(int row, int column) const
{
    const QString message = m_hints->message(row, column);
    return message.isEmpty() ? QString() : shownColumnName(column) + QLatin1String(": ") + message;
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
        emit problemCountChanged(problemCount());
    }
}

void ChipTableModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    m_marks.insert(first, last - first + 1, 0);
    // Rows put in by the model's own operations get their key numbers from them; others are read.
    m_keyOf.insert(first, last - first + 1, m_keyNumbers.numberOf(ChipKey::Key()));
    if (!m_marksKept) {
        recheckRows(first, last);
        renumberKeys(first, last);
        refreshKeys();
    }
}

void ChipTableModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    int count = m_problemCount;
    for (int r = first; r <= last && r < m_marks.size(); ++r)
        count -= popCount(m_marks.at(r));
    m_marks.remove(first, std::min(last, int(m_marks.size()) - 1) - first + 1);
    m_keyOf.remove(first, std::min(last, int(m_keyOf.size()) - 1) - first + 1);
    if (!m_marksKept && count != m_problemCount) {
        m_problemCount = count;
        emit problemCountChanged(problemCount());
    }
    if (!m_marksKept)
        refreshKeys();
}

void ChipTableModel::onOwnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QVector<int> &roles)
{
    if (m_marksKept || topLeft.parent().isValid())
        return;
    // A colour change alone leaves every text as it was.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    recheckRows(topLeft.row(), bottomRight.row());
    // Type, Manufacture and IC Name are the key.
    if (topLeft.column() <= ColName) {
        renumberKeys(topLeft.row(), bottomRight.row());
        refreshKeys();
    }
}
