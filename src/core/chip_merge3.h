// SPDX-License-Identifier: GPL-3.0-or-later
// Three-way merge of chip lists: what OURS and what THEIRS changed since BASE, put together cell by
// cell, rows known by their key as ChipDiff knows them (Type, Manufacture, IC Name). QtCore only.
#pragma once

#include "chip_format.h"

#include <QString>
#include <QVector>

namespace ChipMerge3 {

// Which side's text a conflicting cell holds, and whether a row one side deleted and the other
// changed is kept (OURS' row when ours changed it) or left out.
enum class Prefer { Ours, Theirs };

struct Conflict {
    enum Kind {
        Cell, // both sides changed the cell differently, or added the row with another text in it
        ChangedDeleted, // OURS changed the row, THEIRS deleted it
        DeletedChanged // OURS deleted the row, THEIRS changed it
    };
    Kind kind;
    int row = -1; // in the merged rows; -1 when they do not hold the row
    int column = -1; // Cell only
    int base = -1; // the row in BASE, OURS and THEIRS, -1 where the row is not
    int ours = -1;
    int theirs = -1;
};

// A row that THEIRS moved and OURS left where BASE has it: the merged rows keep OURS' order.
struct Moved {
    int row; // in the merged rows
    int theirs;
};

// The rows of BASE, OURS and THEIRS that a merged row stands for (-1 where the row is not).
struct Origin {
    int base = -1;
    int ours = -1;
    int theirs = -1;
};

struct Result {
    QVector<chip_data> rows; // in OURS' order, THEIRS' added rows placed as ChipDiff::merge places them
    QVector<Origin> origins; // one for each row
    QVector<Conflict> conflicts; // by merged row, then column; those without a row last
    QVector<Moved> moved; // by merged row
    // Changes taken: a changed cell, an added row and a deleted row count one each. A change that
    // both sides made counts as OURS'.
    int fromOurs = 0;
    int fromTheirs = 0;
    bool clean() const { return conflicts.isEmpty(); }
};

// Against BASE, cell by cell: a change of one side is taken, the same change of both sides once,
// and different changes of one cell are a conflict. A row added on one side is added, one added on
// both with the same key is added once (a conflict for each cell that differs); a row deleted on
// one side and unchanged on the other is deleted, and changed on the other is a conflict of the
// row. Rows of one key are matched in order, as ChipDiff::compare matches them; of a key held more
// than once, a row of a side that holds the very cells of a BASE row of the key is that row first,
// so that a copy one side deleted is known by what it holds and the other side's change to it is a
// conflict, not a change of another copy. Two texts of one value in other spellings are no change
// (ChipFormat::sameValue). Time proportional to the rows, plus n log n for the order.
Result merge3(const QVector<chip_data> &base, const QVector<chip_data> &ours,
              const QVector<chip_data> &theirs, Prefer prefer = Prefer::Ours);

// "N taken from ours, M from theirs, K conflicts".
QString summary(const Result &r);

// How chipdb merge3 prints a conflict, without a line end; rows count from 0, "-" for no row:
//   ! ROW r: Column: base "x", ours "y", theirs "z"  (base - for a row both sides added)
//   ! ROW r: changed in ours, deleted in theirs: <OURS' CSV line>
//   ! ROW r: deleted in ours, changed in theirs: <THEIRS' CSV line>
QString conflictLine(const Conflict &c, const QVector<chip_data> &base, const QVector<chip_data> &ours,
                     const QVector<chip_data> &theirs);
// "> ROW r: moved in theirs, kept where ours has it"
QString movedLine(const Moved &m);

} // namespace ChipMerge3
