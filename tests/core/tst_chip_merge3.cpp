// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the three-way merge of chip lists: each rule on a table of BASE, OURS and THEIRS, with
// duplicate keys on every side, empty lists and identical sides; the printed lines; and where a
// conflict sits in the merged rows.
#include "chip_merge3.h"

#include "chip_format.h"
#include "test_data.h"

#include <QtTest>

using namespace ChipMerge3;

using TestData::chip;
using TestData::csvLine;

namespace {

// The index in the list is the row number used by conflicts, origins and expected lines.
QVector<chip_data> rows(const QStringList &shortForms)
{
    QVector<chip_data> list;
    for (const QString &s : shortForms)
        list.append(chip(s));
    return list;
}

// The short forms of rows made by chip(); a cell chip() does not set shows as "?".
QStringList shortForms(const QVector<chip_data> &list)
{
    QStringList out;
    for (const chip_data &c : list) {
        // Rebuilds the row from its name and the three cells a short form can hold. If it then
        // differs from the merged row, some other cell was touched, and the "?" added below makes
        // the comparison fail visibly.
        chip_data plain = chip(c.chipName);
        plain.chipTypeTxt = c.chipTypeTxt;
        plain.chipSize = c.chipSize;
        plain.delay = c.delay;
        // Default values are left out and size comes before delay, so an untouched row reads back
        // exactly as the tables write it: "B=2 M@5", or just "B".
        QString form
            = c.chipTypeTxt == QLatin1String("SPI_FLASH") ? c.chipName : c.chipTypeTxt + '/' + c.chipName;
        if (c.chipSize != QLatin1String("4 M"))
            form += '=' + c.chipSize;
        if (c.delay != QLatin1String("0"))
            form += '@' + c.delay;
        out << (plain == c ? form : form + QStringLiteral("?"));
    }
    return out;
}

// "{FORM}" (a row written short) in an expected line stands for that row's CSV line.
QString expand(QString line)
{
    // Only the first pair of braces is replaced, which is enough as a conflict line quotes one
    // row. For "{B=2 M}" the braces are at 0 and 6, and the five characters between them go to
    // chip().
    const int open = line.indexOf(QLatin1Char('{'));
    if (open < 0)
        return line;
    const int close = line.indexOf(QLatin1Char('}'), open);
    return line.left(open) + csvLine(chip(line.mid(open + 1, close - open - 1))) + line.mid(close + 1);
}

// Puts the text in the order the tables expect: the summary, then the conflicts, then the moves. A
// conflict holds only row numbers of the three sides, so the lists passed here must be the same
// ones that were merged.
QStringList report(const Result &r, const QVector<chip_data> &base, const QVector<chip_data> &ours,
                   const QVector<chip_data> &theirs)
{
    QStringList lines { summary(r) };
    for (const Conflict &c : r.conflicts)
        lines << conflictLine(c, base, ours, theirs);
    for (const Moved &m : r.moved)
        lines << movedLine(m);
    return lines;
}

} // namespace

// The first test covers the rules by a table and compares printed text. The next two look at row
// numbers which that text does not show, and the last one merges long lists where positions shift
// on both sides.
class ChipMerge3Test : public QObject {
    Q_OBJECT

private slots:
    void mergeFollowsEachRule_data();
    void mergeFollowsEachRule();
    void conflictsNameTheRowsOfEachSide();
    void originsNameTheRowsEachMergedRowStandsFor();
    void generatedListsMergeTheChangesOfBothSides();
};

// Rows are written as a name, then "=" and a size, then "@" and a delay, with defaults left out.
// "merged" gives the rows in order and "lines" the whole report, so an unexpected conflict or move
// fails a case as surely as a wrong row.
void ChipMerge3Test::mergeFollowsEachRule_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<bool>("preferTheirs");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<QStringList>("lines");

    const QStringList abc { "A", "B", "C" };
    // The summary of a merge without conflicts; the numbers are the changes taken from ours and
    // from theirs.
    auto clean = [](int ours, int theirs) {
        return QStringLiteral("%1 taken from ours, %2 from theirs, 0 conflicts").arg(ours).arg(theirs);
    };

    QTest::newRow("identical sides") << abc << abc << abc << false << abc << QStringList { clean(0, 0) };
    QTest::newRow("three empty lists") << QStringList() << QStringList() << QStringList() << false
                                       << QStringList() << QStringList { clean(0, 0) };
    // B has no row before it in theirs, so it goes to the end, after A.
    QTest::newRow("empty base, each side adds its own row")
        << QStringList() << QStringList { "A" } << QStringList { "B" } << false << QStringList { "A", "B" }
        << QStringList { clean(1, 1) };
    // A deletion is a change like any other and is counted for the side that made it, here 2 for
    // ours.
    QTest::newRow("empty ours deletes every row theirs left alone")
        << QStringList { "A", "B" } << QStringList() << QStringList { "A", "B" } << false << QStringList()
        << QStringList { clean(2, 0) };
    QTest::newRow("empty theirs deletes every row ours left alone")
        << QStringList { "A", "B" } << QStringList { "A", "B" } << QStringList() << false << QStringList()
        << QStringList { clean(0, 2) };
    QTest::newRow("a change of ours alone is taken")
        << abc << QStringList { "A", "B=2 M", "C" } << abc << false << QStringList { "A", "B=2 M", "C" }
        << QStringList { clean(1, 0) };
    QTest::newRow("a change of theirs alone is taken")
        << abc << abc << QStringList { "A", "B=2 M", "C" } << false << QStringList { "A", "B=2 M", "C" }
        << QStringList { clean(0, 1) };
    // A change made alike on both sides is counted for ours only.
    QTest::newRow("the same change on both sides is taken once")
        << abc << QStringList { "A", "B=2 M", "C" } << QStringList { "A", "B=2 M", "C" } << false
        << QStringList { "A", "B=2 M", "C" } << QStringList { clean(1, 0) };
    // Rows are merged cell by cell, so the size of ours and the delay of theirs meet in one row.
    QTest::newRow("changes to other cells of one row are both taken")
        << abc << QStringList { "A", "B=2 M", "C" } << QStringList { "A", "B@5", "C" } << false
        << QStringList { "A", "B=2 M@5", "C" } << QStringList { clean(1, 1) };
    // The cell in conflict is counted for neither side, though the merged row has to hold one of
    // the two values.
    QTest::newRow("different changes to one cell are a conflict holding ours")
        << abc << QStringList { "A", "B@10", "C" } << QStringList { "A", "B@20", "C" } << false
        << QStringList { "A", "B@10", "C" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 1: Delay: base \"0\", ours \"10\", theirs \"20\"" };
    // The preference settles only the cell in conflict. The size that ours alone changed is still
    // taken and counted for ours.
    QTest::newRow("a conflicting cell holds theirs when theirs is preferred")
        << abc << QStringList { "A", "B=1 M@10", "C" } << QStringList { "A", "B@20", "C" } << true
        << QStringList { "A", "B=1 M@20", "C" }
        << QStringList { "1 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 1: Delay: base \"0\", ours \"10\", theirs \"20\"" };
    QTest::newRow("a row theirs added goes after the row before it in theirs")
        << QStringList { "A", "C" } << QStringList { "A", "C" } << QStringList { "A", "B", "C" } << false
        << abc << QStringList { clean(0, 1) };
    // X has no row before it to follow. It goes to the end and not to the top.
    QTest::newRow("a row theirs added first goes to the end")
        << QStringList { "A", "C" } << QStringList { "A", "C" } << QStringList { "X", "A", "C" } << false
        << QStringList { "A", "C", "X" } << QStringList { clean(0, 1) };
    // B, the row before X in theirs, is gone from the result, so the search goes back to A. X does
    // not fall to the end because its nearest neighbour is missing.
    QTest::newRow("a row theirs added after a row ours deleted goes after the nearest row kept")
        << abc << QStringList { "A", "C" } << QStringList { "A", "B", "X", "C" } << false
        << QStringList { "A", "X", "C" } << QStringList { clean(1, 1) };
    QTest::newRow("a row ours added keeps its place")
        << QStringList { "A", "C" } << QStringList { "X", "A", "C" } << QStringList { "A", "C", "Y" } << false
        << QStringList { "X", "A", "C", "Y" } << QStringList { clean(1, 1) };
    // Y goes directly behind A and so pushes X, which stood there in ours, one place down.
    QTest::newRow("rows both sides added in one place: theirs right after the row before it")
        << QStringList { "A", "C" } << QStringList { "A", "X", "C" } << QStringList { "A", "Y", "C" } << false
        << QStringList { "A", "Y", "X", "C" } << QStringList { clean(1, 1) };
    // N stays where ours has it, although theirs puts it first, and is counted for ours alone.
    QTest::newRow("a row added on both sides with the same cells is added once")
        << QStringList { "A" } << QStringList { "A", "N" } << QStringList { "N", "A" } << false
        << QStringList { "A", "N" } << QStringList { clean(1, 0) };
    // There is no base row to compare with, so every cell that differs is a conflict of its own
    // and base is printed as "-". The added row itself still counts as one change taken from ours.
    QTest::newRow("a row added on both sides with other cells is a conflict of each differing cell")
        << QStringList { "A" } << QStringList { "A", "N=1 M@1" } << QStringList { "A", "N=2 M@2" } << false
        << QStringList { "A", "N=1 M@1" }
        << QStringList { "1 taken from ours, 0 from theirs, 2 conflicts",
                         "! ROW 1: Size: base -, ours \"1 M\", theirs \"2 M\"",
                         "! ROW 1: Delay: base -, ours \"1\", theirs \"2\"" };
    // The row is counted for ours even though its only differing cell ends up with the value of
    // theirs.
    QTest::newRow("a row added on both sides with other cells, theirs preferred")
        << QStringList() << QStringList { "N=1 M" } << QStringList { "N=2 M" } << true
        << QStringList { "N=2 M" }
        << QStringList { "1 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 0: Size: base -, ours \"1 M\", theirs \"2 M\"" };
    QTest::newRow("a row deleted by theirs and unchanged in ours is deleted")
        << abc << abc << QStringList { "A", "C" } << false << QStringList { "A", "C" }
        << QStringList { clean(0, 1) };
    QTest::newRow("a row deleted by ours and unchanged in theirs is deleted")
        << abc << QStringList { "A", "C" } << abc << false << QStringList { "A", "C" }
        << QStringList { clean(1, 0) };
    QTest::newRow("a row deleted on both sides is deleted once")
        << abc << QStringList { "A", "C" } << QStringList { "A", "C" } << false << QStringList { "A", "C" }
        << QStringList { clean(1, 0) };
    // Dropping the row would lose the edit without a word, so it is a conflict. The braces hold
    // the changed row, and ROW 1 is its place in the result.
    QTest::newRow("a row changed in ours and deleted in theirs is a conflict keeping ours' row")
        << abc << QStringList { "A", "B=2 M", "C" } << QStringList { "A", "C" } << false
        << QStringList { "A", "B=2 M", "C" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 1: changed in ours, deleted in theirs: {B=2 M}" };
    // Preferring theirs here means that the deletion wins. The row has no place in the result,
    // which the report shows as "-".
    QTest::newRow("a row changed in ours and deleted in theirs, theirs preferred, is left out")
        << abc << QStringList { "A", "B=2 M", "C" } << QStringList { "A", "C" } << true
        << QStringList { "A", "C" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW -: changed in ours, deleted in theirs: {B=2 M}" };
    QTest::newRow("a row deleted in ours and changed in theirs is a conflict leaving it out")
        << abc << QStringList { "A", "C" } << QStringList { "A", "B=2 M", "C" } << false
        << QStringList { "A", "C" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW -: deleted in ours, changed in theirs: {B=2 M}" };
    // B comes back from theirs and is placed like an added row, after A.
    QTest::newRow("a row deleted in ours and changed in theirs, theirs preferred, takes theirs' row")
        << abc << QStringList { "A", "C" } << QStringList { "A", "B=2 M", "C" } << true
        << QStringList { "A", "B=2 M", "C" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 1: deleted in ours, changed in theirs: {B=2 M}" };
    // The name is part of what identifies a chip. The rename is therefore seen as B deleted and B2
    // added: the addition is taken, and the deletion meets the changed B of theirs.
    QTest::newRow("a chip renamed by ours and changed by theirs is a conflict of the old row")
        << QStringList { "B" } << QStringList { "B2" } << QStringList { "B=2 M" } << false
        << QStringList { "B2" }
        << QStringList { "1 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW -: deleted in ours, changed in theirs: {B=2 M}" };
    // Names are matched without the blanks around them, yet the cell keeps them: the result has
    // the name " B " of ours and the delay 5 of theirs.
    QTest::newRow("blanks around a key text are a change of the cell, not another chip")
        << QStringList { "B" } << QStringList { " B " } << QStringList { "B@5" } << false
        << QStringList { " B @5" } << QStringList { clean(1, 1) };
    // The new order is neither counted as a change nor reported as a move; only the size from
    // theirs is counted.
    QTest::newRow("the order is ours'")
        << abc << QStringList { "C", "A", "B" } << QStringList { "A", "B=2 M", "C" } << false
        << QStringList { "C", "A", "B=2 M" } << QStringList { clean(0, 1) };
    // Either B or C could be said to have moved here. The report names merged row 2, which is C. A
    // move is not a conflict and does not add to the counts.
    QTest::newRow("a row theirs alone moved is reported and not moved")
        << abc << abc << QStringList { "A", "C", "B" } << false << abc
        << QStringList { clean(0, 0), "> ROW 2: moved in theirs, kept where ours has it" };
    QTest::newRow("a row both sides moved is not reported")
        << abc << QStringList { "A", "C", "B" } << QStringList { "A", "C", "B" } << false
        << QStringList { "A", "C", "B" } << QStringList { clean(0, 0) };
    // The first D of each side belongs to the first of base and the second to the second. The
    // delay from theirs and the 3 M from ours thus land in different rows.
    QTest::newRow("duplicate keys in base are matched in order on each side")
        << QStringList { "D=1 M", "D=2 M" } << QStringList { "D=1 M", "D=3 M" }
        << QStringList { "D=1 M@5", "D=2 M" } << false << QStringList { "D=1 M@5", "D=3 M" }
        << QStringList { clean(1, 1) };
    // Base has one A, and it is paired with the A of ours that equals it. The delay from theirs
    // goes there, while the 2 M copy is a plain addition.
    QTest::newRow("a duplicate key added by ours alone")
        << QStringList { "A" } << QStringList { "A", "A=2 M" } << QStringList { "A@5" } << false
        << QStringList { "A@5", "A=2 M" } << QStringList { clean(1, 1) };
    QTest::newRow("a duplicate key added by theirs goes after its twin")
        << QStringList() << QStringList { "N", "X" } << QStringList { "N", "N=2 M" } << false
        << QStringList { "N", "N=2 M", "X" } << QStringList { clean(2, 1) };
    // Theirs has the new copy ahead of the old one. Base's A is paired with the equal row further
    // down and not with the first of that name, so "A=2 M" is the one added, and it goes to the
    // end.
    QTest::newRow("a duplicate key added by theirs never goes before the merged row of its key")
        << QStringList { "X", "A" } << QStringList { "X", "A" } << QStringList { "A=2 M", "X", "A" } << false
        << QStringList { "X", "A", "A=2 M" } << QStringList { clean(0, 1) };
    QTest::newRow("the second row of a duplicate key deleted by ours")
        << QStringList { "D", "D=2 M" } << QStringList { "D" } << QStringList { "D@7", "D=2 M" } << false
        << QStringList { "D@7" } << QStringList { clean(1, 1) };
    QTest::newRow("the second row of a duplicate key deleted by ours and changed by theirs")
        << QStringList { "D", "D=2 M" } << QStringList { "D" } << QStringList { "D", "D=8 M" } << false
        << QStringList { "D" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW -: deleted in ours, changed in theirs: {D=8 M}" };
    // Ours is left with one D, the 2 M copy. Pairing by order alone would match it with the first
    // D of base and take the deletion for a change of size. Equal rows are paired first, so it is
    // the first D that counts as deleted.
    QTest::newRow("a copy ours deleted and theirs changed is a conflict, not a change of the copy left")
        << QStringList { "D", "D=2 M" } << QStringList { "D=2 M" } << QStringList { "D@7", "D=2 M" } << false
        << QStringList { "D=2 M" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW -: deleted in ours, changed in theirs: {D@7}" };
    // The same with the sides exchanged. The row changed in ours stays, so the conflict has a
    // place, ROW 0.
    QTest::newRow("a copy theirs deleted and ours changed is a conflict, not a change of the copy left")
        << QStringList { "D", "D=2 M" } << QStringList { "D@3", "D=2 M" } << QStringList { "D=2 M" } << false
        << QStringList { "D@3", "D=2 M" }
        << QStringList { "0 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 0: changed in ours, deleted in theirs: {D@3}" };
    // Sizes are compared by value: 8M and 0x800000 are both 8388608 bytes. The spelling of ours
    // stays and is counted as one change.
    QTest::newRow("one value in two spellings on both sides is no conflict")
        << QStringList { "D" } << QStringList { "D=8M" } << QStringList { "D=0x800000" } << false
        << QStringList { "D=8M" } << QStringList { clean(1, 0) };
    // "8M" is no change from "8 M", so theirs is the only side with a new value. Compared as text,
    // this would be a conflict.
    QTest::newRow("another spelling of base's value on one side leaves the other side's change")
        << QStringList { "D=8 M" } << QStringList { "D=8M" } << QStringList { "D=2 M" } << false
        << QStringList { "D=2 M" } << QStringList { clean(0, 1) };
    QTest::newRow("a row one side spelled otherwise and the other deleted is deleted")
        << QStringList { "A", "D=8 M" } << QStringList { "A", "D=8M" } << QStringList { "A" } << false
        << QStringList { "A" } << QStringList { clean(0, 1) };
    // The first N is the same on both sides. The second ones are paired by order and differ in
    // size, which gives one conflict in place of two more rows.
    QTest::newRow("duplicate keys on both sides added with other cells")
        << QStringList() << QStringList { "N", "N=2 M" } << QStringList { "N", "N=4 M" } << false
        << QStringList { "N", "N=2 M" }
        << QStringList { "2 taken from ours, 0 from theirs, 1 conflict",
                         "! ROW 1: Size: base -, ours \"2 M\", theirs \"4 M\"" };
    // C comes before E in base, but its conflict is listed last because C has no row in the
    // result. E takes ROW 2, its place after the merge and not its place 3 in base.
    QTest::newRow("conflicts are listed by merged row and column, row conflicts without a row last")
        << QStringList { "A", "B", "C", "E" } << QStringList { "A@1", "B=1 M", "E@3" }
        << QStringList { "A@2", "B=2 M", "C=2 M" } << false << QStringList { "A@1", "B=1 M", "E@3" }
        << QStringList { "0 taken from ours, 0 from theirs, 4 conflicts",
                         "! ROW 0: Delay: base \"0\", ours \"1\", theirs \"2\"",
                         "! ROW 1: Size: base \"4 M\", ours \"1 M\", theirs \"2 M\"",
                         "! ROW 2: changed in ours, deleted in theirs: {E@3}",
                         "! ROW -: deleted in ours, changed in theirs: {C=2 M}" };
    // With B back in the result, C moves from row 1 in ours to row 2. The numbers are those of the
    // merged list, so B is reported before it.
    QTest::newRow("a row theirs changed and ours deleted, theirs preferred, is listed at its place")
        << abc << QStringList { "A", "C@1" } << QStringList { "A", "B=2 M", "C@2" } << true
        << QStringList { "A", "B=2 M", "C@2" }
        << QStringList { "0 taken from ours, 0 from theirs, 2 conflicts",
                         "! ROW 1: deleted in ours, changed in theirs: {B=2 M}",
                         "! ROW 2: Delay: base \"0\", ours \"1\", theirs \"2\"" };
}

void ChipMerge3Test::mergeFollowsEachRule()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(bool, preferTheirs);
    QFETCH(QStringList, merged);
    QFETCH(QStringList, lines);
    const QVector<chip_data> b = rows(base);
    const QVector<chip_data> o = rows(ours);
    const QVector<chip_data> t = rows(theirs);
    const Result r = merge3(b, o, t, preferTheirs ? Prefer::Theirs : Prefer::Ours);
    QCOMPARE(shortForms(r.rows), merged);
    QStringList want;
    // qAsConst keeps the loop from detaching the fetched list, which is not const.
    for (const QString &line : qAsConst(lines))
        want << expand(line);
    QCOMPARE(report(r, b, o, t), want);
    // Only conflicts make a result unclean; a row moved in theirs does not.
    QCOMPARE(r.clean(), r.conflicts.isEmpty());
    // Each merged row needs its own origin, as the two lists are read with the same index.
    QCOMPARE(r.origins.size(), r.rows.size());
}

// X, added by ours at the top, shifts A to row 1 in ours and in the result while it stays at 0 in
// base and theirs. A number taken from the wrong list would therefore show.
void ChipMerge3Test::conflictsNameTheRowsOfEachSide()
{
    const Result r
        = merge3(rows({ "A", "B", "C" }), rows({ "X", "A@1", "C" }), rows({ "A@2", "B=2 M", "C" }));
    // The round brackets around the braces keep the commas of the list from splitting the macro's
    // arguments.
    QCOMPARE(shortForms(r.rows), QStringList({ "X", "A@1", "C" }));
    QCOMPARE(r.conflicts.size(), 2);
    const Conflict &cell = r.conflicts.at(0);
    QCOMPARE(int(cell.kind), int(Conflict::Cell));
    // The merged row and the row of ours are both 1, the rows of base and theirs both 0.
    QCOMPARE(cell.row, 1);
    QCOMPARE(cell.column, int(ChipFormat::ColDelay));
    QCOMPARE(cell.base, 0);
    QCOMPARE(cell.ours, 1);
    QCOMPARE(cell.theirs, 0);
    const Conflict &row = r.conflicts.at(1);
    QCOMPARE(int(row.kind), int(Conflict::DeletedChanged));
    // B is missing from the result and from ours, so both numbers are -1, while base and theirs
    // have it at row 1.
    QCOMPARE(row.row, -1);
    QCOMPARE(row.base, 1);
    QCOMPARE(row.ours, -1);
    QCOMPARE(row.theirs, 1);
}

// Each side adds one row, so the numbers of the three lists drift apart. Y stands first in theirs
// with nothing before it and therefore ends up as row 3.
void ChipMerge3Test::originsNameTheRowsEachMergedRowStandsFor()
{
    const Result r = merge3(rows({ "A", "B" }), rows({ "A", "X", "B" }), rows({ "Y", "A", "B@3" }));
    QCOMPARE(shortForms(r.rows), QStringList({ "A", "X", "B@3", "Y" }));
    // Packs the three numbers in the order base, ours, theirs, so that one comparison covers them.
    // -1 stands for a list that does not have the row.
    auto origin = [&](int k) {
        const Origin &o = r.origins.at(k);
        return QVector<int> { o.base, o.ours, o.theirs };
    };
    QCOMPARE(origin(0), QVector<int>({ 0, 0, 1 }));
    QCOMPARE(origin(1), QVector<int>({ -1, 1, -1 }));
    QCOMPARE(origin(2), QVector<int>({ 1, 2, 2 }));
    QCOMPARE(origin(3), QVector<int>({ -1, -1, 0 }));
}

// Hundreds of rows of every chip type, each side changing other columns of many rows, deleting
// one and adding one: the result is every change of both, with nothing lost or doubled.
void ChipMerge3Test::generatedListsMergeTheChangesOfBothSides()
{
    const QVector<chip_data> base = TestData::generatedChips(300);
    QVector<chip_data> ours = base;
    QVector<chip_data> theirs = base;
    QVector<chip_data> expected = base;
    // Rows 0, 10 and so on up to 290 make 30 changes. "expected" gets each edit along with the
    // side that makes it.
    for (int k = 0; k < base.size(); k += 10)
        ours[k].delay = expected[k].delay = QStringLiteral("77");
    // Rows 0, 7 and so on up to 294 make 43 changes. Rows 0, 70, 140, 210 and 280 are changed by
    // both sides, but in different columns, so they must merge without a conflict.
    for (int k = 0; k < base.size(); k += 7)
        theirs[k].blockSize = expected[k].blockSize = QStringLiteral("1");
    chip_data mine = base.at(20);
    mine.chipName = QStringLiteral("OURS-NEW");
    chip_data yours = base.at(100);
    yours.chipName = QStringLiteral("THEIRS-NEW");
    // The new row follows base row 100 in theirs, which is where the merge has to put it. The
    // higher place is filled first in "expected", so that 101 is still a base position there.
    theirs.insert(101, yours);
    expected.insert(101, yours);
    ours.insert(21, mine);
    expected.insert(21, mine);
    // Row 51 of theirs is still base row 51, but in "expected" it stands at 52, because the row
    // inserted at 21 has pushed it down.
    theirs.remove(51);
    expected.remove(52);
    // Row 5 lies before both insertions, so its number is the same in both lists. Neither 5 nor 51
    // is a multiple of 7 or 10; deleting a row that the other side changed would be a conflict.
    ours.remove(5);
    expected.remove(5);

    const Result r = merge3(base, ours, theirs);
    QVERIFY(r.clean());
    QCOMPARE(r.rows.size(), expected.size());
    // Compares row by row so that a failure names the first row that differs.
    for (int k = 0; k < expected.size(); ++k)
        QVERIFY2(r.rows.at(k) == expected.at(k), qPrintable(QString::number(k)));
    // The edited rows, the one added and the one deleted. The five rows edited by both sides count
    // here and again for theirs.
    QCOMPARE(r.fromOurs, 30 + 1 + 1);
    QCOMPARE(r.fromTheirs, 43 + 1 + 1);
}

// These tests need no application object, so none is made. The moc file follows because the class
// is declared in this source file.
QTEST_APPLESS_MAIN(ChipMerge3Test)
#include "tst_chip_merge3.moc"
