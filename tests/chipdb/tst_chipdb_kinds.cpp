// SPDX-License-Identifier: GPL-3.0-or-later
// Every chipdb command reads a file as the same kind: a CSV file with a note line before its
// header is CSV in to-csv, to-dat, check, diff and merge alike, whatever its name; text that is
// neither kind is refused by each of them with the reason; a database with a CSV header among the
// bytes after its end record stays a database.
#include "chip_format.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ProcessHelper;

namespace {

// SAMPLES_DIR has to be a string literal given by the build, since it is joined to "/" while
// compiling. The tests take their expected bytes from these samples.
QByteArray sample(const char *name)
{
    return TestData::readFile(QStringLiteral(SAMPLES_DIR "/") + QLatin1String(name));
}

// Puts the byte order mark FF FE before the code units, which are copied in the host's own byte
// order, so mark and text agree on a little-endian host. The length is given in bytes, two per
// unit: "VCC" becomes 2 + 6 = 8 bytes. Passing it also keeps the zero bytes inside the text from
// ending the copy.
QByteArray utf16le(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

// Each test writes its inputs, runs chipdb on them as a process, and compares status, both output
// streams and the files left behind. One temporary folder serves all the tests, so files of an
// earlier test are still there in a later one: mine.Dat and merged.Dat are each written by two
// tests. A new test must write its own inputs first and must not leave an out.Dat, whose absence
// is checked here.
class TestChipdbKinds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aCsvFileWithANoteLineIsCsvInEveryCommand();
    void aFileOfNeitherKindIsRefusedByEveryCommand_data();
    void aFileOfNeitherKindIsRefusedByEveryCommand();
    void aDatabaseWithACsvHeaderAfterItsEndStaysADatabase();
    void aTypeOfTheUsersOwnComesBackThroughEveryCommand();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return TestData::writeFile(m_dir, name, bytes);
    }

    QTemporaryDir m_dir;
};

void TestChipdbKinds::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestChipdbKinds::aCsvFileWithANoteLineIsCsvInEveryCommand()
{
    const QByteArray csv = sample("chips.csv");
    const QByteArray dat = sample("chips.Dat");
    // Counted from the sample itself, so the expected summary follows the sample when rows are
    // added to it.
    const int rows = ChipFormat::decodeDatabase(dat).size();
    // The name ends in .Dat although the bytes are CSV, so a command that went by the suffix would
    // fail here.
    const QString pre = write(QStringLiteral("pre.Dat"), "my chips, as of May\n" + csv);
    const QString sampleCsv = write(QStringLiteral("chips.csv"), csv);
    const QString sampleDat = write(QStringLiteral("chips.Dat"), dat);

    const Run diff = chipdb({ "diff", pre, sampleCsv });
    QVERIFY(diff.finished);
    // No row added and none changed shows that neither the note nor the header line was taken for
    // a chip.
    QCOMPARE(diff.out, QStringLiteral("0 added, 0 removed, 0 changed, %1 unchanged\n").arg(rows).toUtf8());
    QCOMPARE(diff.status, 0);

    const Run check = chipdb({ "check", pre });
    QVERIFY(check.finished);
    // The note is the whole of check's output and makes its status 1, whereas to-csv and to-dat
    // below give the same text as a warning on the error stream and end with 0.
    QCOMPARE(check.out, pre.toUtf8() + ":1: it comes before the header line and is not read as a row\n");
    QCOMPARE(check.status, 1);

    // to-csv writes the rows as the export writes them, and names the skipped line.
    const QString out = path(QStringLiteral("pre-out.csv"));
    const Run toCsv = chipdb({ "to-csv", pre, out });
    QVERIFY(toCsv.finished);
    QCOMPARE(toCsv.err,
             "chipdb: warning: " + pre.toUtf8()
                 + ":1: it comes before the header line and is not read as a row\n");
    QCOMPARE(toCsv.status, 0);
    QCOMPARE(TestData::readFile(out), csv);

    const QString toDatOut = path(QStringLiteral("pre-out.Dat"));
    const Run toDat = chipdb({ "to-dat", pre, toDatOut });
    QVERIFY(toDat.finished);
    QCOMPARE(toDat.status, 0);
    QCOMPARE(toDat.err,
             "chipdb: warning: " + pre.toUtf8()
                 + ":1: it comes before the header line and is not read as a row\n");
    // Holds only while chips.csv and chips.Dat describe the same chips in the same order; a change
    // to one sample needs the same change in the other.
    QCOMPARE(TestData::readFile(toDatOut), dat);

    const QString merged = path(QStringLiteral("merged.Dat"));
    const Run merge = chipdb({ "merge", sampleDat, pre, merged });
    QVERIFY(merge.finished);
    // The merge counts the same differences as the diff above, although its first input is the
    // database and not the CSV sample.
    QCOMPARE(merge.out, diff.out);
    QCOMPARE(merge.status, 0);
    QCOMPARE(TestData::readFile(merged), dat);
}

void TestChipdbKinds::aFileOfNeitherKindIsRefusedByEveryCommand_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const QByteArray csv = sample("chips.csv");
    QByteArray mac = csv;
    // With each line feed replaced, the file has no line feed left and its header can't be found
    // as a line of its own.
    mac.replace('\n', '\r');
    QTest::newRow("classic Mac line ends") << mac << "Line 1 ends in a carriage return alone";
    QTest::newRow("UTF-16 text") << utf16le(csv) << "it is UTF-16 text";
    QByteArray extra = csv;
    // Lengthens the header line, where VCC stands directly before the line end, and leaves the
    // fields of the data rows as they were.
    extra.replace("VCC\n", "VCC;Notes\n");
    QTest::newRow("a header with an extra column")
        << extra << "Line 1 holds the column labels followed by more";
}

void TestChipdbKinds::aFileOfNeitherKindIsRefusedByEveryCommand()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const QString bad = write(QStringLiteral("bad.csv"), file);
    const QByteArray mine = sample("chips.Dat");
    const QString base = write(QStringLiteral("mine.Dat"), mine);
    const QString out = path(QStringLiteral("out.Dat"));
    const QByteArray said = bad.toUtf8() + ": No line holds the column labels";

    // The bad file takes each input position in turn. In two of the merges the output is also an
    // input, so a command that opened its output before judging its inputs would destroy the file;
    // the other merge names a new output.
    const QList<QStringList> commands {
        { "to-csv", bad, out },       { "to-dat", bad, out },      { "check", bad },
        { "diff", bad, base },        { "diff", base, bad },       { "merge", bad, bad, bad },
        { "merge", base, bad, base }, { "merge", bad, base, out },
    };
    for (const QStringList &args : commands) {
        const Run r = chipdb(args);
        QVERIFY(r.finished);
        // An input that cannot be read ends diff with 2 and the other commands with 1.
        QVERIFY2(r.status == (args.first() == QLatin1String("diff") ? 2 : 1), qPrintable(args.join(' ')));
        QVERIFY2(r.err.startsWith(said), r.err.constData());
        QVERIFY2(r.err.contains(reason.toUtf8()), r.err.constData());
        QVERIFY2(r.err.contains(" It is not a chip database either"), r.err.constData());
        QCOMPARE(r.out, QByteArray());
        // Nothing is written: neither a new file nor over the files read.
        QVERIFY(!QFileInfo::exists(out));
        // Checked after each command, not once at the end, because the next command reads the same
        // two files again.
        QCOMPARE(TestData::readFile(bad), file);
        QCOMPARE(TestData::readFile(base), mine);
    }
}

void TestChipdbKinds::aDatabaseWithACsvHeaderAfterItsEndStaysADatabase()
{
    const QVector<chip_data> own = TestData::generatedChips(4);
    // Chips 4 to 8 of the generated series, five in all, so none of them is among the user's chips
    // 0 to 3.
    const QVector<chip_data> maker = TestData::generatedChips(9).mid(4);
    const QByteArray makerCsv = TestData::csvBytes(maker);
    const QString mine = write(QStringLiteral("mine.Dat"), ChipFormat::encodeDatabase(own) + makerCsv);
    const QString makers = write(QStringLiteral("maker.csv"), makerCsv);
    const QString clean = write(QStringLiteral("clean.Dat"), ChipFormat::encodeDatabase(own));

    const Run diff = chipdb({ "diff", clean, mine });
    QVERIFY(diff.finished);
    QCOMPARE(diff.out, QByteArray("0 added, 0 removed, 0 changed, 4 unchanged\n"));
    QCOMPARE(diff.status, 0);

    const Run check = chipdb({ "check", mine });
    QVERIFY(check.finished);
    // The rows are 0 to 3, so the end record is number 4, which is also the row printed after the
    // file name. The wording comes from Damage::message(), so the test fixes the row and the byte
    // count, not the sentence.
    const ChipFormat::Damage afterEnd { ChipFormat::Damage::BytesAfterEnd, 4, makerCsv.size(), -1, {} };
    QCOMPARE(check.out, mine.toUtf8() + ":4: " + afterEnd.message().toUtf8() + "\n");
    QCOMPARE(check.status, 1);

    // The user's own rows are kept, and the maker's come after them.
    const QString merged = path(QStringLiteral("merged.Dat"));
    const Run merge = chipdb({ "merge", mine, makers, merged });
    QVERIFY(merge.finished);
    // The four "removed" rows are those missing from the maker's file. The merge still keeps them,
    // as the comparison below shows: nine records, without the CSV bytes that followed the old end
    // record.
    QCOMPARE(merge.out, QByteArray("5 added, 4 removed, 0 changed, 0 unchanged\n"));
    QCOMPARE(merge.status, 0);
    QCOMPARE(TestData::readFile(merged), ChipFormat::encodeDatabase(own + maker));
}

// What the editor's Save writes, chipdb reads back: a row of a type outside the list.
void TestChipdbKinds::aTypeOfTheUsersOwnComesBackThroughEveryCommand()
{
    // The new row is a copy of row 3 with another type, maker and name, put directly after it, so
    // the sample needs at least four rows.
    QVector<chip_data> rows = ChipFormat::decodeDatabase(sample("chips.Dat"));
    chip_data fram = rows.at(3);
    fram.chipTypeTxt = QStringLiteral("I2C_FRAM");
    fram.chipManuf = QStringLiteral("Fujitsu");
    fram.chipName = QStringLiteral("MB85RC256V");
    // A precondition of the test: the editor would save this row without objection.
    QVERIFY(ChipFormat::saveProblems(fram).isEmpty());
    rows.insert(4, fram);
    const QByteArray customBytes = ChipFormat::encodeDatabase(rows);
    const QString custom = write(QStringLiteral("custom.Dat"), customBytes);
    const QString exported = path(QStringLiteral("custom.csv"));
    // The count includes the inserted row, so a diff that lost it on either side would not print
    // this line.
    const QString same = QStringLiteral("0 added, 0 removed, 0 changed, %1 unchanged\n").arg(rows.size());

    const Run toCsv = chipdb({ "to-csv", custom, exported });
    QVERIFY(toCsv.finished);
    QCOMPARE(toCsv.status, 0);
    QCOMPARE(TestData::readFile(exported), TestData::csvBytes(rows));

    // The type is a problem of its cell, which --force writes as Save anyway does.
    const QString back = path(QStringLiteral("back.Dat"));
    const Run toDat = chipdb({ "to-dat", exported, back, "--force" });
    QVERIFY(toDat.finished);
    QCOMPARE(toDat.err, QByteArray());
    QCOMPARE(toDat.status, 0);
    QCOMPARE(TestData::readFile(back), customBytes);

    const Run diff = chipdb({ "diff", custom, exported });
    QVERIFY(diff.finished);
    QCOMPARE(diff.out, same.toUtf8());
    QCOMPARE(diff.status, 0);

    // merge base.csv custom.Dat base.csv leaves a CSV file that reads as the database.
    const QString base = write(QStringLiteral("base.csv"), sample("chips.csv"));
    // The first input is also the output, so it must be read whole before it is replaced. It
    // starts without the new row, which the merge has to bring in.
    const Run merge = chipdb({ "merge", base, custom, base });
    QVERIFY(merge.finished);
    QCOMPARE(merge.status, 0);
    const Run again = chipdb({ "diff", custom, base });
    QVERIFY(again.finished);
    QCOMPARE(again.err, QByteArray());
    QCOMPARE(again.out, same.toUtf8());
    QCOMPARE(again.status, 0);
}

// Runs the private slots in the order of their declaration under a QCoreApplication, so no display
// is needed.
QTEST_GUILESS_MAIN(TestChipdbKinds)
#include "tst_chipdb_kinds.moc"
