// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb diff and chipdb merge, run as a separate process: the lines and summary they print, their
// exit statuses, the file merge writes (into BASE itself too), and the rows it refuses.
#include "chip_diff.h"
#include "chip_format.h"
#include "csv_format.h"
#include "file_reader.h"
#include "process_helper.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ChipFormat;
using namespace ProcessHelper;

// Builds chip rows in memory, writes them as database or CSV files into one shared temporary
// directory, starts chipdb on those files and compares what comes back with values worked out from
// the same rows. The row numbers and counts expected of both commands rest largely on the index
// shifts that edited() produces. Merged files are checked byte for byte against the encoders that
// also make the inputs. Refusals are checked by exit status, by a fragment of the error text and
// by the output file being absent or unchanged.
Q_DECLARE_METATYPE(QVector<chip_data>)

using TestData::csvBytes;
using TestData::csvLine;

namespace {

QVector<chip_data> chips(int n)
{
    return TestData::generatedChips(n);
}

// The first rows of the generated list, with row 2 removed, row 4's size changed and a new chip
// after row 5.
QVector<chip_data> edited(const QVector<chip_data> &original)
{
    // Needs at least six rows, since it reads row 5. From rows 0 to 7 it gives 0, 1, 3, 4 changed,
    // 5, new, 6, 7: old row 4 lands at index 3, the new chip at 5, and rows 6 and 7 keep their
    // places because the insertion and the removal cancel out.
    QVector<chip_data> rows = original;
    rows[4].chipSize = QStringLiteral("2 M");
    chip_data added = rows.at(5);
    added.chipName = QStringLiteral("MY-OWN-CHIP");
    rows.insert(6, added);
    // Removing comes last, so the indexes 4, 5 and 6 above still count in the original numbering.
    rows.remove(2);
    return rows;
}

QStringList linesOf(const QByteArray &out)
{
    QStringList lines = QString::fromLocal8Bit(out).split(QLatin1Char('\n'));
    // Output that ends in a newline splits into one empty string too many. Only that last one is
    // dropped, so a blank line anywhere else still makes a comparison fail, and empty output gives
    // an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// QtTest runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data is not a test of its own: it fills the table for the slot of the same name without the
// suffix, which then runs once for each row.
class TestChipdbCompare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void diffPrintsTheDifferencesAndExitsAsDiffDoes_data();
    void diffPrintsTheDifferencesAndExitsAsDiffDoes();
    void diffReportsMovedRowsOnlyWhenAsked();
    void diffExitsWithTwoOnTrouble_data();
    void diffExitsWithTwoOnTrouble();
    void mergeWritesBaseWithTheRowsOfOther_data();
    void mergeWritesBaseWithTheRowsOfOther();
    void mergeRefusesARowThatSaveRefusesAndLeavesBase();
    void mergeOfAnUnreadableFileWritesNothing();
    void mergeRefusesProblemCellsUnlessForced_data();
    void mergeRefusesProblemCellsUnlessForced();
    void mergeRefusesADatabaseResultOfTooManyRecords();
    void mergeRefusesACsvResultLargerThanTheReadersTake_data();
    void mergeRefusesACsvResultLargerThanTheReadersTake();
    void mergedFileComparedWithBaseLosesNothingOfADuplicatedKey();

private:
    // Lives as long as the test object, so files stay from one test or data row to the next and
    // are removed at the end. A test that checks that a file is absent must therefore use a name
    // of its own or remove the file first.
    QTemporaryDir m_dir;
};

void TestChipdbCompare::initTestCase()
{
    // A failure in initTestCase keeps the other tests from running, so they can all take the
    // directory as given.
    QVERIFY(m_dir.isValid());
}

void TestChipdbCompare::diffPrintsTheDifferencesAndExitsAsDiffDoes_data()
{
    QTest::addColumn<bool>("aIsCsv");
    QTest::addColumn<bool>("bIsCsv");
    // A column type must be known to Qt's meta-type system, which is what the declaration at the
    // top of the file is for.
    QTest::addColumn<QVector<chip_data>>("a");
    QTest::addColumn<QVector<chip_data>>("b");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("status");

    const QVector<chip_data> original = chips(8);
    const QVector<chip_data> changed = edited(original);
    // The order matters, as the whole list is compared: changed row, added row, removed row,
    // summary. Row numbers count from 0, each in its own file, so the changed chip is 4 in A and 3
    // in B, the added one is numbered as in B and the removed one as in A. The six unchanged rows
    // are 0, 1, 3, 5, 6 and 7.
    const QStringList differences {
        QStringLiteral("~ ROW 4 -> 3: Size: \"%1\" -> \"2 M\"").arg(original.at(4).chipSize),
        QStringLiteral("+ ROW 5: ") + csvLine(changed.at(5)),
        QStringLiteral("- ROW 2: ") + csvLine(original.at(2)),
        QStringLiteral("1 added, 1 removed, 1 changed, 6 unchanged"),
    };
    QTest::newRow("a database and its CSV export are the same")
        << false << true << original << original
        << QStringList { "0 added, 0 removed, 0 changed, 8 unchanged" } << 0;
    QTest::newRow("two empty databases are the same")
        << false << false << QVector<chip_data>() << QVector<chip_data>()
        << QStringList { "0 added, 0 removed, 0 changed, 0 unchanged" } << 0;
    QTest::newRow("databases that differ") << false << false << original << changed << differences << 1;
    // The mixed pairs expect exactly the lines of the database pair, so the kind of either file
    // must not show in the output.
    QTest::newRow("a database against a CSV file")
        << false << true << original << changed << differences << 1;
    QTest::newRow("a CSV file against a database")
        << true << false << original << changed << differences << 1;
    QTest::newRow("against an empty file every row is removed")
        << true << true << chips(2) << QVector<chip_data>()
        << QStringList { QStringLiteral("- ROW 0: ") + csvLine(chips(2).at(0)),
                         QStringLiteral("- ROW 1: ") + csvLine(chips(2).at(1)),
                         QStringLiteral("0 added, 2 removed, 0 changed, 0 unchanged") }
        << 1;
}

void TestChipdbCompare::diffPrintsTheDifferencesAndExitsAsDiffDoes()
{
    QFETCH(bool, aIsCsv);
    QFETCH(bool, bIsCsv);
    QFETCH(QVector<chip_data>, a);
    QFETCH(QVector<chip_data>, b);
    QFETCH(QStringList, expected);
    QFETCH(int, status);
    // The names say nothing of the kind: chipdb tells the files apart by content.
    const QString fileA
        = TestData::writeFile(m_dir, QStringLiteral("a.bin"), aIsCsv ? csvBytes(a) : encodeDatabase(a));
    const QString fileB
        = TestData::writeFile(m_dir, QStringLiteral("b.bin"), bIsCsv ? csvBytes(b) : encodeDatabase(b));
    const Run r = chipdb({ QStringLiteral("diff"), fileA, fileB });
    // Checked before the rest, because the output and status of a process that did not finish
    // would say nothing about the comparison.
    QVERIFY(r.finished);
    QCOMPARE(linesOf(r.out), expected);
    // Differences are a result and not an error, so stderr stays empty even when the status is 1.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, status);
}

void TestChipdbCompare::diffReportsMovedRowsOnlyWhenAsked()
{
    QVector<chip_data> a = chips(5);
    QVector<chip_data> b = a;
    // Rows 0 1 2 3 4 become 1 2 3 4 0. Four rows shift up by one place, yet only the row that
    // jumped over them is expected to be reported as moved.
    b.move(0, 4);
    const QString fileA = TestData::writeFile(m_dir, QStringLiteral("order-a.Dat"), encodeDatabase(a));
    const QString fileB = TestData::writeFile(m_dir, QStringLiteral("order-b.csv"), csvBytes(b));
    const Run plain = chipdb({ QStringLiteral("diff"), fileA, fileB });
    QVERIFY(plain.finished);
    QCOMPARE(linesOf(plain.out), QStringList { "0 added, 0 removed, 0 changed, 5 unchanged" });
    // Without --order a different order alone counts as no difference, hence status 0. With it,
    // the same two files give 1, though nothing was added, removed or changed.
    QCOMPARE(plain.status, 0);
    const Run ordered = chipdb({ QStringLiteral("diff"), fileA, fileB, QStringLiteral("--order") });
    QVERIFY(ordered.finished);
    QCOMPARE(linesOf(ordered.out),
             QStringList({ "> ROW 0 -> 4: moved", "0 added, 0 removed, 0 changed, 5 unchanged, 1 moved" }));
    QCOMPARE(ordered.status, 1);
}

void TestChipdbCompare::diffExitsWithTwoOnTrouble_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("a missing file") << QStringList { "diff", "good.Dat", "missing.Dat" } << "missing.Dat";
    QTest::newRow("a CSV line that cannot be read")
        << QStringList { "diff", "bad.csv", "good.Dat" } << "line 3";
    QTest::newRow("one file only") << QStringList { "diff", "good.Dat" } << "diff takes two files";
    QTest::newRow("three files") << QStringList { "diff", "good.Dat", "good.Dat", "good.Dat" }
                                 << "diff takes two files";
}

void TestChipdbCompare::diffExitsWithTwoOnTrouble()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Both files are written for every data row, whichever of them it names. missing.Dat is never
    // created.
    TestData::writeFile(m_dir, QStringLiteral("good.Dat"), encodeDatabase(chips(3)));
    TestData::writeFile(m_dir, QStringLiteral("bad.csv"), csvBytes(chips(1)) + "SPI_FLASH;short\n");
    // Starts at 1 because args[0] is the command name. The rest are bare file names, made into
    // paths in the temporary directory here since the data table holds none.
    for (int i = 1; i < args.size(); ++i)
        args[i] = m_dir.filePath(args.at(i));
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    // Status 2 keeps trouble apart from 1, which means that the files differ. A script can tell
    // the two cases apart only if this holds.
    QCOMPARE(r.status, 2);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    QCOMPARE(r.out, QByteArray());
}

void TestChipdbCompare::mergeWritesBaseWithTheRowsOfOther_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("intoBase");
    QTest::addColumn<bool>("otherIsCsv");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<bool>("preferOther");

    QTest::newRow("into a new file, keeping BASE's cells")
        << QStringList() << false << true << "out.Dat" << false;
    // outName stays empty in the rows that write into BASE, because the test then takes the path
    // of BASE as the output.
    QTest::newRow("into BASE itself") << QStringList() << true << false << QString() << false;
    QTest::newRow("into BASE itself, preferring OTHER's cells")
        << QStringList { "--prefer", "other" } << true << true << QString() << true;
    QTest::newRow("preferring BASE's cells by name")
        << QStringList { "--prefer", "base" } << false << false << "out.Dat" << false;
    QTest::newRow("into a CSV file") << QStringList { "--prefer", "other" } << false << false << "out.csv"
                                     << true;
}

void TestChipdbCompare::mergeWritesBaseWithTheRowsOfOther()
{
    QFETCH(QStringList, options);
    QFETCH(bool, intoBase);
    QFETCH(bool, otherIsCsv);
    QFETCH(QString, outName);
    QFETCH(bool, preferOther);
    const QVector<chip_data> base = chips(8);
    const QVector<chip_data> other = edited(base);
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("base.Dat"), encodeDatabase(base));
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("other.bin"),
                                                  otherIsCsv ? csvBytes(other) : encodeDatabase(other));
    const QString out = intoBase ? baseFile : m_dir.filePath(outName);
    // Two data rows write out.Dat. Without this, a run that wrote nothing could pass on the file
    // left by the earlier one.
    QFile::remove(m_dir.filePath(outName));
    const Run r = chipdb(QStringList { QStringLiteral("merge"), baseFile, otherFile, out } + options);
    QVERIFY(r.finished);
    // The summary describes how OTHER differs from BASE, not what was written: row 2 counts as
    // removed here, but the merged file keeps it.
    QCOMPARE(linesOf(r.out), QStringList { "1 added, 1 removed, 1 changed, 6 unchanged" });
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);

    // BASE's eight rows with the new chip after row 5, and row 4 as OTHER has it when preferred.
    QVector<chip_data> expected = base;
    // In OTHER the new chip is at index 5, because row 2 is gone from there. In the result, where
    // row 2 stays, it belongs at 6, still right after row 5.
    expected.insert(6, other.at(5));
    // Row 4 of BASE is row 3 of OTHER for the same reason. The insertion at 6 has not moved index
    // 4.
    if (preferOther)
        expected[4] = other.at(3);
    const QByteArray written = TestData::readFile(out);
    // The name of the output file decides its format: .csv gives CSV text, other names used here
    // give a database, whatever the kinds of the inputs.
    QCOMPARE(written, out.endsWith(QLatin1String(".csv")) ? csvBytes(expected) : encodeDatabase(expected));
}

void TestChipdbCompare::mergeRefusesARowThatSaveRefusesAndLeavesBase()
{
    const QVector<chip_data> base = chips(3);
    QVector<chip_data> other = base;
    chip_data bad = base.at(1);
    // The comma inside the manufacturer is what makes the row one that would not read back. The
    // changed manufacturer also makes it a new key, so the merge has to add it instead of matching
    // it with row 1.
    bad.chipManuf = QStringLiteral("Win,bond");
    other.insert(2, bad);
    const QByteArray baseBytes = encodeDatabase(base);
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("refuse-base.Dat"), baseBytes);
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("refuse-other.csv"), csvBytes(other));
    // BASE is also the output, the case in which a refusal that came too late would destroy the
    // user's data. The last check compares the file with the bytes written before the run.
    const Run r = chipdb({ QStringLiteral("merge"), baseFile, otherFile, baseFile });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    // Named by the line of the CSV file it came from.
    QVERIFY2(err.contains(otherFile + QStringLiteral(":4: Manufacture \"Win,bond\":")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("not written: 1 row would not read back")), qPrintable(err));
    QCOMPARE(TestData::readFile(baseFile), baseBytes);
}

void TestChipdbCompare::mergeOfAnUnreadableFileWritesNothing()
{
    const QString baseFile
        = TestData::writeFile(m_dir, QStringLiteral("lone-base.Dat"), encodeDatabase(chips(2)));
    const QString out = m_dir.filePath(QStringLiteral("never.Dat"));
    const Run r
        = chipdb({ QStringLiteral("merge"), baseFile, m_dir.filePath(QStringLiteral("missing.csv")), out });
    QVERIFY(r.finished);
    // merge reports an unreadable input with 1, where diff uses 2.
    QCOMPARE(r.status, 1);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(QStringLiteral("not written")), r.err.constData());
    QVERIFY(!QFile::exists(out));
}

void TestChipdbCompare::mergeRefusesProblemCellsUnlessForced_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text"); // for a CSV file
    // The sign of vccCode also picks the kind of OTHER: -1 means a CSV file carrying the text, 0
    // or more a database with that byte patched in.
    QTest::addColumn<int>("vccCode"); // for a database: the VCC byte, -1 for none

    QTest::newRow("VCC 1.8V") << int(ColVcc) << "1.8V" << -1;
    QTest::newRow("JEDEC ID C22535") << int(ColJedec) << "C22535" << -1;
    QTest::newRow("Delay -5") << int(ColDelay) << "-5" << -1;
    QTest::newRow("VCC code 7 in a database") << int(ColVcc) << QString() << 7;
    QTest::newRow("VCC code 0xFF in a database") << int(ColVcc) << QString() << 0xFF;
}

void TestChipdbCompare::mergeRefusesProblemCellsUnlessForced()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, vccCode);
    const QVector<chip_data> base = chips(3);
    QVector<chip_data> other = base;
    chip_data added = base.at(1);
    added.chipName = QStringLiteral("MY-OWN-CHIP");
    // For a database the cell is left alone here, and the code is put into the encoded bytes
    // below. That way the file can hold a code that no cell text has to stand for.
    if (vccCode < 0)
        added.column(column) = text;
    other.append(added);
    QByteArray otherBytes = vccCode < 0 ? csvBytes(other) : encodeDatabase(other);
    // The added row has index 3, after the three of BASE, so its record starts at 3 * RecordSize;
    // the VCC byte is at offset 67 within it.
    if (vccCode >= 0)
        otherBytes[3 * RecordSize + 67] = char(vccCode);
    const QString baseFile
        = TestData::writeFile(m_dir, QStringLiteral("cells-base.Dat"), encodeDatabase(base));
    const QString otherFile = TestData::writeFile(
        m_dir, vccCode < 0 ? QStringLiteral("cells-other.csv") : QStringLiteral("cells-other.Dat"),
        otherBytes);
    const QString out = m_dir.filePath(QStringLiteral("cells-out.Dat"));
    // The forced run of the previous data row leaves this file behind, and the check after the
    // refusal needs it absent.
    QFile::remove(out);

    const Run refused = chipdb({ QStringLiteral("merge"), baseFile, otherFile, out });
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, 1);
    const QString err = QString::fromLocal8Bit(refused.err);
    // The cell is named in the file and line (or row) it came from, with what the file would hold.
    const int place = vccCode < 0 ? 5 : 3;
    // A patched database cell has no text in the test, so decoding the bytes gives the text that
    // the message should quote.
    const chip_data shown = vccCode < 0 ? added : decodeDatabase(otherBytes).at(3);
    // The three texts go through one arg() call, which fills their places in a single pass, so a
    // percent sign in a cell cannot be taken for a later place marker.
    QVERIFY2(
        err.contains(QStringLiteral("%1:%2: %3 \"%4\" would be written as %5")
                         .arg(otherFile)
                         .arg(place)
                         .arg(columnName(column), shown.column(column), savedForm(shown).column(column))),
        qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("not written: 1 problem; "))
                 && err.contains(QStringLiteral("--force writes")),
             qPrintable(err));
    QVERIFY(!QFile::exists(out));

    // --force writes the cells as the file holds them, as to-dat --force does.
    const Run forced
        = chipdb({ QStringLiteral("merge"), baseFile, otherFile, out, QStringLiteral("--force") });
    QVERIFY(forced.finished);
    QCOMPARE(forced.status, 0);
    QVector<chip_data> expected = base;
    // The patched row is taken as decoded and encoded again, so the expected file holds the saved
    // form that the refusal announced, not necessarily the original byte.
    expected.append(vccCode < 0 ? added : decodeDatabase(otherBytes).at(3));
    QCOMPARE(TestData::readFile(out), encodeDatabase(expected));
}

void TestChipdbCompare::mergeRefusesADatabaseResultOfTooManyRecords()
{
    // Two files each within the limit, of one key each: merged, they hold one record too many.
    chip_data one = chips(1).at(0);
    chip_data two = one;
    two.chipName = QStringLiteral("OTHER-KEY");
    // With the limit of 1,200,000 that the message names, BASE gets 600,001 records and OTHER
    // 600,000: each fits alone, and together they are 1,200,001, exactly one over.
    const int baseCount = int(MaxRows / 2) + 1;
    const int otherCount = int(MaxRows) - baseCount + 1;
    // Copies one encoded record instead of encoding a list of 600,000 equal rows. left() cuts off
    // the end record that encodeDatabase adds, as it may stand only once, after the last copy; the
    // count + 1 in reserve() leaves room for it.
    auto repeated = [](const chip_data &c, int count) {
        const QByteArray record = encodeDatabase({ c }).left(RecordSize);
        QByteArray bytes;
        bytes.reserve(qsizetype(count + 1) * RecordSize);
        for (int i = 0; i < count; ++i)
            bytes += record;
        return bytes + encodeDatabase({}); // the end record
    };
    const QString baseFile
        = TestData::writeFile(m_dir, QStringLiteral("big-base.Dat"), repeated(one, baseCount));
    const QString otherFile
        = TestData::writeFile(m_dir, QStringLiteral("big-other.Dat"), repeated(two, otherCount));
    const QString out = m_dir.filePath(QStringLiteral("big-out.Dat"));
    QFile::remove(out);
    const Run r = chipdb({ QStringLiteral("merge"), baseFile, otherFile, out });
    // The large inputs go before the first check, since a failing QVERIFY returns from the
    // function and would leave them on disk until the end.
    QFile::remove(baseFile);
    QFile::remove(otherFile);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(err.contains(QStringLiteral("not written: The database holds more than 1,200,000 records")),
             qPrintable(err));
    QVERIFY(!QFile::exists(out));
}

void TestChipdbCompare::mergeRefusesACsvResultLargerThanTheReadersTake_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    // Rows with long texts, or texts of many lines, which a CSV file holds: each file is a little
    // over half the limit, in bytes or in lines.
    QTest::newRow("more bytes") << 130 << QString(1024 * 1024, QLatin1Char('x'))
                                << "The file is larger than 256 MiB";
    QString lines;
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("x\n");
    // 620 rows of 1,000 lines make some 620,000 lines a file and about 1,240,000 merged, while the
    // size stays at a few MiB, so only the line limit can be met.
    QTest::newRow("more lines") << 620 << lines << "more than the editor takes";
}

void TestChipdbCompare::mergeRefusesACsvResultLargerThanTheReadersTake()
{
    QFETCH(int, rows);
    QFETCH(QString, text);
    QFETCH(QString, says);
    QVector<chip_data> base;
    QVector<chip_data> other;
    for (int i = 0; i < rows; ++i) {
        chip_data c = chips(1).at(0);
        c.extend = text;
        // The names differ in every row and between the files, so no keys match and the merge has
        // to keep all rows of both.
        c.chipName = QStringLiteral("BASE-%1").arg(i);
        base.append(c);
        c.chipName = QStringLiteral("OTHER-%1").arg(i);
        other.append(c);
    }
    const QByteArray baseBytes = csvBytes(base);
    const QByteArray otherBytes = csvBytes(other);
    base.clear();
    other.clear();
    // Checks the test's own premise with the readers' limit: BASE alone passes and both together
    // do not. If the limit is ever changed, this fails first and shows that the row counts in the
    // table need adjusting.
    QVERIFY(FileReader::limitProblem(baseBytes, FileReader::Kind::Csv).isEmpty());
    QVERIFY(!FileReader::limitProblem(baseBytes + otherBytes, FileReader::Kind::Csv).isEmpty());
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("long-base.csv"), baseBytes);
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("long-other.csv"), otherBytes);
    const QString out = m_dir.filePath(QStringLiteral("long-out.csv"));
    QFile::remove(out);
    const Run r = chipdb({ QStringLiteral("merge"), baseFile, otherFile, out });
    QFile::remove(baseFile);
    QFile::remove(otherFile);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(err.contains(QStringLiteral("not written: ")) && err.contains(says), qPrintable(err));
    QVERIFY(!QFile::exists(out));
}

void TestChipdbCompare::mergedFileComparedWithBaseLosesNothingOfADuplicatedKey()
{
    // OTHER holds BASE's key D twice, its extra row first: the merge keeps BASE's D first.
    const QVector<chip_data> base = chips(2);
    chip_data otherD = base.at(1);
    otherD.chipSize = QStringLiteral("2 M");
    chip_data extraD = base.at(1);
    extraD.chipSize = QStringLiteral("8 M");
    // The first D, of 2 M, pairs with BASE's D, and BASE's cells win as no --prefer is given. The
    // second, of 8 M, has no partner left and is added, so the result is row 0, BASE's D, then the
    // 8 M row.
    const QVector<chip_data> other { otherD, base.at(0), extraD };
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("dup-base.Dat"), encodeDatabase(base));
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("dup-other.csv"), csvBytes(other));
    const QString merged = m_dir.filePath(QStringLiteral("dup-merged.Dat"));
    // A database that lists the chip twice is written only when asked for, as to-dat writes one.
    const Run refused = chipdb({ QStringLiteral("merge"), baseFile, otherFile, merged });
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("IC Name \"" + extraD.chipName.toUtf8() + "\": same chip as"),
             refused.err.constData());
    QVERIFY(!QFile::exists(merged));
    const Run m = chipdb({ QStringLiteral("merge"), baseFile, otherFile, merged, QStringLiteral("--force") });
    QVERIFY(m.finished);
    QCOMPARE(m.status, 0);
    // The 2 M size must appear nowhere, and the extra D must follow BASE's own. Were the order
    // turned round, the diff below would pair BASE's D with the wrong row.
    QCOMPARE(TestData::readFile(merged), encodeDatabase({ base.at(0), base.at(1), extraD }));

    const Run d = chipdb({ QStringLiteral("diff"), baseFile, merged });
    QVERIFY(d.finished);
    const QString key = QStringLiteral("duplicate key \"%1;%2;%3\"")
                            .arg(extraD.chipTypeTxt, extraD.chipManuf, extraD.chipName);
    // BASE's D pairs with row 1 of the merged file and counts as unchanged. The 8 M row has no
    // partner, so it is an added row and its duplicate notice has a dash for the row in BASE. The
    // notices starting with an exclamation mark are not counted in the summary.
    QCOMPARE(
        linesOf(d.out),
        QStringList({ QStringLiteral("! ROW 1 -> 1: ") + key, QStringLiteral("+ ROW 2: ") + csvLine(extraD),
                      QStringLiteral("! ROW - -> 2: ") + key,
                      QStringLiteral("1 added, 0 removed, 0 changed, 2 unchanged") }));
    QCOMPARE(d.status, 1);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChipdbCompare)
#include "tst_chipdb_compare.moc"
