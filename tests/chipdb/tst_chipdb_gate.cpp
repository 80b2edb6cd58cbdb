// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb's writers behind the one write check: each writer over the same problem table, as the
// writers' table of docs/file-formats.md says; merge3's cells, notes and report; to-dat --normalise;
// one value in two spellings in diff and merge; tab-separated files.
#include "chip_format.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"
#include "writers_table.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ChipFormat;
using namespace ProcessHelper;

// Qt Test carries the "problem" column of the data table as a QVariant, and a chip_data can go
// into one only once it is declared as a metatype.
Q_DECLARE_METATYPE(chip_data)

namespace {

// The cells go out as the row holds them, without passing through encodeDatabase. That is how a
// text such as "1.8V" or "ef4016" reaches chipdb as typed, where a database would already hold
// another value.
QByteArray csvBytes(const QVector<chip_data> &rows)
{
    QVector<QStringList> fields;
    for (const chip_data &c : rows)
        fields << c.toColumns();
    return CsvFormat::exportText(fields).toUtf8();
}

// The row is taken by value and column() gives access to the cell itself, so the caller's row
// stays as it was and the copy differs in this one cell.
chip_data withCell(chip_data c, int column, const QString &text)
{
    c.column(column) = text;
    return c;
}

// The clean rows every problem table starts with.
QVector<chip_data> cleanRows()
{
    return { TestData::chip(QStringLiteral("A")), TestData::chip(QStringLiteral("B")) };
}

} // namespace

class TestChipdbGate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachWriterDoesWhatTheWritersTableSays_data();
    void eachWriterDoesWhatTheWritersTableSays();
    void merge3WritesNoCellThatToDatRefuses_data();
    void merge3WritesNoCellThatToDatRefuses();
    void toDatNormaliseStoresTheColleaguesJedecId();
    void oneValueInTwoSpellingsIsNoDifference();
    void merge3NamesALineBeforeOursHeader();
    void merge3KeepsItsStatusAndConflictsWithTheStandardOutputClosed();
    void merge3OfACopyOneSideDeletedIsAConflict();
    void aTabSeparatedFileIsReadAsTheSameRows();

private:
    // Needs the folder that init() makes. The path it returns goes straight into chipdb's
    // arguments.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestData::writeFile(*m_dir, name, bytes);
    }
    // This only forms a name and creates nothing, so an OUT named this way exists only if chipdb
    // wrote it.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestChipdbGate::init()
{
    // Qt Test calls init() before each test function and again before each of its data rows. The
    // reset deletes the former QTemporaryDir and its folder with it, so an out.Dat left by one row
    // cannot answer the exists() checks of the next.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// The problem table: the clean rows and one row that holds the finding. Each writer is run over it
// as it writes a database (to-csv: a CSV file), and does what the docs' table says: refuse writes
// nothing; ask writes nothing unless --force; note writes and names it; write writes in silence.
void TestChipdbGate::eachWriterDoesWhatTheWritersTableSays_data()
{
    // The texts of "finding" and "writer" are also the key by which the answer is looked up in the
    // docs' table. Rewording one here without the docs leaves the lookup with no answer, and the
    // row fails.
    QTest::addColumn<QString>("finding");
    QTest::addColumn<QString>("writer");
    QTest::addColumn<chip_data>("problem");

    // Three of the findings use the name C, which the clean rows lack, so they do not bring in a
    // duplicate as well. The duplicate repeats the name A on purpose.
    const QVector<std::pair<const char *, chip_data>> findings {
        { "a row that would not read back",
          withCell(TestData::chip(QStringLiteral("C")), ColManuf, "Win,bond") },
        { "a cell written as another text", withCell(TestData::chip(QStringLiteral("C")), ColVcc, "1.8V") },
        { "a chip listed twice", TestData::chip(QStringLiteral("A=8 M")) },
        { "an empty Manufacture or IC Name", withCell(TestData::chip(QStringLiteral("C")), ColManuf, "") },
    };
    for (const auto &f : findings) {
        // Four findings times four writers, less the pair skipped below, make fifteen rows, named
        // for example "merge: a chip listed twice".
        for (const char *writer : { "to-dat", "to-csv", "merge", "merge3" }) {
            // A CSV file holds every text a file brings in: no row of one fails to read back as CSV.
            if (QLatin1String(writer) == QLatin1String("to-csv")
                && QLatin1String(f.first) == QLatin1String("a row that would not read back"))
                continue;
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(writer), QLatin1String(f.first))))
                << QString::fromLatin1(f.first) << QString::fromLatin1(writer) << f.second;
        }
    }
}

void TestChipdbGate::eachWriterDoesWhatTheWritersTableSays()
{
    QFETCH(QString, finding);
    QFETCH(QString, writer);
    QFETCH(chip_data, problem);
    // The expected behaviour is read from the documentation and not repeated here, so a change to
    // the program or to the docs alone makes the two disagree and the test fail.
    const WritersTable::Table docs
        = WritersTable::read(QStringLiteral(SAMPLES_DIR "/../docs/file-formats.md"));
    const QString answer = docs.answer(finding, writer);
    // Without this check a missing answer would fall through to the last branch below and be
    // tested as if the docs said "write".
    QVERIFY2(!answer.isEmpty(), "the docs' table has no answer for it");

    QVector<chip_data> table = cleanRows();
    table.append(problem);
    // BASE has the clean rows alone, so for merge and merge3 the problem row is one that the CSV
    // file adds.
    const QString base = write(QStringLiteral("base.Dat"), encodeDatabase(cleanRows()));
    const QString in = write(QStringLiteral("table.csv"), csvBytes(table));
    const QString out
        = path(writer == QLatin1String("to-csv") ? QStringLiteral("out.csv") : QStringLiteral("out.Dat"));
    // OUT is removed before each run, so that the forced run is not judged by a file from the run
    // before it. For merge3 the base file serves as OURS too, which leaves THEIRS as the one side
    // with a change.
    auto run = [&](const QStringList &options) {
        QFile::remove(out);
        QStringList args { writer };
        if (writer == QLatin1String("to-dat") || writer == QLatin1String("to-csv"))
            args << in << out;
        else if (writer == QLatin1String("merge"))
            args << base << in << out;
        else
            args << base << base << in << out;
        return chipdb(args + options);
    };

    const Run r = run({});
    QVERIFY(r.finished);
    // Without --force, "refuse" and "ask" look the same: a failing status, no file and the words
    // "not written". The two part only at the second run.
    if (answer == QLatin1String("refuse") || answer == QLatin1String("ask")) {
        QVERIFY2(r.status != 0, r.err.constData());
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY2(r.err.contains("not written"), r.err.constData());
        if (answer == QLatin1String("refuse"))
            return;
        // For "ask" the same arguments with --force added must succeed and leave a file.
        const Run forced = run({ QStringLiteral("--force") });
        QCOMPARE(forced.status, 0);
        QVERIFY(QFileInfo::exists(out));
        return;
    }
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo::exists(out));
    if (answer == QLatin1String("note"))
        // Named at the line of the table that holds it.
        QVERIFY2(r.err.contains("warning: " + in.toUtf8() + ":4: "), r.err.constData());
    else
        QCOMPARE(r.err, QByteArray());
}

// THEIRS, a CSV file, changed a cell of row B to a text that a database holds as another one.
void TestChipdbGate::merge3WritesNoCellThatToDatRefuses_data()
{
    // "text" is the cell as THEIRS has it, "written" what a database would hold in its place, and
    // "fileForm" what --normalise stores. An empty fileForm means that the message must offer no
    // --normalise.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("fileForm");
    // The column constants are cast because the table's column is declared as int, and Qt Test
    // insists that the type streamed in is the type declared.
    QTest::newRow("VCC 1.8V") << int(ColVcc) << "1.8V"
                              << "3.3 V"
                              << "1.8 V";
    QTest::newRow("JEDEC ID EF4014") << int(ColJedec) << "EF4014"
                                     << "0x000000"
                                     << "0xEF4014";
    // 65531 is 65536 - 5, which is what -5 becomes as an unsigned number of sixteen bits.
    QTest::newRow("Delay -5") << int(ColDelay) << "-5"
                              << "65531" << QString();
    // A field after VCC is taken into the VCC cell.
    QTest::newRow("a field after VCC") << int(ColVcc) << "3.3 V;x"
                                       << "3.3 V" << QString();
}

void TestChipdbGate::merge3WritesNoCellThatToDatRefuses()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, fileForm);
    const QByteArray baseBytes = encodeDatabase(cleanRows());
    const QString base = write(QStringLiteral("base.Dat"), baseBytes);
    const QString ours = write(QStringLiteral("ours.Dat"), baseBytes);
    QVector<chip_data> changed = cleanRows();
    QByteArray theirsBytes;
    // The extra field is put into the finished bytes, because it has to be a bare separator and
    // not part of a cell that the CSV writer handles. It goes in before the final line end: the
    // last line, row B, changes from ending in "3.3 V" to ending in "3.3 V;x".
    if (text.contains(QLatin1Char(';'))) {
        theirsBytes = csvBytes(changed);
        theirsBytes.insert(theirsBytes.size() - 1, QByteArray(";x"));
    } else {
        changed[1].column(column) = text;
        theirsBytes = csvBytes(changed);
    }
    const QString theirs = write(QStringLiteral("theirs.csv"), theirsBytes);

    // OUT is the OURS file itself, as in git's driver command. Finding its bytes unchanged
    // afterwards shows that the refusal came before anything was written.
    const Run r = chipdb({ "merge3", base, ours, theirs, ours });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    QCOMPARE(TestData::readFile(ours), baseBytes);
    // Named by THEIRS' line, with what the database would hold and, where typing mends it, the way.
    QString said = QStringLiteral("%1:3: %2 \"%3\" would be written as %4")
                       .arg(theirs, columnName(column), text, written);
    // The output is searched for a complete line, so this ending must be there when a file form
    // exists, and its presence would fail the rows that have none.
    if (!fileForm.isEmpty())
        said += QStringLiteral("; --normalise stores it as %1").arg(fileForm);
    QVERIFY2(QString::fromUtf8(r.err).split(QLatin1Char('\n')).contains(said), r.err.constData());
    QVERIFY2(r.err.contains("\"" + ours.toUtf8() + "\" not written: 1 problem"), r.err.constData());

    if (fileForm.isEmpty())
        return;
    // The same files can be merged again because the refused run left OURS untouched. This time
    // OURS is overwritten with the result.
    const Run mended = chipdb({ "merge3", base, ours, theirs, ours, "--normalise" });
    QCOMPARE(mended.status, 0);
    QCOMPARE(decodeDatabase(TestData::readFile(ours)).at(1).column(column), fileForm);
}

void TestChipdbGate::toDatNormaliseStoresTheColleaguesJedecId()
{
    QVector<chip_data> rows = cleanRows();
    rows[1].chipJedecID = QStringLiteral("ef4016");
    const QString in = write(QStringLiteral("colleague.csv"), csvBytes(rows));
    const QString out = path(QStringLiteral("chips.Dat"));

    // check reports on standard output, while to-dat below reports on standard error. The whole
    // text is compared, so a second finding on either row would fail the test.
    const Run checked = chipdb({ "check", in });
    QCOMPARE(checked.status, 1);
    QCOMPARE(checked.out,
             (in
              + QStringLiteral(":3: JEDEC ID \"ef4016\": 0x followed by six hexadecimal digits "
                               "(its file form is 0xEF4016)\n"))
                 .toUtf8());

    const Run refused = chipdb({ "to-dat", in, out });
    QCOMPARE(refused.status, 1);
    QVERIFY(!QFileInfo::exists(out));
    // Passing both paths in one arg() call fills the two places in a single pass, so a percent
    // sign inside the first path is not taken for a place marker.
    QCOMPARE(
        QString::fromUtf8(refused.err),
        QStringLiteral("%1:3: JEDEC ID \"ef4016\" would be written as 0x000000; --normalise stores it as "
                       "0xEF4016\nchipdb: \"%2\" not written: 1 problem; --normalise stores it in the file's "
                       "form; --force writes the file all the same, as the editor's \"Save anyway\" does.\n")
            .arg(in, out));

    // A mended cell is not a failure: the status is 0, and the message on standard error records
    // what was replaced.
    const Run mended = chipdb({ "to-dat", in, out, "--normalise" });
    QCOMPARE(mended.status, 0);
    QCOMPARE(QString::fromUtf8(mended.err),
             QStringLiteral("chipdb: %1:3: JEDEC ID \"ef4016\" stored as 0xEF4016\n").arg(in));
    QCOMPARE(decodeDatabase(TestData::readFile(out)).at(1).chipJedecID, QStringLiteral("0xEF4016"));
    // The check before this one covers the mended cell; this one compares the whole row, so
    // --normalise must have left its other cells alone.
    QCOMPARE(decodeDatabase(TestData::readFile(out)).at(1), withCell(rows.at(1), ColJedec, "0xEF4016"));
}

void TestChipdbGate::oneValueInTwoSpellingsIsNoDifference()
{
    QVector<chip_data> spelled = cleanRows();
    spelled[1].chipJedecID = QStringLiteral("ef4016");
    spelled[1].chipSize = QStringLiteral("4M");
    const QString a = write(QStringLiteral("a.Dat"), encodeDatabase(cleanRows()));
    // The other spellings need a CSV file. Encoding these rows as a database would change the
    // values: "ef4016" would be written as 0x000000.
    const QString b = write(QStringLiteral("b.csv"), csvBytes(spelled));
    const Run d = chipdb({ "diff", a, b });
    QVERIFY(d.finished);
    QCOMPARE(d.status, 0);
    // Rows count from 0, so B is ROW 1. Two cells of it are listed, but the summary counts rows: B
    // is among the 2 unchanged and is the 1 in other spellings.
    QCOMPARE(QString::fromUtf8(d.out),
             QStringLiteral("= ROW 1 -> 1: JEDEC ID: \"0xEF4016\" -> \"ef4016\": same value, other spelling\n"
                            "= ROW 1 -> 1: Size: \"4 M\" -> \"4M\": same value, other spelling\n"
                            "0 added, 0 removed, 0 changed, 2 unchanged, 1 in other spellings\n"));
    // merge takes no changed row from it: BASE's texts stay, even when OTHER's are preferred.
    const QString out = path(QStringLiteral("out.Dat"));
    const Run m = chipdb({ "merge", a, b, out, "--prefer", "other" });
    QCOMPARE(m.status, 0);
    QCOMPARE(TestData::readFile(out), encodeDatabase(cleanRows()));
}

void TestChipdbGate::merge3NamesALineBeforeOursHeader()
{
    const QByteArray baseBytes = csvBytes(cleanRows());
    const QString base = write(QStringLiteral("base.csv"), baseBytes);
    const QString ours = write(QStringLiteral("ours.csv"), "exported from the lab's list\n" + baseBytes);
    const QString theirs = write(QStringLiteral("theirs.csv"), baseBytes);
    const QString out = path(QStringLiteral("out.csv"));
    const Run r = chipdb({ "merge3", base, ours, theirs, out });
    QCOMPARE(r.status, 0);
    QCOMPARE(
        QString::fromUtf8(r.err),
        QStringLiteral("chipdb: warning: %1:1: it comes before the header line and is not read as a row\n")
            .arg(ours));
    // The stray line is reported but not carried into OUT, which equals the base bytes exactly.
    QCOMPARE(TestData::readFile(out), baseBytes);
}

void TestChipdbGate::merge3KeepsItsStatusAndConflictsWithTheStandardOutputClosed()
{
    // Both sides change the Delay of row B, to 8 and to 20, which makes exactly one conflict.
    QVector<chip_data> oursRows = cleanRows();
    oursRows[1].delay = QStringLiteral("8");
    QVector<chip_data> theirsRows = cleanRows();
    theirsRows[1].delay = QStringLiteral("20");
    const QString base = write(QStringLiteral("base.Dat"), encodeDatabase(cleanRows()));
    const QString ours = write(QStringLiteral("ours.Dat"), encodeDatabase(oursRows));
    const QString theirs = write(QStringLiteral("theirs.Dat"), encodeDatabase(theirsRows));
    const QString out = path(QStringLiteral("out.Dat"));
    // A shell is used so that standard output is already closed when chipdb starts. The first
    // argument after the script becomes $0, here the program, and the files become $1 to $4,
    // quoted so that a space in a path does no harm. With exec, chipdb replaces the shell and the
    // status is its own.
    const Run r = runProgram(QStringLiteral("/bin/sh"),
                             { QStringLiteral("-c"),
                               QStringLiteral("exec \"$0\" merge3 \"$1\" \"$2\" \"$3\" \"$4\" >&-"),
                               chipdbPath(), base, ours, theirs, out });
    QVERIFY(r.finished);
    // OUT is written, so the status is the merge's: 1 for a conflict, never 2.
    QCOMPARE(r.status, 1);
    QCOMPARE(decodeDatabase(TestData::readFile(out)), oursRows);
    // With standard output closed, the summary and the conflict line are looked for on standard
    // error.
    QVERIFY2(r.err.contains(
                 "0 taken from ours, 0 from theirs, 1 conflict\n! ROW 1: Delay: base \"0\", ours \"8\", "
                 "theirs \"20\"\n"),
             r.err.constData());
}

// BASE lists chip D twice; OURS deletes the first copy, THEIRS changes it.
void TestChipdbGate::merge3OfACopyOneSideDeletedIsAConflict()
{
    // Both rows are copies of chip D with different texts, so the merge has to tell which copy
    // OURS deleted.
    const chip_data first = TestData::chip(QStringLiteral("D"));
    const chip_data second = TestData::chip(QStringLiteral("D=2 M"));
    const QString base = write(QStringLiteral("base.Dat"), encodeDatabase({ first, second }));
    const QString ours = write(QStringLiteral("ours.Dat"), encodeDatabase({ second }));
    const QString theirs
        = write(QStringLiteral("theirs.Dat"), encodeDatabase({ withCell(first, ColDelay, "7"), second }));
    const QString out = path(QStringLiteral("out.Dat"));
    const Run r = chipdb({ "merge3", base, ours, theirs, out, "--force" });
    QVERIFY(r.finished);
    // --force does not turn a conflict into success: the file is written and the status is still
    // 1.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains("deleted in ours, changed in theirs"), r.out.constData());
    // The copy left is ours' as it was: theirs' change is not put on it.
    QCOMPARE(decodeDatabase(TestData::readFile(out)), QVector<chip_data> { second });
}

void TestChipdbGate::aTabSeparatedFileIsReadAsTheSameRows()
{
    const QVector<chip_data> rows = TestData::generatedChips(4);
    // No line end is added between the header and the rows, so csvHeader and rowLine have to bring
    // their own.
    QString tab = CsvFormat::csvHeader;
    tab.replace(QLatin1Char(';'), QLatin1Char('\t'));
    for (const chip_data &c : rows)
        tab += CsvFormat::rowLine(c.toColumns(), QLatin1Char('\t'));
    // The name ends in .txt, so it says neither CSV nor database.
    const QString in = write(QStringLiteral("copied.txt"), tab.toUtf8());
    const QString out = path(QStringLiteral("out.Dat"));
    const Run r = chipdb({ "to-dat", in, out });
    QCOMPARE(r.status, 0);
    // Equal bytes mean that every cell landed in its own column, as it would from a file with
    // semicolons.
    QCOMPARE(TestData::readFile(out), encodeDatabase(rows));
}

// The tests need an event loop at most and no window, so this main runs without a display.
QTEST_GUILESS_MAIN(TestChipdbGate)
#include "tst_chipdb_gate.moc"
