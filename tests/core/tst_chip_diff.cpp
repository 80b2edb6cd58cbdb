// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of comparing two chip lists by key and merging one into the other: the reported lines and
// counts, duplicate keys, the order check, where merged rows go, and CSV files against databases.
#include "chip_diff.h"

#include "chip_format.h"
#include "csv_format.h"
#include "file_reader.h"
#include "test_data.h"

#include <QtTest>

using namespace ChipDiff;

// Makes the row list known to QVariant, which Qt Test uses to carry typed values. The macro
// specialises a Qt template, so it has to stand at global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(QVector<chip_data>)

using TestData::chip;
using TestData::csvBytes;

namespace {

// The rows of a file of either kind, as the reader gives them to diff and merge.
bool readRows(const QByteArray &bytes, QVector<chip_data> *rows, QString *reason, bool *isCsv = nullptr)
{
    // No file name goes in, just the bytes and a default request, so the kind is taken from the
    // result and not assumed by the test.
    FileReader::Result read = FileReader::readBytes(bytes, FileReader::Request());
    // Set before the outcome is known: a caller also learns the kind when reading fails, which the
    // test of the unreadable CSV line relies on.
    if (isCsv)
        *isCsv = read.kind == FileReader::Kind::Csv;
    *reason = read.reason;
    *rows = read.rows;
    // By now reason and rows hold what the reader returned, whatever the outcome, so a failed read
    // replaces the caller's earlier rows too.
    return read.ok();
}

// A short form is a name, with "=SIZE" after it or "TYPE/" before it where the defaults will not
// do. The expected lines show the defaults: "D" has the key SPI_FLASH;Winbond;D, and a bare name
// has the size 4 M that names() leaves out.
QVector<chip_data> rows(const QStringList &shortForms)
{
    QVector<chip_data> list;
    for (const QString &s : shortForms)
        list.append(chip(s));
    return list;
}

// Two tables, each made from its rows' short forms, and their comparison.
struct ComparedTables {
    // The order of these members matters: they are initialised as declared, and c is computed from
    // a and b. The comparison refers to rows by index, so the tables are kept beside it for
    // printing and merging.
    const QVector<chip_data> a;
    const QVector<chip_data> b;
    const Comparison c;

    // Without checkOrder the comparison ignores where matched rows stand; the merge tests use it
    // that way.
    ComparedTables(const QStringList &rowsA, const QStringList &rowsB, bool checkOrder = false)
        : a(rows(rowsA)), b(rows(rowsB)), c(compare(a, b, checkOrder))
    {
    }
};

// "{NAME}" (a row written short, as chip() reads it) in an expected line stands for that row's CSV line.
QString expand(QString line)
{
    // One pair of braces is expanded in a line; a line without one, such as a summary, comes back
    // as it is.
    const int open = line.indexOf(QLatin1Char('{'));
    if (open < 0)
        return line;
    // In "+ ROW 1: {B}" the braces are at 9 and 11, so one character, "B", goes to chip() and its
    // CSV line takes the place of all three.
    const int close = line.indexOf(QLatin1Char('}'), open);
    return line.left(open) + TestData::csvLine(chip(line.mid(open + 1, close - open - 1)))
        + line.mid(close + 1);
}

// Flattens a comparison to the text a user would read: the lines of the entries in their stored
// order, then the summary. An expected list therefore ends with the counts.
QStringList report(const QVector<chip_data> &a, const QVector<chip_data> &b, const Comparison &c)
{
    QStringList lines;
    for (const Entry &e : c.entries)
        lines << entryLines(e, a, b);
    lines << summary(c);
    return lines;
}

// Turns rows back into short forms, so that a merged table can be compared with a list of names.
// It shows name and size; a wrong type or manufacturer would not be seen through it.
QStringList names(const QVector<chip_data> &list)
{
    QStringList out;
    for (const chip_data &c : list)
        out << (c.chipSize == QLatin1String("4 M") ? c.chipName : c.chipName + QLatin1Char('=') + c.chipSize);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table whose rows the slot of the same name is then run with.
class ChipDiffTest : public QObject {
    Q_OBJECT

private slots:
    void comparisonReportsEveryDifferenceInOrder_data();
    void comparisonReportsEveryDifferenceInOrder();
    void comparisonMatchesRowsBothWays();
    void csvFileComparesEqualToTheDatabaseItWasExportedFrom();
    void csvFileComparedWithADatabaseShowsItsChangedCell();
    void aCsvLineThatCannotBeReadIsAnError();
    void mergePutsEachNewRowAfterItsPredecessor_data();
    void mergePutsEachNewRowAfterItsPredecessor();
    void mergePlanGivesTheFinalPositionsOfTheNewRows();
    void mergeSaysWhereEveryRowCameFrom();
    void mergeResultHoldsTheCellEditsAndTheRowsWithTheirPlaces();
    void mergeAtKeepsTheNewRowsTogetherAtTheGivenRow();
};

// The first character of an expected line is the kind of entry: + for a row B has and A lacks, -
// for the reverse, ~ for a changed cell, > for a moved row, ! for a duplicate key. Rows count from
// 0; of two numbers the first is A's, and "-" stands for no partner.
void ChipDiffTest::comparisonReportsEveryDifferenceInOrder_data()
{
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("checkOrder");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("same");

    QTest::newRow("identical files") << QStringList { "W25Q32", "W25Q64" }
                                     << QStringList { "W25Q32", "W25Q64" } << false
                                     << QStringList { "0 added, 0 removed, 0 changed, 2 unchanged" } << true;
    // With the order check on, the summary gains the moved count even when it is zero; without the
    // check that count is left out.
    QTest::newRow("both files empty")
        << QStringList() << QStringList() << true
        << QStringList { "0 added, 0 removed, 0 changed, 0 unchanged, 0 moved" } << true;
    QTest::newRow("first file empty") << QStringList() << QStringList { "W25Q32", "W25Q64" } << false
                                      << QStringList { "+ ROW 0: {W25Q32}", "+ ROW 1: {W25Q64}",
                                                       "2 added, 0 removed, 0 changed, 0 unchanged" }
                                      << false;
    QTest::newRow("second file empty") << QStringList { "W25Q32", "W25Q64" } << QStringList() << false
                                       << QStringList { "- ROW 0: {W25Q32}", "- ROW 1: {W25Q64}",
                                                        "0 added, 2 removed, 0 changed, 0 unchanged" }
                                       << false;
    // C shifts from row 1 to row 2, yet it is matched by key and its cells are equal, so the shift
    // gives no line.
    QTest::newRow("row added in the middle")
        << QStringList { "A", "C" } << QStringList { "A", "B", "C" } << false
        << QStringList { "+ ROW 1: {B}", "1 added, 0 removed, 0 changed, 2 unchanged" } << false;
    QTest::newRow("removed rows come after B's rows, in A's order")
        << QStringList { "A", "B", "C", "D" } << QStringList { "X", "C" } << false
        << QStringList { "+ ROW 0: {X}", "- ROW 0: {A}", "- ROW 1: {B}", "- ROW 3: {D}",
                         "1 added, 3 removed, 0 changed, 1 unchanged" }
        << false;
    QTest::newRow("one cell changed") << QStringList { "A", "B=1 M" } << QStringList { "A", "B=2 M" } << false
                                      << QStringList { "~ ROW 1 -> 1: Size: \"1 M\" -> \"2 M\"",
                                                       "0 added, 0 removed, 1 changed, 1 unchanged" }
                                      << false;
    // The order follows B: X and Y at 0 and 1, then the changed row at 2. A, at row 3 of B, is
    // unchanged and gives no entry.
    QTest::newRow("changed row numbered on both sides")
        << QStringList { "A", "B=1 M" } << QStringList { "X", "Y", "B=2 M", "A" } << false
        << QStringList { "+ ROW 0: {X}", "+ ROW 1: {Y}", "~ ROW 1 -> 2: Size: \"1 M\" -> \"2 M\"",
                         "2 added, 0 removed, 1 changed, 1 unchanged" }
        << false;
    // The key is compared without the blanks around it, so the rows match; the cell is compared as
    // written, so the blanks show up as a change and not as one row added and one removed.
    QTest::newRow("blanks around a key text change the cell, not the key")
        << QStringList { "W25Q32" } << QStringList { " W25Q32 " } << false
        << QStringList { "~ ROW 0 -> 0: IC Name: \"W25Q32\" -> \" W25Q32 \"",
                         "0 added, 0 removed, 1 changed, 0 unchanged" }
        << false;
    QTest::newRow("a key differing in case is another chip")
        << QStringList { "W25Q32" } << QStringList { "w25q32" } << false
        << QStringList { "+ ROW 0: {w25q32}", "- ROW 0: {W25Q32}",
                         "1 added, 1 removed, 0 changed, 0 unchanged" }
        << false;
    QTest::newRow("the type is part of the key")
        << QStringList { "SPI_FLASH/X" } << QStringList { "93_EEPROM/X" } << false
        << QStringList { "+ ROW 0: {93_EEPROM/X}", "- ROW 0: {SPI_FLASH/X}",
                         "1 added, 1 removed, 0 changed, 0 unchanged" }
        << false;
    // The first D of A is paired with the first of B, the second with the second. The note on a
    // duplicate follows the row's own line and is not counted in the summary.
    QTest::newRow("duplicate keys are matched in order and noted on both sides")
        << QStringList { "D=1 M", "D=2 M" } << QStringList { "D=1 M", "D=4 M" } << false
        << QStringList { "! ROW 0 -> 0: duplicate key \"SPI_FLASH;Winbond;D\"",
                         "~ ROW 1 -> 1: Size: \"2 M\" -> \"4 M\"",
                         "! ROW 1 -> 1: duplicate key \"SPI_FLASH;Winbond;D\"",
                         "0 added, 0 removed, 1 changed, 1 unchanged" }
        << false;
    // A's first D takes the one D of B, so the second, row 2, has no partner. Both D rows of A are
    // noted, the unmatched one with "-" on B's side.
    QTest::newRow("a key twice in A and once in B leaves the second removed")
        << QStringList { "D", "E", "D" } << QStringList { "D", "E" } << false
        << QStringList { "! ROW 0 -> 0: duplicate key \"SPI_FLASH;Winbond;D\"", "- ROW 2: {D}",
                         "! ROW 2 -> -: duplicate key \"SPI_FLASH;Winbond;D\"",
                         "0 added, 1 removed, 0 changed, 2 unchanged" }
        << false;
    QTest::newRow("a key twice in B only")
        << QStringList { "A" } << QStringList { "N", "A", "N" } << false
        << QStringList { "+ ROW 0: {N}", "! ROW - -> 0: duplicate key \"SPI_FLASH;Winbond;N\"",
                         "+ ROW 2: {N}", "! ROW - -> 2: duplicate key \"SPI_FLASH;Winbond;N\"",
                         "2 added, 0 removed, 0 changed, 1 unchanged" }
        << false;
    // The rows differ in position alone, so without the order check there is no entry and same()
    // is true.
    QTest::newRow("the same rows in another order are the same without the order check")
        << QStringList { "A", "B", "C" } << QStringList { "C", "A", "B" } << false
        << QStringList { "0 added, 0 removed, 0 changed, 3 unchanged" } << true;
    // In B's order the matched rows of A are 3, 0, 1, 2. The longest rising run, 0, 1, 2, is taken
    // as unmoved, which leaves D as the one moved row instead of three.
    QTest::newRow("the order check reports the fewest rows that moved")
        << QStringList { "A", "B", "C", "D" } << QStringList { "D", "A", "B", "C" } << true
        << QStringList { "> ROW 3 -> 0: moved", "0 added, 0 removed, 0 changed, 4 unchanged, 1 moved" }
        << false;
    // Here A's rows come as 0, 2, 1, and either B or C could be called the moved one. The expected
    // line fixes the choice: C moved and B stayed.
    QTest::newRow("two rows that swapped places")
        << QStringList { "A", "B", "C" } << QStringList { "A", "C", "B" } << true
        << QStringList { "> ROW 2 -> 1: moved", "0 added, 0 removed, 0 changed, 3 unchanged, 1 moved" }
        << false;
    // The matched rows come as 0 and 2, still rising, so gaps from added or removed rows do not
    // count as moves.
    QTest::newRow("added and removed rows move nothing")
        << QStringList { "A", "R", "B" } << QStringList { "X", "A", "B", "Y" } << true
        << QStringList { "+ ROW 0: {X}", "+ ROW 3: {Y}", "- ROW 1: {R}",
                         "2 added, 1 removed, 0 changed, 2 unchanged, 0 moved" }
        << false;
    // One row can give two lines, the cell change first and then the move, and it counts in both
    // totals.
    QTest::newRow("a row changed and moved")
        << QStringList { "A", "B=1 M" } << QStringList { "B=2 M", "A" } << true
        << QStringList { "~ ROW 1 -> 0: Size: \"1 M\" -> \"2 M\"", "> ROW 1 -> 0: moved",
                         "0 added, 0 removed, 1 changed, 1 unchanged, 1 moved" }
        << false;
}

void ChipDiffTest::comparisonReportsEveryDifferenceInOrder()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, checkOrder);
    QFETCH(QStringList, expected);
    QFETCH(bool, same);
    const ComparedTables t(a, b, checkOrder);
    QStringList want;
    for (const QString &line : qAsConst(expected))
        want << expand(line);
    QCOMPARE(report(t.a, t.b, t.c), want);
    QCOMPARE(t.c.same(), same);
    // Each row of B is added, changed or unchanged, and each row of A is removed, changed or
    // unchanged. Moves and duplicate notes come on top and must not disturb these sums.
    QCOMPARE(t.c.added + t.c.changed + t.c.unchanged, t.b.size());
    QCOMPARE(t.c.removed + t.c.changed + t.c.unchanged, t.a.size());
}

void ChipDiffTest::comparisonMatchesRowsBothWays()
{
    // B stands twice in both tables, so its rows pair in order: A's row 1 with B's row 0, and 3
    // with 3. C and X have no partner and get -1. The two match lists have to be inverses of each
    // other.
    const QVector<chip_data> a = rows({ "A", "B", "C", "B" });
    const QVector<chip_data> b = rows({ "B", "X", "A", "B" });
    const Comparison c = compare(a, b);
    QCOMPARE(c.matchOfA, QVector<int>({ 2, 0, -1, 3 }));
    QCOMPARE(c.matchOfB, QVector<int>({ 1, -1, 0, 3 }));
    // Rows are counted, not keys: the single repeated key has two rows in each table, which makes
    // 4.
    QCOMPARE(c.duplicateKeys, 4);
}

void ChipDiffTest::csvFileComparesEqualToTheDatabaseItWasExportedFrom()
{
    QVector<chip_data> fromDat;
    QVector<chip_data> fromCsv;
    QString reason;
    // Starts as true so that the check after the first read shows the reader set it to false.
    bool csv = true;
    QVERIFY(readRows(TestData::readFile(QStringLiteral(SAMPLES_DIR "/chips.Dat")), &fromDat, &reason, &csv));
    QVERIFY(!csv);
    QVERIFY(readRows(TestData::readFile(QStringLiteral(SAMPLES_DIR "/chips.csv")), &fromCsv, &reason, &csv));
    QVERIFY(csv);
    // Guards the test itself: two empty tables would also compare equal.
    QVERIFY(fromDat.size() > 10);
    // The order check is on, so the export has to keep the rows in their places as well as their
    // cells.
    const Comparison c = compare(fromDat, fromCsv, true);
    QVERIFY(c.entries.isEmpty());
    QCOMPARE(c.unchanged, fromDat.size());
    QVERIFY(c.same());
}

void ChipDiffTest::csvFileComparedWithADatabaseShowsItsChangedCell()
{
    const QVector<chip_data> original = TestData::generatedChips(40);
    QVector<chip_data> edited = original;
    // The cell is edited before row 3 is removed, while index 17 still means the same row in both
    // lists. After the removal that row is at 16, hence "17 -> 16" below. The expected change
    // needs a generated row 17 with another VCC.
    edited[17].chipVCC = QStringLiteral("1.8 V");
    edited.remove(3);
    QVector<chip_data> fromDat;
    QVector<chip_data> fromCsv;
    QString reason;
    // The two versions take different paths, one through the database encoder and one through CSV,
    // so a difference made by either format would add to the counts. Of 40 rows one is removed and
    // one changed, which leaves 38.
    QVERIFY(readRows(ChipFormat::encodeDatabase(original), &fromDat, &reason));
    QVERIFY(readRows(csvBytes(edited), &fromCsv, &reason));
    const Comparison c = compare(fromDat, fromCsv);
    QCOMPARE(summary(c), QStringLiteral("0 added, 1 removed, 1 changed, 38 unchanged"));
    QCOMPARE(c.entries.size(), 2);
    QCOMPARE(entryLines(c.entries.at(0), fromDat, fromCsv),
             QStringList {
                 QStringLiteral("~ ROW 17 -> 16: VCC: \"%1\" -> \"1.8 V\"").arg(original.at(17).chipVCC) });
    QCOMPARE(entryLines(c.entries.at(1), fromDat, fromCsv),
             QStringList { QStringLiteral("- ROW 3: ") + TestData::csvLine(original.at(3)) });
}

void ChipDiffTest::aCsvLineThatCannotBeReadIsAnError()
{
    QByteArray bytes = csvBytes(rows({ "A" }));
    bytes += "SPI_FLASH;Winbond;short line\n";
    QVector<chip_data> read = rows({ "left over" });
    QString reason;
    bool csv = false;
    QVERIFY(!readRows(bytes, &read, &reason, &csv));
    QVERIFY(csv);
    QVERIFY2(reason.contains(QLatin1String("line 3")), qPrintable(reason));
}

void ChipDiffTest::mergePutsEachNewRowAfterItsPredecessor_data()
{
    // In these rows a row of OTHER without a partner goes after the BASE row matched by the
    // nearest matched row above it in OTHER. Matched rows keep BASE's place, and preferOther
    // decides whose cells they show.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<bool>("preferOther");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a new row goes after the row before it in OTHER")
        << QStringList { "A", "B", "C" } << QStringList { "A", "X", "C" } << false
        << QStringList { "A", "X", "B", "C" };
    QTest::newRow("new rows after one row keep OTHER's order")
        << QStringList { "A", "B" } << QStringList { "A", "X", "Y", "B" } << false
        << QStringList { "A", "X", "Y", "B" };
    // Y follows A and is placed after it. X comes before any matched row, so it has no predecessor
    // and lands behind all of BASE.
    QTest::newRow("new rows with no earlier row of BASE go to the end")
        << QStringList { "A", "B" } << QStringList { "X", "A", "Y" } << false
        << QStringList { "A", "Y", "B", "X" };
    QTest::newRow("the predecessor is the BASE row matched, wherever BASE has it")
        << QStringList { "A", "B", "C" } << QStringList { "C", "X", "A" } << false
        << QStringList { "A", "B", "C", "X" };
    QTest::newRow("rows only in BASE stay")
        << QStringList { "A", "R", "B" } << QStringList { "B" } << false << QStringList { "A", "R", "B" };
    QTest::newRow("changed rows keep BASE's cells")
        << QStringList { "A=1 M", "B" } << QStringList { "A=2 M", "B" } << false
        << QStringList { "A=1 M", "B" };
    QTest::newRow("changed rows take OTHER's cells when it is preferred")
        << QStringList { "A=1 M", "B" } << QStringList { "A=2 M", "B=8 M", "X" } << true
        << QStringList { "A=2 M", "B=8 M", "X" };
    QTest::newRow("empty BASE takes OTHER whole")
        << QStringList() << QStringList { "X", "Y" } << false << QStringList { "X", "Y" };
    QTest::newRow("empty OTHER leaves BASE")
        << QStringList { "A", "B" } << QStringList() << true << QStringList { "A", "B" };
    QTest::newRow("identical files merge to the same")
        << QStringList { "A", "B" } << QStringList { "A", "B" } << true << QStringList { "A", "B" };
    QTest::newRow("a second row of a key BASE holds once is added after the first")
        << QStringList { "D", "E" } << QStringList { "D", "D=2 M", "E" } << false
        << QStringList { "D", "D=2 M", "E" };
    // OTHER's first D is paired with BASE's row 1. The third row follows A and would land at 1,
    // ahead of D=1 M; duplicates are paired in order, so it would then take that row's partner in
    // a later comparison. It goes after row 1 instead.
    QTest::newRow("an extra row of a key goes after BASE's row of it, not before")
        << QStringList { "A", "D=1 M" } << QStringList { "D=2 M", "A", "D=3 M" } << false
        << QStringList { "A", "D=1 M", "D=3 M" };
    // D=2 M follows B, row 2. D=3 M follows A, row 1, which would put it before D=2 M, so it is
    // held back to row 2 as well.
    QTest::newRow("extra rows of a key keep OTHER's order after BASE's rows of it")
        << QStringList { "D", "A", "B" } << QStringList { "D", "B", "D=2 M", "A", "D=3 M" } << false
        << QStringList { "D", "A", "B", "D=2 M", "D=3 M" };
    // D=3 M and D=6 M take BASE's rows 0 and 2, and their cells are preferred. D=5 M is the extra
    // one and goes after row 2.
    QTest::newRow("extra rows of a key BASE holds twice follow both")
        << QStringList { "D=1 M", "A", "D=2 M", "B" } << QStringList { "D=3 M", "D=6 M", "D=5 M", "A", "B" }
        << true << QStringList { "D=3 M", "A", "D=6 M", "D=5 M", "B" };
    // N=1 M goes after B, row 1. N=2 M follows A, row 0, but may not overtake the earlier row of
    // its key, so both end up after B.
    QTest::newRow("rows of a key BASE lacks keep OTHER's order")
        << QStringList { "A", "B" } << QStringList { "B", "N=1 M", "A", "N=2 M" } << false
        << QStringList { "A", "B", "N=1 M", "N=2 M" };
}

void ChipDiffTest::mergePutsEachNewRowAfterItsPredecessor()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, other);
    QFETCH(bool, preferOther);
    QFETCH(QStringList, expected);
    const ComparedTables t(base, other);
    // The merge takes two steps: mergeResult works out edits and insertions from the comparison,
    // and mergedRows applies them to BASE.
    const QVector<chip_data> merged = mergedRows(t.a, mergeResult(t.a, t.b, t.c, preferOther));
    QCOMPARE(names(merged), expected);
    // Nothing of OTHER is lost: compared with the merged table, OTHER has no row of its own.
    QCOMPARE(compare(merged, t.b).added, 0);
    // Nothing of BASE is lost: every row of BASE is matched with itself, so compared with BASE the
    // merged table only adds rows, and changes none unless OTHER's texts were preferred.
    const Comparison back = compare(t.a, merged);
    QCOMPARE(back.removed, 0);
    // Together with removed being 0 this shows that BASE's rows are all there and that the growth
    // is made of added rows alone.
    QCOMPARE(back.added, merged.size() - t.a.size());
    if (!preferOther)
        QCOMPARE(back.changed, 0);
}

void ChipDiffTest::mergePlanGivesTheFinalPositionsOfTheNewRows()
{
    const QVector<chip_data> base = rows({ "A", "B", "C" });
    const QVector<chip_data> other = rows({ "P", "A", "X", "Y", "C", "Z" });
    // The plan needs the comparison alone, no cells. The merged table is A, X, Y, B, C, Z, P: X
    // and Y follow BASE's row 0, Z follows row 2, and P, with no predecessor, has -1 and comes
    // last. The positions count rows of the finished table, so they have to be applied in rising
    // order.
    const MergePlan plan = planMerge(compare(base, other));
    QCOMPARE(plan.otherRows, QVector<int>({ 2, 3, 5, 0 }));
    QCOMPARE(plan.positions, QVector<int>({ 1, 2, 5, 6 }));
    QCOMPARE(plan.after, QVector<int>({ 0, 0, 2, -1 }));
}

void ChipDiffTest::mergeSaysWhereEveryRowCameFrom()
{
    const QVector<chip_data> base = rows({ "A=1 M", "B" });
    const QVector<chip_data> other = rows({ "X", "B", "A=2 M", "Y" });
    const Comparison c = compare(base, other);
    QVector<Source> sources;
    QCOMPARE(names(mergedRows(base, mergeResult(base, other, c, true), &sources)),
             QStringList({ "A=2 M", "Y", "B", "X" }));
    // A is changed and OTHER is preferred, so its source is OTHER's row 2 although it keeps BASE's
    // place. B is equal on both sides and counts as BASE's row 1.
    QVector<QPair<bool, int>> got;
    for (const Source &s : qAsConst(sources))
        got.append({ s.fromOther, s.row });
    const QVector<QPair<bool, int>> want { { true, 2 }, { true, 3 }, { false, 1 }, { true, 0 } };
    QCOMPARE(got, want);
}

void ChipDiffTest::mergeResultHoldsTheCellEditsAndTheRowsWithTheirPlaces()
{
    const QVector<chip_data> base = rows({ "A=1 M", "B", "C=8 M" });
    const QVector<chip_data> other = rows({ "X", "C=2 M", "B", "A=2 M", "Y" });
    const Comparison c = compare(base, other);
    QCOMPARE(c.changed, 2);

    // The Changed entries come in OTHER's order: C first, then A. Only C takes OTHER's texts.
    const MergeResult result = mergeResult(base, other, c, QVector<bool> { true, false });
    QCOMPARE(result.baseRows, 3);
    QCOMPARE(result.changedRows, 2);
    QCOMPARE(result.takenRows, 1);
    const QVector<CellEdit> edits { { 2, ChipFormat::ColSize, QStringLiteral("8 M"), QStringLiteral("2 M"),
                                      1 } };
    QCOMPARE(result.edits, edits);
    QVector<QPair<int, int>> placed;
    for (const Insertion &in : result.insertions) {
        placed.append({ in.position, in.otherRow });
        QCOMPARE(in.row, other.at(in.otherRow));
    }
    // Y follows A, the row before it in OTHER; X has no earlier row and goes to the end.
    QCOMPARE(placed, (QVector<QPair<int, int>> { { 1, 4 }, { 4, 0 } }));
    // The three rows of BASE and the two insertions; edits do not change the count.
    QCOMPARE(result.rowCount(), 5);
    QCOMPARE(names(mergedRows(base, result)), QStringList({ "A=1 M", "Y", "B", "C=2 M", "X" }));

    // Preferring one side for all rows gives the edits of every changed row, or none.
    const MergeResult all = mergeResult(base, other, c, true);
    QCOMPARE(all.takenRows, 2);
    QCOMPARE(all.edits.size(), 2);
    // The edits are in the order of BASE's rows, A at 0 and C at 2, although the entries name C
    // first.
    QCOMPARE(all.edits.at(0).row, 0);
    QCOMPARE(all.edits.at(1).row, 2);
    QCOMPARE(mergeResult(base, other, c, false).edits.size(), 0);
    // No edit is left here, but X and Y are still to be inserted, so the result is not empty. It
    // is empty when a table is merged with itself.
    QVERIFY(!mergeResult(base, other, c, false).isEmpty());
    QVERIFY(mergeResult(base, base, compare(base, base), true).isEmpty());
}

void ChipDiffTest::mergeAtKeepsTheNewRowsTogetherAtTheGivenRow()
{
    const QVector<chip_data> base = rows({ "A", "B", "C" });
    const QVector<chip_data> other = rows({ "B=2 M", "X", "A", "Y" });
    const Comparison c = compare(base, other);
    // Unlike the plan above, mergeAt ignores predecessors: X and Y go in as one block, in OTHER's
    // order, before BASE's row 1. The changed B takes OTHER's cells without being asked.
    const MergeResult result = mergeAt(base, other, c, 1);
    QCOMPARE(result.takenRows, 1);
    QCOMPARE(names(mergedRows(base, result)), QStringList({ "A", "X", "Y", "B=2 M", "C" }));
    // 3 is the number of rows in BASE, which is a valid place and appends the block.
    QCOMPARE(names(mergedRows(base, mergeAt(base, other, c, 3))),
             QStringList({ "A", "B=2 M", "C", "X", "Y" }));
}

// Qt Test's main function without an application object: nothing here needs an event loop.
QTEST_APPLESS_MAIN(ChipDiffTest)
#include "tst_chip_diff.moc"
