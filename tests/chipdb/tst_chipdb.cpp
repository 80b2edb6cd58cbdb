// SPDX-License-Identifier: GPL-3.0-or-later
// The chipdb command-line tool, run as a separate process: its conversions against the editor's own
// export, import and save code, its refusals and checks, its exit statuses, and the install rules.
#include "chip_format.h"
#include "chipdb_lines.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"
#include "wait_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace ChipFormat;
using namespace ProcessHelper;

namespace {

// The path is joined while compiling, from adjacent string literals, so SAMPLES_DIR has to be
// defined as a quoted literal by the build and not as a variable.
QByteArray sampleFile(const char *name)
{
    return TestData::readFile(QStringLiteral(SAMPLES_DIR "/") + QLatin1String(name));
}

// Gives the text form of records, cell by cell, so that a test can write them out with a separator
// of its own choice. recordsOf() goes the other way.
QVector<QStringList> columnsOf(const QVector<chip_data> &records)
{
    QVector<QStringList> rows;
    for (const chip_data &c : records)
        rows.append(c.toColumns());
    return rows;
}

// Builds the records that the expected messages are worked out from. The rows go through
// fromColumns() first, so a problem is looked for in the record and not in the raw text.
QVector<chip_data> recordsOf(const QVector<QStringList> &rows)
{
    QVector<chip_data> records;
    for (const QStringList &r : rows)
        records.append(chip_data::fromColumns(r));
    return records;
}

// A row of usual texts (row i of the generated chips) with one cell replaced.
QStringList row(int i, int column = -1, const QString &text = QString())
{
    // Asks for i + 1 chips and keeps the last one, so row(0) takes the only chip of a list of one.
    // The index must not be negative, since last() needs a list that is not empty. A column of -1
    // leaves the row as it was generated.
    QStringList r = TestData::generatedChips(i + 1).last().toColumns();
    if (column >= 0)
        r[column] = text;
    return r;
}

// Takes the row by value, so the caller's copy stays unchanged and calls can be nested:
// withCell(row(0, A, x), B, y) replaces two cells of one row.
QStringList withCell(QStringList r, int column, const QString &text)
{
    r[column] = text;
    return r;
}

// The first line or row number of a file's rows in chipdb's messages: a CSV file's rows by their
// line (after the header line), a database's by their row.
int firstPlace(bool csv)
{
    return csv ? 2 : 0;
}

// The lines chipdb prints for the given problems of each row: check's, or a writer's refusal.
QStringList problemLines(const QString &file, const QVector<chip_data> &records,
                         QVector<CellProblem> (*rule)(const chip_data &), bool csv)
{
    // The rule is passed as a function pointer and also picks the wording: saveProblems gives the
    // refusal text, another rule the text of a check. Row k is printed at its place in the file,
    // so row 2 is at 4 in a CSV file and at 2 in a database.
    QStringList lines;
    for (int k = 0; k < records.size(); ++k) {
        for (const CellProblem &p : rule(records.at(k)))
            lines << QStringLiteral("%1:%2: %3")
                         .arg(file)
                         .arg(k + firstPlace(csv))
                         .arg(rule == saveProblems ? ChipdbLines::refused(records.at(k), p)
                                                   : ChipdbLines::checked(records.at(k), p));
    }
    return lines;
}

// The lines of output that start with "FILE:", in order.
QStringList linesFor(const QString &file, const QByteArray &output)
{
    // The colon is part of the prefix, so lines that start with the program's own name, such as
    // warnings, are left out even when they mention the file further on.
    QStringList lines;
    const QString prefix = file + QLatin1Char(':');
    for (const QString &line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

// "ROW: COLUMN" of each "FILE:PLACE: COLUMN "text"..." line, the row counted back from the place.
QStringList cellsOf(const QString &file, const QStringList &lines, bool csv)
{
    QStringList cells;
    for (QString line : lines) {
        line.remove(0, file.size() + 1);
        const int colon = line.indexOf(QLatin1Char(':'));
        const int quote = line.indexOf(QLatin1Char('"'), colon);
        cells << QStringLiteral("%1: %2")
                     .arg(line.left(colon).toInt() - firstPlace(csv))
                     .arg(line.mid(colon + 2, quote - colon - 3));
    }
    return cells;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the table for the test of the same name. Each test starts chipdb as a process and
// compares its status, both output streams and the files it leaves with values built in this
// process. A new test needs its slot declared here, with its _data partner if it has a table.
class TestChipdb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void toCsvWritesWhatExportWrites_data();
    void toCsvWritesWhatExportWrites();
    void toCsvOfTheSampleDatabaseIsTheSampleCsv();

    void toDatWritesWhatImportAndSaveWrite_data();
    void toDatWritesWhatImportAndSaveWrite();
    void toDatRefusesRowsThatSaveRefuses_data();
    void toDatRefusesRowsThatSaveRefuses();
    void toDatStopsAtAnUnreadableCsv_data();
    void toDatStopsAtAnUnreadableCsv();

    void checkPrintsEveryProblem_data();
    void checkPrintsEveryProblem();
    void checkReportsDuplicateKeysAndEmptyNames_data();
    void checkReportsDuplicateKeysAndEmptyNames();
    void checkReportsRowsBeforeACsvError();

    void usageErrorsExitWithTwo_data();
    void usageErrorsExitWithTwo();
    void unreadableOrUnwritableFilesExitWithOne_data();
    void unreadableOrUnwritableFilesExitWithOne();
    void aFullStandardOutputIsAnError();
    void helpNamesTheCommandsAndVersionAnswers();

    void installPutsTheProgramsEntryAndIconsInPlace();

private:
    // Valid inside a test function but not inside a _data function: those run before init(), when
    // m_dir is still null or holds the folder of the test before. Tables use stillPath() instead.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return TestData::writeFile(*m_dir, name, bytes);
    }

    // A fresh folder for each test function and row.
    QScopedPointer<QTemporaryDir> m_dir;
    // An empty folder for the whole run, for paths named in data tables (which run before init()).
    QTemporaryDir m_still;
    // Names a path without creating anything there. Several tests require this folder to be empty
    // after a run, so no test may write into it.
    QString stillPath(const QString &name) const { return m_still.filePath(name); }
};

void TestChipdb::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so an unbuilt tool shows up as one
    // clear message and not as a failure in every test.
    QVERIFY2(QFileInfo(chipdbPath()).isExecutable(),
             qPrintable(QStringLiteral("chipdb is not built at ") + chipdbPath()));
    QVERIFY(m_still.isValid());
}

void TestChipdb::init()
{
    // Resetting the pointer destroys the previous QTemporaryDir, which deletes its folder with the
    // files in it. Output of one table row therefore cannot be mistaken for that of the next.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// ---- to-csv ----

void TestChipdb::toCsvWritesWhatExportWrites_data()
{
    // The expected CSV text is not a column: the test works it out from the database bytes. The
    // row count is given by hand as a second measure that does not depend on the decoder.
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("warning"); // what stderr says of damage the rows cannot show

    QTest::newRow("sample database") << sampleFile("chips.Dat") << 30 << QString();
    QTest::newRow("generated database of every type")
        << encodeDatabase(TestData::generatedChips(60)) << 60 << QString();

    // The three parts of the text are separated by commas inside the record, while the CSV output
    // separates cells by semicolons. The name holds a semicolon and double quotes, so it has to be
    // quoted, and the bytes c3 bc are one UTF-8 letter that must come through whole.
    TestData::Raw quoted;
    quoted.text = QByteArray("SPI_FLASH,M\xc3\xbcller,Q;\"x\"");
    quoted.jedec = 0xEF4018;
    quoted.size = 16777216;
    TestData::Raw plain;
    plain.text = "24_EEPROM,Atmel,AT24C02";
    plain.size = 256;
    plain.vcc = 2;
    QTest::newRow("texts that need quoting and UTF-8")
        << (TestData::record(quoted) + TestData::record(plain) + TestData::terminator()) << 2 << QString();
    // Cutting the second record to 60 of its 68 bytes leaves 8 missing. The partial record still
    // counts as a row, hence 2 rows, and the warning names it by its index, 1, counted from 0.
    QTest::newRow("records without a terminator, the last one partial")
        << (TestData::record(plain) + TestData::record(quoted).left(60)) << 2
        << QStringLiteral(":1: Record 1 is only 60 of 68 bytes long; it is shown with zeros for the missing "
                          "bytes, and a save writes it whole with those zeros.\n");
    // A spreadsheet computes or runs such a text; the file holds it as it is, and it is named.
    TestData::Raw formula = plain;
    formula.text = "SPI_FLASH,Winbond,=HYPERLINK(\"http://x.io\")";
    QTest::newRow("a name that a spreadsheet takes for a formula")
        << (TestData::record(plain) + TestData::record(formula) + TestData::terminator()) << 2
        << QStringLiteral(":1: IC Name \"=HYPERLINK(\"http://x.io\")\" is a formula to a spreadsheet, which "
                          "computes or runs it when it opens the CSV file; it is written as it is\n");
    // A leading minus, plus or at sign is not enough for the formula warning: "-5", "+5", "@" and
    // "- A" are expected to pass without a word on stderr.
    TestData::Raw negative = plain;
    negative.text = "24_EEPROM,-5,+5";
    TestData::Raw at = plain;
    at.text = "24_EEPROM,@,- A";
    QTest::newRow("numbers and signs that are no formula")
        << (TestData::record(negative) + TestData::record(at) + TestData::terminator()) << 2 << QString();
    // With no records the output is still one line, so the newline count in the test is 0 + 1.
    QTest::newRow("empty database: the header line alone") << TestData::terminator() << 0 << QString();
    QTest::newRow("empty file: the header line alone") << QByteArray() << 0 << QString();
}

void TestChipdb::toCsvWritesWhatExportWrites()
{
    QFETCH(QByteArray, database);
    QFETCH(int, rows);
    QFETCH(QString, warning);
    const QString in = write(QStringLiteral("in.Dat"), database);
    // The expected bytes come from the decoder and CSV writer called directly, so the test holds
    // the tool to the same result as that code.
    const QByteArray expected = TestData::csvBytes(decodeDatabase(database));

    const Run toStdout = chipdb({ QStringLiteral("to-csv"), in });
    QVERIFY(toStdout.finished);
    QCOMPARE(toStdout.status, 0);
    // The whole of stderr is compared, not searched, so an extra or repeated warning fails too.
    // With no warning in the table it must be empty.
    QCOMPARE(QString::fromLocal8Bit(toStdout.err),
             warning.isEmpty() ? QString() : QStringLiteral("chipdb: warning: ") + in + warning);
    QCOMPARE(toStdout.out, expected);
    QVERIFY(toStdout.out.startsWith(CsvFormat::csvHeader.toUtf8()));
    // One line end for the header and one for each row. This holds because none of the texts in
    // the table contains a line break, which would add to the count inside a quoted cell.
    QCOMPARE(toStdout.out.count('\n'), rows + 1);

    // The output file exists beforehand with other content. The comparison of all its bytes below
    // shows that it is replaced as a whole and not appended to.
    const QString out = write(QStringLiteral("out.csv"), "an older file, to be replaced");
    const Run toFile = chipdb({ QStringLiteral("to-csv"), in, out });
    QVERIFY(toFile.finished);
    QCOMPARE(toFile.status, 0);
    // Once an output file is named, nothing may go to stdout as well, or a script that captures it
    // would get the data twice.
    QCOMPARE(toFile.out, QByteArray());
    QCOMPARE(TestData::readFile(out), expected);
}

void TestChipdb::toCsvOfTheSampleDatabaseIsTheSampleCsv()
{
    // Together with the "sample csv" row of the to-dat table this ties the two sample files to
    // each other in both directions. A change to one of them needs the matching change to the
    // other.
    const Run r = chipdb({ QStringLiteral("to-csv"), QStringLiteral(SAMPLES_DIR "/chips.Dat") });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, sampleFile("chips.csv"));
}

// ---- to-dat ----

void TestChipdb::toDatWritesWhatImportAndSaveWrite_data()
{
    // Here the expected database bytes are given in the table, either from a sample file or from
    // encodeDatabase() on the chips that the CSV text was made from.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("note"); // what stderr says after the input's name

    QTest::newRow("sample csv") << sampleFile("chips.csv") << sampleFile("chips.Dat") << QString();

    const QVector<chip_data> chips = TestData::generatedChips(60);
    // The semicolon text is kept as the base for the line-end and preamble rows below. The comma
    // text has to be built by hand, with its own header line, csvHeader2.
    const QByteArray semicolons = TestData::csvBytes(chips);
    QTest::newRow("generated, semicolons") << semicolons << encodeDatabase(chips) << QString();

    QString commas = CsvFormat::csvHeader2;
    for (const QStringList &r : columnsOf(chips))
        commas += CsvFormat::rowLine(r, QLatin1Char(','));
    QTest::newRow("generated, commas and quoted names")
        << commas.toUtf8() << encodeDatabase(chips) << QString();

    // A copy is changed, so the semicolon text keeps its plain line ends for the row after this
    // one.
    QByteArray crlf = semicolons;
    crlf.replace("\n", "\r\n");
    QTest::newRow("generated, CR LF line ends") << crlf << encodeDatabase(chips) << QString();
    QTest::newRow("text before the header and an empty line after the rows")
        << ("exported from the lab sheet\n" + semicolons + "\n") << encodeDatabase(chips)
        << QStringLiteral(":1: it comes before the header line and is not read as a row\n");

    // A list without rows becomes a database of one terminator record, not a file of zero bytes.
    QTest::newRow("header only: the terminator record alone")
        << CsvFormat::csvHeader.toUtf8() << TestData::terminator() << QString();
}

void TestChipdb::toDatWritesWhatImportAndSaveWrite()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, expected);
    QFETCH(QString, note);
    const QString in = write(QStringLiteral("in.csv"), csv);
    const QString out = write(QStringLiteral("out.Dat"), "an older file, to be replaced");

    const Run r = chipdb({ QStringLiteral("to-dat"), in, out });
    QVERIFY(r.finished);
    // Stderr is compared before the status, so that when the tool refuses an input the test log
    // shows its message and not just a differing number.
    QCOMPARE(QString::fromLocal8Bit(r.err),
             note.isEmpty() ? QString() : QStringLiteral("chipdb: warning: ") + in + note);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(TestData::readFile(out), expected);
}

void TestChipdb::toDatRefusesRowsThatSaveRefuses_data()
{
    // The expected cells are written by hand in the form that cellsOf() returns, with rows counted
    // from 0 and not by their line in the CSV file.
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("size without a unit")
        << QVector<QStringList> { row(0), row(1), row(2, ColSize, "512") } << QStringList { "2: Size" };
    // The name is emptied so that the joined text stays within its own limit and the length of the
    // manufacturer is the one thing refused.
    QTest::newRow("manufacturer of 33 bytes")
        << QVector<QStringList> { withCell(row(0, ColManuf, QString(33, QLatin1Char('M'))), ColName, "") }
        << QStringList { "0: Manufacture" };
    // Lengths are counted in bytes of UTF-8, not in characters: U+00C4 takes two bytes, so 17 of
    // them make 34.
    QTest::newRow("manufacturer of 17 two-byte characters")
        << QVector<QStringList> { withCell(row(0, ColManuf, QString(17, QChar(0xC4))), ColName, "") }
        << QStringList { "0: Manufacture" };
    // Type, manufacturer and name share one text area with commas between them. The name alone is
    // within 47 bytes here, but not with the other parts added, and the refusal is reported at the
    // name.
    QTest::newRow("joined text over 47 bytes")
        << QVector<QStringList> { row(0), row(1, ColName, QString(40, QLatin1Char('N'))) }
        << QStringList { "1: IC Name" };
    // All bad rows are reported in one run, in row order, and within row 3 the name comes before
    // the size. The two good rows between them print nothing.
    QTest::newRow("several rows and cells")
        << QVector<QStringList> { row(0, ColSize, "1 Q"), row(1), row(2),
                                  withCell(row(3, ColSize, ""), ColName, QString(40, QLatin1Char('N'))) }
        << QStringList { "0: Size", "3: IC Name", "3: Size" };
}

void TestChipdb::toDatRefusesRowsThatSaveRefuses()
{
    QFETCH(QVector<QStringList>, rows);
    QFETCH(QStringList, cells);
    const QString in = write(QStringLiteral("in.csv"), CsvFormat::exportText(rows).toUtf8());
    const QString out = path(QStringLiteral("out.Dat"));

    const Run r = chipdb({ QStringLiteral("to-dat"), in, out });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    // The target must not exist after a refusal, not even as an empty or partly written file.
    QVERIFY(!QFileInfo::exists(out));
    const QStringList printed = linesFor(in, r.err);
    QCOMPARE(printed, problemLines(in, recordsOf(rows), saveProblems, true));
    // The comparison above takes its expected lines from saveProblems itself, so it would also
    // pass if that rule and the tool both missed a problem. The cells written by hand in the table
    // close that gap.
    QCOMPARE(cellsOf(in, printed, true), cells);

    // An existing file is left as it was.
    const QString existing = write(QStringLiteral("existing.Dat"), "kept");
    // The second run differs in one point: the target already exists. Its old content must
    // survive, so a refusal has to come before the file is replaced.
    const Run again = chipdb({ QStringLiteral("to-dat"), in, existing });
    QVERIFY(again.finished);
    QCOMPARE(again.status, 1);
    QCOMPARE(TestData::readFile(existing), QByteArray("kept"));
}

void TestChipdb::toDatStopsAtAnUnreadableCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    // A line of 0 means that the test looks for no line number in the message, as with a file
    // whose header is not found.
    QTest::addColumn<int>("line");

    const QByteArray header = CsvFormat::csvHeader.toUtf8();
    const QByteArray good = CsvFormat::rowLine(row(0)).toUtf8();
    QTest::newRow("no header") << good << 0;
    // The header is matched with its letter case, so a lower-case copy counts as no header at all.
    QTest::newRow("header in other letter case") << (header.toLower() + good) << 0;
    QTest::newRow("no chip type after good rows")
        << (header + good + good + CsvFormat::rowLine(row(2, ColType, "")).toUtf8()) << 4;
    QTest::newRow("too few fields") << (header + good + "SPI_FLASH;Winbond;W25Q80\n") << 3;
    QTest::newRow("quote not closed") << (header + "SPI_FLASH;Winbond;\"W25Q80;0xEF4014\n") << 2;
}

void TestChipdb::toDatStopsAtAnUnreadableCsv()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    const QString in = write(QStringLiteral("in.csv"), csv);
    const QString out = path(QStringLiteral("out.Dat"));

    const Run r = chipdb({ QStringLiteral("to-dat"), in, out });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QVERIFY(!QFileInfo::exists(out));
    const QString err = QString::fromLocal8Bit(r.err);
    // The parser is run here on the same bytes to get the reason and the line that the tool should
    // print. With a line of 4 the message must contain the input name, then ":4: ", then the
    // reason; without a line just ": " stands between them.
    const CsvFormat::ParseResult parsed = CsvFormat::parseImport(csv);
    const QString place = parsed.line > 0 ? QStringLiteral(":%1: ").arg(parsed.line) : QStringLiteral(": ");
    QVERIFY2(err.contains(in + place + parsed.reason), qPrintable(err));
    // The words "line N" are looked for as well, with the number from the table, so the parser's
    // own count is not the sole evidence.
    if (line > 0)
        QVERIFY2(err.contains(QStringLiteral("line %1").arg(line)), qPrintable(err));
}

// ---- check ----

void TestChipdb::checkPrintsEveryProblem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("csv");
    // An empty list stands for a file without problems, which changes both the status and the
    // output that the test expects.
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("sample database") << sampleFile("chips.Dat") << false << QStringList();
    QTest::newRow("sample csv") << sampleFile("chips.csv") << true << QStringList();
    QTest::newRow("generated database")
        << encodeDatabase(TestData::generatedChips(60)) << false << QStringList();

    // The base record has nothing to report. The two bad records are copies of it, so each differs
    // just in the fields set after the copy.
    TestData::Raw good;
    good.text = "SPI_FLASH,Winbond,W25Q80";
    good.jedec = 0xEF4014;
    good.size = 1048576;
    TestData::Raw unknown = good;
    unknown.text = "XX_FLASH,Acme,P1";
    unknown.vcc = 7;
    TestData::Raw full = good;
    // The part up to the second comma has 18 bytes, and 30 more make 48, one above the 47 that a
    // save accepts.
    full.text = "SPI_FLASH,Winbond," + QByteArray(30, 'N'); // fills the text area: no zero byte ends it
    full.jedec = 0;
    QTest::newRow("database: unknown type, VCC code, full text area")
        << (TestData::record(good) + TestData::record(unknown) + TestData::record(full)
            + TestData::terminator())
        << false << QStringList { "1: Type", "1: VCC", "2: IC Name" };

    const QVector<QStringList> rows { row(0), withCell(row(1, ColJedec, "0xZZ0000"), ColDelay, "70000"),
                                      withCell(row(2, ColSize, "1 Q"), ColVcc, "5V") };
    QTest::newRow("csv: texts out of their forms, a size Save refuses")
        << CsvFormat::exportText(rows).toUtf8() << true
        << QStringList { "1: JEDEC ID", "1: Delay", "2: Size", "2: VCC" };
    QString commas = CsvFormat::csvHeader2 + CsvFormat::rowLine(row(0), QLatin1Char(','))
        + CsvFormat::rowLine(row(1, ColTypeHex, "0x5"), QLatin1Char(','));
    QTest::newRow("comma-separated csv") << commas.toUtf8() << true << QStringList { "1: Type HEX" };
}

void TestChipdb::checkPrintsEveryProblem()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, csv);
    QFETCH(QStringList, cells);
    // The names end in neither .csv nor .Dat, so a check that went by those endings to tell the
    // two formats apart would fail here.
    const QString in = write(csv ? QStringLiteral("in.txt") : QStringLiteral("in.bin"), file);
    const QVector<chip_data> records
        = csv ? recordsOf(CsvFormat::parseImport(file).rows) : decodeDatabase(file);

    const Run r = chipdb({ QStringLiteral("check"), in });
    QVERIFY(r.finished);
    // Problems found in a readable file are the result of a check and belong on stdout. Stderr
    // stays empty even when the status is 1.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, cells.isEmpty() ? 0 : 1);
    // A clean file is said to be one, in one line.
    if (cells.isEmpty()) {
        QCOMPARE(QString::fromLocal8Bit(r.out),
                 QStringLiteral("%1: %2 rows, no problems\n").arg(in).arg(records.size()));
        return;
    }
    const QStringList printed = linesFor(in, r.out);
    QCOMPARE(printed, problemLines(in, records, checkProblems, csv));
    QCOMPARE(cellsOf(in, printed, csv), cells);
    // linesFor() drops lines that do not start with the file name. Counting all line ends makes
    // sure that there was no such line, for instance a summary after the problems.
    QCOMPARE(r.out.count('\n'), cells.size());
}

// A second row of an earlier row's key, and an empty Manufacture or IC Name, are problems of the
// table, in a database as in a CSV file; to-dat writes such a list only with --force.
void TestChipdb::checkReportsDuplicateKeysAndEmptyNames_data()
{
    QTest::addColumn<bool>("csv");
    QTest::newRow("database") << false;
    QTest::newRow("csv") << true;
}

void TestChipdb::checkReportsDuplicateKeysAndEmptyNames()
{
    QFETCH(bool, csv);
    // Row 3 repeats row 0, row 4 has no manufacturer, and the name of row 5 is a single blank,
    // which counts as empty. Row 6 has the name of row 1 with a blank added and another VCC, and
    // is still the same chip as row 1.
    QVector<QStringList> rows { row(0),
                                row(1),
                                row(2),
                                row(0),
                                row(3, ColManuf, ""),
                                row(4, ColName, " "),
                                withCell(row(1, ColName, row(1).at(ColName) + QLatin1Char(' ')), ColVcc,
                                         "12") };
    const QVector<chip_data> records = recordsOf(rows);
    const QString in = csv ? write(QStringLiteral("keys.csv"), CsvFormat::exportText(rows).toUtf8())
                           : write(QStringLiteral("keys.Dat"), encodeDatabase(records));

    const Run r = chipdb({ QStringLiteral("check"), in });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QByteArray());
    // A CSV file's rows are named by their line, and so is the first row of a chip listed twice.
    auto at = [&](int row) { return QStringLiteral("%1:%2: ").arg(in).arg(row + firstPlace(csv)); };
    auto earlier = [&](int row) {
        return csv ? QStringLiteral("line %1").arg(row + firstPlace(csv)) : QStringLiteral("row %1").arg(row);
    };
    auto cell
        = [&](int row, int column) { return ChipdbLines::cell(column, records.at(row).column(column)); };
    const QString empty = QStringLiteral(": a name, not an empty text");
    // The order matters, as the lists are compared item by item and the to-dat part below picks
    // from this one by index: 0 and 3 are the repeated chips, 1 and 2 the empty names.
    QStringList expected {
        at(3) + cell(3, ColName) + QStringLiteral(": same chip as ") + earlier(0),
        at(4) + cell(4, ColManuf) + empty,
        at(5) + cell(5, ColName) + empty,
        at(6) + cell(6, ColName) + QStringLiteral(": same chip as ") + earlier(1),
    };
    // A database holds a VCC of 12 as 3.3 V; a CSV file holds the text.
    if (csv)
        expected << at(6)
                + ChipdbLines::checked(records.at(6), { ColVcc, cellProblem(records.at(6), ColVcc) });
    QCOMPARE(linesFor(in, r.out), expected);

    // The rest is about to-dat, which reads CSV files, so the database row of the table ends here.
    if (!csv)
        return;
    // to-dat refuses what Save asks about, each with what the database would hold: the cells
    // written as other texts, then the chips listed twice. The empty names are written, and named.
    const QString out = path(QStringLiteral("keys.Dat"));
    const Run refused = chipdb({ QStringLiteral("to-dat"), in, out });
    QCOMPARE(refused.status, 1);
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(linesFor(in, refused.err),
             (QStringList { at(6) + ChipdbLines::writtenAs(records.at(6), ColVcc), expected.at(0),
                            expected.at(3) }));
    // With --force the repeated chips and the changed VCC are accepted without a message, and just
    // the two empty names are still warned about.
    const Run forced = chipdb({ QStringLiteral("to-dat"), in, out, QStringLiteral("--force") });
    QCOMPARE(forced.status, 0);
    QCOMPARE(
        QString::fromUtf8(forced.err),
        QStringLiteral("chipdb: warning: %1\nchipdb: warning: %2\n").arg(expected.at(1), expected.at(2)));
    // All 7 rows are in the file, the repeated chips too: --force writes the list as it is and
    // does not merge rows.
    QCOMPARE(decodeDatabase(TestData::readFile(out)).size(), rows.size());
}

void TestChipdb::checkReportsRowsBeforeACsvError()
{
    // A one-byte type, which no save writes, stops the reading at its line.
    const QVector<QStringList> rows { row(0, ColVcc, "5V"), row(1, ColType, "F") };
    const QString in = write(QStringLiteral("in.csv"), CsvFormat::exportText(rows).toUtf8());

    const Run r = chipdb({ QStringLiteral("check"), in });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QCOMPARE(cellsOf(in, linesFor(in, r.out), true), QStringList { "0: VCC" });
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(QStringLiteral("line 3")), r.err.constData());
}

// ---- exit statuses ----

void TestChipdb::usageErrorsExitWithTwo_data()
{
    QTest::addColumn<QStringList>("args");
    // The input is a real, readable file, so status 2 must come from the arguments and not from a
    // file that cannot be opened.
    const QString f = QStringLiteral(SAMPLES_DIR "/chips.Dat");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList { "convert", f };
    QTest::newRow("to-csv without a file") << QStringList { "to-csv" };
    QTest::newRow("to-csv with three files")
        << QStringList { "to-csv", f, stillPath("a.csv"), stillPath("b.csv") };
    QTest::newRow("to-dat with one file") << QStringList { "to-dat", f };
    QTest::newRow("to-dat with three files")
        << QStringList { "to-dat", f, stillPath("a.Dat"), stillPath("b.Dat") };
    QTest::newRow("check without a file") << QStringList { "check" };
    QTest::newRow("check with two files") << QStringList { "check", f, f };
    QTest::newRow("unknown option") << QStringList { "--frobnicate", "check", f };
    // An empty output name is an error of usage. It must not be taken as if no name had been
    // given, which would send the CSV text to stdout.
    QTest::newRow("empty file name") << QStringList { "to-csv", f, "" };
}

void TestChipdb::usageErrorsExitWithTwo()
{
    QFETCH(QStringList, args);
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.contains("--help"));
    // The outputs named in the table all lie in this folder, so it must still be empty: the
    // arguments are judged before anything is written. A file left here would also fail the later
    // tests that look at it.
    QVERIFY(QDir(m_still.path()).isEmpty());
}

void TestChipdb::unreadableOrUnwritableFilesExitWithOne_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    const QString dat = QStringLiteral(SAMPLES_DIR "/chips.Dat");
    const QString csv = QStringLiteral(SAMPLES_DIR "/chips.csv");
    // The parent folder does not exist either, so the same path fails both when it is read and
    // when it is created as an output.
    const QString missing = stillPath("missing/file");
    QTest::newRow("to-csv of a missing file") << QStringList { "to-csv", missing } << missing;
    QTest::newRow("to-dat of a missing file")
        << QStringList { "to-dat", missing, stillPath("out.Dat") } << missing;
    QTest::newRow("check of a missing file") << QStringList { "check", missing } << missing;
    QTest::newRow("check of a folder") << QStringList { "check", m_still.path() } << m_still.path();
    QTest::newRow("to-csv into a missing folder") << QStringList { "to-csv", dat, missing } << missing;
    QTest::newRow("to-dat into a missing folder") << QStringList { "to-dat", csv, missing } << missing;
    // The target is an existing empty folder, which must be neither replaced nor filled. The test
    // checks afterwards that it is still empty.
    QTest::newRow("to-dat onto a folder") << QStringList { "to-dat", csv, m_still.path() } << m_still.path();
}

void TestChipdb::unreadableOrUnwritableFilesExitWithOne()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    // The message has to contain the path at fault. Where a command has two files, that tells the
    // user which of them it was.
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(named), r.err.constData());
    QVERIFY(QDir(m_still.path()).isEmpty());
}

void TestChipdb::aFullStandardOutputIsAnError()
{
    // On Linux this device opens normally but fails each write with "no space left". Status 1
    // therefore has to come from the outcome of writing, including what is still buffered when the
    // program ends.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    const Run r = chipdb({ QStringLiteral("to-csv"), QStringLiteral(SAMPLES_DIR "/chips.Dat") },
                         QStringLiteral("/dev/full"));
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QVERIFY(!r.err.isEmpty());
}

void TestChipdb::helpNamesTheCommandsAndVersionAnswers()
{
    const Run help = chipdb({ QStringLiteral("--help") });
    QVERIFY(help.finished);
    QCOMPARE(help.status, 0);
    for (const char *word : { "to-csv IN.Dat [OUT.csv]", "to-dat IN.csv OUT.Dat", "check FILE",
                              "header line alone", "--version" })
        QVERIFY2(help.out.contains(word), word);

    const Run version = chipdb({ QStringLiteral("--version") });
    QVERIFY(version.finished);
    QCOMPARE(version.status, 0);
    // The pattern is tied to both ends, so the answer must be a single line with the name and
    // three numbers, easy for a script to read.
    QVERIFY2(QRegularExpression(QStringLiteral("^chipdb \\d+\\.\\d+\\.\\d+\\n$"))
                 .match(QString::fromLatin1(version.out))
                 .hasMatch(),
             version.out.constData());
}

// ---- install ----

void TestChipdb::installPutsTheProgramsEntryAndIconsInPlace()
{
    // The test program is expected two folders below the top of the build tree, and cleanPath()
    // resolves the two steps up in the text of the path. Moving the program to another depth needs
    // a change here.
    const QString buildDir
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
    // CMake writes this script at the top of a build tree, and "cmake --install" reads it. Without
    // it there is nothing to install from, so the test is skipped, not failed.
    if (!QFileInfo::exists(buildDir + QStringLiteral("/cmake_install.cmake")))
        QSKIP("the test does not run from its build folder");
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        QSKIP("cmake is not on the PATH");

    const QString prefix = path(QStringLiteral("prefix"));
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the install prefix. If it were inherited, as in a packaging
    // build, the files would land elsewhere and the checks below would not find them.
    env.remove(QStringLiteral("DESTDIR"));
    install.setProcessEnvironment(env);
    // The prefix on the command line overrides the configured one, so the files go into the
    // temporary folder and not into the system.
    install.start(cmake, { QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), prefix });
    QVERIFY(install.waitForFinished(WaitGuard::Ms));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QDir root(prefix);
    for (const char *program : { "bin/chip-editor", "bin/chipdb" })
        QVERIFY2(QFileInfo(root.filePath(QLatin1String(program))).isExecutable(), program);
    // The copy is run from its installed place. CMake can change a program's library search path
    // on install, so one that runs in the build tree may still fail to start here.
    const Run installed
        = runProgram(root.filePath(QStringLiteral("bin/chipdb")), { QStringLiteral("--version") });
    QVERIFY(installed.finished);
    QCOMPARE(installed.status, 0);

    // The samples folder lies directly below the top of the source tree, so one step up reaches
    // the icons under src.
    const QString source = QStringLiteral(SAMPLES_DIR "/..");
    const struct {
        const char *installed;
        const char *source;
    } icons[] = { { "share/icons/hicolor/scalable/apps/chip-editor.svg", "src/app/img/chip-editor.svg" },
                  { "share/icons/hicolor/48x48/apps/chip-editor.png", "src/app/img/chip-editor-48.png" },
                  { "share/icons/hicolor/128x128/apps/chip-editor.png", "src/app/img/chip-editor-128.png" } };
    for (const auto &icon : icons) {
        const QByteArray bytes = TestData::readFile(root.filePath(QLatin1String(icon.installed)));
        // Two empty results would compare equal, so the installed icon must have content before it
        // is compared with its source.
        QVERIFY2(!bytes.isEmpty(), icon.installed);
        QVERIFY2(bytes == TestData::readFile(source + QLatin1Char('/') + QLatin1String(icon.source)),
                 icon.installed);
    }

    const QString entry = root.filePath(QStringLiteral("share/applications/chip-editor.desktop"));
    const QStringList lines = QString::fromUtf8(TestData::readFile(entry)).split(QLatin1Char('\n'));
    // The group header has to be the very first line, so it is checked by position. The keys below
    // may stand in any order but must match whole lines.
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const char *line : { "Type=Application", "Name=Chip Editor", "Icon=chip-editor",
                              "Exec=chip-editor %f", "Categories=Development;Electronics;" })
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        // "Comment=" has 8 characters, so a longer line has at least one character of text after
        // the sign. The wording itself is left open.
        return l.startsWith(QLatin1String("Comment=")) && l.size() > 8;
    }));

    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The skip comes last on purpose of order: the programs, icons and keys have been checked by
    // now, and just the check by the outside tool is left out.
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    const Run valid = runProgram(validate, { entry });
    QVERIFY(valid.finished);
    QVERIFY2(valid.status == 0, (valid.out + valid.err).constData());
    // The validator can print warnings or hints and still exit with 0, so its output must be empty
    // as well.
    QCOMPARE(valid.out + valid.err, QByteArray());
}

// The guiless main creates a QCoreApplication, which applicationDirPath() needs, and no window
// system, so the tests also run on a machine without a display.
QTEST_GUILESS_MAIN(TestChipdb)
#include "tst_chipdb.moc"
