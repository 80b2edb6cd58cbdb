// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the one file reader: the rule that tells a CSV file from a chip database (one table of
// cases, each read under a .Dat and a .csv name), what a caller of one kind is told of the other,
// the limits, and what comes back with the rows.
#include "file_reader.h"

#include "chip_format.h"
#include "csv_format.h"
#include "test_data.h"

#include <QtTest>

using FileReader::Accept;
using FileReader::Kind;
using FileReader::Request;
using FileReader::Result;

// QFETCH and addColumn carry values in a QVariant, which needs the type registered. Accept is not
// registered here, so the tables below carry it as an int.
Q_DECLARE_METATYPE(FileReader::Kind)

namespace {

// SAMPLES_DIR has to be a string literal, because the compiler joins it to the slash before
// QStringLiteral sees it.
QByteArray sample(const char *name)
{
    return TestData::readFile(QStringLiteral(SAMPLES_DIR "/") + QLatin1String(name));
}

// Fields other than accept keep their defaults, so a test that uses this helper differs from a
// plain Request in that one field.
Request accepting(Accept accept)
{
    Request r;
    r.accept = accept;
    return r;
}

// The mark is U+FEFF with its low byte first. QString::size counts 16-bit code units, not
// characters, so twice the size is the byte length even where a character takes a surrogate pair.
QByteArray utf16le(const QByteArray &utf8, bool mark)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes = mark ? QByteArray("\xFF\xFE") : QByteArray();
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// Writes the high byte of each code unit first, whatever the byte order of the host, and adds no
// byte-order mark. A "T" becomes 00 54.
QByteArray utf16be(const QByteArray &utf8)
{
    QByteArray bytes;
    for (const QChar c : QString::fromUtf8(utf8)) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row. The class has no fields,
// so each test builds its own input and none depends on another having run.
class TestFileReader : public QObject {
    Q_OBJECT

private slots:
    void theKindOfAFileFollowsOneRule_data();
    void theKindOfAFileFollowsOneRule();
    void aCallerOfOneKindIsToldWhatTheOtherIs_data();
    void aCallerOfOneKindIsToldWhatTheOtherIs();
    void openAnywayReadsAnyBytesAsADatabase();
    void aDatabaseComesWithItsDamage();
    void aCsvFileComesWithItsSkippedLinesAndRowProblems();
    void aCsvLineThatCannotBeReadKeepsTheRowsBeforeIt();
    void rowsBeyondWhatATableTakesAreRefused_data();
    void rowsBeyondWhatATableTakesAreRefused();
    void filesLargerThanTheLimitAreRefusedUnread();
    void whatWouldBeWrittenIsCheckedAgainstTheLimits_data();
    void whatWouldBeWrittenIsCheckedAgainstTheLimits();
    void aMissingFileOrADeviceIsUnreadable();
    void everyTableThatSaveAcceptsComesBackThroughAnExport_data();
    void everyTableThatSaveAcceptsComesBackThroughAnExport();
};

// Each row streams its values in the order of the columns, and their types must match the columns
// exactly. The cases fall into three groups: files taken as CSV, files taken as a database, and
// files refused as neither.
void TestFileReader::theKindOfAFileFollowsOneRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("rows");
    // Kind::None: a part of the reason the file is refused with.
    QTest::addColumn<QString>("reason");

    const QByteArray csv = sample("chips.csv");
    const QByteArray dat = sample("chips.Dat");
    // The expected count comes from the .Dat sample and is also used for the CSV cases, so
    // chips.csv and chips.Dat must be kept at the same number of rows.
    const int sampleRows = ChipFormat::decodeDatabase(dat).size();
    QByteArray header = TestData::csvHeaderLabels;

    QTest::newRow("CSV as the exports write it") << csv << Kind::Csv << sampleRows << QString();
    QTest::newRow("CSV with a note line before its header")
        << "my chips, as of May\n" + csv << Kind::Csv << sampleRows << QString();
    QTest::newRow("CSV with a UTF-8 byte-order mark")
        << "\xEF\xBB\xBF" + csv << Kind::Csv << sampleRows << QString();
    // replace changes the array it is called on, so the edits go to a copy and csv keeps its
    // semicolons and bare line feeds for the cases that follow.
    QByteArray commaCrLf = csv;
    commaCrLf.replace(';', ',').replace("\n", "\r\n");
    QTest::newRow("CSV with commas and CR LF line ends") << commaCrLf << Kind::Csv << sampleRows << QString();
    QTest::newRow("CSV of the header alone") << header << Kind::Csv << 0 << QString();
    // The outer quotes are added first, then each semicolon becomes quote, comma, quote: A;B turns
    // into "A","B".
    QByteArray quoted = '"' + header + '"';
    quoted.replace(";", "\",\"");
    // mid drops the unquoted header line of commaCrLf, so the quoted header stands in its place
    // above the same rows.
    QTest::newRow("CSV with quoted labels, commas and CR LF")
        << quoted + "\r\n" + commaCrLf.mid(commaCrLf.indexOf('\n') + 1) << Kind::Csv << sampleRows
        << QString();
    QTest::newRow("CSV with a blank before its header") << " " + csv << Kind::Csv << sampleRows << QString();

    QTest::newRow("chip database") << dat << Kind::Database << sampleRows << QString();
    // Empty input is a database of no rows, not a refused file. The /dev/null test further down
    // relies on the same rule.
    QTest::newRow("empty file") << QByteArray() << Kind::Database << 0 << QString();
    QTest::newRow("end record alone") << TestData::terminator() << Kind::Database << 0 << QString();
    // The record's text begins with labels joined by commas, but the whole header line is not
    // there, so the file must stay a database with this one record as its row.
    TestData::Raw labels;
    labels.text = "Type,Manufacture,IC Name";
    QTest::newRow("database whose first record reads like the start of a header")
        << TestData::record(labels) + TestData::terminator() << Kind::Database << 1 << QString();
    // The complete header is in these bytes, yet it comes after the end record, so it neither
    // makes the file a CSV file nor adds rows.
    QTest::newRow("database with a CSV header after its end record")
        << dat + csv << Kind::Database << sampleRows << QString();
    // Only the first 40 bytes of the record are kept and no end record follows. The part that is
    // left still counts as one row.
    QTest::newRow("database of one record cut short")
        << TestData::record(TestData::baseRaw()).left(40) << Kind::Database << 1 << QString();
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // only "x". With a zero byte in the line above it, even a complete header does not make the
    // file CSV.
    QTest::newRow("zero byte before the header line")
        << QByteArray("x\0\n", 3) + csv << Kind::Database << 0 << QString();

    // From here on the cases are refused: the kind is None, no rows come back, and the last column
    // holds a phrase to look for in a longer reason. With every line feed replaced, the whole file
    // has no line feed left to end a line.
    QByteArray mac = csv;
    mac.replace('\n', '\r');
    QTest::newRow("CSV with CR-only line ends")
        << mac << Kind::None << 0 << QStringLiteral("Line 1 ends in a carriage return alone");
    QTest::newRow("UTF-16 CSV with a byte-order mark")
        << utf16le(csv, true) << Kind::None << 0 << QStringLiteral("UTF-16");
    // Without the mark, the zero bytes beside the ASCII letters are what sets this text apart.
    // They must lead to the UTF-16 message and not to a database, unlike the single zero byte in
    // the case above.
    QTest::newRow("UTF-16 CSV without a byte-order mark")
        << utf16le(csv, false) << Kind::None << 0 << QStringLiteral("UTF-16");
    QTest::newRow("big-endian UTF-16 CSV") << utf16be(csv) << Kind::None << 0 << QStringLiteral("UTF-16");
    // The replacement finds the header by its last label, VCC, directly before the line feed, and
    // puts one more label after it.
    QByteArray extra = csv;
    extra.replace("VCC\n", "VCC;Notes\n");
    QTest::newRow("CSV whose header has an extra column")
        << extra << Kind::None << 0 << QStringLiteral("Line 1 holds the column labels followed by more");
    // Only the first line is put in lower case; the rows are joined on again from its line feed.
    // The labels must therefore match in case as well as in spelling.
    QTest::newRow("CSV whose header is in lower case")
        << csv.left(csv.indexOf('\n')).toLower() + csv.mid(csv.indexOf('\n')) << Kind::None << 0
        << QStringLiteral("No line holds the column labels");
    // csv is const and replace works in place, so the edit is made on a temporary copy.
    QTest::newRow("CSV whose header lacks its last label")
        << QByteArray(csv).replace(";VCC\n", "\n") << Kind::None << 0
        << QStringLiteral("No line holds the column labels");
    QTest::newRow("CSV rows without a header") << csv.mid(csv.indexOf('\n') + 1) << Kind::None << 0
                                               << QStringLiteral("No line holds the column labels");
    QTest::newRow("text shorter than a record")
        << QByteArray("chips\n") << Kind::None << 0 << QStringLiteral("its first 6 bytes hold none");
}

// Every case gives the same kind and rows under a database's name and a CSV file's: the name plays
// no part.
void TestFileReader::theKindOfAFileFollowsOneRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(int, rows);
    QFETCH(QString, reason);

    // The rule is first asked about the bare bytes, then the same bytes go through a real file, so
    // kindOf and read cannot drift apart unnoticed.
    QCOMPARE(FileReader::kindOf(bytes), kind);
    QTemporaryDir dir;
    for (const char *name : { "pre.Dat", "pre.csv" }) {
        const QString path = TestData::writeFile(dir, QLatin1String(name), bytes);
        QVERIFY(!path.isEmpty());
        const Result read = FileReader::read(path, Request());
        QCOMPARE(read.kind, kind);
        // A refusal has a fixed frame: it opens with the missing labels and also says that the
        // file is no chip database. The phrase of the case may stand anywhere in it, as with
        // "UTF-16".
        if (kind == Kind::None) {
            QCOMPARE(read.status, Result::NotChipFile);
            QVERIFY(read.rows.isEmpty());
            QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
            QVERIFY2(read.reason.startsWith(QLatin1String("No line holds the column labels")),
                     qPrintable(read.reason));
            QVERIFY2(read.reason.contains(QLatin1String(" It is not a chip database either")),
                     qPrintable(read.reason));
        } else {
            QCOMPARE(read.status, Result::Read);
            QCOMPARE(read.reason, QString());
            QCOMPARE(read.rows.size(), rows);
        }
    }
}

void TestFileReader::aCallerOfOneKindIsToldWhatTheOtherIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("accept");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");

    const QByteArray csv = sample("chips.csv");
    QTest::newRow("a CSV file where a database is taken")
        << "notes\n" + csv << int(Accept::Database) << Kind::Csv
        << QStringLiteral("It is a CSV file, not a chip database: line 2 holds the column labels.");
    QTest::newRow("a database where a CSV file is taken")
        << sample("chips.Dat") << int(Accept::Csv) << Kind::Database
        << QStringLiteral("it is perhaps not UTF-8 text. It reads as a chip database, not as a CSV file.");
    // Empty bytes count as a database, so a caller that wants CSV gets WrongKind, with the missing
    // labels as the reason.
    QTest::newRow("an empty file where a CSV file is taken")
        << QByteArray() << int(Accept::Csv) << Kind::Database
        << QStringLiteral("No line holds the column labels");
}

void TestFileReader::aCallerOfOneKindIsToldWhatTheOtherIs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, accept);
    QFETCH(Kind, kind);
    QFETCH(QString, reason);

    // The kind found is still reported although the file is turned down, so a caller can tell what
    // it was given. No rows come with it.
    const Result read = FileReader::readBytes(bytes, accepting(Accept(accept)));
    QCOMPARE(read.status, Result::WrongKind);
    QCOMPARE(read.kind, kind);
    QVERIFY(read.rows.isEmpty());
    QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
}

// BytesAsDatabase passes over the rule for kinds: the sample that is Kind::Csv elsewhere is
// decoded here as records. Rows and damage are compared with what ChipFormat makes of the same
// bytes, so the reader must add no handling of its own.
void TestFileReader::openAnywayReadsAnyBytesAsADatabase()
{
    const QByteArray csv = sample("chips.csv");
    const Result read = FileReader::readBytes(csv, accepting(Accept::BytesAsDatabase));
    QCOMPARE(read.status, Result::Read);
    QCOMPARE(read.kind, Kind::Database);
    QCOMPARE(read.rows, ChipFormat::decodeDatabase(csv));
    QCOMPARE(read.damage.size(), ChipFormat::findDamage(csv).size());
}

void TestFileReader::aDatabaseComesWithItsDamage()
{
    // The four extra bytes follow a complete database. They are reported as damage, but the status
    // stays Read and the three rows are all there.
    const QByteArray file = TestData::threeRecords() + QByteArray("junk");
    const Result read = FileReader::readBytes(file, Request());
    QCOMPARE(read.status, Result::Read);
    QCOMPARE(read.rows.size(), 3);
    QCOMPARE(read.damage.size(), 1);
    QCOMPARE(read.damage.at(0).kind, ChipFormat::Damage::BytesAfterEnd);
    QCOMPARE(read.damage.at(0).record, 3);
    QVERIFY(read.skippedLines.isEmpty());
}

void TestFileReader::aCsvFileComesWithItsSkippedLinesAndRowProblems()
{
    const QByteArray file = "title\n\nnotes\n" + QByteArray(TestData::csvHeaderLabels)
        + "\nSPI_FLASH;Winbond;W25Q16;0xEF4015;2 M;256;0x00;0x00;0;0x00;0x00;0x00;3.3 V;extra\n";
    const Result read = FileReader::readBytes(file, accepting(Accept::Csv));
    QCOMPARE(read.status, Result::Read);
    QCOMPARE(read.kind, Kind::Csv);
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(read.rows.at(0).chipName, QStringLiteral("W25Q16"));
    QCOMPARE(read.rows.at(0).chipVCC, QStringLiteral("3.3 V;extra"));
    QCOMPARE(read.skippedLines, (QVector<int> { 1, 3 }));
    QCOMPARE(read.skippedText(), QStringLiteral("2 lines before the header were skipped: line 1, line 3"));
    QCOMPARE(read.rowProblems.size(), 1);
    QCOMPARE(read.rowProblems.at(0).line, 5);
    QVERIFY(read.rowProblems.at(0).reason.startsWith(QLatin1String("line 5 has a field after VCC")));
    QVERIFY(read.damage.isEmpty());
}

void TestFileReader::aCsvLineThatCannotBeReadKeepsTheRowsBeforeIt()
{
    const QByteArray file
        = sample("chips.csv") + "X;Winbond;W25X;0xEF3015;2 M;256;0x00;0x00;0;0x00;0x00;0x00;3.3 V\n";
    const Result read = FileReader::readBytes(file, Request());
    QCOMPARE(read.status, Result::BadLine);
    QCOMPARE(read.kind, Kind::Csv);
    QCOMPARE(read.rows.size(), 30);
    QCOMPARE(read.badLine, 32);
    QCOMPARE(read.reason,
             QStringLiteral("line 32: \"X\" is not a chip type, which is 2 to 16 bytes without a comma"));
}

void TestFileReader::rowsBeyondWhatATableTakesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QString>("reason");

    // Two rows on top of 1,199,999 make 1,200,001, one too many. The database case gets there with
    // three records on top of 1,199,998.
    const QByteArray twoRows = TestData::csvBytes(TestData::generatedChips(2));
    QTest::newRow("a CSV file that would overfill the table")
        << twoRows << int(ChipFormat::MaxRows - 1)
        << QStringLiteral("The table would hold more than 1,200,000 rows, more than the editor takes.");
    QTest::newRow("a database that would overfill the table")
        << TestData::threeRecords() << int(ChipFormat::MaxRows - 2)
        << QStringLiteral("The table would hold more than 1,200,000 rows, more than the editor takes.");
    // A row "x" could not be read as a chip, yet TooLarge is expected and not BadLine, so the
    // number of lines has to be judged before the rows are. With no rows in the table the message
    // speaks of the file, not of the table.
    QByteArray manyLines = QByteArray(TestData::csvHeaderLabels) + "\n";
    manyLines += QByteArray("x\n").repeated(int(ChipFormat::MaxRows) + 1);
    QTest::newRow("a CSV file of more lines than a table takes")
        << manyLines << 0
        << QStringLiteral("The file holds more than 1,200,000 rows, more than the editor takes.");
}

void TestFileReader::rowsBeyondWhatATableTakesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, tableRows);
    QFETCH(QString, reason);

    Request request;
    request.tableRows = tableRows;
    const Result read = FileReader::readBytes(bytes, request);
    QCOMPARE(read.status, Result::TooLarge);
    QCOMPARE(read.reason, reason);
    QVERIFY(read.rows.isEmpty());
    // One row fewer in the table, and the file fits.
    if (tableRows > 0) {
        // This checks the limit from its other side: 1,199,998 rows and two more make exactly
        // 1,200,000, which is allowed.
        request.tableRows = tableRows - 1;
        QCOMPARE(FileReader::readBytes(bytes, request).status, Result::Read);
    }
}

void TestFileReader::filesLargerThanTheLimitAreRefusedUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.Dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to be refused, even though it does not make up a whole
    // record.
    QVERIFY(f.resize(ChipFormat::MaxDatBytes + 1)); // sparse: nothing is written
    f.close();
    const Result asDatabase = FileReader::read(path, accepting(Accept::Database));
    QCOMPARE(asDatabase.status, Result::TooLarge);
    QCOMPARE(asDatabase.reason,
             QStringLiteral("The database holds more than 1,200,000 records, more than the editor takes."));
    // Either kind is read up to the CSV limit; past the database limit, zero bytes are a database.
    const Result either = FileReader::read(path, Request());
    QCOMPARE(either.status, Result::TooLarge);
    QCOMPARE(either.kind, Kind::Database);
    QCOMPARE(either.reason, asDatabase.reason);
    // The file is closed, so QFile resizes it by its name. It now exceeds the CSV limit too, and
    // the message depends on what the caller accepts: "reads" for either kind, "imports" for CSV
    // alone.
    QVERIFY(f.resize(CsvFormat::MaxCsvBytes + 1));
    QCOMPARE(FileReader::read(path, Request()).reason,
             QStringLiteral("The file is larger than 256 MiB, more than the editor reads."));
    QCOMPARE(FileReader::read(path, accepting(Accept::Csv)).reason,
             QStringLiteral("The file is larger than 256 MiB, more than the editor imports."));
}

void TestFileReader::whatWouldBeWrittenIsCheckedAgainstTheLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");

    const QByteArray header = QByteArray(TestData::csvHeaderLabels) + "\n";
    // A complete, readable row of 13 fields, so that the number of rows is the only thing that can
    // be wrong with the files built from it.
    const QByteArray row = "SPI_FLASH;W;X;0x000000;1 K;8;0x00;0x00;0;0x00;0x00;0x00;3.3 V\n";
    const int most = int(ChipFormat::MaxRows);
    QTest::newRow("a CSV file of as many rows as a table takes")
        << header + row.repeated(most) << Kind::Csv << QString();
    QTest::newRow("a CSV file of one row more")
        << header + row.repeated(most + 1) << Kind::Csv
        << QStringLiteral("The file holds more than 1,200,000 rows, more than the editor takes.");
    QTest::newRow("a database of as many records as a table takes")
        << QByteArray(int(ChipFormat::MaxDatBytes), '\0') << Kind::Database << QString();
    QTest::newRow("a database of one record more")
        << QByteArray(int(ChipFormat::MaxDatBytes) + ChipFormat::RecordSize, '\0') << Kind::Database
        << QStringLiteral("The database holds more than 1,200,000 records, more than the editor takes.");
}

// A merge result over the limits would be refused when read back: the check says so in the
// reader's own words, and says nothing of a result that the reader takes.
void TestFileReader::whatWouldBeWrittenIsCheckedAgainstTheLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(QString, reason);

    // An empty string means that the bytes are within the limits, which is why the two cases at
    // exactly the limit expect one.
    QCOMPARE(FileReader::limitProblem(bytes, kind), reason);
    if (reason.isEmpty())
        return; // reading 1,200,000 rows shows nothing more here
    Request request;
    // The request names the kind that was checked, so that the reader's refusal can be compared
    // word for word with the one from limitProblem.
    request.accept = kind == Kind::Csv ? Accept::Csv : Accept::Database;
    const Result read = FileReader::readBytes(bytes, request);
    QCOMPARE(read.status, Result::TooLarge);
    QCOMPARE(read.reason, reason);
}

void TestFileReader::aMissingFileOrADeviceIsUnreadable()
{
    QTemporaryDir dir;
    const Result missing = FileReader::read(dir.filePath(QStringLiteral("none.Dat")), Request());
    QCOMPARE(missing.status, Result::Unreadable);
    QCOMPARE(missing.reason, QStringLiteral("No such file or directory"));
    Request regular;
    // The same path is refused with this flag and read without it, so the flag alone decides.
    regular.regularFilesOnly = true;
    const Result device = FileReader::read(QStringLiteral("/dev/null"), regular);
    QCOMPARE(device.status, Result::Unreadable);
    QCOMPARE(device.reason, QStringLiteral("It is not a regular file."));
    // chipdb reads devices: an empty one is an empty database.
    const Result read = FileReader::read(QStringLiteral("/dev/null"), Request());
    QCOMPARE(read.status, Result::Read);
    QCOMPARE(read.kind, Kind::Database);
}

void TestFileReader::everyTableThatSaveAcceptsComesBackThroughAnExport_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("a type of the user's own") << int(ChipFormat::ColType) << "I2C_FRAM";
    QTest::newRow("a type in lower case") << int(ChipFormat::ColType) << "spi_flash";
    QTest::newRow("a blank before the type") << int(ChipFormat::ColType) << " SPI_FLASH";
    // Sixteen bytes is the most a type may have. The Cyrillic type below has only 8 characters but
    // takes 15 bytes in UTF-8, since the limit counts bytes.
    QTest::newRow("a type of 16 bytes") << int(ChipFormat::ColType) << "SPI_FLASH_EXTEND";
    QTest::newRow("a type of two-byte letters") << int(ChipFormat::ColType) << QString::fromUtf8("Флэш-ПЗУ");
    QTest::newRow("a type holding the separator and quotes") << int(ChipFormat::ColType) << "\"A\";B";
    // A data row that starts with the first column label must not be mistaken for the header.
    QTest::newRow("a type like the first label") << int(ChipFormat::ColType) << "Type";
    // The line break belongs to the cell, so the reader must not end the row there.
    QTest::newRow("a name over two lines") << int(ChipFormat::ColName) << "W25Q64\r\nJV";
    // Here the semicolon is part of the cell and must come back unchanged, unlike the stray field
    // after VCC in the test of row problems.
    QTest::newRow("a VCC cell holding the separator") << int(ChipFormat::ColVcc) << "3.3 V; 5 V";
}

// What the program writes, it reads: a table that Save accepts comes back the same through an
// export and the reader, as a CSV file, and through Save and the reader, as a database.
void TestFileReader::everyTableThatSaveAcceptsComesBackThroughAnExport()
{
    QFETCH(int, column);
    QFETCH(QString, text);

    QVector<chip_data> rows = TestData::generatedChips(5);
    // The changed row has others before and after it, so a cell that upsets the reading of its
    // neighbours shows up as well.
    rows[3].column(column) = text;
    for (const chip_data &c : qAsConst(rows))
        QVERIFY(ChipFormat::saveProblems(c).isEmpty());

    // The CSV side has to return the rows exactly as they were, with no allowance for changes.
    const Result fromCsv = FileReader::readBytes(TestData::csvBytes(rows), accepting(Accept::Csv));
    QVERIFY2(fromCsv.ok(), qPrintable(fromCsv.reason));
    QCOMPARE(fromCsv.kind, Kind::Csv);
    QCOMPARE(fromCsv.rows, rows);

    // The database side is compared with savedForm of each row, not with the row itself. The sizes
    // are compared first because the loop then indexes both lists by the same number.
    const Result fromDatabase
        = FileReader::readBytes(ChipFormat::encodeDatabase(rows), accepting(Accept::Database));
    QVERIFY2(fromDatabase.ok(), qPrintable(fromDatabase.reason));
    QCOMPARE(fromDatabase.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(fromDatabase.rows.at(r), ChipFormat::savedForm(rows.at(r)));
}

// The tests need no window system, so this main sets up a QCoreApplication only. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestFileReader)
#include "tst_file_reader.moc"
