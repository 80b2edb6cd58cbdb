// SPDX-License-Identifier: GPL-3.0-or-later
// The one write check: what it finds in a table for each target, the texts it gives for them,
// Store in the file's form, and the writers' table, held to what docs/file-formats.md states.
#include "write_check.h"

#include "chip_format.h"
#include "file_reader.h"
#include "test_data.h"
#include "writers_table.h"

#include <QtTest>

using namespace WriteCheck;
using ChipFormat::ColJedec;
using ChipFormat::ColManuf;
using ChipFormat::ColName;
using ChipFormat::ColType;
using ChipFormat::ColVcc;

// QVector<chip_data> is the type of a data column below. Qt 5 makes a metatype of a QVector by
// itself only when its element type is declared, and the declaration has to stand outside any
// namespace.
Q_DECLARE_METATYPE(chip_data)

namespace {

// Takes the chip by value, so the caller's chip stays as it was and calls can be nested to set
// several cells.
chip_data withCell(chip_data c, int column, const QString &text)
{
    c.column(column) = text;
    return c;
}

// "ROW: COLUMN text -> written | form" of each other text, "ROW: COLUMN" of each refused cell,
// "ROW: COLUMN = EARLIER" of each key problem.
QStringList describe(const Report &r)
{
    // The lines come grouped by kind: refused cells, then other texts, then key problems. An
    // expected list has to follow that order, not the order of the rows.
    QStringList lines;
    for (const RefusedRow &row : r.refused)
        for (const ChipFormat::CellProblem &p : row.problems)
            lines << QStringLiteral("refused %1: %2").arg(row.row).arg(ChipFormat::columnName(p.column));
    // The four texts go in through one arg() call, which replaces their markers in a single pass,
    // so a cell text that itself holds "%4" is not taken for a marker. An empty file form leaves
    // the line ending in "| ".
    for (const OtherText &c : r.otherTexts)
        lines << QStringLiteral("%1: %2 %3 -> %4 | %5")
                     .arg(c.row)
                     .arg(ChipFormat::columnName(c.column), c.text, c.written, c.fileForm);
    // An empty name or manufacturer has no earlier row to point to and shows as -1.
    for (const KeyProblem &k : r.keys)
        lines << QStringLiteral("%1: %2 = %3").arg(k.row).arg(ChipFormat::columnName(k.column)).arg(k.sameAs);
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending. No test leaves state for another: each builds its own
// rows.
class TestWriteCheck : public QObject {
    Q_OBJECT

private slots:
    void checkFindsWhatTheTargetWouldHold_data();
    void checkFindsWhatTheTargetWouldHold();
    void overTheLimitIsWhatTheReadersRefuse_data();
    void overTheLimitIsWhatTheReadersRefuse();
    void unresolvedConflictsAreCounted();
    void normaliseStoresTheFileFormAsTypingDoes();
    void eachFindingHasItsText();
    void theWritersTableIsTheOneTheDocsState();
    void decideTakesTheStrongestAnswer();
};

void TestWriteCheck::checkFindsWhatTheTargetWouldHold_data()
{
    QTest::addColumn<QVector<chip_data>>("rows");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QStringList>("found");

    const chip_data a = TestData::chip(QStringLiteral("A"));
    const chip_data b = TestData::chip(QStringLiteral("B"));
    QTest::newRow("a clean table") << QVector<chip_data> { a, b } << false << QStringList();
    // The colleague's row: texts typed as a spreadsheet keeps them.
    chip_data typed = withCell(withCell(b, ColJedec, "ef4016"), ColVcc, "1.8V");
    typed.delay = QStringLiteral("-5");
    // Rows count from 0, so the typed row is row 1. Its delay comes back as 65531, which is 65536
    // - 5, and has no file form to offer, so nothing follows the bar. The other two cells have a
    // form that would keep what was meant.
    QTest::newRow("texts a database holds as others")
        << QVector<chip_data> { a, typed } << false
        << QStringList { "1: JEDEC ID ef4016 -> 0x000000 | 0xEF4016", "1: Delay -5 -> 65531 | ",
                         "1: VCC 1.8V -> 3.3 V | 1.8 V" };
    QTest::newRow("a CSV file holds them as they are")
        << QVector<chip_data> { a, typed } << true << QStringList();
    // A type of the user's own reads back as it is, and is no other text.
    QTest::newRow("a type outside the list")
        << QVector<chip_data> { withCell(a, ColType, "I2C_FRAM") } << false << QStringList();
    // The same cell is given to both targets, here and in the next case: the comma is refused for
    // a database and accepted for a CSV file.
    QTest::newRow("a manufacturer with a comma") << QVector<chip_data> { withCell(a, ColManuf, "Win,bond") }
                                                 << false << QStringList { "refused 0: Manufacture" };
    QTest::newRow("a manufacturer with a comma in a CSV file")
        << QVector<chip_data> { withCell(a, ColManuf, "Win,bond") } << true << QStringList();
    QTest::newRow("a one-byte type, in a CSV file too")
        << QVector<chip_data> { withCell(a, ColType, "F") } << true << QStringList { "refused 0: Type" };
    // Row 2 repeats row 0, so it names row 0. Row 3 has a name of one space, which counts as
    // empty, and row 4 has no manufacturer: both give -1.
    QTest::newRow("a chip listed twice and empty names")
        << QVector<chip_data> { a, b, a, withCell(a, ColName, " "), withCell(b, ColManuf, "") } << false
        << QStringList { "2: IC Name = 0", "3: IC Name = -1", "4: Manufacture = -1" };
    // The repeated rows are not neighbours: row 2 is matched with row 0 across row 1.
    QTest::newRow("a chip listed twice in a CSV file")
        << QVector<chip_data> { b, a, b } << true << QStringList { "2: IC Name = 0" };
    // A refused row is refused whole: what its other cells would become is no question then.
    QTest::newRow("a refused row's other texts")
        << QVector<chip_data> { withCell(typed, ColManuf, "Win,bond") } << false
        << QStringList { "refused 0: Manufacture" };
}

void TestWriteCheck::checkFindsWhatTheTargetWouldHold()
{
    QFETCH(QVector<chip_data>, rows);
    QFETCH(bool, csv);
    QFETCH(QStringList, found);
    const Report r = check(rows, csv ? Target::Csv : Target::Database);
    QCOMPARE(describe(r), found);
    QCOMPARE(r.rows, rows.size());
    QVERIFY(r.overLimit.isEmpty());
}

void TestWriteCheck::overTheLimitIsWhatTheReadersRefuse_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("over");
    QTest::newRow("a database of the most records") << false << false;
    QTest::newRow("a database of one record more") << false << true;
    QTest::newRow("a CSV file of the most rows") << true << false;
    QTest::newRow("a CSV file of one row more") << true << true;
}

void TestWriteCheck::overTheLimitIsWhatTheReadersRefuse()
{
    QFETCH(bool, csv);
    QFETCH(bool, over);
    const Target target = csv ? Target::Csv : Target::Database;
    // Rows of one chip are enough to reach the limit, but they also bring the finding of a chip
    // listed twice.
    const QVector<chip_data> rows(int(ChipFormat::MaxRows) + (over ? 1 : 0),
                                  TestData::chip(QStringLiteral("A")));
    // The reader and the check are given the same bytes, so their answers can be compared word for
    // word.
    const QByteArray bytes = encode(rows, target);
    // The very reason the reader gives for those bytes, and whether it gives one.
    const QString reader
        = FileReader::limitProblem(bytes, csv ? FileReader::Kind::Csv : FileReader::Kind::Database);
    // Pins the reader's limit to exactly MaxRows. Without this, the next comparison would also
    // pass if both reasons were wrongly empty.
    QCOMPARE(reader.isEmpty(), !over);
    const Report r = check(rows, target, 0, &bytes);
    QCOMPARE(r.overLimit, reader);
    QCOMPARE(r.has(Finding::OverLimit), over);
    // Holds in both directions: at the limit itself the repeated chips must not make Save refuse,
    // only the row too many may.
    QCOMPARE(decide(r, Writer::Save) == Answer::Refuse, over);
}

void TestWriteCheck::unresolvedConflictsAreCounted()
{
    const QVector<chip_data> rows { TestData::chip(QStringLiteral("A")) };
    // The number of conflicts is handed in by the caller, not found in the rows. The one row is
    // clean, so the answers below depend on that number alone.
    QCOMPARE(check(rows, Target::Database, 2).count(Finding::Unresolved), 2);
    QCOMPARE(decide(check(rows, Target::Database, 2), Writer::MergeTool), Answer::Ask);
    QCOMPARE(decide(check(rows, Target::Database, 0), Writer::MergeTool), Answer::Write);
}

void TestWriteCheck::normaliseStoresTheFileFormAsTypingDoes()
{
    chip_data typed = TestData::chip(QStringLiteral("A"));
    typed.chipJedecID = QStringLiteral("ef4016");
    typed.chipSize = QStringLiteral("0x100000");
    typed.delay = QStringLiteral("-5");
    typed.chipVCC = QStringLiteral("1.8V");
    QVector<chip_data> rows { TestData::chip(QStringLiteral("B")), typed };
    // The rows are changed in place, and the returned list keeps the old text of each changed
    // cell. 0x100000 is 1048576, or 1024 * 1024, hence 1 M.
    const QVector<OtherText> changed = normalise(&rows);
    QStringList said;
    for (const OtherText &c : changed)
        said << QStringLiteral("%1: %2 -> %3").arg(c.row).arg(c.text, c.fileForm);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(said, (QStringList { "1: ef4016 -> 0xEF4016", "1: 0x100000 -> 1 M", "1: 1.8V -> 1.8 V" }));
    QCOMPARE(rows.at(1).chipJedecID, QStringLiteral("0xEF4016"));
    QCOMPARE(rows.at(1).chipSize, QStringLiteral("1 M"));
    QCOMPARE(rows.at(1).chipVCC, QStringLiteral("1.8 V"));
    // What no typing rule reads stays, and is still found.
    QCOMPARE(rows.at(1).delay, QStringLiteral("-5"));
    // A second check shows that the stored forms are no longer findings, which leaves the delay
    // alone.
    QCOMPARE(describe(check(rows, Target::Database)), QStringList { "1: Delay -5 -> 65531 | " });
    QCOMPARE(rows.at(0), TestData::chip(QStringLiteral("B")));
}

void TestWriteCheck::eachFindingHasItsText()
{
    QVector<chip_data> rows { TestData::chip(QStringLiteral("A")), TestData::chip(QStringLiteral("A")) };
    // The quote inside the text is there to show that the message doubles it, as a quoted CSV
    // field does.
    rows[0].chipJedecID = QStringLiteral("ef\"4016");
    // Without a manufacturer this row is no longer the same chip as row 0, so the report holds one
    // key problem and not two.
    rows[1].chipManuf = QString();
    const Report r = check(rows, Target::Database);
    QCOMPARE(r.otherTexts.size(), 1);
    QCOMPARE(otherTextLine(r.otherTexts.first()),
             QStringLiteral("JEDEC ID \"ef\"\"4016\" would be written as 0x000000"));
    QCOMPARE(r.keys.size(), 1);
    QCOMPARE(keyLine(r.keys.first(), rows, rowPlace),
             QStringLiteral("Manufacture \"\": a name, not an empty text"));
    rows[1].chipManuf = rows[0].chipManuf;
    const Report twice = check(rows, Target::Database);
    QCOMPARE(keyLine(twice.keys.first(), rows, [](int row) { return linePlace(row + 2); }),
             QStringLiteral("IC Name \"A\": same chip as line 2"));
}

void TestWriteCheck::theWritersTableIsTheOneTheDocsState()
{
    // SAMPLES_DIR has to be a string literal, since it is joined to the rest of the path when
    // compiled.
    const WritersTable::Table docs
        = WritersTable::read(QStringLiteral(SAMPLES_DIR "/../docs/file-formats.md"));
    QVERIFY(!docs.isEmpty());
    QStringList writers;
    for (int w = 0; w < WriterCount; ++w)
        writers << writerName(Writer(w));
    // The order counts too: the writers in the docs must stand in the order of the enum, whose
    // values run from 0 to WriterCount - 1.
    QCOMPARE(docs.writers, writers);
    QStringList findings;
    for (int f = 0; f < FindingCount; ++f)
        findings << findingName(Finding(f));
    QCOMPARE(docs.findings, findings);
    // The names were found equal above, so going through the enums covers the whole table of the
    // docs. A changed answer has to be changed in both places.
    for (int f = 0; f < FindingCount; ++f) {
        for (int w = 0; w < WriterCount; ++w)
            QCOMPARE(docs.answer(findingName(Finding(f)), writerName(Writer(w))),
                     answerName(answer(Writer(w), Finding(f))));
    }
}

void TestWriteCheck::decideTakesTheStrongestAnswer()
{
    chip_data other = TestData::chip(QStringLiteral("A"));
    other.chipVCC = QStringLiteral("1.8V");
    // The rows differ in VCC and are still the same chip, so one report holds both findings.
    const QVector<chip_data> rows { other, TestData::chip(QStringLiteral("A")) };
    const Report r = check(rows, Target::Database);
    QVERIFY(r.has(Finding::OtherText));
    QVERIFY(r.has(Finding::SameChip));
    QCOMPARE(decide(r, Writer::Save), Answer::Ask);
    // The report was made for a database, yet the answer is that of the writer asked about: the
    // same findings stop Save for a question and let ToCsv write.
    QCOMPARE(decide(r, Writer::ToCsv), Answer::Write);
    // Only findings with exactly this answer are listed: the other text, which Merge3 asks about,
    // is not among the notes.
    QCOMPARE(findings(r, Writer::Merge3, Answer::Note), QVector<Finding> { Finding::SameChip });
    QCOMPARE(findings(r, Writer::Merge3, Answer::Ask), QVector<Finding> { Finding::OtherText });
    // mid(1) drops the first row, which takes both findings away.
    QCOMPARE(decide(check(rows.mid(1), Target::Database), Writer::Save), Answer::Write);
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWriteCheck)
#include "tst_write_check.moc"
