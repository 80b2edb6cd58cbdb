// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two chip lists by key, and merging one into the other.
#include "chip_diff.h"

#include "chip_key.h"
#include "csv_format.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ChipDiff {

namespace {

using ChipFormat::ColumnCount;

using ChipKey::Key;
using ChipKey::keyOf;

// Each row's key and a 64-bit hash of it, worked out once.
struct KeyedRows {
    QVector<Key> keys;
    QVector<quint64> hashes;
};

KeyedRows keyed(const QVector<chip_data> &rows)
{
    KeyedRows k;
    k.keys.reserve(rows.size());
    k.hashes.reserve(rows.size());
    for (const chip_data &c : rows) {
        k.keys.append(keyOf(c));
        k.hashes.append(ChipKey::hash64(k.keys.last()));
    }
    return k;
}

// The distinct keys of some rows in one flat open-addressed table: each slot holds a group
// number, and a group its first and last row; the rows of one key are chained in row order
// through next, not held in a list of their own.
class KeyGroups {
public:
    KeyGroups(const KeyedRows &rows, const QVector<int> &members)
        : m_rows(rows), m_next(rows.keys.size(), -1), m_groupOfRow(rows.keys.size(), -1)
    {
        int size = 16;
        while (size < 2 * members.size())
            size *= 2;
        m_slots.fill(-1, size);
        for (int row : members) {
            int &slot = m_slots[find(rows.keys.at(row), rows.hashes.at(row))];
            if (slot < 0) {
                slot = m_first.size();
                m_first.append(row);
                m_last.append(row);
                m_count.append(0);
            } else {
                m_next[m_last.at(slot)] = row;
                m_last[slot] = row;
            }
            ++m_count[slot];
            m_groupOfRow[row] = slot;
        }
    }

    // The group of this key, or -1.
    int groupOf(const Key &key, quint64 hash) const { return m_slots.at(find(key, hash)); }
    // The group of one of the rows the groups were made of.
    int groupOfRow(int row) const { return m_groupOfRow.at(row); }
    int groups() const { return m_first.size(); }
    int first(int group) const { return m_first.at(group); }
    int last(int group) const { return m_last.at(group); }
    int count(int group) const { return m_count.at(group); }
    // The next row of the same key, or -1.
    int next(int row) const { return m_next.at(row); }

private:
    int find(const Key &key, quint64 hash) const
    {
        const int mask = m_slots.size() - 1;
        for (int at = int(hash & quint64(mask));; at = (at + 1) & mask) {
            const int group = m_slots.at(at);
            if (group < 0)
                return at;
            const int row = m_first.at(group);
            if (m_rows.hashes.at(row) == hash && m_rows.keys.at(row) == key)
                return at;
        }
    }

    const KeyedRows &m_rows;
    QVector<int> m_slots;
    QVector<int> m_first;
    QVector<int> m_last;
    QVector<int> m_count;
    QVector<int> m_next;
    QVector<int> m_groupOfRow;
};

// The columns whose texts differ, and of those the ones that say the same in other spellings.
quint16 differingColumns(const chip_data &x, const chip_data &y, quint16 *respelled)
{
    quint16 mask = 0;
    *respelled = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const QString &tx = x.column(c);
        const QString &ty = y.column(c);
        if (tx == ty)
            continue;
        if (ChipFormat::sameValue(c, tx, ty))
            *respelled |= quint16(1u << c);
        else
            mask |= quint16(1u << c);
    }
    return mask;
}

// The positions in seq (pairs in B's order, by their A row) that are not on one longest rising
// run of A rows: the fewest pairs that must move for both files to list the rest in one order.
QVector<char> outOfOrder(const QVector<int> &seq)
{
    const int n = seq.size();
    QVector<int> tails; // tails[k]: index into seq of the smallest end of a rising run of k + 1
    QVector<int> before(n, -1);
    tails.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), seq.at(i),
                                   [&](int index, int value) { return seq.at(index) < value; });
        const int k = int(at - tails.begin());
        if (k > 0)
            before[i] = tails.at(k - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QVector<char> moved(n, 1);
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before.at(i))
        moved[i] = 0;
    return moved;
}

} // namespace

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString csvLine(const chip_data &c)
{
    QString line = CsvFormat::rowLine(c.toColumns());
    line.chop(1); // the line feed
    return line;
}

QString rowNumber(int row)
{
    return row < 0 ? QStringLiteral("-") : QString::number(row);
}

Comparison compare(const QVector<chip_data> &a, const QVector<chip_data> &b, bool checkOrder)
{
    Comparison result;
    result.orderChecked = checkOrder;
    result.matchOfA.fill(-1, a.size());
    result.matchOfB.fill(-1, b.size());

    // The rows of A by key; the rows of B are matched in order with the rows of A of their key.
    const KeyedRows keysA = keyed(a);
    const KeyedRows keysB = keyed(b);
    QVector<int> allOfA(a.size());
    std::iota(allOfA.begin(), allOfA.end(), 0);
    const KeyGroups groupsA(keysA, allOfA);
    QVector<int> cursor(groupsA.groups()); // per group of A, its next row still to be matched
    for (int g = 0; g < cursor.size(); ++g)
        cursor[g] = groupsA.first(g);
    QVector<int> bCount(groupsA.groups(), 0); // per group of A, how many rows of B hold its key
    QVector<int> lastB(groupsA.groups(), -1); // per group of A, the last row of B so far
    QVector<int> groupOfB(b.size(), -1);
    QVector<int> onlyInB;
    result.lastOfKeyInA.fill(-1, b.size());
    result.previousOfKeyInB.fill(-1, b.size());
    for (int j = 0; j < b.size(); ++j) {
        const int g = groupsA.groupOf(keysB.keys.at(j), keysB.hashes.at(j));
        if (g < 0) {
            onlyInB.append(j); // A lacks the key
            continue;
        }
        groupOfB[j] = g;
        ++bCount[g];
        result.lastOfKeyInA[j] = groupsA.last(g);
        result.previousOfKeyInB[j] = lastB.at(g);
        lastB[g] = j;
        const int i = cursor.at(g);
        if (i >= 0) {
            cursor[g] = groupsA.next(i);
            result.matchOfA[i] = j;
            result.matchOfB[j] = i;
        }
    }
    // Keys that B holds but A never: only B's rows carry them.
    const KeyGroups groupsOnlyB(keysB, onlyInB);
    for (int g = 0; g < groupsOnlyB.groups(); ++g) {
        int previous = -1;
        for (int j = groupsOnlyB.first(g); j >= 0; j = groupsOnlyB.next(j)) {
            result.previousOfKeyInB[j] = previous;
            previous = j;
        }
    }
    auto duplicateInA = [&](int i) {
        const int g = groupsA.groupOfRow(i);
        return groupsA.count(g) > 1 || bCount.at(g) > 1;
    };
    auto duplicateInB = [&](int j) {
        const int g = groupOfB.at(j);
        if (g >= 0)
            return groupsA.count(g) > 1 || bCount.at(g) > 1;
        return groupsOnlyB.count(groupsOnlyB.groupOfRow(j)) > 1;
    };

    QVector<char> moved;
    if (checkOrder) {
        QVector<int> seq;
        for (int j = 0; j < b.size(); ++j) {
            if (result.matchOfB.at(j) >= 0)
                seq.append(result.matchOfB.at(j));
        }
        moved = outOfOrder(seq);
    }

    int pair = 0;
    for (int j = 0; j < b.size(); ++j) {
        const int i = result.matchOfB.at(j);
        if (i < 0) {
            ++result.added;
            result.entries.append({ Entry::Added, -1, j, 0 });
        } else {
            quint16 respelled = 0;
            const quint16 columns = differingColumns(a.at(i), b.at(j), &respelled);
            if (columns) {
                ++result.changed;
                result.entries.append({ Entry::Changed, i, j, columns });
            } else {
                ++result.unchanged;
            }
            if (respelled) {
                ++result.respelled;
                result.entries.append({ Entry::Respelled, i, j, respelled });
            }
            if (checkOrder && moved.at(pair++)) {
                ++result.moved;
                result.entries.append({ Entry::Moved, i, j, 0 });
            }
        }
        if (duplicateInB(j)) {
            result.duplicateKeys += i < 0 ? 1 : 2;
            result.entries.append({ Entry::DuplicateKey, i, j, 0 });
        }
    }
    for (int i = 0; i < a.size(); ++i) {
        if (result.matchOfA.at(i) >= 0)
            continue;
        ++result.removed;
        result.entries.append({ Entry::Removed, i, -1, 0 });
        if (duplicateInA(i)) {
            ++result.duplicateKeys;
            result.entries.append({ Entry::DuplicateKey, i, -1, 0 });
        }
    }
    return result;
}

QStringList entryLines(const Entry &e, const QVector<chip_data> &a, const QVector<chip_data> &b)
{
    QStringList lines;
    const QString pair = QStringLiteral("ROW %1 -> %2: ").arg(rowNumber(e.a), rowNumber(e.b));
    switch (e.kind) {
    case Entry::Added:
        lines << QStringLiteral("+ ROW %1: ").arg(e.b) + csvLine(b.at(e.b));
        break;
    case Entry::Removed:
        lines << QStringLiteral("- ROW %1: ").arg(e.a) + csvLine(a.at(e.a));
        break;
    case Entry::Changed:
    case Entry::Respelled:
        for (int c = 0; c < ColumnCount; ++c) {
            if (!(e.columns & (1u << c)))
                continue;
            const QString cells = ChipFormat::columnName(c) + QStringLiteral(": ")
                + quoted(a.at(e.a).column(c)) + QStringLiteral(" -> ") + quoted(b.at(e.b).column(c));
            if (e.kind == Entry::Changed)
                lines << QStringLiteral("~ ") + pair + cells;
            else
                lines << QStringLiteral("= ") + pair + cells + QStringLiteral(": same value, other spelling");
        }
        break;
    case Entry::Moved:
        lines << QStringLiteral("> ") + pair + QStringLiteral("moved");
        break;
    case Entry::DuplicateKey: {
        const chip_data &row = e.b >= 0 ? b.at(e.b) : a.at(e.a);
        const Key k = keyOf(row);
        lines << QStringLiteral("! ") + pair + QStringLiteral("duplicate key ")
                + quoted(k.type + QLatin1Char(';') + k.manufacturer + QLatin1Char(';') + k.name);
        break;
    }
    }
    return lines;
}

QString summary(const Comparison &c)
{
    QString text = QStringLiteral("%1 added, %2 removed, %3 changed, %4 unchanged")
                       .arg(c.added)
                       .arg(c.removed)
                       .arg(c.changed)
                       .arg(c.unchanged);
    if (c.orderChecked)
        text += QStringLiteral(", %1 moved").arg(c.moved);
    if (c.respelled > 0)
        text += QStringLiteral(", %1 in other spellings").arg(c.respelled);
    return text;
}

MergePlan planMerge(const Comparison &c)
{
    const int baseCount = c.matchOfA.size();
    const int otherCount = c.matchOfB.size();
    // The BASE row each new row goes after, baseCount for the end; the rows going after each place,
    // as a chain through OTHER's order.
    QVector<int> anchorOf(otherCount, -1);
    QVector<int> firstAt(baseCount + 1, -1);
    QVector<int> lastAt(baseCount + 1, -1);
    QVector<int> nextOf(otherCount, -1);
    int previous = baseCount; // the BASE row of the nearest earlier OTHER row that BASE has
    for (int j = 0; j < otherCount; ++j) {
        const int i = c.matchOfB.at(j);
        if (i >= 0) {
            previous = i;
            continue;
        }
        // After the rows of its own key: those of BASE, then the new ones before it.
        int anchor = qMax(previous, c.lastOfKeyInA.value(j, -1));
        const int before = c.previousOfKeyInB.value(j, -1);
        if (before >= 0)
            anchor = qMax(anchor, anchorOf.at(before));
        anchorOf[j] = anchor;
        if (firstAt.at(anchor) < 0)
            firstAt[anchor] = j;
        else
            nextOf[lastAt.at(anchor)] = j;
        lastAt[anchor] = j;
    }
    MergePlan plan;
    plan.otherRows.reserve(c.added);
    plan.positions.reserve(c.added);
    plan.after.reserve(c.added);
    int at = 0;
    for (int i = 0; i <= baseCount; ++i) {
        if (i < baseCount)
            ++at; // the BASE row itself
        for (int j = firstAt.at(i); j >= 0; j = nextOf.at(j)) {
            plan.otherRows.append(j);
            plan.positions.append(at++);
            plan.after.append(i < baseCount ? i : -1);
        }
    }
    return plan;
}

MergeResult mergeResult(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                        const QVector<bool> &takeOther)
{
    MergeResult result;
    result.baseRows = base.size();
    int k = 0; // the Changed entry
    for (int n = 0; n < c.entries.size(); ++n) {
        const Entry &e = c.entries.at(n);
        if (e.kind != Entry::Changed)
            continue;
        ++result.changedRows;
        if (!takeOther.value(k++, false))
            continue;
        ++result.takenRows;
        // A row that takes OTHER's texts takes them whole, its other spellings too (their note
        // follows the row's Changed entry).
        quint16 columns = e.columns;
        if (n + 1 < c.entries.size() && c.entries.at(n + 1).kind == Entry::Respelled)
            columns |= c.entries.at(n + 1).columns;
        for (int col = 0; col < ColumnCount; ++col) {
            if (columns & (1u << col))
                result.edits.append({ e.a, col, base.at(e.a).column(col), other.at(e.b).column(col), e.b });
        }
    }
    // Entries list B's rows in B's order, so the edits are sorted into BASE's.
    std::stable_sort(result.edits.begin(), result.edits.end(),
                     [](const CellEdit &x, const CellEdit &y) { return x.row < y.row; });
    const MergePlan plan = planMerge(c);
    result.insertions.reserve(plan.otherRows.size());
    for (int n = 0; n < plan.otherRows.size(); ++n) {
        const int j = plan.otherRows.at(n);
        result.insertions.append({ plan.positions.at(n), j, other.at(j) });
    }
    return result;
}

MergeResult mergeResult(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                        bool preferOther)
{
    return mergeResult(base, other, c, QVector<bool>(preferOther ? c.changed : 0, true));
}

MergeResult mergeAt(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                    int at)
{
    MergeResult result = mergeResult(base, other, c, true);
    result.insertions.clear();
    int position = qBound(0, at, base.size());
    for (int j = 0; j < other.size(); ++j) {
        if (c.matchOfB.at(j) < 0)
            result.insertions.append({ position++, j, other.at(j) });
    }
    return result;
}

QVector<chip_data> mergedRows(const QVector<chip_data> &base, const MergeResult &result,
                              QVector<Source> *sources)
{
    QVector<chip_data> rows;
    rows.reserve(result.rowCount());
    if (sources) {
        sources->clear();
        sources->reserve(result.rowCount());
    }
    int edit = 0;
    int next = 0; // into insertions
    auto insertDue = [&]() {
        for (; next < result.insertions.size() && result.insertions.at(next).position == rows.size();
             ++next) {
            rows.append(result.insertions.at(next).row);
            if (sources)
                sources->append({ true, result.insertions.at(next).otherRow });
        }
    };
    for (int i = 0; i < base.size(); ++i) {
        insertDue();
        rows.append(base.at(i));
        Source from { false, i };
        for (; edit < result.edits.size() && result.edits.at(edit).row == i; ++edit) {
            const CellEdit &e = result.edits.at(edit);
            rows.last().column(e.column) = e.after;
            from = { true, e.otherRow };
        }
        if (sources)
            sources->append(from);
    }
    insertDue();
    return rows;
}

} // namespace ChipDiff
