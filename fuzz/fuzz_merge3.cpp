// SPDX-License-Identifier: GPL-3.0-or-later
// The three-way merge over lists built from the input: a BASE of few distinct keys (so that keys
// repeat), and OURS and THEIRS made from it by changing cells and keys, deleting, adding, moving and
// doubling rows. Checks what must hold whatever the lists:
//   - merging a list with itself changes nothing;
//   - with OURS equal to BASE the result is THEIRS, up to order (and OURS with THEIRS equal to BASE);
//   - no conflict arises when only one side changed, or when both made the same changes;
//   - every conflict's cell holds the preferred side's text, and the merged rows say where each came from.
#include "chip_merge3.h"
#include "fuzz_lists.h"

#include "chip_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace FuzzLists;

QStringList sortedLines(const QVector<chip_data> &rows)
{
    QStringList lines;
    for (const chip_data &c : rows)
        lines << c.toColumns().join(QLatin1Char(';'));
    lines.sort();
    return lines;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkClean(const ChipMerge3::Result &r)
{
    check(r.clean());
    check(r.origins.size() == r.rows.size());
}

// What holds for any merge: the shape of the result, and conflicting cells holding the side asked for.
void checkShape(const ChipMerge3::Result &r, const QVector<chip_data> &base, const QVector<chip_data> &ours,
                const QVector<chip_data> &theirs, ChipMerge3::Prefer prefer)
{
    check(r.origins.size() == r.rows.size());
    for (const ChipMerge3::Origin &o : r.origins)
        check(o.ours >= 0 || o.theirs >= 0);
    for (const ChipMerge3::Conflict &c : r.conflicts) {
        check(c.row < r.rows.size());
        ChipMerge3::conflictLine(c, base, ours, theirs);
        if (c.kind != ChipMerge3::Conflict::Cell) {
            const bool kept = c.kind == ChipMerge3::Conflict::ChangedDeleted
                ? prefer == ChipMerge3::Prefer::Ours
                : prefer == ChipMerge3::Prefer::Theirs;
            check((c.row >= 0) == kept);
            continue;
        }
        check(c.row >= 0 && c.ours >= 0 && c.theirs >= 0);
        const QString &want = prefer == ChipMerge3::Prefer::Ours ? ours.at(c.ours).column(c.column)
                                                                 : theirs.at(c.theirs).column(c.column);
        check(r.rows.at(c.row).column(c.column) == want);
    }
    for (const ChipMerge3::Moved &m : r.moved)
        check(m.row >= 0 && m.row < r.rows.size() && m.theirs >= 0 && m.theirs < theirs.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using ChipMerge3::Prefer;
    Input in(data, size);
    QVector<chip_data> rows;
    const int count = in.next(24);
    for (int k = 0; k < count; ++k)
        rows.append(newRow(in));
    const QVector<chip_data> base = rows;
    const QVector<chip_data> ours = edited(base, in);
    const QVector<chip_data> theirs = edited(base, in);

    for (const QVector<chip_data> *list : { &base, &ours, &theirs }) {
        const ChipMerge3::Result same = ChipMerge3::merge3(*list, *list, *list);
        checkClean(same);
        check(same.rows == *list && same.moved.isEmpty() && same.fromOurs == 0 && same.fromTheirs == 0);
    }
    for (Prefer prefer : { Prefer::Ours, Prefer::Theirs }) {
        const ChipMerge3::Result theirsOnly = ChipMerge3::merge3(base, base, theirs, prefer);
        checkClean(theirsOnly);
        check(sortedLines(theirsOnly.rows) == sortedLines(theirs));
        const ChipMerge3::Result oursOnly = ChipMerge3::merge3(base, ours, base, prefer);
        checkClean(oursOnly);
        check(oursOnly.rows == ours);
        const ChipMerge3::Result bothAlike = ChipMerge3::merge3(base, ours, ours, prefer);
        checkClean(bothAlike);
        check(bothAlike.rows == ours);

        const ChipMerge3::Result r = ChipMerge3::merge3(base, ours, theirs, prefer);
        checkShape(r, base, ours, theirs, prefer);
        // Swapping the sides swaps which side a conflict favours, not how many there are.
        const ChipMerge3::Result swapped = ChipMerge3::merge3(base, theirs, ours, prefer);
        check(swapped.conflicts.size() == r.conflicts.size());
    }
    return 0;
}
