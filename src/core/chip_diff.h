// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two chip lists row by row and merging one into the other. A row is identified by its
// key: Type, Manufacture and IC Name, each trimmed, compared exactly. QtCore only: no widgets.
#pragma once

#include "chip_format.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ChipDiff {

// One difference, or one note, about a row of A, a row of B, or a pair of them (-1 for no row).
struct Entry {
    enum Kind {
        Added, // only in B
        Removed, // only in A
        Changed, // same key, other cells differ; columns holds one bit per differing column
        Moved, // same key, but not in the same order relative to the other rows of both files
        DuplicateKey, // the key is held more than once in A or in B
        Respelled // same key, cells that say the same in other spellings ("ef4016", "0xEF4016");
                  // columns holds them. A note: such a row is no change.
    };
    Kind kind;
    int a = -1;
    int b = -1;
    quint16 columns = 0;
    bool operator==(const Entry &o) const
    {
        return kind == o.kind && a == o.a && b == o.b && columns == o.columns;
    }
};

struct Comparison {
    // In report order: every entry that names a row of B, in B's order, then the rows of A alone,
    // in A's order. A row's Changed or Added entry comes before its Moved and DuplicateKey notes.
    QVector<Entry> entries;
    // The row of B matched with each row of A, and the row of A matched with each row of B; -1
    // when the row has no match.
    QVector<int> matchOfA;
    QVector<int> matchOfB;
    int added = 0;
    int removed = 0;
    int changed = 0;
    int unchanged = 0;
    int moved = 0; // counted only when the order was checked
    int duplicateKeys = 0; // rows of A and of B whose key A or B holds more than once
    int respelled = 0; // pairs of rows with cells of one value in two spellings
    bool orderChecked = false;
    // For each row of B: the last row of A with its key (-1 when A lacks it), and the row of B
    // before it with its key (-1 when there is none). The merge keeps the rows of a key together.
    QVector<int> lastOfKeyInA;
    QVector<int> previousOfKeyInB;

    // No row added, removed or changed, and, when the order was checked, none moved.
    bool same() const { return added == 0 && removed == 0 && changed == 0 && moved == 0; }
    // Both hold the same rows, in another order (known only when the order was checked).
    bool sameButOrder() const { return added == 0 && removed == 0 && changed == 0 && moved > 0; }
};

// Compares A with B in time proportional to the rows (keys are hashed; the order check sorts
// nothing but takes n log n). Rows of one key are matched in order: the first of A with the first
// of B, the second with the second.
Comparison compare(const QVector<chip_data> &a, const QVector<chip_data> &b, bool checkOrder = false);

// The lines of one entry, as chipdb diff prints them, without line ends:
//   "+ ROW r: <CSV line>", "- ROW r: <CSV line>",
//   "~ ROW a -> b: Column: "old" -> "new"" (one line per changed cell),
//   "> ROW a -> b: moved", "! ROW a -> b: duplicate key "Type;Manufacture;IC Name"" ("-" for no row),
//   "= ROW a -> b: Column: "old" -> "new": same value, other spelling" (one line per such cell).
// Rows are counted from 0, as the editor's row header counts them. A double quote inside a quoted
// cell text is doubled.
QStringList entryLines(const Entry &entry, const QVector<chip_data> &a, const QVector<chip_data> &b);
// The pieces of those lines, which the three-way merge's report uses too: a cell text in double
// quotes (a quote inside doubled), a row as its CSV line without the line feed, a row number ("-"
// for no row).
QString quoted(const QString &text);
QString csvLine(const chip_data &c);
QString rowNumber(int row);
// "N added, M removed, K changed, U unchanged", then ", P moved" when the order was checked, and
// ", S in other spellings" when there are such rows.
QString summary(const Comparison &c);

// Where a merge puts the rows of OTHER whose key BASE lacks, or holds fewer times (the Added rows
// of compare(BASE, OTHER)). Each goes after the BASE row matched with the nearest earlier OTHER row
// that BASE has, or at the end when no earlier OTHER row is in BASE; but never before a BASE row of
// its own key, nor before an earlier new row of its key, so that BASE's rows of a key stay its
// first rows and compare(BASE, merged) matches every BASE row with itself. Rows going to one place
// keep OTHER's order.
struct MergePlan {
    // Rows of OTHER to insert, in the order they end up in; the row each ends at in the merged
    // table (ascending); and the row of BASE each follows, -1 for the rows that go to the end.
    QVector<int> otherRows;
    QVector<int> positions;
    QVector<int> after;
};
MergePlan planMerge(const Comparison &c);

// One cell of a BASE row that a merge gives OTHER's text.
struct CellEdit {
    int row; // of BASE, before any row is inserted
    int column;
    QString before;
    QString after;
    int otherRow; // the row of OTHER the text comes from
    bool operator==(const CellEdit &o) const
    {
        return row == o.row && column == o.column && before == o.before && after == o.after
            && otherRow == o.otherRow;
    }
};

// A row of OTHER that a merge inserts, and the row it ends at in the merged table.
struct Insertion {
    int position;
    int otherRow;
    chip_data row;
};

// What merging OTHER into BASE does to BASE: every change, so that one writer (chipdb) and one undo
// step (the window) carry out the same merge.
struct MergeResult {
    int baseRows = 0;
    // In BASE's row order, then column order. The cells are those of Changed rows that take OTHER's
    // texts; such a row then holds OTHER's row whole.
    QVector<CellEdit> edits;
    // As planMerge places them: in the order they end up in, positions ascending.
    QVector<Insertion> insertions;
    int changedRows = 0; // rows of both files with other texts
    int takenRows = 0; // of those, the rows that take OTHER's texts

    int rowCount() const { return baseRows + insertions.size(); }
    bool isEmpty() const { return edits.isEmpty() && insertions.isEmpty(); }
};

// The merge of OTHER into BASE, c being compare(BASE, OTHER). takeOther[k] says whether the k-th
// Changed entry of c, in entry order, takes OTHER's texts; missing entries keep BASE's.
MergeResult mergeResult(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                        const QVector<bool> &takeOther);
// The same with one answer for every changed row.
MergeResult mergeResult(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                        bool preferOther);

// The merge of OTHER into BASE with OTHER's texts preferred, as Import and Paste update rows: the
// rows of OTHER that BASE lacks stay together, in OTHER's order, from row `at` of BASE on.
MergeResult mergeAt(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                    int at);

// Which row of BASE or OTHER a row of a merged table was taken from.
struct Source {
    bool fromOther;
    int row;
};

// BASE with the result carried out. sources, when given, gets where each row came from: an edited
// row comes from OTHER, since it holds OTHER's row whole.
QVector<chip_data> mergedRows(const QVector<chip_data> &base, const MergeResult &result,
                              QVector<Source> *sources = nullptr);

} // namespace ChipDiff
