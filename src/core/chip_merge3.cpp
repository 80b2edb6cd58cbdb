// SPDX-License-Identifier: GPL-3.0-or-later
// Three-way merge of chip lists, built on ChipDiff's matching of rows by key and its placement of
// added rows.
#include "chip_merge3.h"

#include "chip_diff.h"
#include "chip_key.h"
#include "csv_format.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace ChipMerge3 {

namespace {

using ChipFormat::ColumnCount;

// Rows that say the same, cell by cell, other spellings of one value included.
bool sameCells(const chip_data &x, const chip_data &y)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (!ChipFormat::sameValue(c, x.column(c), y.column(c)))
            return false;
    }
    return true;
}

// Of a key that BASE or the side holds more than once, the rows are matched so that a row of the side
// holding the very cells of a BASE row of its key is that row; the rest are matched in order, as
// compare matched them all. A copy that the side deleted is then known by what it holds, wherever it
// was. Groups too large to pair cell by cell keep compare's matching.
void matchCopiesByCells(const QVector<chip_data> &base, const QVector<chip_data> &side,
                        ChipDiff::Comparison *c)
{
    QSet<ChipKey::Key> duplicated;
    for (const QVector<chip_data> *list : { &base, &side }) {
        const QVector<int> earlier = ChipKey::earlierSameKey(*list);
        for (int r = 0; r < list->size(); ++r) {
            if (earlier.at(r) >= 0)
                duplicated.insert(ChipKey::keyOf(list->at(r)));
        }
    }
    if (duplicated.isEmpty())
        return;
    QHash<ChipKey::Key, QVector<int>> baseRows;
    QHash<ChipKey::Key, QVector<int>> sideRows;
    for (int r = 0; r < base.size(); ++r) {
        const ChipKey::Key k = ChipKey::keyOf(base.at(r));
        if (duplicated.contains(k))
            baseRows[k].append(r);
    }
    for (int r = 0; r < side.size(); ++r) {
        const ChipKey::Key k = ChipKey::keyOf(side.at(r));
        if (duplicated.contains(k))
            sideRows[k].append(r);
    }
    constexpr qint64 MaxPairs = 1000000;
    for (auto it = sideRows.cbegin(); it != sideRows.cend(); ++it) {
        const QVector<int> b = baseRows.value(it.key());
        const QVector<int> &s = it.value();
        if (b.isEmpty() || qint64(b.size()) * s.size() > MaxPairs)
            continue;
        QVector<int> pairOf(s.size(), -1);
        QVector<char> taken(b.size(), 0);
        for (int j = 0; j < s.size(); ++j) {
            for (int i = 0; i < b.size(); ++i) {
                if (!taken.at(i) && sameCells(base.at(b.at(i)), side.at(s.at(j)))) {
                    pairOf[j] = i;
                    taken[i] = 1;
                    break;
                }
            }
        }
        int next = 0;
        for (int j = 0; j < s.size(); ++j) {
            if (pairOf.at(j) >= 0)
                continue;
            while (next < b.size() && taken.at(next))
                ++next;
            if (next < b.size()) {
                pairOf[j] = next;
                taken[next] = 1;
            }
        }
        for (int i : b)
            c->matchOfA[i] = -1;
        for (int j = 0; j < s.size(); ++j) {
            c->matchOfB[s.at(j)] = pairOf.at(j) >= 0 ? b.at(pairOf.at(j)) : -1;
            if (pairOf.at(j) >= 0)
                c->matchOfA[b.at(pairOf.at(j))] = s.at(j);
        }
    }
}

using ChipDiff::csvLine;
using ChipDiff::quoted;
using ChipDiff::rowNumber;

// The rows of a list whose key the other list of a comparison lacks, and where each one is.
QVector<int> unmatched(const QVector<int> &matches)
{
    QVector<int> rows;
    for (int k = 0; k < matches.size(); ++k) {
        if (matches.at(k) < 0)
            rows.append(k);
    }
    return rows;
}

QVector<chip_data> pick(const QVector<chip_data> &list, const QVector<int> &rows)
{
    QVector<chip_data> picked;
    picked.reserve(rows.size());
    for (int k : rows)
        picked.append(list.at(k));
    return picked;
}

QVector<char> movedRows(const ChipDiff::Comparison &c, int baseCount)
{
    QVector<char> moved(baseCount, 0);
    for (const ChipDiff::Entry &e : c.entries) {
        if (e.kind == ChipDiff::Entry::Moved)
            moved[e.a] = 1;
    }
    return moved;
}

class Merger {
public:
    Merger(const QVector<chip_data> &base, const QVector<chip_data> &ours, const QVector<chip_data> &theirs,
           Prefer prefer)
        : m_base(base),
          m_ours(ours),
          m_theirs(theirs),
          m_prefer(prefer),
          m_withTheirs(ChipDiff::compare(base, theirs, true)),
          // OURS' order matters only to tell whether a row THEIRS moved was moved by OURS too.
          m_withOurs(ChipDiff::compare(base, ours, m_withTheirs.moved > 0))
    {
        matchCopiesByCells(base, theirs, &m_withTheirs);
        matchCopiesByCells(base, ours, &m_withOurs);
    }

    Result run()
    {
        matchAddedRows();
        takeOursOrder();
        takeTheirsDeletions();
        placeTheirsRows();
        noteMoves();
        sortConflicts();
        return m_result;
    }

private:
    // Rows added on both sides are matched by key among the added rows alone.
    void matchAddedRows()
    {
        m_oursAdded = unmatched(m_withOurs.matchOfB);
        m_theirsAdded = unmatched(m_withTheirs.matchOfB);
        const ChipDiff::Comparison added
            = ChipDiff::compare(pick(m_ours, m_oursAdded), pick(m_theirs, m_theirsAdded));
        m_theirsOfOurs.fill(-1, m_ours.size());
        m_oursOfTheirs.fill(-1, m_theirs.size());
        for (int k = 0; k < m_oursAdded.size(); ++k) {
            const int m = added.matchOfA.at(k);
            if (m >= 0) {
                m_theirsOfOurs[m_oursAdded.at(k)] = m_theirsAdded.at(m);
                m_oursOfTheirs[m_theirsAdded.at(m)] = m_oursAdded.at(k);
            }
        }
        for (int t = 0; t < m_theirs.size(); ++t) {
            const int b = m_withTheirs.matchOfB.at(t);
            if (b >= 0)
                m_oursOfTheirs[t] = m_withOurs.matchOfA.at(b);
        }
    }

    void append(chip_data row, Origin origin)
    {
        m_result.rows.append(std::move(row));
        m_result.origins.append(origin);
    }

    void conflict(Conflict::Kind kind, int row, int column, Origin o)
    {
        m_result.conflicts.append({ kind, row, column, o.base, o.ours, o.theirs });
    }

    // Every row of OURS in its order, its cells merged with THEIRS' row of the key; a row THEIRS
    // deleted is left out unless OURS changed it.
    void takeOursOrder()
    {
        m_result.rows.reserve(m_ours.size() + m_theirsAdded.size());
        m_result.origins.reserve(m_ours.size() + m_theirsAdded.size());
        m_mergedOfOurs.fill(-1, m_ours.size());
        for (int o = 0; o < m_ours.size(); ++o) {
            const int b = m_withOurs.matchOfB.at(o);
            const int t = b >= 0 ? m_withTheirs.matchOfA.at(b) : m_theirsOfOurs.at(o);
            const Origin origin { b, o, t };
            if (t >= 0) {
                m_mergedOfOurs[o] = m_result.rows.size();
                append(mergedCells(origin), origin);
            } else if (b < 0) {
                ++m_result.fromOurs; // added by ours alone
                m_mergedOfOurs[o] = m_result.rows.size();
                append(m_ours.at(o), origin);
            } else if (sameCells(m_base.at(b), m_ours.at(o))) {
                ++m_result.fromTheirs; // deleted by theirs
            } else if (m_prefer == Prefer::Ours) {
                conflict(Conflict::ChangedDeleted, m_result.rows.size(), -1, origin);
                m_mergedOfOurs[o] = m_result.rows.size();
                append(m_ours.at(o), origin);
            } else {
                conflict(Conflict::ChangedDeleted, -1, -1, origin);
            }
        }
    }

    // The cells of a row both sides hold; without a BASE row both added it.
    chip_data mergedCells(const Origin &origin)
    {
        const chip_data &ours = m_ours.at(origin.ours);
        const chip_data &theirs = m_theirs.at(origin.theirs);
        const int row = m_result.rows.size();
        if (origin.base < 0) {
            ++m_result.fromOurs; // the row, added once
            chip_data merged = ours;
            for (int c = 0; c < ColumnCount; ++c) {
                if (!ChipFormat::sameValue(c, ours.column(c), theirs.column(c))) {
                    conflict(Conflict::Cell, row, c, origin);
                    if (m_prefer == Prefer::Theirs)
                        merged.column(c) = theirs.column(c);
                }
            }
            return merged;
        }
        const chip_data &base = m_base.at(origin.base);
        chip_data merged = base;
        for (int c = 0; c < ColumnCount; ++c) {
            const QString &b = base.column(c);
            const QString &o = ours.column(c);
            const QString &t = theirs.column(c);
            // Texts of one value in two spellings ("ef4016", "0xEF4016") are no two changes: the side
            // that wrote another spelling than BASE's is taken, ours first.
            if (o == t) {
                if (o != b) {
                    ++m_result.fromOurs;
                    merged.column(c) = o;
                }
            } else if (ChipFormat::sameValue(c, o, t)) {
                if (o != b) {
                    ++m_result.fromOurs;
                    merged.column(c) = o;
                } else {
                    ++m_result.fromTheirs;
                    merged.column(c) = t;
                }
            } else if (ChipFormat::sameValue(c, o, b)) {
                ++m_result.fromTheirs;
                merged.column(c) = t;
            } else if (ChipFormat::sameValue(c, t, b)) {
                ++m_result.fromOurs;
                merged.column(c) = o;
            } else {
                conflict(Conflict::Cell, row, c, origin);
                merged.column(c) = m_prefer == Prefer::Ours ? o : t;
            }
        }
        return merged;
    }

    // Rows of BASE that OURS deleted: deleted unless THEIRS changed them.
    void takeTheirsDeletions()
    {
        m_insertTheirs.fill(0, m_theirs.size());
        for (int b = 0; b < m_base.size(); ++b) {
            if (m_withOurs.matchOfA.at(b) >= 0)
                continue;
            const int t = m_withTheirs.matchOfA.at(b);
            if (t < 0 || sameCells(m_base.at(b), m_theirs.at(t))) {
                ++m_result.fromOurs;
                continue;
            }
            m_pendingRowConflicts.append({ Conflict::DeletedChanged, -1, -1, b, -1, t });
            if (m_prefer == Prefer::Theirs)
                m_insertTheirs[t] = 1;
        }
        for (int t : qAsConst(m_theirsAdded)) {
            if (m_oursOfTheirs.at(t) < 0) {
                ++m_result.fromTheirs;
                m_insertTheirs[t] = 1;
            }
        }
    }

    // What the placement needs to keep the rows of a key together, as a merge does: for each row to
    // insert, the last merged row of its key, and the row to insert before it of its key.
    void keepKeysTogether(const QVector<int> &sequence, ChipDiff::Comparison *plan) const
    {
        plan->lastOfKeyInA.fill(-1, sequence.size());
        plan->previousOfKeyInB.fill(-1, sequence.size());
        if (plan->added == 0)
            return;
        QHash<ChipKey::Key, int> lastMerged; // the keys of the rows to insert
        QHash<ChipKey::Key, int> lastInserted;
        for (int j = 0; j < sequence.size(); ++j) {
            if (plan->matchOfB.at(j) < 0)
                lastMerged.insert(ChipKey::keyOf(m_theirs.at(sequence.at(j))), -1);
        }
        for (int r = 0; r < m_result.rows.size(); ++r) {
            const auto it = lastMerged.find(ChipKey::keyOf(m_result.rows.at(r)));
            if (it != lastMerged.end())
                it.value() = r;
        }
        for (int j = 0; j < sequence.size(); ++j) {
            if (plan->matchOfB.at(j) >= 0)
                continue;
            const ChipKey::Key key = ChipKey::keyOf(m_theirs.at(sequence.at(j)));
            plan->lastOfKeyInA[j] = lastMerged.value(key, -1);
            plan->previousOfKeyInB[j] = lastInserted.value(key, -1);
            lastInserted.insert(key, j);
        }
    }

    // THEIRS' rows that the merged rows lack go where ChipDiff::merge puts a row OTHER adds: after
    // the merged row of the nearest earlier THEIRS row that the merged rows hold.
    void placeTheirsRows()
    {
        QVector<int> sequence; // rows of THEIRS that anchor or are inserted, in THEIRS' order
        ChipDiff::Comparison plan;
        plan.matchOfA.fill(-1, m_result.rows.size());
        for (int t = 0; t < m_theirs.size(); ++t) {
            const int o = m_oursOfTheirs.at(t);
            const int merged = o >= 0 ? m_mergedOfOurs.at(o) : -1;
            if (merged >= 0) {
                plan.matchOfA[merged] = sequence.size();
                plan.matchOfB.append(merged);
                sequence.append(t);
            } else if (m_insertTheirs.at(t)) {
                plan.matchOfB.append(-1);
                sequence.append(t);
                ++plan.added;
            }
        }
        keepKeysTogether(sequence, &plan);
        const ChipDiff::MergePlan placed = ChipDiff::planMerge(plan);
        QVector<int> mergedOfTheirs(m_theirs.size(), -1);
        if (!placed.otherRows.isEmpty()) {
            QVector<chip_data> rows;
            QVector<Origin> origins;
            QVector<int> newRowOf(m_result.rows.size());
            rows.reserve(m_result.rows.size() + placed.otherRows.size());
            origins.reserve(rows.capacity());
            int next = 0;
            // Inserts the rows planned for the place the next row goes to, or all that are left.
            auto insertHere = [&](bool all) {
                while (next < placed.positions.size() && (all || placed.positions.at(next) == rows.size())) {
                    const int t = sequence.at(placed.otherRows.at(next++));
                    mergedOfTheirs[t] = rows.size();
                    rows.append(m_theirs.at(t));
                    origins.append({ m_withTheirs.matchOfB.at(t), -1, t });
                }
            };
            for (int k = 0; k < m_result.rows.size(); ++k) {
                insertHere(false);
                newRowOf[k] = rows.size();
                rows.append(std::move(m_result.rows[k]));
                origins.append(m_result.origins.at(k));
            }
            insertHere(true);
            for (Conflict &c : m_result.conflicts) {
                if (c.row >= 0)
                    c.row = newRowOf.at(c.row);
            }
            for (int &merged : m_mergedOfOurs) {
                if (merged >= 0)
                    merged = newRowOf.at(merged);
            }
            m_result.rows = std::move(rows);
            m_result.origins = std::move(origins);
        }
        for (Conflict c : qAsConst(m_pendingRowConflicts)) {
            c.row = mergedOfTheirs.at(c.theirs);
            m_result.conflicts.append(c);
        }
    }

    void noteMoves()
    {
        const QVector<char> movedByOurs = movedRows(m_withOurs, m_base.size());
        for (const ChipDiff::Entry &e : m_withTheirs.entries) {
            // A pair that the copies' matching undid is no move of theirs.
            if (e.kind != ChipDiff::Entry::Moved || m_withTheirs.matchOfA.at(e.a) != e.b
                || movedByOurs.at(e.a))
                continue;
            const int o = m_withOurs.matchOfA.at(e.a);
            const int merged = o >= 0 ? m_mergedOfOurs.at(o) : -1;
            if (merged >= 0)
                m_result.moved.append({ merged, e.b });
        }
        std::sort(m_result.moved.begin(), m_result.moved.end(),
                  [](const Moved &x, const Moved &y) { return x.row < y.row; });
    }

    void sortConflicts()
    {
        // Conflicts without a merged row go last, in the order they were found.
        std::stable_sort(m_result.conflicts.begin(), m_result.conflicts.end(),
                         [](const Conflict &x, const Conflict &y) {
                             const uint rx = uint(x.row); // -1 sorts last
                             const uint ry = uint(y.row);
                             return rx != ry ? rx < ry : x.column < y.column;
                         });
    }

    const QVector<chip_data> &m_base;
    const QVector<chip_data> &m_ours;
    const QVector<chip_data> &m_theirs;
    const Prefer m_prefer;
    ChipDiff::Comparison m_withTheirs; // before m_withOurs, which it decides the order check of
    ChipDiff::Comparison m_withOurs;
    QVector<int> m_oursAdded; // rows of OURS whose key BASE lacks
    QVector<int> m_theirsAdded;
    QVector<int> m_theirsOfOurs; // an added row of OURS matched with one THEIRS added
    QVector<int> m_oursOfTheirs; // the row of OURS matched with each row of THEIRS, through BASE or not
    QVector<int> m_mergedOfOurs; // the merged row of each row of OURS
    QVector<char> m_insertTheirs; // rows of THEIRS the merged rows take from THEIRS alone
    QVector<Conflict> m_pendingRowConflicts; // rows OURS deleted and THEIRS changed
    Result m_result;
};

} // namespace

Result merge3(const QVector<chip_data> &base, const QVector<chip_data> &ours,
              const QVector<chip_data> &theirs, Prefer prefer)
{
    return Merger(base, ours, theirs, prefer).run();
}

QString summary(const Result &r)
{
    return QStringLiteral("%1 taken from ours, %2 from theirs, %3 %4")
        .arg(r.fromOurs)
        .arg(r.fromTheirs)
        .arg(r.conflicts.size())
        .arg(r.conflicts.size() == 1 ? QStringLiteral("conflict") : QStringLiteral("conflicts"));
}

QString conflictLine(const Conflict &c, const QVector<chip_data> &base, const QVector<chip_data> &ours,
                     const QVector<chip_data> &theirs)
{
    const QString head = QStringLiteral("! ROW %1: ").arg(rowNumber(c.row));
    switch (c.kind) {
    case Conflict::Cell:
        return head + ChipFormat::columnName(c.column) + QStringLiteral(": base ")
            + (c.base < 0 ? QStringLiteral("-") : quoted(base.at(c.base).column(c.column)))
            + QStringLiteral(", ours ") + quoted(ours.at(c.ours).column(c.column))
            + QStringLiteral(", theirs ") + quoted(theirs.at(c.theirs).column(c.column));
    case Conflict::ChangedDeleted:
        return head + QStringLiteral("changed in ours, deleted in theirs: ") + csvLine(ours.at(c.ours));
    case Conflict::DeletedChanged:
        return head + QStringLiteral("deleted in ours, changed in theirs: ") + csvLine(theirs.at(c.theirs));
    }
    return QString();
}

QString movedLine(const Moved &m)
{
    return QStringLiteral("> ROW %1: moved in theirs, kept where ours has it").arg(m.row);
}

} // namespace ChipMerge3
