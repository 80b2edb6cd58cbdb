// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing and two-way merging over lists built from the input: an A of few distinct keys (so
// that keys repeat, with blanks that the key trims), and a B made from it by changing cells and
// keys, deleting, adding, moving and doubling rows. Checks what must hold whatever the lists:
//   - a list compared with itself is unchanged, its order too;
//   - the counts add up: every row of A is unchanged, changed or removed, every row of B
//     unchanged, changed or added, and the matches of A and B point at each other;
//   - a merge keeps every BASE row: with BASE's texts kept, BASE's rows stand in the result as they
//     were and in their order; with OTHER's texts taken, every row of OTHER is in the result;
//   - every entry has its report lines, and the merge's places are in order.
#include "chip_diff.h"
#include "fuzz_lists.h"

#include "chip_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace FuzzLists;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkCounts(const ChipDiff::Comparison &c, const QVector<chip_data> &a, const QVector<chip_data> &b)
{
    check(c.unchanged + c.changed + c.removed == a.size());
    check(c.unchanged + c.changed + c.added == b.size());
    check(c.matchOfA.size() == a.size() && c.matchOfB.size() == b.size());
    for (int i = 0; i < a.size(); ++i)
        check(c.matchOfA[i] < 0 || c.matchOfB.value(c.matchOfA[i]) == i);
    for (const ChipDiff::Entry &e : c.entries)
        check(!ChipDiff::entryLines(e, a, b).isEmpty());
}

// The rows of the merged list, as their texts.
QStringList lines(const QVector<chip_data> &rows)
{
    QStringList out;
    for (const chip_data &c : rows)
        out << c.toColumns().join(QLatin1Char(';'));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    QVector<chip_data> a;
    const int count = in.next(12);
    for (int i = 0; i < count; ++i)
        a.append(newRow(in));
    const QVector<chip_data> b = edited(a, in);

    for (const bool order : { false, true }) {
        const ChipDiff::Comparison self = ChipDiff::compare(a, a, order);
        check(self.same() && self.unchanged == a.size());
        const ChipDiff::Comparison c = ChipDiff::compare(a, b, order);
        checkCounts(c, a, b);
        check(!ChipDiff::summary(c).isEmpty());
    }

    const ChipDiff::Comparison c = ChipDiff::compare(a, b);
    const ChipDiff::MergePlan plan = ChipDiff::planMerge(c);
    check(plan.otherRows.size() == c.added);
    for (int i = 1; i < plan.positions.size(); ++i)
        check(plan.positions[i - 1] < plan.positions[i]);

    // BASE's texts kept: BASE's rows are in the result as they were, in their order, and a second
    // comparison finds nothing of BASE removed or changed.
    {
        const ChipDiff::MergeResult kept = ChipDiff::mergeResult(a, b, c, false);
        check(kept.edits.isEmpty() && kept.rowCount() == a.size() + c.added);
        QVector<ChipDiff::Source> sources;
        const QVector<chip_data> merged = ChipDiff::mergedRows(a, kept, &sources);
        check(merged.size() == kept.rowCount() && sources.size() == merged.size());
        QVector<chip_data> fromBase;
        for (int i = 0; i < merged.size(); ++i) {
            if (!sources[i].fromOther)
                fromBase.append(merged[i]);
        }
        check(lines(fromBase) == lines(a));
        const ChipDiff::Comparison again = ChipDiff::compare(a, merged);
        check(again.removed == 0 && again.changed == 0 && again.added == c.added);
    }
    // OTHER's texts taken: every row of OTHER is in the result.
    {
        const ChipDiff::MergeResult taken = ChipDiff::mergeResult(a, b, c, true);
        check(taken.takenRows == taken.changedRows && taken.changedRows == c.changed);
        const QVector<chip_data> merged = ChipDiff::mergedRows(a, taken);
        const ChipDiff::Comparison again = ChipDiff::compare(b, merged);
        check(again.removed == 0 && again.changed == 0);
    }
    return 0;
}
