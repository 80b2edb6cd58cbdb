// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CSV exchange format: header texts, quoting on export, and parsing of imported files
// and pasted text, including the errors and line numbers reported for malformed input.
#include "csv_format.h"

#include "chip_format.h"

#include <QRandomGenerator>
#include <QtTest>

using CsvFormat::ParseResult;
using Rows = QVector<QStringList>;

namespace {

// Builds a valid 13-cell row in column order: the type is column 0, the name column 2 and VCC
// column 12. No default cell holds a separator, a quote or a line break, so the row reads the same
// whether it is joined by raw() or written by CsvFormat::rowLine(). Tests pass other arguments, or
// change one cell with withField(), to bring in the special case they need.
QStringList chip(const QString &type = QStringLiteral("SPI_FLASH"),
                 const QString &name = QStringLiteral("W25Q32"), const QString &vcc = QStringLiteral("3.3 V"))
{
    return { type,
             QStringLiteral("Winbond"),
             name,
             QStringLiteral("0xEF4016"),
             QStringLiteral("4 M"),
             QStringLiteral("4096"),
             QStringLiteral("0x00"),
             QStringLiteral("0x01"),
             QStringLiteral("0"),
             QStringLiteral("0x00"),
             QStringLiteral("0x00"),
             QStringLiteral("0x00"),
             vcc };
}

// The row's fields joined as they stand, without quoting and without a line end.
QString raw(const QStringList &fields, QChar sep = QLatin1Char(';'))
{
    // Quotes that a test wants in the text must already be part of the cell. This lets the parser
    // tests feed in hand-written quoting, right or wrong, without depending on quoteField().
    return fields.join(sep);
}

// A row of empty cells except its type.
QStringList emptyRow(const QString &type)
{
    QStringList fields { type };
    // Pads up to the 13 columns of a chip row. Joined by semicolons, the result is the type
    // followed by 12 separators.
    while (fields.size() < 13)
        fields << QString();
    return fields;
}

// Takes the row by value, so the caller's list stays as it was and calls can be nested to change
// several cells. The column must exist already, 0 to 12 for a chip row, because the cell is
// assigned and not appended.
QStringList withField(QStringList fields, int column, const QString &text)
{
    fields[column] = text;
    return fields;
}

// Has no line end, unlike CsvFormat::csvHeader and csvHeader2, so each caller adds LF or CR LF, or
// leaves the header as the last line.
QString labelsLine(QChar sep)
{
    return CsvFormat::headerLabels().join(sep);
}

// The header labels, every one enclosed in quotes (or only every other one when partly is set).
QString quotedLabels(QChar sep, bool partly = false)
{
    QStringList quoted;
    const QStringList &labels = CsvFormat::headerLabels();
    // With partly set, labels at even indexes are quoted and those at odd indexes stay bare:
    // "Type";Manufacture;"IC Name" and so on. Of the 13 labels the first and the last, indexes 0
    // and 12, are then both quoted.
    for (int i = 0; i < labels.size(); ++i)
        quoted << ((partly && i % 2) ? labels.at(i) : QLatin1Char('"') + labels.at(i) + QLatin1Char('"'));
    return quoted.join(sep);
}

// parseImport() takes the bytes of a file while parseRows() and parsePaste() take decoded text, so
// import cases pass through here.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name without the suffix, which then runs once per
// table row and reads the columns with QFETCH. The two names must therefore match exactly, and the
// column names and types given to addColumn must match those fetched.
class TestCsvFormat : public QObject {
    Q_OBJECT

private slots:
    void headerTextsAreTheFixedLabels();

    void quoteFieldQuotesOnlyWhenNeeded_data();
    void quoteFieldQuotesOnlyWhenNeeded();
    void rowLineJoinsThirteenFields_data();
    void rowLineJoinsThirteenFields();
    void exportTextIsHeaderAndRowLines_data();
    void exportTextIsHeaderAndRowLines();

    void aTextASpreadsheetRunsIsKnown_data();
    void aTextASpreadsheetRunsIsKnown();
    void exportedRowsReadBack_data();
    void exportedRowsReadBack();

    void headerIsFound_data();
    void headerIsFound();
    void missingHeaderIsHeaderError_data();
    void missingHeaderIsHeaderError();

    void rowsAreRead_data();
    void rowsAreRead();
    void badRowsAreDataErrors_data();
    void badRowsAreDataErrors();
    void importErrorsCountFileLines_data();
    void importErrorsCountFileLines();
    void aZeroByteIsAnErrorOfItsLine_data();
    void aZeroByteIsAnErrorOfItsLine();
    void linesBeforeTheHeaderAreNamed_data();
    void linesBeforeTheHeaderAreNamed();
    void fieldsAfterVccAreAProblemOfTheirLine_data();
    void fieldsAfterVccAreAProblemOfTheirLine();
    void eachRowNamesTheLineItStartsOn_data();
    void eachRowNamesTheLineItStartsOn();
    void textLinesAreCountedBeforeParsing_data();
    void textLinesAreCountedBeforeParsing();

    void pastedTextIsRead_data();
    void pastedTextIsRead();

    void arbitraryTextGivesWellFormedResults();
};

void TestCsvFormat::headerTextsAreTheFixedLabels()
{
    // The texts are spelled out here, so a changed label, separator or line end in the constants
    // fails the test even if export and import still agree with each other.
    QCOMPARE(
        CsvFormat::csvHeader,
        QStringLiteral("Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type HEX;Algorithm;Delay;Extend;"
                       "EEPROM;EEPROM pages;VCC\n"));
    // The labels have 93 characters; 12 separators and the line feed make 106. Other tests cut the
    // header by position and rely on this: left(105) drops the line feed, left(101) drops ";VCC"
    // as well.
    QCOMPARE(CsvFormat::csvHeader.size(), 106);
    QCOMPARE(
        CsvFormat::csvHeader2,
        QStringLiteral("Type,Manufacture,IC Name,JEDEC ID,SIZE,Block size,Type HEX,Algorithm,Delay,Extend,"
                       "EEPROM,EEPROM pages,VCC\n"));
    QCOMPARE(CsvFormat::csvHeader2.size(), 106);
    QCOMPARE(CsvFormat::headerLabels().size(), 13);
    // Ties the label list to the header constant, since the helpers above build their header lines
    // from the list and not from the constant.
    QCOMPARE(labelsLine(QLatin1Char(';')) + QLatin1Char('\n'), CsvFormat::csvHeader);
}

// A field needs quotes when it holds the separator in use, a quote, a line feed or a carriage
// return. Blanks, non-ASCII letters and the separators of the other forms do not count, which is
// why the separator is a column of the table.
void TestCsvFormat::quoteFieldQuotesOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar semi = QLatin1Char(';');
    const QChar tab = QLatin1Char('\t');
    QTest::newRow("plain field unchanged") << "W25Q32" << semi << "W25Q32";
    QTest::newRow("empty field unchanged") << "" << semi << "";
    QTest::newRow("blanks kept as they are") << " 3.3 V " << semi << " 3.3 V ";
    QTest::newRow("non-ASCII unchanged") << QStringLiteral("Флеш µ") << semi << QStringLiteral("Флеш µ");
    QTest::newRow("comma in semicolon file unchanged") << "W25Q32,JV" << semi << "W25Q32,JV";
    QTest::newRow("tab in semicolon file unchanged") << "a\tb" << semi << "a\tb";
    QTest::newRow("semicolon quoted") << "a;b" << semi << "\"a;b\"";
    QTest::newRow("quote doubled and quoted") << "5\" disk" << semi << "\"5\"\" disk\"";
    // Each of the two quotes is doubled to make four, and the enclosing pair brings the result to
    // six.
    QTest::newRow("only quotes") << "\"\"" << semi << "\"\"\"\"\"\"";
    QTest::newRow("line feed quoted") << "rev A\nrev B" << semi << "\"rev A\nrev B\"";
    // A bare carriage return at the end of a cell must be quoted too. In the last column it would
    // otherwise run into the line end and be read back as part of CR LF.
    QTest::newRow("carriage return quoted") << "rev A\r" << semi << "\"rev A\r\"";
    QTest::newRow("comma quoted in comma file") << "a,b" << QChar(QLatin1Char(',')) << "\"a,b\"";
    QTest::newRow("semicolon unchanged in tab text") << "a;b" << tab << "a;b";
    QTest::newRow("tab quoted in tab text") << "a\tb" << tab << "\"a\tb\"";
}

void TestCsvFormat::quoteFieldQuotesOnlyWhenNeeded()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(CsvFormat::quoteField(text, separator), expected);
}

// A row line is 13 fields, 12 separators and one LF. Quoting is decided per field, so one special
// cell leaves its neighbours bare.
void TestCsvFormat::rowLineJoinsThirteenFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain row")
        << chip() << QChar(QLatin1Char(';'))
        << "SPI_FLASH;Winbond;W25Q32;0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;3.3 V\n";
    QTest::newRow("empty cells give empty fields")
        << emptyRow("24_EEPROM") << QChar(QLatin1Char(';')) << "24_EEPROM;;;;;;;;;;;;\n";
    // Quoting must also work in the last column, where the closing quote stands directly before
    // the line feed that ends the row.
    QTest::newRow("special cells quoted")
        << withField(withField(chip(), 2, "W25;Q32"), 12, "3.3\nV") << QChar(QLatin1Char(';'))
        << "SPI_FLASH;Winbond;\"W25;Q32\";0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;\"3.3\nV\"\n";
    QTest::newRow("tab separated")
        << withField(chip(), 1, "Win\tbond") << QChar(QLatin1Char('\t'))
        << "SPI_FLASH\t\"Win\tbond\"\tW25Q32\t0xEF4016\t4 M\t4096\t0x00\t0x01\t0\t0x00\t0x00\t0x00\t3.3 V\n";
}

void TestCsvFormat::rowLineJoinsThirteenFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(CsvFormat::rowLine(fields, separator), expected);
}

// The expected values are bytes, not text, so the encoding, the missing byte-order mark and the
// plain LF line ends are fixed as well as the characters.
void TestCsvFormat::exportTextIsHeaderAndRowLines_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("expected");

    // Written out instead of taken from CsvFormat::csvHeader, so that the exported bytes are
    // checked against a fixed text.
    const QByteArray header
        = "Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type HEX;Algorithm;Delay;Extend;"
          "EEPROM;EEPROM pages;VCC\n";
    QTest::newRow("no rows: header only") << Rows() << header;
    QTest::newRow("plain rows byte for byte") << Rows { chip(), chip("24_EEPROM", "AT24C02", "5.0 V") }
                                              << header
            + "SPI_FLASH;Winbond;W25Q32;0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;3.3 V\n"
              "24_EEPROM;Winbond;AT24C02;0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;5.0 V\n";
    // The Cyrillic name takes two bytes per letter in UTF-8. The expected bytes begin with the
    // header itself, so a byte-order mark put in front would fail the comparison.
    QTest::newRow("non-ASCII as UTF-8 without BOM")
        << Rows { withField(chip(), 1, QStringLiteral("Гигадевайс")) }
        << header
            + "SPI_FLASH;\xd0\x93\xd0\xb8\xd0\xb3\xd0\xb0\xd0\xb4\xd0\xb5\xd0\xb2\xd0\xb0\xd0\xb9\xd1\x81;"
              "W25Q32;0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;3.3 V\n";
    QTest::newRow("semicolon cell quoted")
        << Rows { withField(chip(), 2, "W25Q32;JV") }
        << header + "SPI_FLASH;Winbond;\"W25Q32;JV\";0xEF4016;4 M;4096;0x00;0x01;0;0x00;0x00;0x00;3.3 V\n";
}

void TestCsvFormat::exportTextIsHeaderAndRowLines()
{
    QFETCH(Rows, rows);
    QFETCH(QByteArray, expected);
    QCOMPARE(CsvFormat::exportText(rows).toUtf8(), expected);
}

// The first character decides, together with the one after it. A leading = counts whatever
// follows; + and - count before a letter or an opening parenthesis; @ counts before a letter.
// Signed numbers such as -5 and voltages such as "-5.0 V" have a digit there and stay ordinary
// text.
void TestCsvFormat::aTextASpreadsheetRunsIsKnown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formula");
    QTest::newRow("=1+1") << QStringLiteral("=1+1") << true;
    QTest::newRow("=HYPERLINK") << QStringLiteral("=HYPERLINK(\"http://x.io\";\"x\")") << true;
    QTest::newRow("=WEBSERVICE") << QStringLiteral("=WEBSERVICE(\"http://x.io\")") << true;
    QTest::newRow("= alone") << QStringLiteral("=") << true;
    QTest::newRow("+ and a letter") << QStringLiteral("+SUM(A1)") << true;
    QTest::newRow("- and a letter") << QStringLiteral("-A1") << true;
    // The letter after the sign need not be ASCII, so a test for A to Z alone would not be enough.
    QTest::newRow("- and a Cyrillic letter") << QStringLiteral("-\u0416") << true;
    QTest::newRow("@ and a letter") << QStringLiteral("@SUM(A1)") << true;
    QTest::newRow("- and a parenthesis") << QStringLiteral("-(1)") << true;
    QTest::newRow("+ and a parenthesis") << QStringLiteral("+(2)") << true;
    QTest::newRow("a negative number") << QStringLiteral("-5") << false;
    QTest::newRow("a positive number") << QStringLiteral("+5") << false;
    QTest::newRow("- alone") << QStringLiteral("-") << false;
    QTest::newRow("@ alone") << QStringLiteral("@") << false;
    QTest::newRow("@ and a digit") << QStringLiteral("@1") << false;
    QTest::newRow("- and a blank") << QStringLiteral("- A") << false;
    // The text is judged as it stands: a leading blank is not trimmed away, and an = further
    // inside does not count.
    QTest::newRow("= after a blank") << QStringLiteral(" =1+1") << false;
    QTest::newRow("= inside") << QStringLiteral("A=1") << false;
    QTest::newRow("a chip name") << QStringLiteral("W25Q64FV") << false;
    QTest::newRow("a byte text") << QStringLiteral("0x00") << false;
    QTest::newRow("a voltage") << QStringLiteral("-5.0 V") << false;
    // A null string has no first character to look at and must still give false.
    QTest::newRow("no text") << QString() << false;
}

void TestCsvFormat::aTextASpreadsheetRunsIsKnown()
{
    QFETCH(QString, text);
    QFETCH(bool, formula);
    QCOMPARE(CsvFormat::readsAsFormula(text), formula);
}

// Every row here must survive writing and reading unchanged. The cells are chosen so that a fault
// in quoting or in unquoting shows up as a different cell, a different number of rows or a parse
// error.
void TestCsvFormat::exportedRowsReadBack_data()
{
    QTest::addColumn<Rows>("rows");

    QTest::newRow("every chip type") << Rows { chip("SPI_FLASH"), chip("25_EEPROM"), chip("93_EEPROM"),
                                               chip("24_EEPROM"), chip("95_EEPROM") };
    // The same cells go through both the semicolon and the tab form, and what needs quotes
    // differs: "a,b\tc" stays bare in the file and is quoted in the clipboard text, while
    // "W25;Q32" is the other way round.
    QTest::newRow("separators and quotes in cells")
        << Rows { withField(chip(), 2, "W25;Q32"), withField(chip(), 1, "\"Win\"bond"),
                  withField(chip(), 3, "\""), withField(chip(), 4, "a,b\tc") };
    // The cell with only line feeds would look like empty lines if it were written bare, and empty
    // lines are skipped on reading. The plain row at the end shows that reading finds its place
    // again after the cells with breaks.
    QTest::newRow("line breaks in cells")
        << Rows { withField(chip(), 2, "rev A\nrev B"), withField(chip(), 1, "x\r\ny"),
                  withField(chip(), 5, "\r"), withField(chip(), 11, "\n\n"), chip() };
    // The musical sign lies outside the 16-bit range, so it is two QChars in the string and four
    // bytes in UTF-8. Code that handled the halves of the pair separately would break it.
    QTest::newRow("non-ASCII text") << Rows { withField(withField(chip(), 1, QStringLiteral("Гигадевайс")), 2,
                                                        QStringLiteral("µ-Флеш ✓ 𝄞")) };
    // The last column needs its own cases because it takes up whatever follows the twelfth
    // separator and stands next to the line end. "1.8 V\r" must keep its carriage return, and an
    // empty VCC must still count as a field.
    QTest::newRow("special last column")
        << Rows { chip("SPI_FLASH", "A", "3.3;V"), chip("SPI_FLASH", "B", "\"5.0 V\""),
                  chip("SPI_FLASH", "C", "1.8 V\r"), chip("SPI_FLASH", "D", "") };
    QTest::newRow("blanks, empty and quote-led cells")
        << Rows { withField(emptyRow("93_EEPROM"), 6, " 0x01 "), withField(chip(), 2, "\"quoted\" start"),
                  withField(chip(), 2, "end \"quoted\"") };
}

void TestCsvFormat::exportedRowsReadBack()
{
    QFETCH(Rows, rows);

    // The first way round is the file form: semicolons, header and UTF-8 bytes.
    const ParseResult imported = CsvFormat::parseImport(CsvFormat::exportText(rows).toUtf8());
    QVERIFY2(imported.ok(), qPrintable(imported.reason));
    QCOMPARE(imported.rows, rows);

    // The editor's clipboard form: tab-separated, with and without the header line.
    QString tabText;
    // rowLine() ends each row with LF, so the pieces can be appended without a further separator.
    for (const QStringList &row : rows)
        tabText += CsvFormat::rowLine(row, QLatin1Char('\t'));
    const ParseResult pasted = CsvFormat::parsePaste(tabText);
    QVERIFY2(pasted.ok(), qPrintable(pasted.reason));
    QCOMPARE(pasted.rows, rows);
    // labelsLine() has no line end; without the added "\n" the first row would run on from the VCC
    // label and there would be no header line.
    const ParseResult pastedWithHeader
        = CsvFormat::parsePaste(labelsLine(QLatin1Char('\t')) + "\n" + tabText);
    QVERIFY2(pastedWithHeader.ok(), qPrintable(pastedWithHeader.reason));
    QCOMPARE(pastedWithHeader.rows, rows);
}

// Covers where a header may stand and how it may be written. The rows after it are read with the
// separator the header uses, so each case also checks that the right separator was taken from it.
void TestCsvFormat::headerIsFound_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rows>("expected");

    const QString semi = CsvFormat::csvHeader;
    const QString comma = CsvFormat::csvHeader2;
    const QString row1 = raw(chip()) + "\n";
    const QString row2 = raw(chip("95_EEPROM", "M95640")) + "\n";
    const Rows both { chip(), chip("95_EEPROM", "M95640") };

    QTest::newRow("semicolon header, LF") << utf8(semi + row1 + row2) << both;
    QTest::newRow("semicolon header, CR LF") << utf8(labelsLine(QLatin1Char(';')) + "\r\n" + raw(chip())
                                                     + "\r\n" + raw(chip("95_EEPROM", "M95640")) + "\r\n")
                                             << both;
    QTest::newRow("comma header") << utf8(comma + raw(chip(), QLatin1Char(',')) + "\n") << Rows { chip() };
    QTest::newRow("comma header, CR LF")
        << utf8(labelsLine(QLatin1Char(',')) + "\r\n" + raw(chip(), QLatin1Char(',')) + "\r\n")
        << Rows { chip() };
    QTest::newRow("labels quoted") << utf8(quotedLabels(QLatin1Char(';')) + "\n" + row1 + row2) << both;
    QTest::newRow("labels quoted, CR LF")
        << utf8(quotedLabels(QLatin1Char(';')) + "\r\n" + row1 + row2) << both;
    // Quoted and bare labels may be mixed in one header, so the quotes are optional for each label
    // separately.
    QTest::newRow("labels partly quoted")
        << utf8(quotedLabels(QLatin1Char(';'), true) + "\n" + row1) << Rows { chip() };
    QTest::newRow("comma labels quoted")
        << utf8(quotedLabels(QLatin1Char(',')) + "\n" + raw(chip(), QLatin1Char(',')) + "\n")
        << Rows { chip() };
    // The second line starts with a valid chip type but has only four fields. After the header it
    // would be a data error; before it, it must not stop the import.
    QTest::newRow("lines before the header ignored")
        << utf8("Exported chips\nSPI_FLASH;not;a;row\n" + semi + row1) << Rows { chip() };
    QTest::newRow("byte-order mark before the header")
        << QByteArray("\xef\xbb\xbf") + utf8(semi + row1) << Rows { chip() };
    // The header need not begin its line: "notes: Type;Manufacture;..." is found, and the rows
    // start on the next line.
    QTest::newRow("text earlier on the header line ignored")
        << utf8("notes: " + semi + row1) << Rows { chip() };
    // The choice goes by separator before position. The comma header comes first in the file, yet
    // the later semicolon header is used, so the comma row between them is not among the expected
    // rows.
    QTest::newRow("semicolon header wins over an earlier comma header")
        << utf8(comma + raw(chip("24_EEPROM"), QLatin1Char(',')) + "\n" + semi + row2)
        << Rows { chip("95_EEPROM", "M95640") };
    // Copy puts rows on the clipboard tab-separated; a file saved from there is read the same.
    QTest::newRow("tab header") << utf8(labelsLine(QLatin1Char('\t')) + "\n" + raw(chip(), QLatin1Char('\t'))
                                        + "\n")
                                << Rows { chip() };
    // Here the semicolon in the name is an ordinary character and needs no quotes, because the
    // header has made the tab the separator.
    QTest::newRow("tab header, CR LF, a cell with a semicolon")
        << utf8(labelsLine(QLatin1Char('\t')) + "\r\n"
                + raw(chip("SPI_FLASH", "W25Q32;JV"), QLatin1Char('\t')) + "\r\n")
        << Rows { chip("SPI_FLASH", "W25Q32;JV") };
    // A header with no rows is a successful import of nothing, unlike an empty file, which is a
    // header error.
    QTest::newRow("header only") << utf8(semi) << Rows();
    QTest::newRow("header and empty lines only") << utf8(semi + "\n\r\n\n") << Rows();
    // Cuts the line feed off the 106-character header, so the end of the file has to serve as the
    // line end after VCC.
    QTest::newRow("header without line end at the end of the file") << utf8(semi.left(105)) << Rows();
}

void TestCsvFormat::headerIsFound()
{
    QFETCH(QByteArray, file);
    QFETCH(Rows, expected);

    const ParseResult result = CsvFormat::parseImport(file);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.line, 0);
    QCOMPARE(result.rows, expected);
}

// The header must match its labels exactly: case, blanks, one separator throughout and a line end
// directly after VCC. The cutAtZeroByte column tells whether the reason must mention a zero byte,
// which gives the user a different hint from a header that is simply absent.
void TestCsvFormat::missingHeaderIsHeaderError_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("cutAtZeroByte");

    const QString semi = CsvFormat::csvHeader;
    const QString row = raw(chip()) + "\n";
    QString spaced = semi;
    // Puts a blank after each separator, so every label but the first starts with one.
    spaced.replace(";", "; ");

    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("rows without header") << utf8(row + row) << false;
    QTest::newRow("lower-case labels") << utf8(semi.toLower() + row) << false;
    QTest::newRow("upper-case labels") << utf8(semi.toUpper() + row) << false;
    QTest::newRow("blank after each separator") << utf8(spaced + row) << false;
    QTest::newRow("blank after VCC") << utf8(semi.left(105) + " \n" + row) << false;
    QTest::newRow("separator after VCC") << utf8(semi.left(105) + ";\n" + row) << false;
    QTest::newRow("VCC label missing") << utf8(semi.left(101) + "\n" + row) << false;
    // A carriage return ends the header line only as part of CR LF. Here the row follows the CR
    // directly, so VCC is not at the end of a line.
    QTest::newRow("CR alone after VCC") << utf8(semi.left(105) + "\r" + row) << false;
    // The first 50 characters reach up to and including the separator after "Block size"; the
    // separators from there on become commas. Neither a semicolon header nor a comma header is
    // then complete.
    QTest::newRow("mixed separators") << utf8(semi.left(50) + semi.mid(50).replace(';', ',') + row) << false;
    // Gives Type";Manufacture;... with a closing quote that was never opened. Quotes around a
    // label count only as a pair.
    QTest::newRow("quote closed after the first label only") << utf8("Type\"" + semi.mid(4) + row) << false;
    // Position 40 falls inside the label "Block size", after its first letter. The QByteArray(1,
    // '\0') form is needed because a plain C string would end at the zero byte.
    QTest::newRow("zero byte inside the header")
        << utf8(semi.left(40)) + QByteArray(1, '\0') + utf8(semi.mid(40) + row) << true;
    // A text file holds no zero byte, and a chip database holds some in its first record: a header
    // after a zero byte is none.
    QTest::newRow("zero byte before the header") << QByteArray("x\0\n", 3) + utf8(semi + row) << true;

    QString text = semi + row;
    QByteArray utf16le("\xff\xfe");
    // utf16() gives 16-bit units in the byte order of the machine, and size() counts those units,
    // hence twice as many bytes. The header is ASCII, so one byte of each unit is zero, and that
    // is what the import meets.
    utf16le.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with byte-order mark") << utf16le << true;
    QByteArray utf16be;
    for (const QChar c : text) {
        // The high byte goes first and there is no byte-order mark, so the very first byte of this
        // file is already zero.
        utf16be.append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() & 0xff));
    }
    QTest::newRow("UTF-16 big-endian") << utf16be << true;
}

void TestCsvFormat::missingHeaderIsHeaderError()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, cutAtZeroByte);

    const ParseResult result = CsvFormat::parseImport(file);
    QCOMPARE(result.error, ParseResult::HeaderError);
    QVERIFY(!result.ok());
    QVERIFY(result.rows.isEmpty());
    // No single line is at fault when the header is missing, so the line stays 0 here although the
    // parse failed. Only the error code tells this apart from success.
    QCOMPARE(result.line, 0);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(result.reason.contains("zero byte"), cutAtZeroByte);
}

// Texts that parseRows() must accept, without a header and with the separator given by the caller.
// They fix three things: what ends a line, when quotes are syntax and when they are ordinary
// characters, and where surplus fields go.
void TestCsvFormat::rowsAreRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Rows>("expected");

    const QChar semi = QLatin1Char(';');
    const QStringList a = chip();
    const QStringList b = chip("93_EEPROM", "93C46", "5.0 V");

    QTest::newRow("semicolon rows") << raw(a) + "\n" + raw(b) + "\n" << semi << Rows { a, b };
    QTest::newRow("comma rows") << raw(a, ',') + "\n" + raw(b, ',') + "\n" << QChar(',') << Rows { a, b };
    QTest::newRow("tab rows") << raw(a, '\t') + "\n" + raw(b, '\t') + "\n" << QChar('\t') << Rows { a, b };
    QTest::newRow("CR LF rows: CR not part of the last field") << raw(a) + "\r\n" + raw(b) + "\r\n"
                                                               << semi << Rows { a, b };
    QTest::newRow("last line without line end") << raw(a) + "\n" + raw(b) << semi << Rows { a, b };
    // At the end of the text a CR without LF still belongs to the line end, so it must not appear
    // in the last cell of the second row.
    QTest::newRow("last line ends in CR only") << raw(a) + "\r\n" + raw(b) + "\r" << semi << Rows { a, b };
    QTest::newRow("empty lines skipped") << "\n\n" + raw(a) + "\n\n\n" + raw(b) + "\n\n"
                                         << semi << Rows { a, b };
    // A line holding only CR counts as empty, including the last one, which has no LF after it. A
    // line of blanks is different and is an error in badRowsAreDataErrors.
    QTest::newRow("lines of only CR skipped")
        << "\r\n" + raw(a) + "\r\n\r\n" + raw(b) + "\r\n\r" << semi << Rows { a, b };
    QTest::newRow("empty text") << "" << semi << Rows();
    QTest::newRow("only line ends") << "\n\r\n\n" << semi << Rows();
    QTest::newRow("empty fields") << "24_EEPROM;;;;;;;;;;;;" << semi << Rows { emptyRow("24_EEPROM") };
    QTest::newRow("blanks kept") << raw(withField(withField(a, 1, " Winbond "), 12, "3.3 V ")) + "\n"
                                 << semi << Rows { withField(withField(a, 1, " Winbond "), 12, "3.3 V ") };
    QTest::newRow("comma kept in semicolon row")
        << raw(withField(a, 2, "W25Q32,JV")) << semi << Rows { withField(a, 2, "W25Q32,JV") };
    QTest::newRow("non-ASCII text") << raw(withField(a, 1, QStringLiteral("Гигадевайс µ"))) << semi
                                    << Rows { withField(a, 1, QStringLiteral("Гигадевайс µ")) };
    // A quote opens a quoted field only as its first character. In W25"Q32 and 5" it comes later
    // and is kept, with no closing quote expected.
    QTest::newRow("quote inside an unquoted field is ordinary")
        << raw(withField(withField(a, 2, "W25\"Q32"), 4, "5\"")) + "\n"
        << semi << Rows { withField(withField(a, 2, "W25\"Q32"), 4, "5\"") };
    // Column 12 takes everything after the twelfth separator, with the surplus separators kept:
    // "3.3 V", "extra", "" and "more" become "3.3 V;extra;;more". Nothing is lost, and the row
    // still has 13 cells.
    QTest::newRow("more than 13 fields: rest into column 12") << raw(a) + ";extra;;more\n" + raw(b)
            + "\n" << semi << Rows { withField(a, 12, "3.3 V;extra;;more"), b };
    QTest::newRow("more than 13 fields, CR LF") << raw(a) + ";x\r\n"
                                                << semi << Rows { withField(a, 12, "3.3 V;x") };
    // The quotes come off when a single quoted field makes up the whole rest of the line; its
    // semicolon is then part of the cell and not a surplus field.
    QTest::newRow("rest is one quoted field: unquoted") << raw(withField(a, 12, "\"3.3;V\"")) + "\n"
                                                        << semi << Rows { withField(a, 12, "3.3;V") };
    // Once more text follows the quoted field, the rest is kept exactly as written, quotes
    // included. Compare the case above, where the quotes are removed.
    QTest::newRow("rest is a quoted field and more: raw") << raw(withField(a, 12, "\"3.3 V\";x;\"y\""))
            + "\n" << semi << Rows { withField(a, 12, "\"3.3 V\";x;\"y\"") };
    // Reads "W25;Q""32""\nrev B" as one cell: the semicolon and the line feed are content, and
    // each doubled quote becomes one. The row after it shows that the line feed did not end the
    // row early.
    QTest::newRow("quoted separator, quotes and line break")
        << raw(withField(a, 2, "\"W25;Q\"\"32\"\"\nrev B\"")) + "\n" + raw(b) << semi
        << Rows { withField(a, 2, "W25;Q\"32\"\nrev B"), b };
    // CR LF inside quotes is content and keeps both characters, while the CR LF after the last
    // field is a line end and is dropped.
    QTest::newRow("quoted CR LF kept inside the field") << raw(withField(a, 1, "\"x\r\ny\"")) + "\r\n"
                                                        << semi << Rows { withField(a, 1, "x\r\ny") };
    QTest::newRow("empty quoted field")
        << raw(withField(a, 3, "\"\"")) << semi << Rows { withField(a, 3, "") };
    QTest::newRow("quoted type field") << raw(withField(a, 0, "\"SPI_FLASH\"")) << semi << Rows { a };
    // The join supplies the quotes between cells, and the text around it adds the first and the
    // last one of each line.
    QTest::newRow("every field quoted, CR LF") << "\"" + a.join("\";\"") + "\"\r\n\"" + b.join("\";\"")
            + "\"\r\n" << semi << Rows { a, b };
    QTest::newRow("quoted last field, no line end")
        << raw(withField(a, 12, "\"1.8\nV\"")) << semi << Rows { withField(a, 12, "1.8\nV") };
    // A field that starts with a quote but goes on after the closing one is not a proper quoted
    // field, so it is kept whole with both quotes: "W25"Q32.
    QTest::newRow("text after a closing quote: field taken raw") << raw(withField(a, 2, "\"W25\"Q32"))
            + "\n" << semi << Rows { withField(a, 2, "\"W25\"Q32") };
}

void TestCsvFormat::rowsAreRead()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(Rows, expected);

    const ParseResult result = CsvFormat::parseRows(text, separator);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.line, 0);
    QCOMPARE(result.rows, expected);
}

// Parsing stops at the first bad row. The rows read before it stay in the result, so the kept
// column lists those and nothing from after the error, even where valid rows follow.
void TestCsvFormat::badRowsAreDataErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Rows>("kept");

    const QStringList a = chip();
    const QStringList b = chip("25_EEPROM", "AT25040");
    const QString rowA = raw(a) + "\n";
    const QString rowB = raw(b) + "\n";
    // Columns 0 to 10 only, so EEPROM pages and VCC are missing.
    const QString eleven = raw(a.mid(0, 11));

    QTest::newRow("short line") << rowA + rowB + eleven + "\n" + rowA << 1 << 3
                                << "line 3 has 11 fields; a chip row has 13" << Rows { a, b };
    QTest::newRow("short line counted from the first line given")
        << rowA + eleven + "\n"
        << 7 << 8 << "line 8 has 11 fields; a chip row has 13" << Rows { a };
    // With 12 fields only one is missing, and the next line could supply it. The count must end at
    // the line feed, or the two lines would merge into one row.
    QTest::newRow("short line does not take the next line")
        << raw(a.mid(0, 12)) + "\n" + rowB << 1 << 1 << "line 1 has 12 fields; a chip row has 13" << Rows();
    QTest::newRow("short last line without line end")
        << rowA + eleven << 1 << 2 << "line 2 has 11 fields; a chip row has 13" << Rows { a };
    QTest::newRow("type alone") << "\n" + rowA + "SPI_FLASH\r\n"
                                << 1 << 3 << "line 3 has 1 field; a chip row has 13" << Rows { a };
    QTest::newRow("lower-case type") << raw(withField(a, 0, "spi_flash")) + "\n"
                                     << 1 << 1 << "line 1: \"spi_flash\" is not a chip type" << Rows();
    QTest::newRow("blank before type")
        << rowA + rowB + raw(withField(a, 0, " SPI_FLASH")) + "\n"
        << 3 << 5 << "line 5: \" SPI_FLASH\" is not a chip type" << Rows { a, b };
    QTest::newRow("empty type") << rowA + raw(withField(a, 0, "")) + "\n"
                                << 1 << 2 << "line 2: \"\" is not a chip type" << Rows { a };
    QTest::newRow("unknown type") << raw(withField(a, 0, "SPI_EEPROM")) << 1 << 1
                                  << "line 1: \"SPI_EEPROM\" is not a chip type" << Rows();
    QTest::newRow("header line as data") << rowA + labelsLine(';') + "\n"
                                         << 1 << 2 << "line 2: \"Type\" is not a chip type" << Rows { a };
    // The line has one field as well as an unknown type, and the type is what gets reported. The
    // type is thus checked before the fields are counted; the count is reported only for lines
    // that start with a chip type.
    QTest::newRow("trailing note") << rowA + "\nend of list\n"
                                   << 1 << 3 << "line 3: \"end of list\" is not a chip type" << Rows { a };
    QTest::newRow("line of blanks") << rowA + "  \n"
                                    << 1 << 2 << "line 2: \"  \" is not a chip type" << Rows { a };
    QTest::newRow("quoted line breaks count as lines")
        << raw(withField(a, 2, "\"one\ntwo\r\nthree\"")) + "\n" + raw(withField(b, 0, "SPI")) + "\n"
        << 1 << 4 << "line 4: \"SPI\" is not a chip type" << Rows { withField(a, 2, "one\ntwo\r\nthree") };
    // Without a closing quote the field runs on to the end of the text and takes the valid row
    // after it along. The line named is the one where the quote opens, not the one where the text
    // ends.
    QTest::newRow("unterminated quote") << rowA + raw(withField(a, 1, "\"Winbond")) + "\n" + rowB << 1 << 2
                                        << "line 2: a quoted field has no closing quote" << Rows { a };
    QTest::newRow("unterminated quote on a later line of its row")
        << rowA + "SPI_FLASH;\"W\nX\";\"open;" + raw(a.mid(3)) << 1 << 3
        << "line 3: a quoted field has no closing quote" << Rows { a };
    QTest::newRow("lone quote") << QString("\"") << 1 << 1 << "line 1: a quoted field has no closing quote"
                                << Rows();
}

void TestCsvFormat::badRowsAreDataErrors()
{
    QFETCH(QString, text);
    QFETCH(int, firstLine);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QFETCH(Rows, kept);

    const ParseResult result = CsvFormat::parseRows(text, QLatin1Char(';'), firstLine);
    QCOMPARE(result.error, ParseResult::DataError);
    QVERIFY(!result.ok());
    QCOMPARE(result.line, line);
    QCOMPARE(result.reason, reason);
    QCOMPARE(result.rows, kept);
}

// The line numbers must be those of the whole file, so parseImport() has to pass on how many lines
// stand up to and including the header.
void TestCsvFormat::importErrorsCountFileLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<Rows>("kept");

    const QString rowA = raw(chip()) + "\n";
    // A type of 17 bytes, which no save writes.
    const QString bad = raw(chip("SPI_FLASH_EXTENDS")) + "\n";

    QTest::newRow("header on line 1") << utf8(CsvFormat::csvHeader + rowA + bad) << 3 << Rows { chip() };
    QTest::newRow("two lines before the header")
        << utf8("title\n\n" + CsvFormat::csvHeader + rowA + rowA + bad) << 6 << Rows { chip(), chip() };
    // The text before the header shares its line, so it adds no line of its own: header on 2, bad
    // row on 3.
    QTest::newRow("text before the header on its line")
        << utf8("x\nnotes " + CsvFormat::csvHeader + bad) << 3 << Rows();
    // Header on 1, row on 2, a CR LF line on 3 that is skipped but counted, and a row of five
    // fields on 4.
    QTest::newRow("CR LF header, comma rows") << utf8(labelsLine(',') + "\r\n" + raw(chip(), ',') + "\r\n\r\n"
                                                      + raw(chip().mid(0, 5), ',') + "\r\n")
                                              << 4 << Rows { chip() };
}

void TestCsvFormat::importErrorsCountFileLines()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(Rows, kept);

    const ParseResult result = CsvFormat::parseImport(file);
    QCOMPARE(result.error, ParseResult::DataError);
    QCOMPARE(result.line, line);
    QVERIFY2(result.reason.startsWith(QStringLiteral("line %1").arg(line)), qPrintable(result.reason));
    QCOMPARE(result.rows, kept);
}

void TestCsvFormat::aZeroByteIsAnErrorOfItsLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<Rows>("kept");

    const QByteArray head = utf8(CsvFormat::csvHeader + raw(chip()) + "\n");
    const QByteArray row = utf8(raw(chip()) + "\n");
    QTest::newRow("at the start of a data line, rows after it")
        << head + QByteArray(1, '\0') + row + row << 3 << Rows { chip() };
    // The row would be complete and valid without the byte, so the byte alone is what makes it an
    // error.
    QTest::newRow("inside a row") << head + "SPI_FLASH;Win" + QByteArray(1, '\0')
            + utf8("bond;" + raw(chip().mid(2)) + "\n")
                                  << 3 << Rows { chip() };
    QTest::newRow("alone at the very end") << head + QByteArray(1, '\0') << 3 << Rows { chip() };
    // The length covers all 15 bytes, from the leading zero byte to the two at the end that are
    // not valid UTF-8. The lower-case type on the same line is wrong as well, yet the zero byte is
    // what gets reported.
    QTest::newRow("before bytes that are no text")
        << head + QByteArray("\0spi_flash;;\n\xff\xfe", 15) << 3 << Rows { chip() };
    QTest::newRow("on the second line of a quoted name") << head + row + utf8("SPI_FLASH;Winbond;\"W25\nQ")
            + QByteArray(1, '\0') + utf8("32\";" + raw(chip().mid(3)) + "\n")
                                                         << 5 << Rows { chip(), chip() };
}

void TestCsvFormat::aZeroByteIsAnErrorOfItsLine()
{
    QFETCH(QByteArray, file);
    QFETCH(int, errorLine);
    QFETCH(Rows, kept);

    const ParseResult result = CsvFormat::parseImport(file);
    QCOMPARE(result.error, ParseResult::DataError);
    QCOMPARE(result.line, errorLine);
    QCOMPARE(result.reason,
             QStringLiteral("line %1 holds a zero byte (NUL), which no chip text may hold").arg(errorLine));
    QCOMPARE(result.rows, kept);
}

// Text before the header is not an error, but the result lists the lines passed over so that the
// user can be told. The before column is put directly in front of the header, so a text without a
// final line end shares the header's line.
void TestCsvFormat::linesBeforeTheHeaderAreNamed_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QVector<int>>("skipped");
    QTest::addColumn<QString>("text");

    QTest::newRow("a chip row before the header")
        << utf8(raw(chip()) + "\n") << QVector<int> { 1 }
        << QStringLiteral("1 line before the header was skipped: line 1");
    QTest::newRow("two lines among blank ones")
        << QByteArray("title\n\n;;;\n") << QVector<int> { 1, 3 }
        << QStringLiteral("2 lines before the header were skipped: line 1, line 3");
    // Neither the byte-order mark nor lines of blanks, tabs and CR count as text. With nothing
    // skipped, skippedText() is empty.
    QTest::newRow("blank lines and a byte-order mark")
        << QByteArray("\xef\xbb\xbf\n   \n\t\r\n") << QVector<int>() << QString();
    QTest::newRow("text before the header on its own line")
        << QByteArray("x;") << QVector<int> { 1 }
        << QStringLiteral("1 line before the header was skipped: line 1");
}

void TestCsvFormat::linesBeforeTheHeaderAreNamed()
{
    QFETCH(QByteArray, before);
    QFETCH(QVector<int>, skipped);
    QFETCH(QString, text);

    const ParseResult result
        = CsvFormat::parseImport(before + utf8(CsvFormat::csvHeader + raw(chip("24_EEPROM")) + "\n"));
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.rows, Rows { chip("24_EEPROM") });
    QCOMPARE(result.skippedLines, skipped);
    QCOMPARE(result.skippedText(), text);
}

// A message about a row of a CSV file names the line an editor jumps to: the line the row starts
// on, counted through lines before the header, empty lines and cells that hold line breaks.
void TestCsvFormat::eachRowNamesTheLineItStartsOn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("lines");

    const QString header = CsvFormat::csvHeader;
    const QString row = raw(chip()) + "\n";
    // The quotes are written into the name by hand, as raw() adds none; without them the line feed
    // would end the row after three fields.
    const QString broken = raw(chip("SPI_FLASH", "\"W25Q\nJV\"")) + "\n";
    QTest::newRow("rows after the header") << header + row + row << QVector<int> { 2, 3 };
    QTest::newRow("a note line before the header") << "notes\n" + header + row << QVector<int> { 3 };
    QTest::newRow("empty lines between rows") << header + row + "\n\r\n" + row << QVector<int> { 2, 5 };
    QTest::newRow("a cell holding a line break") << header + broken + row << QVector<int> { 2, 4 };
}

void TestCsvFormat::eachRowNamesTheLineItStartsOn()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, lines);
    const ParseResult result = CsvFormat::parseImport(utf8(text));
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.rows.size(), lines.size());
    // rowLines runs parallel to rows: the entry at an index is the line on which the row at that
    // index starts.
    QCOMPARE(result.rowLines, lines);
}

// Surplus fields do not make the import fail. The row is kept with the surplus in its VCC cell,
// and a separate entry in rowProblems describes it. The extra column is the number of surplus
// fields, 0 meaning that no entry is expected.
void TestCsvFormat::fieldsAfterVccAreAProblemOfTheirLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("vcc");
    QTest::addColumn<int>("extra");

    QTest::newRow("one field after VCC") << raw(chip()) + ";x"
                                         << "3.3 V;x" << 1;
    // Empty surplus fields count too: two separators after VCC are two fields, and the cell keeps
    // both of them.
    QTest::newRow("two empty fields after VCC") << raw(chip()) + ";;"
                                                << "3.3 V;;" << 2;
    // Yields the same cell text as the first case, but the separator was inside quotes, so there
    // is no surplus field and nothing to report.
    QTest::newRow("a quoted VCC holding the separator") << raw(chip().mid(0, 12)) + ";\"3.3 V;x\""
                                                        << "3.3 V;x" << 0;
    QTest::newRow("thirteen fields") << raw(chip()) << "3.3 V" << 0;
}

void TestCsvFormat::fieldsAfterVccAreAProblemOfTheirLine()
{
    QFETCH(QString, line);
    QFETCH(QString, vcc);
    QFETCH(int, extra);

    const ParseResult result
        = CsvFormat::parseImport(utf8(CsvFormat::csvHeader + raw(chip()) + "\n" + line + "\n"));
    QVERIFY2(result.ok(), qPrintable(result.reason));
    // The extra parentheses are needed because QCOMPARE is a macro: a comma inside braces alone
    // would split its argument.
    QCOMPARE(result.rows, (Rows { chip(), withField(chip(), 12, vcc) }));
    // Leaves early because the entry read below exists only when there are surplus fields; first()
    // on an empty list is not allowed.
    if (extra == 0) {
        QCOMPARE(result.rowProblems.size(), 0);
        return;
    }
    QCOMPARE(result.rowProblems.size(), 1);
    QCOMPARE(result.rowProblems.first().row, 1);
    QCOMPARE(result.rowProblems.first().line, 3);
    // The wording differs between one field and several, so both sentences are checked in full.
    QCOMPARE(result.rowProblems.first().reason,
             extra == 1
                 ? QStringLiteral("line 3 has a field after VCC, which a chip row does not have; the VCC "
                                  "cell holds it")
                 : QStringLiteral("line 3 has %1 fields after VCC, which a chip row does not have; the "
                                  "VCC cell holds them")
                       .arg(extra));
}

// Counts the lines that hold something, working on the raw bytes. The values are written as qint64
// because the type streamed into the table must be exactly that of the column.
void TestCsvFormat::textLinesAreCountedBeforeParsing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("lines");
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("blank and CR-only lines do not count") << QByteArray("\n\r\n\n") << qint64(0);
    // The lines a, b and c make 3: the empty line between b and c is left out, and c counts
    // without a line end.
    QTest::newRow("a last line without line end counts") << QByteArray("a\r\nb\n\nc") << qint64(3);
}

void TestCsvFormat::textLinesAreCountedBeforeParsing()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, lines);
    QCOMPARE(CsvFormat::countTextLines(file), lines);
}

// parsePaste() is given no separator and has to find it from the text, with or without a header.
// In the errorLine column 0 means that the paste must succeed.
void TestCsvFormat::pastedTextIsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<Rows>("expected");

    const QStringList a = chip();
    // This name holds a semicolon and the next one a comma, both unquoted in the texts below. They
    // show that a character which could be a separator does not mislead the choice when the rows
    // use another one.
    const QStringList b = chip("24_EEPROM", "24C02;A", "5.0 V");
    const QStringList c = chip("95_EEPROM", "M95,640");

    QTest::newRow("tab text without header") << raw(a, '\t') + "\n" + raw(b, '\t') + "\n"
                                             << 0 << Rows { a, b };
    QTest::newRow("tab text with header")
        << labelsLine('\t') + "\n" + raw(a, '\t') + "\n" + raw(b, '\t') << 0 << Rows { a, b };
    QTest::newRow("spreadsheet tab text, quoted header, CR LF") << quotedLabels('\t') + "\r\n" + raw(a, '\t')
            + "\r\n" + raw(c, '\t') + "\r\n" << 0 << Rows { a, c };
    QTest::newRow("single tab row without line end") << raw(b, '\t') << 0 << Rows { b };
    // Uses rowLine() and not raw(), so the tab, the line feed and the quotes in the cells are
    // quoted as on a real copy.
    QTest::newRow("editor copy with quoted cells") << CsvFormat::rowLine(withField(a, 2, "x\ty\nz"), '\t')
            + CsvFormat::rowLine(withField(b, 1, "\"q\""),
                                 '\t') << 0 << Rows { withField(a, 2, "x\ty\nz"), withField(b, 1, "\"q\"") };
    QTest::newRow("semicolon text without header") << raw(a) + "\n" + raw(c) + "\n" << 0 << Rows { a, c };
    QTest::newRow("semicolon text with header")
        << CsvFormat::csvHeader + raw(a) + "\n" + raw(c) << 0 << Rows { a, c };
    QTest::newRow("comma text without header") << raw(a, ',') + "\n" + raw(b, ',') + "\n"
                                               << 0 << Rows { a, b };
    QTest::newRow("comma text with header") << CsvFormat::csvHeader2 + raw(a, ',') + "\n" << 0 << Rows { a };
    QTest::newRow("empty lines before the header")
        << "\n\r\n" + labelsLine('\t') + "\n" + raw(a, '\t') << 0 << Rows { a };
    QTest::newRow("empty text") << "" << 0 << Rows();
    QTest::newRow("header only") << labelsLine('\t') << 0 << Rows();
    QTest::newRow("error line counts skipped lines and the header")
        << "\n\n" + labelsLine('\t') + "\n" + raw(a, '\t') + "\n" + raw(a.mid(0, 4), '\t') + "\n"
        << 5 << Rows { a };
    // Only the first line that is not empty can be the header. Later on the same labels are read
    // as a row, whose type "Type" is unknown.
    QTest::newRow("header after the first line is data") << raw(a, '\t') + "\n" + labelsLine('\t') + "\n"
                                                         << 2 << Rows { a };
    QTest::newRow("semicolon header with tab rows fails on the rows") << CsvFormat::csvHeader + raw(a, '\t')
            + "\n" << 2 << Rows();
}

void TestCsvFormat::pastedTextIsRead()
{
    QFETCH(QString, text);
    QFETCH(int, errorLine);
    QFETCH(Rows, expected);

    const ParseResult result = CsvFormat::parsePaste(text);
    QCOMPARE(result.error, errorLine ? ParseResult::DataError : ParseResult::NoError);
    QCOMPARE(result.line, errorLine);
    QCOMPARE(result.rows, expected);
}

// Random mixtures of separators, quotes, line ends and chip texts: every parse ends, and whatever it
// returns keeps the promises of ParseResult.
void TestCsvFormat::arbitraryTextGivesWellFormedResults()
{
    // Single characters make broken structures likely, while the longer pieces, such as a complete
    // row and the header, let some texts get far enough to yield rows. A chip type followed by the
    // piece of 12 semicolons also makes a full row.
    const QStringList pieces = { ";",
                                 ",",
                                 "\t",
                                 "\"",
                                 "\"\"",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "SPI_FLASH",
                                 "24_EEPROM",
                                 "x",
                                 " ",
                                 ";;;;;;;;;;;;",
                                 "SPI_FLASH;;;;;;;;;;;;\n",
                                 CsvFormat::csvHeader };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The upper bound is exclusive, so a text has 1 to 39 pieces.
        const int count = random.bounded(1, 40);
        for (int i = 0; i < count; ++i)
            text += pieces.at(random.bounded(pieces.size()));
        // The highest line number an error may name: one more than the line feeds, as the text
        // after the last one is a line too.
        const int lines = text.count('\n') + 1;

        // The order matters: the loop below recognises the import result by its index 2.
        const ParseResult results[] = { CsvFormat::parseRows(text, QLatin1Char(';')),
                                        CsvFormat::parsePaste(text), CsvFormat::parseImport(text.toUtf8()) };
        for (const ParseResult &result : results) {
            // Pasted rows start with a chip type; a file's with any type a save writes.
            const bool file = &result == &results[2];
            for (const QStringList &row : result.rows) {
                QCOMPARE(row.size(), 13);
                QVERIFY2(file ? ChipFormat::isSavableType(row.first()) : ChipFormat::isChipType(row.first()),
                         qPrintable(text));
            }
            // Success and failure must not mix: without an error there is neither a line nor a
            // reason, and with one there is a reason to show.
            if (result.ok()) {
                QCOMPARE(result.line, 0);
                QVERIFY(result.reason.isEmpty());
            } else {
                QVERIFY(!result.reason.isEmpty());
                if (result.error == ParseResult::DataError) {
                    QVERIFY2(result.line >= 1 && result.line <= lines, qPrintable(text));
                    QVERIFY2(result.reason.startsWith(QStringLiteral("line %1").arg(result.line)),
                             qPrintable(text));
                }
            }
        }
    }
}

// Supplies a main() that runs the test slots with a QCoreApplication, so no display is needed. The
// include after it brings in the meta-object code, which a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csv_format.moc"
