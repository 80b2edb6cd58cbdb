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
        DuplicateKey // the key is held more than once in A or in B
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
    bool orderChecked = false;

    // No row added, removed or changed, and, when the order was checked, none moved.
    bool same() const { return added == 0 && removed == 0 && changed == 0 && moved == 0; }
};

// Compares A with B in time proportional to the rows (keys are hashed; the order check sorts
// nothing but takes n log n). Rows of one key are matched in order: the first of A with the first
// of B, the second with the second.
Comparison compare(const QVector<chip_data> &a, const QVector<chip_data> &b, bool checkOrder = false);

// The lines of one entry, as chipdb diff prints them, without line ends:
//   "+ ROW r: <CSV line>", "- ROW r: <CSV line>",
//   "~ ROW a -> b: Column: "old" -> "new"" (one line per changed cell),
//   "> ROW a -> b: moved", "! ROW a -> b: duplicate key "Type;Manufacture;IC Name"" ("-" for no row).
// Rows are counted from 0, as the editor's row header counts them. A double quote inside a quoted
// cell text is doubled.
QStringList entryLines(const Entry &entry, const QVector<chip_data> &a, const QVector<chip_data> &b);
// "N added, M removed, K changed, U unchanged", then ", P moved" when the order was checked.
QString summary(const Comparison &c);

// Where a merge puts the rows of OTHER whose key BASE lacks (the Added rows of compare(BASE,
// OTHER)): each goes after the BASE row matched with the nearest earlier OTHER row that BASE has,
// or at the end when no earlier OTHER row is in BASE. Rows going to one place keep OTHER's order.
struct MergePlan {
    // Rows of OTHER to insert, in the order they end up in, and the row each ends at in the merged
    // table (ascending).
    QVector<int> otherRows;
    QVector<int> positions;
};
MergePlan planMerge(const Comparison &c);

// Which row of BASE or OTHER a row of a merged table was taken from.
struct Source {
    bool fromOther;
    int row;
};

// BASE with the Added rows of OTHER inserted by planMerge; a Changed row keeps BASE's texts unless
// preferOther, when it takes OTHER's row whole. sources, when given, gets where each row came from.
QVector<chip_data> merge(const QVector<chip_data> &base, const QVector<chip_data> &other, const Comparison &c,
                         bool preferOther, QVector<Source> *sources = nullptr);

// The rows of a whole file, as FileReader reads them when either kind is taken. False, with the
// reason, when the file is neither kind or a CSV line cannot be read. Kept for the window's Compare
// and Merge from until they read through FileReader themselves.
bool readRows(const QByteArray &bytes, QVector<chip_data> *rows, QString *reason, bool *isCsv = nullptr);

} // namespace ChipDiff
