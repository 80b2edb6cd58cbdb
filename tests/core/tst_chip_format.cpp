// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the chip record codec: text forms, record decoding and encoding, whole-file
// round trips and the cell checks that Save and the table use. Run under a UTF-8 locale.
#include "chip_format.h"
#include "qt_compat.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

using namespace ChipFormat;

namespace {

// U+00E9 becomes the two bytes C3 A9 only when the locale's 8-bit encoding is UTF-8; Latin-1 would
// give the single byte E9. Rows and tests whose byte counts depend on the locale ask this first,
// so under another locale they are left out or skipped instead of failing.
bool localeIsUtf8()
{
    return QString(QChar(0xE9)).toLocal8Bit() == QByteArray("\xC3\xA9");
}

// A record of 68 bytes built field by field.
struct RecordBytes {
    // Starts as 68 zero bytes, so a field that a test doesn't set reads as zero and the text area
    // is zero-padded. An object that is never written to is the same as a terminator record.
    QByteArray b = QByteArray(RecordSize, '\0');
    RecordBytes() = default;
    // Takes an existing record as the starting point for changing a few bytes. The first write
    // detaches the QByteArray, so the record passed in keeps its bytes.
    explicit RecordBytes(const QByteArray &bytes) : b(bytes) { }
    // Overwrites from offset 0 and clears nothing behind the new text. Over winbondRecord(), whose
    // text has 25 bytes, the 17 bytes of "X,Winbond,W25Q128" leave the old bytes 17 to 24 in
    // place. A test that needs a clean text area pads its text with zeros to 48 bytes.
    RecordBytes &text(const QByteArray &t)
    {
        // Copies by size and not up to the first zero, so zero bytes inside the text arrive in the
        // record. The caller must then build the QByteArray with an explicit length, because the
        // constructor from a plain literal stops at the first zero. The minimum keeps a long text
        // inside the 68 bytes.
        std::memcpy(b.data(), t.constData(), std::size_t(qMin(t.size(), int(RecordSize))));
        return *this;
    }
    // Keeps the low 8 bits of v. The offset must lie inside the bytes held, which is 0 to 67 for a
    // whole record.
    RecordBytes &byte(int offset, int v)
    {
        b[offset] = char(v);
        return *this;
    }
    // Low byte first, as the file stores its 16-bit numbers: 272 is 0x0110 and becomes 10 01.
    RecordBytes &le16(int offset, quint16 v)
    {
        b[offset] = char(v & 0xFF);
        b[offset + 1] = char(v >> 8);
        return *this;
    }
    // Low byte first again: 16777216 is 0x01000000 and becomes 00 00 00 01, so the only byte set
    // is the one at offset + 3.
    RecordBytes &le32(int offset, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b[offset + i] = char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Lets a finished chain of setters be passed or returned where a QByteArray is wanted. The
    // stream operator of a test row deduces its type from the value, so rows that stream a record
    // convert it explicitly or use the member b.
    operator QByteArray() const { return b; }
};

// W25Q128: type SPI_FLASH, JEDEC EF 40 18, 16 MiB, block 256, delay 100, VCC 3.3 V.
QByteArray winbondRecord()
{
    // The JEDEC bytes lie in reverse: offset 48 holds 18, the last byte of the printed 0xEF4018,
    // and offset 50 holds EF, the first. Offsets 51, 63 and 65 are left at zero because they are
    // reserved. VCC code 0 at offset 67 stands for 3.3 V.
    return RecordBytes()
        .text("SPI_FLASH,Winbond,W25Q128")
        .byte(48, 0x18)
        .byte(49, 0x40)
        .byte(50, 0xEF)
        .le32(52, 16777216)
        .le16(56, 256)
        .byte(58, 0x01)
        .byte(59, 0x02)
        .le16(60, 100)
        .byte(62, 0x03)
        .byte(64, 0x04)
        .byte(66, 0x05)
        .byte(67, 0);
}

// A row whose every cell is in its text form.
chip_data validRow()
{
    // Must stay in step with winbondRecord(): the encoding tests expect this row to give exactly
    // those 68 bytes, and the cell checks start from it as a row without problems. The texts are
    // in column order, Type first.
    return chip_data::fromColumns({ "SPI_FLASH", "Winbond", "W25Q128", "0xEF4018", "16 M", "256", "0x01",
                                    "0x02", "100", "0x03", "0x04", "0x05", "3.3 V" });
}

// Packs one cell change into a string so that a test row can carry a list of them: column 4 with
// "16 M" becomes "4=16 M". editedRow() takes it apart again.
QString edit(int column, const QString &text)
{
    return QString::number(column) + QLatin1Char('=') + text;
}

// validRow() with the edits "column=text" applied.
chip_data editedRow(const QStringList &edits)
{
    // Edits are applied in list order to a fresh valid row, so cells that no edit names keep their
    // valid text. A problem that a test finds therefore comes from its edits.
    chip_data c = validRow();
    for (const QString &e : edits) {
        // The first equals sign is the separator, since a column number holds none; the cell text
        // after it may be empty or contain further equals signs.
        const int eq = e.indexOf(QLatin1Char('='));
        c.column(e.left(eq).toInt()) = e.mid(eq + 1);
    }
    return c;
}

// Turns problems into lines such as "Size: ..." in the order they were reported. Comparing the
// lists then checks the number of problems, their cells, their order and their wording in one
// step.
QStringList describe(const QVector<CellProblem> &problems)
{
    QStringList out;
    for (const CellProblem &p : problems)
        out << columnName(p.column) + QLatin1String(": ") + p.message;
    return out;
}

// The zero character is added as a QChar because a text built from a C string ends at its first
// zero. withZero("SPI", "FLASH") has nine characters, and withZero("", "") is a text of one zero
// character.
QString withZero(const char *before, const char *after)
{
    return QLatin1String(before) + QChar(0) + QLatin1String(after);
}

// These constants hold whole lines as describe() builds them, column name included. A change to
// the wording of a message or of a column name has to be made here as well.
const QString typeListMessage
    = QStringLiteral("Type: one of SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM");
const QString typeLengthMessage = QStringLiteral("Type: 2 to 16 bytes, no comma");
const QString manufMessage = QStringLiteral("Manufacture: at most 32 bytes, no comma");
// The limit is one less than the 48 bytes of the text area, so that a zero byte still ends the
// name. "SPI_FLASH,Winbond," takes 18 bytes, which leaves 29 for the name. The message belongs to
// the IC Name cell even when another part is the long one.
const QString joinedMessage
    = QStringLiteral("IC Name: type, manufacturer and name together at most 47 bytes");
const QString sizeMessage = QStringLiteral("Size: a whole number, a blank and B, K or M");
const QString jedecMessage = QStringLiteral("JEDEC ID: 0x followed by six hexadecimal digits");
const QString vccMessage = QStringLiteral("VCC: 3.3 V, 1.8 V or 5.0 V");

// Five columns share this wording: Type HEX, Algorithm, Extend, EEPROM and EEPROM pages. The
// column name in front tells them apart.
QString byteMessage(int column)
{
    return columnName(column) + QLatin1String(": 0x followed by two hexadecimal digits");
}

// Used for Block size and Delay, the two fields stored in 16 bits, hence the upper limit 65535.
QString decimalMessage(int column)
{
    return columnName(column) + QLatin1String(": a whole number from 0 to 65535");
}

// ---- the generated database of the round trip ----

struct GeneratedRow {
    // Keeps what went into a generated record, so that the decoder is compared with the source
    // values and not merely with what the encoder makes of its result.
    QString type, manuf, name;
    quint32 capacity;
};

// A text of at most maxBytes bytes of UTF-8 (ASCII only unless the locale is UTF-8).
QString randomText(QRandomGenerator &rng, int maxBytes, bool commas)
{
    // Holds no comma on purpose. A comma ends the type or the manufacturer, so it may come only
    // from the branch that the commas flag opens, which the generator uses for names.
    static const QString ascii
        = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_./()+");
    // Characters of 2, 3, 2 and 4 bytes in UTF-8; the last one lies outside the 16-bit range and
    // takes two QChars. They make byte length and character count differ.
    static const QStringList wide = { QStringLiteral("\u00e9"), QStringLiteral("\u20ac"),
                                      QStringLiteral("\u03a9"), QString::fromUtf8("\xF0\x9F\x98\x80") };
    // The upper bound of bounded() is exclusive, so the + 1 makes maxBytes itself possible. Zero
    // is possible too and gives an empty text; maxBytes must not be negative.
    const int target = int(rng.bounded(maxBytes + 1));
    QString s;
    int bytes = 0;
    while (bytes < target) {
        QString piece;
        // One draw from 0 to 19 chooses the kind of piece. With commas allowed, 0 gives a comma
        // and 1 to 3 a wide character; without them, 0 to 3 give a wide character. The rest is
        // ASCII, as is everything but the commas when the locale isn't UTF-8.
        const quint32 r = rng.bounded(20);
        if (commas && r == 0)
            piece = QStringLiteral(",");
        else if (localeIsUtf8() && r < 4)
            piece = wide.at(int(rng.bounded(wide.size())));
        else
            piece = ascii.at(int(rng.bounded(ascii.size())));
        // Length is counted in UTF-8 bytes, and a piece that would pass the target is dropped
        // whole, so no character is ever cut. With a target of 5 and 4 bytes used, a 3-byte
        // character ends the text at 4 bytes.
        const int n = piece.toUtf8().size();
        if (bytes + n > target)
            break;
        s += piece;
        bytes += n;
    }
    return s;
}

quint32 randomCapacity(QRandomGenerator &rng)
{
    // Values on both sides of the steps from B to K and from K to M, sizes that are whole in one
    // unit only, such as 1081344 (1056 K), and values from 2^31 up that would turn negative if
    // handled as signed.
    static const quint32 edges[]
        = { 0u,       1u,          1023u,       1024u,       1048575u,    1048576u,   1536u,
            1081344u, 0x80000000u, 0xFFFFFFFFu, 0xFFF00000u, 0xFFFFFC00u, 0x80000001u };
    // Mixes the kinds of size on purpose: purely random 32-bit numbers are rarely whole multiples
    // of K or M, so the texts with those units would hardly be reached.
    switch (rng.bounded(6)) {
    case 0:
        // The upper bound is exclusive, so the factor is at most 4095, and 4095 shifted by 20 is
        // 0xFFF00000, which still fits in 32 bits. The next case works the same way with at most
        // 4194303 K, which is 0xFFFFFC00.
        return rng.bounded(1u, 4096u) << 20;
    case 1:
        return rng.bounded(1u, 4194304u) << 10;
    case 2:
        return rng.generate();
    case 3:
        // Setting the top bit keeps the value at 2^31 or above, where signed arithmetic would show
        // itself.
        return 0x80000000u | rng.generate();
    case 4:
        return rng.bounded(1024u);
    default:
        return edges[rng.bounded(int(sizeof edges / sizeof edges[0]))];
    }
}

// n records within the forms that survive a save and reopen, then the terminator record.
QByteArray generatedDatabase(int n, QVector<GeneratedRow> *rows)
{
    // The fixed seed gives the same records on each run under the same kind of locale, so a
    // failure can be repeated. A smaller n gives the first records of a larger one.
    QRandomGenerator rng(20240611);
    QByteArray file;
    for (int i = 0; i < n; ++i) {
        GeneratedRow g;
        if (i % 6 == 5) { // a type text that is none of the five, 2 to 16 bytes
            // The random text may come out empty or with one byte. A type that short would end the
            // data at this record, so the loop below fills it up with X to two bytes.
            g.type = randomText(rng, 16, false);
            while (g.type.toUtf8().size() < 2)
                g.type += QLatin1Char('X');
        } else {
            // Five of every six records take a known type. Since 5 and 6 share no factor, the
            // index i % 5 goes on cycling through the whole list.
            g.type = chipTypes().at(i % 5);
        }
        const int typeBytes = g.type.toUtf8().size();
        // The 2 stands for the two commas. A 9-byte type leaves 36 bytes, so the field's own limit
        // of 32 applies; a 16-byte type leaves 29, and then the joined limit of 47 applies.
        g.manuf = randomText(rng, qMin(32, 47 - typeBytes - 2), false);
        // The name gets what is left, which can't be negative because the manufacturer was held to
        // the same total. A 9-byte type with a 32-byte manufacturer leaves 4 bytes. Commas are
        // allowed here, because the name is the last part and keeps them.
        g.name = randomText(rng, 47 - typeBytes - 2 - g.manuf.toUtf8().size(), true);
        g.capacity = randomCapacity(rng);
        RecordBytes r;
        r.text(g.type.toUtf8() + ',' + g.manuf.toUtf8() + ',' + g.name.toUtf8());
        // Offsets 51, 63 and 65 are missing from the list because a save writes zeros there, so
        // random values would not come back. The capacity at 52 to 55 and the VCC code at 67 are
        // set below.
        for (int off : { 48, 49, 50, 56, 57, 58, 59, 60, 61, 62, 64, 66 })
            r.byte(off, int(rng.bounded(256)));
        // bounded(3) gives the VCC codes 0 to 2. A higher code decodes to an empty cell and is
        // saved as 0, which would break the byte-for-byte round trip.
        r.le32(52, g.capacity).byte(67, int(rng.bounded(3)));
        file += r.b;
        rows->append(g);
    }
    file += QByteArray(RecordSize, '\0');
    return file;
}

} // namespace

// QtTest runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data fills a table first, and the slot of the same name without the ending then runs once
// per row. A fixture needs no setup here, as each test builds its own records.
class TestChipFormat : public QObject {
    Q_OBJECT

private slots:
    // columns, types and colours
    void columnLabelsAreTheThirteenHeaderTexts();
    void columnNamesAreOneLine();
    void columnsMapToFieldsWithTypeFirst();
    void fourColumnsAreEditedThroughLists();
    void chipTypesAreTheFiveInOrder();
    void typeColours_data();
    void typeColours();

    // text forms
    void bytePrint_data();
    void bytePrint();
    void sizeConvert_data();
    void sizeConvert();
    void parseSizeText_data();
    void parseSizeText();
    void sizeTextsParseBackToTheirValue();
    void dualDigitToByte_data();
    void dualDigitToByte();

    // decoding
    void decodesEveryFieldOfARecord();
    void endOfData_data();
    void endOfData();
    void endOfDataLeavesTheRecordUnchanged();
    void decodingStartsEveryFieldEmpty();
    void trailingPartialRecordReadsMissingBytesAsZero();
    void fileWithoutTerminatorLoadsEveryRecord();
    void loadStopsAtTheTerminatorRecord();
    void emptyFileAndTerminatorGiveNoRows();
    void partsRunPastTheTextArea_data();
    void partsRunPastTheTextArea();
    void vccCodes_data();
    void vccCodes();
    void capacitiesOf2To31AndAbove_data();
    void capacitiesOf2To31AndAbove();
    void malformedUtf8GivesReplacementCharacters();
    void leadingByteOrderMarksAreKept();

    // encoding
    void encodeRecord_data();
    void encodeRecord();
    void encodeWritesTheJoinedTextArea();
    void encodeCutsTheTextAreaAt48Bytes();
    void encodeZeroesReservedBytesOfADirtyBuffer();
    void encodeDatabaseAppendsTheTerminator();

    // round trip
    void generatedDatabaseRoundTripsByteIdentical();

    // cell checks
    void saveProblems_data();
    void saveProblems();
    void checkProblems_data();
    void checkProblems();
    void decodedTextsHaveNoProblemsButOddTypes();
    void textsThatWereNotUtf8AreProblemsOfTheirCell_data();
    void textsThatWereNotUtf8AreProblemsOfTheirCell();

    // damage the table cannot show
    void damageIsFoundAndSaysWhatASaveDoes_data();
    void damageIsFoundAndSaysWhatASaveDoes();
    void textsAreUtf8WhateverTheLocaleEncoding();

    // typed input and the saved form
    void typedTextIsStoredInTheFieldsForm_data();
    void typedTextIsStoredInTheFieldsForm();
    void savedFormIsWhatTheReopenedFileShows_data();
    void savedFormIsWhatTheReopenedFileShows();

private:
    // Declared outside the slots so that QtTest doesn't run it as a test. Both saveProblems_data()
    // and checkProblems_data() call it, which keeps the two checks measured against one table.
    void problemCases();
};

// ---- columns, types and colours ----

void TestChipFormat::columnLabelsAreTheThirteenHeaderTexts()
{
    // The labels carry the line breaks of the table header, and the comparison includes them.
    // columnName() gives the same columns on one line, as the next test shows.
    const QStringList expected
        = { "Type",         "Manufacture", "IC Name", "JEDEC ID", "Size",          "Block\nsize", "Type\nHEX",
            "Algo-\nrithm", "Delay",       "Extend",  "EEPROM",   "EEPROM\npages", "VCC" };
    QCOMPARE(columnLabels(), expected);
    QCOMPARE(columnLabels().size(), int(ColumnCount));
}

void TestChipFormat::columnNamesAreOneLine()
{
    // The one-line form isn't just the label with its break turned into a blank: "Block\nsize"
    // becomes "Block size", but "Algo-\nrithm" loses its hyphen as well and becomes "Algorithm".
    const QStringList expected
        = { "Type",      "Manufacture", "IC Name", "JEDEC ID", "Size",         "Block size", "Type HEX",
            "Algorithm", "Delay",       "Extend",  "EEPROM",   "EEPROM pages", "VCC" };
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(columnName(c), expected.at(c));
    // An index just below or just above the valid range gives an empty name and must not read
    // outside the column table.
    QCOMPARE(columnName(-1), QString());
    QCOMPARE(columnName(ColumnCount), QString());
}

void TestChipFormat::fourColumnsAreEditedThroughLists()
{
    // Collects every column whose editor isn't plain text instead of looking at four known ones,
    // so a list editor given to a further column makes the test fail too.
    QVector<int> listed;
    for (int c = 0; c < ColumnCount; ++c) {
        if (columnTable[c].editor != Editor::Text)
            listed.append(c);
    }
    QCOMPARE(listed, QVector<int>({ ColType, ColBlockSize, ColEepromPages, ColVcc }));
    QCOMPARE(columnTable[ColType].editor, Editor::TypeList);
    QCOMPARE(columnTable[ColBlockSize].editor, Editor::BlockSizeList);
    QCOMPARE(columnTable[ColEepromPages].editor, Editor::PagesList);
    QCOMPARE(columnTable[ColVcc].editor, Editor::VccList);
}

void TestChipFormat::columnsMapToFieldsWithTypeFirst()
{
    // Each field gets its own letter, so two fields swapped in the mapping would show. The
    // assignments follow the order of the expected list, which is the column order.
    chip_data c;
    c.chipTypeTxt = "t";
    c.chipManuf = "m";
    c.chipName = "n";
    c.chipJedecID = "j";
    c.chipSize = "s";
    c.blockSize = "b";
    c.chipTypeHex = "h";
    c.algorithmCode = "a";
    c.delay = "d";
    c.extend = "e";
    c.eeprom = "p";
    c.eepromPages = "g";
    c.chipVCC = "v";
    const QStringList columns = { "t", "m", "n", "j", "s", "b", "h", "a", "d", "e", "p", "g", "v" };
    QCOMPARE(c.toColumns(), columns);
    for (int i = 0; i < ColumnCount; ++i)
        QCOMPARE(static_cast<const chip_data &>(c).column(i), columns.at(i));
    QVERIFY(chip_data::fromColumns(columns) == c);

    // The non-const column() returns a reference to the field, so assigning to it changes the
    // record. The cast in the loop above selects the const overload, which is checked separately.
    c.column(ColManuf) = "Atmel";
    QCOMPARE(c.chipManuf, QString("Atmel"));

    // A list shorter than the thirteen columns is accepted and leaves the remaining fields empty;
    // an empty list gives a default record.
    const chip_data shortRow = chip_data::fromColumns({ "SPI_FLASH", "Winbond" });
    QCOMPARE(shortRow.chipTypeTxt, QString("SPI_FLASH"));
    QCOMPARE(shortRow.chipManuf, QString("Winbond"));
    QVERIFY(shortRow.chipName.isEmpty() && shortRow.chipVCC.isEmpty());
    QVERIFY(chip_data() == chip_data::fromColumns({}));
}

void TestChipFormat::chipTypesAreTheFiveInOrder()
{
    const QStringList expected = { "SPI_FLASH", "25_EEPROM", "93_EEPROM", "24_EEPROM", "95_EEPROM" };
    QCOMPARE(chipTypes(), expected);
    for (const QString &t : expected)
        QVERIFY(isChipType(t));
    // The match is exact: another case, a trailing blank or an empty text is no chip type. Turning
    // typed lower case into the known spelling is the work of typedCellText().
    QVERIFY(!isChipType("spi_flash"));
    QVERIFY(!isChipType("SPI_FLASH "));
    QVERIFY(!isChipType(QString()));
}

void TestChipFormat::typeColours_data()
{
    // For a type without a colour of its own, the colour column holds white, which is what
    // colourAfterEdit() returns. typeColour() reports false for the same rows.
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<Rgb>("colour");
    QTest::newRow("SPI_FLASH") << "SPI_FLASH" << true << Rgb(0xCCFFFF);
    QTest::newRow("24_EEPROM") << "24_EEPROM" << true << Rgb(0xFFFFCC);
    QTest::newRow("93_EEPROM") << "93_EEPROM" << true << Rgb(0xFFCCCC);
    QTest::newRow("95_EEPROM") << "95_EEPROM" << true << Rgb(0xCCFFCC);
    QTest::newRow("25_EEPROM") << "25_EEPROM" << true << Rgb(0xFFCCFF);
    QTest::newRow("lower case") << "spi_flash" << false << Rgb(0xFFFFFF);
    QTest::newRow("other text") << "MY_CHIP" << false << Rgb(0xFFFFFF);
    QTest::newRow("empty") << "" << false << Rgb(0xFFFFFF);
}

void TestChipFormat::typeColours()
{
    QFETCH(QString, type);
    QFETCH(bool, coloured);
    QFETCH(Rgb, colour);
    // Any value that is none of the expected colours will do. For an unknown type typeColour()
    // must return false and leave the variable alone, so the value must still be there afterwards.
    Rgb got = 0x010203;
    QCOMPARE(typeColour(type, &got), coloured);
    QCOMPARE(got, coloured ? colour : Rgb(0x010203));
    QCOMPARE(colourAfterEdit(type), colour);
}

// ---- text forms ----

void TestChipFormat::bytePrint_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("9") << 9 << "09";
    QTest::newRow("10") << 10 << "0A";
    QTest::newRow("15") << 15 << "0F";
    QTest::newRow("16") << 16 << "10";
    QTest::newRow("AB") << 0xAB << "AB";
    QTest::newRow("255") << 255 << "FF";
}

void TestChipFormat::bytePrint()
{
    QFETCH(int, byte);
    QFETCH(QString, text);
    // Qualified because the test slot has the same name: inside the class, a plain bytePrint would
    // find the slot and not the function. The same holds for the other tests named after the
    // function they call.
    QCOMPARE(ChipFormat::bytePrint(static_cast<unsigned char>(byte)), text);
    QCOMPARE(byteText(static_cast<unsigned char>(byte)), QLatin1String("0x") + text);
}

void TestChipFormat::sizeConvert_data()
{
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<QString>("text");
    // Whole numbers of their unit.
    QTest::newRow("0") << 0u << "0 B";
    QTest::newRow("1") << 1u << "1 B";
    QTest::newRow("1023") << 1023u << "1023 B";
    QTest::newRow("1024") << 1024u << "1 K";
    QTest::newRow("1023 K") << 1047552u << "1023 K";
    QTest::newRow("1048576") << 1048576u << "1 M";
    QTest::newRow("16777216") << 16777216u << "16 M";
    QTest::newRow("524288") << 524288u << "512 K";
    QTest::newRow("256") << 256u << "256 B";
    // Not a whole number of the larger unit: shown in the largest exact unit.
    // (1048575 is not a whole number of K: "1023 K" would read back as 1047552.)
    QTest::newRow("1048575") << 1048575u << "1048575 B";
    // 1536 bytes are one and a half K, so the text falls back to bytes. 1081344 is 1056 times 1024
    // but no whole number of M, so it stays in K. No text is ever rounded, since a save parses it
    // back into the capacity.
    QTest::newRow("1536") << 1536u << "1536 B";
    QTest::newRow("1081344") << 1081344u << "1056 K";
    QTest::newRow("1.5 M") << 1572864u << "1536 K";
    QTest::newRow("16 M + 1") << 16777217u << "16777217 B";
    // 2^31 and above: unsigned.
    QTest::newRow("2^31") << 0x80000000u << "2048 M";
    // 0x80000001 is odd and can only be shown in bytes, while 0x80000400 is 2097153 times 1024 and
    // is shown in K.
    QTest::newRow("2^31 + 1") << 0x80000001u << "2147483649 B";
    QTest::newRow("2^31 + 1 K") << 0x80000400u << "2097153 K";
    QTest::newRow("4095 M") << 0xFFF00000u << "4095 M";
    QTest::newRow("4194303 K") << 0xFFFFFC00u << "4194303 K";
    QTest::newRow("2^32 - 1") << 0xFFFFFFFFu << "4294967295 B";
}

void TestChipFormat::sizeConvert()
{
    QFETCH(quint32, bytes);
    QFETCH(QString, text);
    QCOMPARE(ChipFormat::sizeConvert(bytes), text);
    // Starts from a value that no row uses, so a parse that reports success without storing a
    // result would be noticed. Each row of the table is checked in both directions.
    quint32 back = 12345;
    QVERIFY(ChipFormat::parseSizeText(text, &back));
    QCOMPARE(back, bytes);
}

void TestChipFormat::parseSizeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("bytes");
    // The form is decimal digits, at most one blank and one of B, K or M in either case. Rows with
    // false carry 0 as the number, because a failed parse stores 0.
    QTest::newRow("16 M") << "16 M" << true << 16777216u;
    QTest::newRow("16M") << "16M" << true << 16777216u;
    QTest::newRow("16 m") << "16 m" << true << 16777216u;
    QTest::newRow("512k") << "512k" << true << 524288u;
    QTest::newRow("512 K") << "512 K" << true << 524288u;
    QTest::newRow("256 B") << "256 B" << true << 256u;
    QTest::newRow("256b") << "256b" << true << 256u;
    QTest::newRow("0 B") << "0 B" << true << 0u;
    QTest::newRow("leading zero") << "016 M" << true << 16777216u;
    // The largest whole number of M below 2^32. One more, 4096 M, is exactly 2^32 and no longer
    // fits in 32 bits, so it is refused further down rather than wrapped to 0. The limits for K
    // and B are tested in the same pairs.
    QTest::newRow("4095 M") << "4095 M" << true << 0xFFF00000u;
    QTest::newRow("4294967295 B") << "4294967295 B" << true << 0xFFFFFFFFu;
    QTest::newRow("4194303 K") << "4194303 K" << true << 0xFFFFFC00u;
    QTest::newRow("two blanks") << "16  M" << false << 0u;
    QTest::newRow("unit only") << "M" << false << 0u;
    QTest::newRow("blank and unit") << " M" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("number only") << "16" << false << 0u;
    QTest::newRow("MB") << "16 MB" << false << 0u;
    QTest::newRow("negative") << "-1 B" << false << 0u;
    QTest::newRow("plus") << "+1 B" << false << 0u;
    QTest::newRow("4096 M") << "4096 M" << false << 0u;
    QTest::newRow("4194304 K") << "4194304 K" << false << 0u;
    QTest::newRow("4294967296 B") << "4294967296 B" << false << 0u;
    QTest::newRow("many digits") << "99999999999999999999999 B" << false << 0u;
    QTest::newRow("leading blank") << " 16 M" << false << 0u;
    QTest::newRow("trailing blank") << "16 M " << false << 0u;
    QTest::newRow("fraction") << "1.5 M" << false << 0u;
    QTest::newRow("G") << "1 G" << false << 0u;
    QTest::newRow("tab") << "16\tM" << false << 0u;
    // The digits one and six in Arabic-Indic script. Qt's Unicode digit test accepts such
    // characters, so the parser has to limit itself to ASCII digits.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\xD9\xA1\xD9\xA6 M") << false << 0u;
}

void TestChipFormat::parseSizeText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, bytes);
    // The preset 777 shows that the result is written in both cases: the parsed number on success
    // and 0 on failure.
    quint32 got = 777;
    QCOMPARE(ChipFormat::parseSizeText(text, &got), ok);
    QCOMPARE(got, bytes);
    // The result pointer may be null when the caller only wants to know whether the text is a
    // size.
    QCOMPARE(ChipFormat::parseSizeText(text, nullptr), ok);
}

void TestChipFormat::sizeTextsParseBackToTheirValue()
{
    QRandomGenerator rng(7);
    for (int i = 0; i < 100000; ++i) {
        quint32 v = rng.generate();
        // One value in four is cut to a whole number of M, one to a whole number of K and one
        // shifted down to a random length; the last stays as drawn. That spreads the texts over
        // the three units and over small and large numbers.
        switch (i % 4) {
        case 0:
            v &= 0xFFF00000u;
            break;
        case 1:
            v &= 0xFFFFFC00u;
            break;
        case 2:
            // The shift is 0 to 31. A shift by 32 would be undefined for a 32-bit value, and
            // bounded(32) can't give it.
            v >>= rng.bounded(32);
            break;
        default:
            break;
        }
        quint32 back = 0;
        const QString text = ChipFormat::sizeConvert(v);
        // A failure prints the text that could not be parsed, which is enough to repeat the case
        // without knowing the loop index.
        QVERIFY2(ChipFormat::parseSizeText(text, &back), qPrintable(text));
        QCOMPARE(back, v);
    }
}

void TestChipFormat::dualDigitToByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("poz");
    QTest::addColumn<int>("byte");
    // Position n reads the characters 2 + 2n and 3 + 2n, so in "0xEF4018" position 1 covers
    // characters 4 and 5, "40". A position past the end of the text gives 0.
    QTest::newRow("pos 0") << "0xEF4018" << 0 << 0xEF;
    QTest::newRow("pos 1") << "0xEF4018" << 1 << 0x40;
    QTest::newRow("pos 2") << "0xEF4018" << 2 << 0x18;
    QTest::newRow("pos 3") << "0xEF4018" << 3 << 0;
    QTest::newRow("pos 100") << "0xEF4018" << 100 << 0;
    QTest::newRow("lower case") << "0xef4018" << 0 << 0xEF;
    // The first two characters are skipped without being looked at: "ABEF" gives EF. Whether the
    // prefix is right is left to the encoder and the cell checks.
    QTest::newRow("prefix never read") << "ABEF" << 0 << 0xEF;
    // A missing second digit counts as 0, so the digit that is there is the high one: "0x5" gives
    // 0x50, not 0x05.
    QTest::newRow("missing low digit") << "0x5" << 0 << 0x50;
    QTest::newRow("both missing") << "0x" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("four digits, pos 2") << "0xEF40" << 2 << 0;
    QTest::newRow("five digits, pos 2") << "0xEF401" << 2 << 0x10;
    // A character that is no hex digit counts as its own Latin-1 code; the result keeps 8 bits.
    QTest::newRow("G high") << "0xG0" << 0 << ((71 * 16) & 0xFF);
    QTest::newRow("G low") << "0x0G" << 0 << 71;
    QTest::newRow("zz") << "0xzz" << 0 << ((122 * 16 + 122) & 0xFF);
    QTest::newRow("blank high") << "0x 5" << 0 << ((32 * 16 + 5) & 0xFF);
    // The literal is split because a hexadecimal escape takes all hex digits that follow: without
    // the break the final 0 would become part of \xBF. The row below splits its literal for the
    // same reason.
    QTest::newRow("Latin-1 y umlaut") << QString::fromUtf8("0x\xC3\xBF"
                                                           "0")
                                      << 0 << ((255 * 16) & 0xFF);
    QTest::newRow("outside Latin-1 is 0") << QString::fromUtf8("0x\xCE\xA9"
                                                               "5")
                                          << 0 << 5;
}

void TestChipFormat::dualDigitToByte()
{
    QFETCH(QString, text);
    QFETCH(int, poz);
    QFETCH(int, byte);
    // Widened to int so that a failure prints numbers instead of characters.
    QCOMPARE(int(ChipFormat::dualDigitToByte(text, poz)), byte);
}

// ---- decoding ----

void TestChipFormat::decodesEveryFieldOfARecord()
{
    chip_data c;
    // Record 0 has a different value in nearly every field, so a field read from the wrong offset
    // shows up in the column list.
    QVERIFY(decodeRecord(winbondRecord(), 0, &c));
    QCOMPARE(c.toColumns(),
             QStringList({ "SPI_FLASH", "Winbond", "W25Q128", "0xEF4018", "16 M", "256", "0x01", "0x02",
                           "100", "0x03", "0x04", "0x05", "3.3 V" }));
    // Record 1 of a file, with the reserved bytes set: they are not read.
    const QByteArray second = RecordBytes()
                                  .text("24_EEPROM,Atmel,AT24C02")
                                  .byte(51, 0x77)
                                  .byte(63, 0x77)
                                  .byte(65, 0x77)
                                  .le32(52, 256)
                                  .le16(56, 65535)
                                  .le16(60, 4464)
                                  .byte(67, 2);
    // Reuses c, which still holds record 0, and reads the record that starts at byte 68. The type,
    // manufacturer and name follow the commas, and JEDEC bytes that were not set give "0x000000"
    // and not an empty text.
    QVERIFY(decodeRecord(winbondRecord() + second, 1, &c));
    QCOMPARE(c.toColumns(),
             QStringList({ "24_EEPROM", "Atmel", "AT24C02", "0x000000", "256 B", "65535", "0x00", "0x00",
                           "4464", "0x00", "0x00", "0x00", "5.0 V" }));
}

void TestChipFormat::endOfData_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QString>("type");
    // The rows show when a record counts as the end of the data: its second byte is zero, or a
    // comma stands in one of its first two bytes. A zero first byte alone is not enough: "\0A,M,N"
    // decodes as a record with an empty type.
    const QByteArray terminator(RecordSize, '\0');
    QTest::newRow("empty file") << QByteArray() << 0 << false << "";
    QTest::newRow("terminator record") << terminator << 0 << false << "";
    QTest::newRow("one-byte type") << QByteArray(RecordBytes().text("A,Maker,Name")) << 0 << false << "";
    QTest::newRow("comma first") << QByteArray(RecordBytes().text(",AB,Name")) << 0 << false << "";
    QTest::newRow("second byte zero")
        << QByteArray(RecordBytes().text(QByteArray("A\0BC,M,N", 8))) << 0 << false << "";
    QTest::newRow("first byte zero, second not")
        << QByteArray(RecordBytes().text(QByteArray("\0A,M,N", 6))) << 0 << true << "";
    QTest::newRow("two-byte type") << QByteArray(RecordBytes().text("AB,M,N")) << 0 << true << "AB";
    QTest::newRow("zero inside the type")
        << QByteArray(RecordBytes().text(QByteArray("AB\0CD,M,N", 9))) << 0 << true << "AB";
    QTest::newRow("16 bytes, no comma")
        << QByteArray(RecordBytes().text("ABCDEFGHIJKLMNOPQ")) << 0 << true << "ABCDEFGHIJKLMNOP";
    // The missing second byte reads as zero, which makes this the end of the data. With two bytes
    // the record exists, and everything after them reads as zero.
    QTest::newRow("one-byte file") << QByteArray("A") << 0 << false << "";
    QTest::newRow("two-byte file") << QByteArray("AB") << 0 << true << "AB";
    QTest::newRow("k past the end") << winbondRecord() << 1 << false << "";
    // 1000000000 records of 68 bytes lie far beyond what a 32-bit offset can hold, so the check
    // for the end must not depend on such a product wrapping around.
    QTest::newRow("k far past the end") << winbondRecord() << 1000000000 << false << "";
    QTest::newRow("negative k") << winbondRecord() << -1 << false << "";
    // decodeRecord() looks only at the record it is asked for and doesn't care about a terminator
    // before it. Stopping at the first one is the work of decodeDatabase().
    QTest::newRow("record after a terminator")
        << QByteArray(terminator + winbondRecord()) << 1 << true << "SPI_FLASH";
}

void TestChipFormat::endOfData()
{
    QFETCH(QByteArray, file);
    QFETCH(int, k);
    QFETCH(bool, decoded);
    QFETCH(QString, type);
    // A fresh record for each row, so a refused one is expected to keep its empty type.
    chip_data c;
    QCOMPARE(decodeRecord(file, k, &c), decoded);
    QCOMPARE(c.chipTypeTxt, type);
}

void TestChipFormat::endOfDataLeavesTheRecordUnchanged()
{
    // Starts from a filled row, because with an empty one a decoder that cleared the fields before
    // returning false would go unnoticed.
    chip_data c = validRow();
    QVERIFY(!decodeRecord(QByteArray(RecordSize, '\0'), 0, &c));
    QVERIFY(c == validRow());
}

void TestChipFormat::decodingStartsEveryFieldEmpty()
{
    // The opposite case to the test above: once a record is decoded, nothing of the old row may
    // remain. VCC code 3 has no text, so the cell must become empty and not keep the old "3.3 V".
    chip_data c = validRow();
    // Record with VCC code 3 and an empty manufacturer and name.
    QVERIFY(decodeRecord(RecordBytes().text("SPI_FLASH,,").byte(67, 3), 0, &c));
    QCOMPARE(c.chipManuf, QString());
    QCOMPARE(c.chipName, QString());
    QCOMPARE(c.chipVCC, QString());
    QCOMPARE(c.chipJedecID, QString("0x000000"));
}

void TestChipFormat::trailingPartialRecordReadsMissingBytesAsZero()
{
    // 58 bytes of record 1: the text, the capacity and the block size are there, the rest is not.
    const QByteArray partial
        = QByteArray(RecordBytes().text("24_EEPROM,Atmel,AT24C02").byte(48, 0x50).le32(52, 256).le16(56, 272))
              .left(58);
    // The cut after 58 bytes falls just behind the block size at offsets 56 and 57. From offset 58
    // on zeros are read, which show as "0x00", a delay of "0" and, from code 0, a VCC of "3.3 V".
    const QByteArray file = winbondRecord() + partial;
    const QVector<chip_data> rows = decodeDatabase(file);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).toColumns(),
             QStringList({ "24_EEPROM", "Atmel", "AT24C02", "0x000050", "256 B", "272", "0x00", "0x00", "0",
                           "0x00", "0x00", "0x00", "3.3 V" }));
    // Reading the partial record on its own must give the same row as reading the whole database.
    chip_data c;
    QVERIFY(decodeRecord(file, 1, &c));
    QVERIFY(c == rows.at(1));

    // A partial record cut inside the text area.
    const QVector<chip_data> cut = decodeDatabase(winbondRecord() + QByteArray("93_EEPROM,Micro"));
    // The 15 bytes end inside the manufacturer, which is taken as far as it goes. The name is
    // empty and the capacity reads as "0 B".
    QCOMPARE(cut.size(), 2);
    QCOMPARE(cut.at(1).chipTypeTxt, QString("93_EEPROM"));
    QCOMPARE(cut.at(1).chipManuf, QString("Micro"));
    QCOMPARE(cut.at(1).chipName, QString());
    QCOMPARE(cut.at(1).chipSize, QString("0 B"));
}

void TestChipFormat::fileWithoutTerminatorLoadsEveryRecord()
{
    // The size is an exact multiple of 68 with no end record behind it, so here the end of the
    // bytes is what stops the load.
    const QByteArray file = winbondRecord() + winbondRecord() + winbondRecord();
    const QVector<chip_data> rows = decodeDatabase(file);
    QCOMPARE(rows.size(), 3);
    for (const chip_data &c : rows)
        QCOMPARE(c.chipName, QString("W25Q128"));
}

void TestChipFormat::loadStopsAtTheTerminatorRecord()
{
    // The third record is valid but lies behind the terminator, so it isn't loaded. findDamage()
    // is what reports such records.
    const QByteArray file = winbondRecord() + QByteArray(RecordSize, '\0') + winbondRecord();
    QCOMPARE(decodeDatabase(file).size(), 1);
    // A record whose type part is one byte ends the load just the same.
    const QByteArray shortType
        = winbondRecord() + QByteArray(RecordBytes().text("X,Maker,Name")) + winbondRecord();
    QCOMPARE(decodeDatabase(shortType).size(), 1);
}

void TestChipFormat::emptyFileAndTerminatorGiveNoRows()
{
    QVERIFY(decodeDatabase(QByteArray()).isEmpty());
    QVERIFY(decodeDatabase(QByteArray(RecordSize, '\0')).isEmpty());
    // Fewer bytes than one record, all of them zero, are treated like a terminator and not like a
    // partial row.
    QVERIFY(decodeDatabase(QByteArray(5, '\0')).isEmpty());
}

void TestChipFormat::partsRunPastTheTextArea_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("manuf");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("jedec");

    // The name runs on from the text area into the JEDEC bytes, up to the first zero byte.
    QTest::newRow("name into the JEDEC bytes")
        << QByteArray(RecordBytes()
                          .text("SPI_FLASH,Winbond," + QByteArray(30, 'n'))
                          .byte(48, 'x')
                          .byte(49, 'y')
                          .byte(50, 'z'))
        << "SPI_FLASH"
        << "Winbond" << QString(30, 'n') + "xyz"
        << "0x7A7978";

    // A 16-byte type without a comma: byte 16 is skipped; the manufacturer takes 32 bytes, up to
    // offset 48 (a JEDEC byte), byte 49 is skipped, and the name starts at offset 50.
    QTest::newRow("16-byte type, 32-byte manufacturer")
        << QByteArray(RecordBytes()
                          .text("TYPE_16_BYTES_XX|" + QByteArray(31, 'M'))
                          .byte(48, 'Q')
                          .byte(49, 0x40)
                          .byte(50, 'A')
                          .byte(51, 'B'))
        << "TYPE_16_BYTES_XX" << QString(31, 'M') + "Q"
        << "AB"
        << "0x414051";

    // The same, with no zero byte anywhere: the name takes 48 bytes, 18 of this record and 30 of
    // the next.
    QByteArray full(RecordSize, 'a');
    // The record before it has 68 times 'a': the type takes bytes 0 to 15, the manufacturer 17 to
    // 48 and the name starts at 50. That leaves 18 bytes there, so 30 of the 48 come from here.
    // The text up to the last '9' is exactly 30 bytes long, and "end" proves that the name stops
    // at its limit.
    const QByteArray next = RecordBytes().text("25_EEPROM,ST,M95" + QByteArray(14, '9') + "end");
    QTest::newRow("name into the next record")
        << full + next << QString(16, 'a') << QString(32, 'a')
        << QString(18, 'a') + QString::fromLatin1(next.left(30)) << "0x616161";

    // At the end of the file the missing bytes read as zero and end the name.
    QTest::newRow("name up to the end of the file")
        << full << QString(16, 'a') << QString(32, 'a') << QString(18, 'a') << "0x616161";

    // A comma beyond the text area ends the manufacturer there.
    QTest::newRow("comma in a JEDEC byte") << QByteArray(
        RecordBytes().text("ABCDEFGHIJKLMNOP|" + QByteArray(31, 'm')).byte(48, ',').byte(49, 'k'))
                                           << "ABCDEFGHIJKLMNOP" << QString(31, 'm') << "k"
                                           << "0x006B2C";
}

void TestChipFormat::partsRunPastTheTextArea()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, type);
    QFETCH(QString, manuf);
    QFETCH(QString, name);
    QFETCH(QString, jedec);
    chip_data c;
    // Bytes 48 to 50 are read twice when a text runs on: as characters of the text and as the
    // JEDEC number. Reading them as text must not take them away from the JEDEC ID, so both are
    // compared.
    QVERIFY(decodeRecord(file, 0, &c));
    QCOMPARE(c.chipTypeTxt, type);
    QCOMPARE(c.chipManuf, manuf);
    QCOMPARE(c.chipName, name);
    QCOMPARE(c.chipJedecID, jedec);
}

void TestChipFormat::vccCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Codes 0 to 2 have a voltage text; any higher code gives an empty cell, which the cell check
    // then reports.
    QTest::newRow("0") << 0 << "3.3 V";
    QTest::newRow("1") << 1 << "1.8 V";
    QTest::newRow("2") << 2 << "5.0 V";
    QTest::newRow("3") << 3 << "";
    QTest::newRow("255") << 255 << "";
}

void TestChipFormat::vccCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    chip_data c;
    QVERIFY(decodeRecord(RecordBytes(winbondRecord()).byte(67, code), 0, &c));
    QCOMPARE(c.chipVCC, text);
    char record[RecordSize];
    ChipFormat::encodeRecord(c, record);
    // A code above 2 doesn't survive: it decodes to an empty text, and an unknown VCC text is
    // encoded as 0. After a save such a record therefore reads as 3.3 V.
    QCOMPARE(int(record[67]), code <= 2 ? code : 0);
}

void TestChipFormat::capacitiesOf2To31AndAbove_data()
{
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("2^31") << 0x80000000u << "2048 M";
    QTest::newRow("2^31 + 1") << 0x80000001u << "2147483649 B";
    QTest::newRow("2^31 + 1 K") << 0x80000400u << "2097153 K";
    QTest::newRow("4095 M") << 0xFFF00000u << "4095 M";
    QTest::newRow("2^32 - 1") << 0xFFFFFFFFu << "4294967295 B";
}

void TestChipFormat::capacitiesOf2To31AndAbove()
{
    QFETCH(quint32, bytes);
    QFETCH(QString, text);
    // Only the four capacity bytes change, so comparing the whole record below also shows that a
    // large capacity doesn't spill into the fields next to it.
    const QByteArray file = RecordBytes(winbondRecord()).le32(52, bytes);
    chip_data c;
    QVERIFY(decodeRecord(file, 0, &c));
    QCOMPARE(c.chipSize, text);
    char record[RecordSize];
    ChipFormat::encodeRecord(c, record);
    QCOMPARE(QByteArray(record, RecordSize), file);
}

void TestChipFormat::malformedUtf8GivesReplacementCharacters()
{
    chip_data c;
    // Each malformed byte gives one U+FFFD and its neighbours are kept. After \xC3, which
    // announces a second byte, comes a comma: it must still end the manufacturer and not be
    // swallowed as part of a character.
    QVERIFY(decodeRecord(RecordBytes().text("SP\xFFI,Ma\xC3,N\x80x"), 0, &c));
    QCOMPARE(c.chipTypeTxt, QString("SP") + QChar(0xFFFD) + "I");
    QCOMPARE(c.chipManuf, QString("Ma") + QChar(0xFFFD));
    QCOMPARE(c.chipName, QString("N") + QChar(0xFFFD) + "x");
    // Valid multi-byte UTF-8 decodes to its characters.
    QVERIFY(decodeRecord(RecordBytes().text("SPI_FLASH,\xC3\xA9lan,\xE2\x82\xAC"), 0, &c));
    QCOMPARE(c.chipManuf, QString::fromUtf8("\xC3\xA9lan"));
    QCOMPARE(c.chipName, QString(QChar(0x20AC)));
}

void TestChipFormat::leadingByteOrderMarksAreKept()
{
    if (!localeIsUtf8())
        QSKIP("needs a UTF-8 locale");
    // Qt's plain conversion from UTF-8 drops one leading byte order mark, which would lose three
    // bytes of the text on the next save. The manufacturer starts with two marks so that a decoder
    // that drops just the first is caught. The literal is split because A and B are hex digits and
    // would extend the escape.
    const QByteArray file = RecordBytes().text("\xEF\xBB\xBF"
                                               "AB,\xEF\xBB\xBF\xEF\xBB\xBFM,\xEF\xBB\xBF");
    chip_data c;
    QVERIFY(decodeRecord(file, 0, &c));
    QCOMPARE(c.chipTypeTxt, QString(QChar(0xFEFF)) + "AB");
    QCOMPARE(c.chipManuf, QString(2, QChar(0xFEFF)) + "M");
    QCOMPARE(c.chipName, QString(QChar(0xFEFF)));
    char record[RecordSize];
    ChipFormat::encodeRecord(c, record);
    // Only the text area is compared; the marks must come back as the same bytes in the same
    // places.
    QCOMPARE(QByteArray(record, TextAreaSize), file.left(TextAreaSize));
}

// ---- encoding ----

void TestChipFormat::encodeRecord_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // Adds a row that changes one cell of the valid row and names the bytes expected at one
    // offset. Values that contain zero bytes are given with an explicit length, since a plain
    // literal would end at the first zero.
    auto row = [](const char *name, int column, const QString &text, int offset, const QByteArray &bytes) {
        QTest::newRow(name) << QStringList { edit(column, text) } << offset << bytes;
    };
    // The bytes are stored in reverse, last printed byte first. The fourth expected byte is the
    // reserved one at offset 51, which stays zero.
    row("JEDEC", ColJedec, "0xEF4018", 48, QByteArray("\x18\x40\xEF\x00", 4));
    row("JEDEC lower-case digits", ColJedec, "0xef4018", 48, "\x18\x40\xEF");
    // The prefix has to be "0x" with a small x. With a capital X or without a prefix the whole
    // field is written as zero, though the digits themselves could be read.
    row("JEDEC capital X", ColJedec, "0XEF4018", 48, QByteArray(3, '\0'));
    row("JEDEC without prefix", ColJedec, "EF4018", 48, QByteArray(3, '\0'));
    // Two of the three bytes are there: EF goes to offset 50 and 40 to offset 49, and the missing
    // third one leaves zero at offset 48.
    row("JEDEC of four digits", ColJedec, "0xEF40", 48, QByteArray("\x00\x40\xEF", 3));
    row("JEDEC prefix only", ColJedec, "0x", 48, QByteArray(3, '\0'));
    row("JEDEC non-hex digit", ColJedec, "0xEG4018", 48,
        QByteArray("\x18\x40", 2) + char((0xE * 16 + 'G') & 0xFF));

    row("size 16 M", ColSize, "16 M", 52, QByteArray("\x00\x00\x00\x01", 4));
    row("size 16M", ColSize, "16M", 52, QByteArray("\x00\x00\x00\x01", 4));
    // 512 K is 524288 or 0x00080000, so the only byte that isn't zero is the third one.
    row("size 512 K", ColSize, "512 K", 52, QByteArray("\x00\x00\x08\x00", 4));
    row("size 512k", ColSize, "512k", 52, QByteArray("\x00\x00\x08\x00", 4));
    row("size 256 B", ColSize, "256 B", 52, QByteArray("\x00\x01\x00\x00", 4));
    row("size 1536 B", ColSize, "1536 B", 52, QByteArray("\x00\x06\x00\x00", 4));
    row("size 2048 M", ColSize, "2048 M", 52, QByteArray("\x00\x00\x00\x80", 4));
    row("size 4294967295 B", ColSize, "4294967295 B", 52, "\xFF\xFF\xFF\xFF");
    // 2^32 doesn't fit in the four bytes. It is written as 0, like a text that is no size at all;
    // saveProblems() refuses both, so such a row is stopped before it gets here.
    row("size 4096 M", ColSize, "4096 M", 52, QByteArray(4, '\0'));
    row("size empty", ColSize, "", 52, QByteArray(4, '\0'));
    row("size 16 MB", ColSize, "16 MB", 52, QByteArray(4, '\0'));
    row("size two blanks", ColSize, "16  M", 52, QByteArray(4, '\0'));

    // Numbers past 16 bits keep their low half: 70000 - 65536 is 4464 or 0x1170, written as 70 11.
    // checkProblems() reports such a cell, but saveProblems() doesn't.
    row("block size 65536 + 4464", ColBlockSize, "70000", 56, "\x70\x11");
    row("block size not a number", ColBlockSize, "abc", 56, QByteArray(2, '\0'));
    row("block size empty", ColBlockSize, "", 56, QByteArray(2, '\0'));
    // A negative number is taken modulo 65536, so -1 becomes 65535. The row below shows that
    // blanks around the number are ignored when encoding, although the cell check objects to them.
    row("block size -1", ColBlockSize, "-1", 56, "\xFF\xFF");
    row("block size with blanks", ColBlockSize, " 42 ", 56, QByteArray("\x2A\x00", 2));
    row("block size 65535", ColBlockSize, "65535", 56, "\xFF\xFF");
    row("delay 65536 + 4464", ColDelay, "70000", 60, "\x70\x11");
    row("delay not a number", ColDelay, "1.5", 60, QByteArray(2, '\0'));
    row("delay 100", ColDelay, "100", 60, QByteArray("\x64\x00", 2));

    // A single digit is taken as the high one, as in dualDigitToByte(), so 0x5 is stored as 0x50.
    // typedCellText() avoids this for typed input by filling such a text up to 0x05 first.
    row("type hex 0x5", ColTypeHex, "0x5", 58, "\x50");
    row("type hex 0x", ColTypeHex, "0x", 58, QByteArray(1, '\0'));
    row("type hex 0xff", ColTypeHex, "0xff", 58, "\xFF");
    row("type hex 0XFF", ColTypeHex, "0XFF", 58, QByteArray(1, '\0'));
    row("type hex FF", ColTypeHex, "FF", 58, QByteArray(1, '\0'));
    row("algorithm 0x5A", ColAlgorithm, "0x5A", 59, "\x5A");
    row("algorithm 0x5", ColAlgorithm, "0x5", 59, "\x50");
    row("extend 0xC3", ColExtend, "0xC3", 62, "\xC3");
    row("extend empty", ColExtend, "", 62, QByteArray(1, '\0'));
    row("EEPROM 0x7F", ColEeprom, "0x7F", 64, "\x7F");
    row("EEPROM pages 0x10", ColEepromPages, "0x10", 66, "\x10");
    row("EEPROM pages 0x", ColEepromPages, "0x", 66, QByteArray(1, '\0'));

    row("VCC 3.3 V", ColVcc, "3.3 V", 67, QByteArray(1, '\0'));
    row("VCC 1.8 V", ColVcc, "1.8 V", 67, "\x01");
    row("VCC 5.0 V", ColVcc, "5.0 V", 67, "\x02");
    // Only the exact texts have a code. Without the blank, or with a small v, the voltage is
    // unknown and code 0, the one for 3.3 V, is written.
    row("VCC 5.0V", ColVcc, "5.0V", 67, QByteArray(1, '\0'));
    row("VCC 1.8 v", ColVcc, "1.8 v", 67, QByteArray(1, '\0'));
    row("VCC empty", ColVcc, "", 67, QByteArray(1, '\0'));
}

void TestChipFormat::encodeRecord()
{
    QFETCH(QStringList, edits);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    char record[RecordSize] = {};
    ChipFormat::encodeRecord(editedRow(edits), record);
    // Compares just the bytes the row names, in hexadecimal, so that a failure shows readable
    // values instead of raw bytes.
    QCOMPARE(QByteArray(record + offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

void TestChipFormat::encodeWritesTheJoinedTextArea()
{
    char record[RecordSize] = {};
    ChipFormat::encodeRecord(validRow(), record);
    QCOMPARE(QByteArray(record, RecordSize), winbondRecord());

    // Empty manufacturer and name still get their commas; a name keeps its commas.
    chip_data c = validRow();
    // With no manufacturer two commas stand next to each other. Both must be written, because the
    // reader finds the name by them.
    c.chipManuf.clear();
    c.chipName = "A,B";
    ChipFormat::encodeRecord(c, record);
    QCOMPARE(QByteArray(record, TextAreaSize), QByteArray("SPI_FLASH,,A,B").leftJustified(48, '\0'));

    // A comma in the manufacturer does not survive: it ends the manufacturer on reading.
    c.chipManuf = "Win,bond";
    // The text area now holds "SPI_FLASH,Win,bond,W25", and the reader can't tell the extra comma
    // from the separator. For this reason saveProblems() refuses a comma in the manufacturer,
    // while one in the name is harmless.
    c.chipName = "W25";
    ChipFormat::encodeRecord(c, record);
    chip_data back;
    QVERIFY(decodeRecord(QByteArray(record, RecordSize), 0, &back));
    QCOMPARE(back.chipManuf, QString("Win"));
    QCOMPARE(back.chipName, QString("bond,W25"));
}

void TestChipFormat::encodeCutsTheTextAreaAt48Bytes()
{
    chip_data c = validRow();
    // The joined text would have 78 bytes. 18 bytes up to the second comma and 30 of the name fill
    // the 48, and the rest is dropped; the JEDEC and capacity bytes behind it must stay as they
    // were.
    c.chipName = QString(60, 'N');
    char record[RecordSize] = {};
    ChipFormat::encodeRecord(c, record);
    QCOMPARE(QByteArray(record, TextAreaSize), QByteArray("SPI_FLASH,Winbond," + QByteArray(30, 'N')));
    QCOMPARE(QByteArray(record + 48, 3), QByteArray("\x18\x40\xEF"));
    QCOMPARE(QByteArray(record + 52, 4), QByteArray("\x00\x00\x00\x01", 4));

    c.chipName = QString(29, 'N'); // 47 bytes joined: the last text byte is followed by a zero
    ChipFormat::encodeRecord(c, record);
    QCOMPARE(record[46], 'N');
    QCOMPARE(record[47], '\0');
}

void TestChipFormat::encodeZeroesReservedBytesOfADirtyBuffer()
{
    char record[RecordSize];
    // The buffer is filled with a pattern first, because zeros would hide a byte that the encoder
    // skips. Callers may therefore pass an uninitialised array of 68 bytes: the encoder writes the
    // padding of the text area and the reserved bytes too.
    std::memset(record, 0xAA, sizeof record);
    ChipFormat::encodeRecord(validRow(), record);
    QCOMPARE(QByteArray(record, RecordSize), winbondRecord());
}

void TestChipFormat::encodeDatabaseAppendsTheTerminator()
{
    // A database without rows is still one record long: the terminator alone.
    QCOMPARE(encodeDatabase({}), QByteArray(RecordSize, '\0'));
    const QVector<chip_data> rows = { validRow(), editedRow({ edit(ColVcc, "5.0 V") }), validRow() };
    const QByteArray image = encodeDatabase(rows);
    QCOMPARE(image.size(), RecordSize * 4);
    QCOMPARE(image.right(RecordSize), QByteArray(RecordSize, '\0'));
    QCOMPARE(image.left(RecordSize), winbondRecord());
    // Offset 67 of the second record, byte 135 of the image: the VCC code of 5.0 V. The row
    // differs from its neighbours so that a wrong order or a repeated row would show.
    QCOMPARE(int(image.at(RecordSize + 67)), 2);
    QCOMPARE(decodeDatabase(image), rows);
    // The first rows of a longer staging list, as Save encodes them.
    QCOMPARE(encodeDatabase(rows, 1), winbondRecord() + QByteArray(RecordSize, '\0'));
    // The second argument limits how many rows are encoded. With 0 only the terminator is written,
    // and with the full count the result equals the call without a limit.
    QCOMPARE(encodeDatabase(rows, 0), QByteArray(RecordSize, '\0'));
    QCOMPARE(encodeDatabase(rows, 3), image);
}

// ---- round trip ----

void TestChipFormat::generatedDatabaseRoundTripsByteIdentical()
{
    QVector<GeneratedRow> generated;
    const QByteArray file = generatedDatabase(5000, &generated);
    // First the decoder is checked against the generated values and then the encoder against the
    // original bytes. An error that both make in the same way would pass a plain round trip but
    // fails the first step.
    const QVector<chip_data> rows = decodeDatabase(file);
    QCOMPARE(rows.size(), generated.size());
    for (int i = 0; i < rows.size(); ++i) {
        const chip_data &c = rows.at(i);
        const GeneratedRow &g = generated.at(i);
        QCOMPARE(c.chipTypeTxt, g.type);
        QCOMPARE(c.chipManuf, g.manuf);
        QCOMPARE(c.chipName, g.name);
        quint32 capacity = 0;
        // The capacity is compared as a number, since the same size can be written as a text in
        // more than one unit.
        QVERIFY(ChipFormat::parseSizeText(c.chipSize, &capacity));
        QCOMPARE(capacity, g.capacity);
    }
    const QByteArray again = encodeDatabase(rows);
    // On a mismatch the records are compared one at a time in hexadecimal, so the failure shows
    // the 68 bytes concerned and not just that two large arrays differ. The comparison of the
    // whole below also catches a difference in length.
    if (again != file) {
        for (int i = 0; i < file.size(); i += RecordSize)
            QCOMPARE(again.mid(i, RecordSize).toHex(' '), file.mid(i, RecordSize).toHex(' '));
    }
    QCOMPARE(again, file);
    QCOMPARE(decodeDatabase(again), rows);
}

// ---- cell checks ----

void TestChipFormat::problemCases()
{
    // Each row lists the edits of a valid row and the exact messages expected from the save check
    // and from the fuller check. What a helper below leaves empty is an expectation too: no
    // message at all.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("save");
    QTest::addColumn<QStringList>("check");
    // A row without check problems: the edits as the saved row reads back.
    QTest::addColumn<QStringList>("readBack");
    // A row that passes both checks and whose texts come back unchanged, so the edits serve as the
    // expected result as well.
    auto ok = [](const char *name, const QStringList &edits) {
        QTest::newRow(name) << edits << QStringList() << QStringList() << edits;
    };
    // For an accepted text that reads back in another form, such as "16M" as "16 M". The name is a
    // QString because many of these rows are built in loops.
    auto okAs = [](const QString &name, int column, const char *text, const char *readBack) {
        QTest::newRow(qPrintable(name)) << QStringList { edit(column, text) } << QStringList()
                                        << QStringList() << QStringList { edit(column, readBack) };
    };
    // For a text that Save would still write, though perhaps not as it looks in the cell. The list
    // for Save is empty and the fuller check gives one message; readBack isn't used for such rows.
    auto checkOnly = [](const char *name, const QStringList &edits, const QString &message) {
        QTest::newRow(name) << edits << QStringList() << QStringList { message } << QStringList();
    };
    // For a text that Save refuses. The same message must then appear in both lists.
    auto both = [](const char *name, const QStringList &edits, const QString &message) {
        QTest::newRow(name) << edits << QStringList { message } << QStringList { message } << QStringList();
    };

    ok("valid row", {});
    for (const QString &t : chipTypes())
        okAs("type " + t, ColType, qPrintable(t), qPrintable(t));

    // Type
    checkOnly("type in lower case", { edit(ColType, "spi_flash") }, typeListMessage);
    checkOnly("type of another name", { edit(ColType, "MY_TYPE") }, typeListMessage);
    checkOnly("type of 16 bytes", { edit(ColType, "ABCDEFGHIJKLMNOP") }, typeListMessage);
    checkOnly("type of 2 bytes", { edit(ColType, "AB") }, typeListMessage);
    // The limits of the type are 2 and 16 bytes. Below two, the record would end the data when it
    // is read back, and the seventeenth byte would be cut off as the separator's place.
    both("type of 17 bytes", { edit(ColType, "ABCDEFGHIJKLMNOPQ") }, typeLengthMessage);
    both("type of 1 byte", { edit(ColType, "A") }, typeLengthMessage);
    both("type empty", { edit(ColType, "") }, typeLengthMessage);
    both("type with a comma", { edit(ColType, "SPI,FLASH") }, typeLengthMessage);
    both("type with a zero character", { edit(ColType, withZero("SPI", "FLASH")) },
         "Type: no zero characters");
    // One cell gives one message. Where a zero character is present it is the one that is named,
    // even beside a doubtful length.
    both("type short and with a zero character", { edit(ColType, withZero("A", "")) },
         "Type: no zero characters");
    if (localeIsUtf8()) {
        // The character U+03A9 takes two bytes in UTF-8: eight of them fill the 16 bytes and a
        // ninth is too many. The limit counts bytes and not characters.
        checkOnly("type of 8 two-byte characters", { edit(ColType, QString(8, QChar(0x3A9))) },
                  typeListMessage);
        both("type of 9 two-byte characters", { edit(ColType, QString(9, QChar(0x3A9))) }, typeLengthMessage);
    }

    // Manufacture
    ok("manufacturer empty", { edit(ColManuf, "") });
    // The name is emptied so that only the manufacturer's own limit is tested: 9 + 1 + 32 + 1 is
    // 43 bytes, and the seven of W25Q128 would bring the joined text to 50.
    ok("manufacturer of 32 bytes", { edit(ColManuf, QString(32, 'm')), edit(ColName, "") });
    both("manufacturer of 33 bytes", { edit(ColManuf, QString(33, 'm')), edit(ColName, "") }, manufMessage);
    both("manufacturer with a comma", { edit(ColManuf, "Win,bond") }, manufMessage);
    both("manufacturer with a zero character", { edit(ColManuf, withZero("Win", "bond")) },
         "Manufacture: no zero characters");
    if (localeIsUtf8()) {
        ok("manufacturer of 16 two-byte characters",
           { edit(ColManuf, QString(16, QChar(0xE9))), edit(ColName, "") });
        both("manufacturer of 17 two-byte characters",
             { edit(ColManuf, QString(17, QChar(0xE9))), edit(ColName, "") }, manufMessage);
    }

    // IC Name and the joined length, which sits on the IC Name cell
    ok("name with commas", { edit(ColName, "W25Q128,JV,IQ") });
    ok("name empty", { edit(ColName, "") });
    // 18 bytes for "SPI_FLASH,Winbond," and 29 for the name make 47, the most that still leaves
    // room for the closing zero. The next row has one byte more.
    ok("joined text of 47 bytes", { edit(ColName, QString(29, 'n')) });
    both("joined text of 48 bytes", { edit(ColName, QString(30, 'n')) }, joinedMessage);
    both("long manufacturer makes the joined text too long", { edit(ColManuf, QString(32, 'm')) },
         joinedMessage);
    // The joined text has 16 + 1 + 32 + 1 = 50 bytes without any name, although type and
    // manufacturer are each within their own limit. The message sits on the empty IC Name cell and
    // comes after the one for the type, in column order.
    QTest::newRow("long type and manufacturer, odd type")
        << QStringList { edit(ColType, "ABCDEFGHIJKLMNOP"), edit(ColManuf, QString(32, 'm')),
                         edit(ColName, "") }
        << QStringList { joinedMessage } << QStringList { typeListMessage, joinedMessage } << QStringList();
    both("name with a zero character", { edit(ColName, withZero("W25", "Q")) },
         "IC Name: no zero characters");
    if (localeIsUtf8()) {
        // 18 + 28 is 46 bytes and passes; a fifteenth two-byte character makes 48.
        ok("name of 14 two-byte characters", { edit(ColName, QString(14, QChar(0xE9))) });
        both("name of 15 two-byte characters", { edit(ColName, QString(15, QChar(0xE9))) }, joinedMessage);
    }

    // JEDEC ID: Save writes every text, so these are check problems only
    okAs("JEDEC lower-case digits", ColJedec, "0xef4018", "0xEF4018");
    okAs("JEDEC mixed case", ColJedec, "0xEf40aB", "0xEF40AB");
    checkOnly("JEDEC capital X", { edit(ColJedec, "0XEF4018") }, jedecMessage);
    checkOnly("JEDEC without prefix", { edit(ColJedec, "EF4018") }, jedecMessage);
    checkOnly("JEDEC of four digits", { edit(ColJedec, "0xEF40") }, jedecMessage);
    checkOnly("JEDEC of seven digits", { edit(ColJedec, "0xEF40181") }, jedecMessage);
    checkOnly("JEDEC non-hex digit", { edit(ColJedec, "0xEG4018") }, jedecMessage);
    checkOnly("JEDEC empty", { edit(ColJedec, "") }, jedecMessage);

    // Size
    const std::pair<const char *, const char *> sizes[]
        = { { "16M", "16 M" },      { "512k", "512 K" },    { "256 B", "256 B" },
            { "1536 B", "1536 B" }, { "1056 K", "1056 K" }, { "4294967295 B", "4294967295 B" },
            { "0 B", "0 B" },       { "1024 B", "1 K" } };
    // The result is the largest exact unit, whatever unit was typed: "1024 B" is a valid cell but
    // reads back as "1 K".
    for (const auto &size : sizes)
        okAs(QString("size ") + size.first, ColSize, size.first, size.second);
    // Size is the one number that Save itself refuses. An unreadable text would be written as a
    // capacity of 0, whereas the other number fields only draw a warning.
    for (const char *t : { "16  M", "M", "", "16 MB", "-1 B", "4096 M", " 16 M", "16 M ", "16" })
        QTest::newRow(qPrintable(QString("size '") + t + "'"))
            << QStringList { edit(ColSize, t) } << QStringList { sizeMessage } << QStringList { sizeMessage }
            << QStringList();

    // Block size and Delay
    const std::pair<const char *, const char *> numbers[]
        = { { "0", "0" }, { "256", "256" }, { "65535", "65535" }, { "00256", "256" } };
    // Leading zeros are allowed and disappear when read back: "00256" comes back as "256". Both
    // 16-bit columns get the same cases.
    for (const auto &number : numbers) {
        okAs(QString("block size ") + number.first, ColBlockSize, number.first, number.second);
        okAs(QString("delay ") + number.first, ColDelay, number.first, number.second);
    }
    // The check is stricter than the encoder, which would take " 5" as 5 and "70000" as 4464. What
    // is reported here is a text whose saved value, or form, isn't what the cell shows.
    for (const char *t : { "65536", "70000", "-1", "+5", " 5", "5 ", "", "abc", "1.5", "99999999999" }) {
        QTest::newRow(qPrintable(QString("block size '") + t + "'"))
            << QStringList { edit(ColBlockSize, t) } << QStringList()
            << QStringList { decimalMessage(ColBlockSize) } << QStringList();
        QTest::newRow(qPrintable(QString("delay '") + t + "'"))
            << QStringList { edit(ColDelay, t) } << QStringList() << QStringList { decimalMessage(ColDelay) }
            << QStringList();
    }

    // Byte texts
    for (int column :
         { int(ColTypeHex), int(ColAlgorithm), int(ColExtend), int(ColEeprom), int(ColEepromPages) }) {
        const QString name = columnName(column);
        // Upper- and lower-case digits both pass and come back in capitals, while the prefix must
        // be "0x" and there must be exactly two digits.
        const std::pair<const char *, const char *> bytes[]
            = { { "0x00", "0x00" }, { "0xff", "0xFF" }, { "0xFF", "0xFF" }, { "0x5a", "0x5A" } };
        for (const auto &byte : bytes)
            okAs(name + " " + byte.first, column, byte.first, byte.second);
        for (const char *t : { "0x5", "0x", "0XFF", "FF", "0x100", "0xG0", "", "0x 5" })
            QTest::newRow(qPrintable(name + " '" + t + "'"))
                << QStringList { edit(column, t) } << QStringList() << QStringList { byteMessage(column) }
                << QStringList();
    }

    // VCC
    ok("VCC 1.8 V", { edit(ColVcc, "1.8 V") });
    ok("VCC 5.0 V", { edit(ColVcc, "5.0 V") });
    for (const char *t : { "5.0V", "3.3 v", "", "3.3 V ", "3.3" })
        checkOnly(qPrintable(QString("VCC '") + t + "'"), { edit(ColVcc, t) }, vccMessage);

    // Several cells: one message per cell, in column order.
    QTest::newRow("several cells")
        << QStringList { edit(ColVcc, ""),   edit(ColSize, "x"),  edit(ColManuf, "a,b"),
                         edit(ColType, "A"), edit(ColDelay, "-"), edit(ColJedec, "0x") }
        << QStringList { typeLengthMessage, manufMessage, sizeMessage }
        << QStringList { typeLengthMessage,        manufMessage, jedecMessage, sizeMessage,
                         decimalMessage(ColDelay), vccMessage }
        << QStringList();
    // Every column is wrong at once. Save objects to four cells: the three texts and the size. The
    // fuller check gives thirteen messages, one for each column, in column order and with none
    // hiding another.
    QTest::newRow("every cell") << QStringList { edit(ColType, ""),
                                                 edit(ColManuf, QString(40, 'm')),
                                                 edit(ColName, withZero("", "")),
                                                 edit(ColJedec, ""),
                                                 edit(ColSize, ""),
                                                 edit(ColBlockSize, ""),
                                                 edit(ColTypeHex, ""),
                                                 edit(ColAlgorithm, ""),
                                                 edit(ColDelay, ""),
                                                 edit(ColExtend, ""),
                                                 edit(ColEeprom, ""),
                                                 edit(ColEepromPages, ""),
                                                 edit(ColVcc, "") }
                                << QStringList { typeLengthMessage, manufMessage,
                                                 "IC Name: no zero characters", sizeMessage }
                                << QStringList { typeLengthMessage,
                                                 manufMessage,
                                                 "IC Name: no zero characters",
                                                 jedecMessage,
                                                 sizeMessage,
                                                 decimalMessage(ColBlockSize),
                                                 byteMessage(ColTypeHex),
                                                 byteMessage(ColAlgorithm),
                                                 decimalMessage(ColDelay),
                                                 byteMessage(ColExtend),
                                                 byteMessage(ColEeprom),
                                                 byteMessage(ColEepromPages),
                                                 vccMessage }
                                << QStringList();
}

void TestChipFormat::saveProblems_data()
{
    // The table has a column for each kind of check, and a test fetches only those it needs.
    problemCases();
}

void TestChipFormat::saveProblems()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, save);
    const chip_data c = editedRow(edits);
    const QVector<CellProblem> problems = ChipFormat::saveProblems(c);
    // Compares the complete list, so an extra message fails the test just like a missing one.
    QCOMPARE(describe(problems), save);
    // Save's problems are check problems too, with the same message.
    const QVector<CellProblem> checked = ChipFormat::checkProblems(c);
    // Whatever Save refuses must already be visible in the fuller check, or a save could fail over
    // a cell that was never marked.
    for (const CellProblem &p : problems)
        QVERIFY2(checked.contains(p), qPrintable(p.message));
    // A row Save accepts encodes and decodes back to the same type, manufacturer and name.
    if (problems.isEmpty()) {
        // Only the three texts and the size are compared, because Save also accepts rows whose
        // other cells can't be read and are written as a fallback value.
        char record[RecordSize];
        ChipFormat::encodeRecord(c, record);
        chip_data back;
        QVERIFY(decodeRecord(QByteArray(record, RecordSize), 0, &back));
        QCOMPARE(back.chipTypeTxt, c.chipTypeTxt);
        QCOMPARE(back.chipManuf, c.chipManuf);
        QCOMPARE(back.chipName, c.chipName);
        quint32 capacity = 0;
        QVERIFY(ChipFormat::parseSizeText(c.chipSize, &capacity));
        // Both sides are brought to the form the decoder prints: "16M" parses to 16777216, prints
        // as "16 M", and that is what the record gives back.
        QCOMPARE(ChipFormat::sizeConvert(capacity), back.chipSize);
    }
}

void TestChipFormat::checkProblems_data()
{
    problemCases();
}

void TestChipFormat::checkProblems()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, check);
    const chip_data c = editedRow(edits);
    const QVector<CellProblem> problems = ChipFormat::checkProblems(c);
    QCOMPARE(describe(problems), check);
    // cellProblem is the same check, one cell at a time.
    int next = 0;
    // Walks over the columns with next pointing at the first problem not yet met. This works only
    // if the problems are in column order with at most one per cell, so the loop checks that as
    // well. A column without a problem must give an empty message.
    for (int column = 0; column < ColumnCount; ++column) {
        const QString message = cellProblem(c, column);
        if (next < problems.size() && problems.at(next).column == column) {
            QCOMPARE(message, problems.at(next).message);
            ++next;
        } else {
            QCOMPARE(message, QString());
        }
    }
    // A row without check problems reads back as its texts say, in the form the table shows.
    if (problems.isEmpty()) {
        // Fetched only here, since the rows with problems leave the column empty. The expected
        // texts are edits too, so the cells not named are compared with those of the valid row.
        QFETCH(QStringList, readBack);
        char record[RecordSize];
        ChipFormat::encodeRecord(c, record);
        chip_data back;
        QVERIFY(decodeRecord(QByteArray(record, RecordSize), 0, &back));
        QCOMPARE(back.toColumns(), editedRow(readBack).toColumns());
    }
}

void TestChipFormat::decodedTextsHaveNoProblemsButOddTypes()
{
    QVector<GeneratedRow> generated;
    // Uses the same seed as the round trip, so these are its first 3000 records. They keep within
    // the text limits, which is why none of them may draw a message from Save.
    const QVector<chip_data> rows = decodeDatabase(generatedDatabase(3000, &generated));
    QCOMPARE(rows.size(), 3000);
    for (const chip_data &c : rows) {
        QCOMPARE(describe(ChipFormat::saveProblems(c)), QStringList());
        // The generator gives every sixth record a type outside the list. Such a type can be
        // saved, so it is a message of the fuller check and of nothing else.
        const QStringList expected
            = isChipType(c.chipTypeTxt) ? QStringList() : QStringList { typeListMessage };
        QCOMPARE(describe(ChipFormat::checkProblems(c)), expected);
    }
    // A decoded VCC code above 2 leaves the VCC cell empty, which Save would write as 3.3 V.
    chip_data c;
    QVERIFY(decodeRecord(RecordBytes(winbondRecord()).byte(67, 7), 0, &c));
    QCOMPARE(describe(ChipFormat::checkProblems(c)), QStringList { vccMessage });
    // A decoded text of more than 47 bytes joined is refused by Save.
    QVERIFY(
        decodeRecord(RecordBytes(winbondRecord()).text("SPI_FLASH,Winbond," + QByteArray(30, 'n')), 0, &c));
    // The name fills the text area to its last byte and runs on into the JEDEC bytes 18 40 EF
    // until the zero at offset 51. The decoded name is therefore longer than the 30 letters, and
    // the joined text is past 47 bytes.
    QCOMPARE(describe(ChipFormat::saveProblems(c)), QStringList { joinedMessage });
}

// ---- typed input and the saved form ----

void TestChipFormat::typedTextIsStoredInTheFieldsForm_data()
{
    // A typed text that is understood is stored in the form the decoder would print. One that
    // isn't is stored as typed, so that the cell check can report it and nothing is guessed.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the typed text itself when it is not understood

    QTest::newRow("jedec lower case") << int(ColJedec) << "ef4018"
                                      << "0xEF4018";
    QTest::newRow("jedec grouped") << int(ColJedec) << "EF 40 18"
                                   << "0xEF4018";
    QTest::newRow("jedec lower-case prefix") << int(ColJedec) << "0xef4018"
                                             << "0xEF4018";
    QTest::newRow("jedec upper-case prefix") << int(ColJedec) << "0XC22017"
                                             << "0xC22017";
    QTest::newRow("jedec each group prefixed") << int(ColJedec) << " 0xC2 0x20 0x17 "
                                               << "0xC22017";
    QTest::newRow("jedec in its form") << int(ColJedec) << "0xEF4018"
                                       << "0xEF4018";
    // Too few digits for the three bytes. The text isn't filled up, since it can't be known which
    // byte is missing.
    QTest::newRow("jedec four digits") << int(ColJedec) << "EF40"
                                       << "EF40";
    QTest::newRow("jedec eight digits") << int(ColJedec) << "0xEF401800"
                                        << "0xEF401800";
    QTest::newRow("jedec not hex") << int(ColJedec) << "EF40G8"
                                   << "EF40G8";
    // Blanks and repeated prefixes may stand between bytes but not inside one: here the pair would
    // be split into 4 and 0.
    QTest::newRow("jedec split digit pair") << int(ColJedec) << "0xEF4 0x018"
                                            << "0xEF4 0x018";

    QTest::newRow("size byte count") << int(ColSize) << "2097152"
                                     << "2 M";
    // 0x100000 is 1048576 bytes, which is 1 M. A number without a unit is a count of bytes, in
    // decimal or hexadecimal, as long as it fits in 32 bits; nine hex digits don't.
    QTest::newRow("size as a hexadecimal byte count") << int(ColSize) << "0x100000"
                                                      << "1 M";
    QTest::newRow("size as a hexadecimal byte count of 1536") << int(ColSize) << "0X600"
                                                              << "1536 B";
    QTest::newRow("size hexadecimal, too many digits") << int(ColSize) << "0x100000000"
                                                       << "0x100000000";
    QTest::newRow("size K without blank") << int(ColSize) << "2048K"
                                          << "2 M";
    QTest::newRow("size MB") << int(ColSize) << "2 MB"
                             << "2 M";
    QTest::newRow("size MiB") << int(ColSize) << "2MiB"
                              << "2 M";
    // Units written as bit are divided by eight: 16 Mbit are 2 M bytes, 512 kbit are 64 K, and 1
    // Kbits is 1024 / 8 = 128 bytes.
    QTest::newRow("size Mbit") << int(ColSize) << "16 Mbit"
                               << "2 M";
    QTest::newRow("size kbit") << int(ColSize) << "512 kbit"
                               << "64 K";
    QTest::newRow("size Kbits") << int(ColSize) << "1 Kbits"
                                << "128 B";
    QTest::newRow("size lower-case unit") << int(ColSize) << "16 m"
                                          << "16 M";
    QTest::newRow("size bytes word") << int(ColSize) << "1536 bytes"
                                     << "1536 B";
    // A fraction is accepted when it comes to a whole number of bytes: 1.5 * 1048576 is 1572864,
    // or 1536 K. 0.3 K would be 307.2 bytes and is left as typed.
    QTest::newRow("size whole fraction") << int(ColSize) << "1.5 M"
                                         << "1536 K";
    QTest::newRow("size kB of a DataFlash") << int(ColSize) << "1056 kB"
                                            << "1056 K";
    QTest::newRow("size G") << int(ColSize) << "1 GB"
                            << "1024 M";
    QTest::newRow("size zero") << int(ColSize) << "0"
                               << "0 B";
    QTest::newRow("size largest") << int(ColSize) << "4294967295"
                                  << "4294967295 B";
    QTest::newRow("size in its form") << int(ColSize) << "512 K"
                                      << "512 K";
    // 4 G is 2^32, one more than the largest capacity the field can hold, so the text is kept and
    // not wrapped to 0.
    QTest::newRow("size too large") << int(ColSize) << "4 G"
                                    << "4 G";
    // Twelve bits are one and a half bytes, which no capacity can express.
    QTest::newRow("size bits not whole bytes") << int(ColSize) << "12 bit"
                                               << "12 bit";
    QTest::newRow("size fraction not whole") << int(ColSize) << "0.3 K"
                                             << "0.3 K";
    // Mb could mean bits or bytes, a factor of eight, so it is kept as typed. Mbit and MB are
    // clear and are converted.
    QTest::newRow("size Mb bits or bytes") << int(ColSize) << "16 Mb"
                                           << "16 Mb";
    // The comma may separate thousands or decimals, so a size with one isn't taken. For VCC a
    // decimal comma is accepted, because only three voltages are possible.
    QTest::newRow("size comma") << int(ColSize) << "2,048 K"
                                << "2,048 K";
    QTest::newRow("size negative") << int(ColSize) << "-1 K"
                                   << "-1 K";
    QTest::newRow("size unknown unit") << int(ColSize) << "2 T"
                                       << "2 T";
    QTest::newRow("size words") << int(ColSize) << "big"
                                << "big";
    QTest::newRow("size empty") << int(ColSize) << ""
                                << "";

    QTest::newRow("vcc 3.3") << int(ColVcc) << "3.3"
                             << "3.3 V";
    QTest::newRow("vcc 3V3") << int(ColVcc) << "3V3"
                             << "3.3 V";
    QTest::newRow("vcc 1.8") << int(ColVcc) << "1.8"
                             << "1.8 V";
    QTest::newRow("vcc 1v8") << int(ColVcc) << "1v8"
                             << "1.8 V";
    QTest::newRow("vcc 5") << int(ColVcc) << "5"
                           << "5.0 V";
    QTest::newRow("vcc 5V") << int(ColVcc) << "5V"
                            << "5.0 V";
    QTest::newRow("vcc decimal comma") << int(ColVcc) << "3,3 v"
                                       << "3.3 V";
    QTest::newRow("vcc 5.0V") << int(ColVcc) << "5.0V"
                              << "5.0 V";
    QTest::newRow("vcc in its form") << int(ColVcc) << "1.8 V"
                                     << "1.8 V";
    // A real voltage, but none of the three the field has a code for. It stays as typed, as does
    // 3.35, which isn't rounded to 3.3.
    QTest::newRow("vcc 2.5") << int(ColVcc) << "2.5"
                             << "2.5";
    QTest::newRow("vcc 3.35") << int(ColVcc) << "3.35"
                              << "3.35";
    QTest::newRow("vcc 33") << int(ColVcc) << "33"
                            << "33";
    QTest::newRow("vcc V alone") << int(ColVcc) << "V"
                                 << "V";
    QTest::newRow("vcc two units") << int(ColVcc) << "3V3V"
                                   << "3V3V";

    // A single typed digit is the value itself, so f becomes 0x0F. Stored as "0xf" it would be
    // encoded with the digit in the high place, as 0xF0.
    QTest::newRow("type hex one digit") << int(ColTypeHex) << "f"
                                        << "0x0F";
    QTest::newRow("algorithm prefixed one digit") << int(ColAlgorithm) << "0xf"
                                                  << "0x0F";
    QTest::newRow("extend two digits") << int(ColExtend) << "0F"
                                       << "0x0F";
    QTest::newRow("eeprom upper-case prefix") << int(ColEeprom) << "0XAB"
                                              << "0xAB";
    QTest::newRow("pages blanks") << int(ColEepromPages) << " 3 "
                                  << "0x03";
    QTest::newRow("byte three digits") << int(ColTypeHex) << "100"
                                       << "100";
    QTest::newRow("byte prefix alone") << int(ColAlgorithm) << "0x"
                                       << "0x";
    QTest::newRow("byte not hex") << int(ColExtend) << "0xZZ"
                                  << "0xZZ";

    QTest::newRow("block size 264") << int(ColBlockSize) << "264"
                                    << "264";
    // Blanks around the number and leading zeros are dropped. 65536 below doesn't fit in 16 bits
    // and stays as typed, for the check to report.
    QTest::newRow("block size leading zeros") << int(ColBlockSize) << " 0064"
                                              << "64";
    QTest::newRow("block size 65536") << int(ColBlockSize) << "65536"
                                      << "65536";
    QTest::newRow("delay negative") << int(ColDelay) << "-5"
                                    << "-5";
    QTest::newRow("delay 0") << int(ColDelay) << "0"
                             << "0";

    // A known type is found regardless of case and surrounding blanks and stored in its listed
    // spelling. An unknown one is left alone, because other types can be saved as well.
    QTest::newRow("type lower case") << int(ColType) << "spi_flash"
                                     << "SPI_FLASH";
    QTest::newRow("type mixed case") << int(ColType) << " 93_Eeprom"
                                     << "93_EEPROM";
    QTest::newRow("type unknown") << int(ColType) << "SPI_NAND"
                                  << "SPI_NAND";

    // The two free text columns are stored exactly as typed, blanks included. Even a text that
    // looks like a JEDEC number isn't converted in the name.
    QTest::newRow("manufacturer free text") << int(ColManuf) << " winbond "
                                            << " winbond ";
    QTest::newRow("name free text") << int(ColName) << "ef4018"
                                    << "ef4018";
}

void TestChipFormat::typedTextIsStoredInTheFieldsForm()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(typedCellText(column, typed), stored);
    // value(0) gives an empty record if nothing was decoded, where at(0) would stop the run. The
    // row starts without problems, so a message for the column comes from the stored text.
    chip_data c = decodeDatabase(winbondRecord()).value(0);
    c.column(column) = stored;
    // What is understood is stored in a form that the cell check passes; a stored text the check
    // passes reads back as it is and is taken again unchanged.
    if (stored != typed)
        QCOMPARE(cellProblem(c, column), QString());
    // Not every unchanged text passes: "EF40" is stored as typed and stays a problem. For those
    // that pass, saving and entering them again must change nothing, or opening and leaving a cell
    // would alter it.
    if (cellProblem(c, column).isEmpty()) {
        QCOMPARE(savedForm(c).column(column), stored);
        QCOMPARE(typedCellText(column, stored), stored);
    }
}

void TestChipFormat::savedFormIsWhatTheReopenedFileShows_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    // Without the prefix the encoder writes zeros, and these read back as "0x000000". This table
    // shows what becomes of texts that were not turned into the field's form first.
    QTest::newRow("short jedec") << int(ColJedec) << "EF40"
                                 << "0x000000";
    QTest::newRow("lower-case jedec") << int(ColJedec) << "0xef4018"
                                      << "0xEF4018";
    // The 16-bit field keeps the number modulo 65536, and 65536 - 5 is 65531.
    QTest::newRow("negative delay") << int(ColDelay) << "-5"
                                    << "65531";
    QTest::newRow("delay past 16 bits") << int(ColDelay) << "70000"
                                        << "4464";
    QTest::newRow("block size not a number") << int(ColBlockSize) << "abc"
                                             << "0";
    QTest::newRow("vcc without blank") << int(ColVcc) << "1.8V"
                                       << "3.3 V";
    QTest::newRow("byte of one digit") << int(ColTypeHex) << "0x1"
                                       << "0x10";
    // Z has the code 90, and 90 * 16 + 90 is 1530 or 0x5FA, of which the low byte FA is stored.
    QTest::newRow("byte not hex") << int(ColAlgorithm) << "0xZZ"
                                  << "0xFA";
    QTest::newRow("size lower-case unit") << int(ColSize) << "2 k"
                                          << "2 K";
    QTest::newRow("unknown type") << int(ColType) << "SPI_NAND"
                                  << "SPI_NAND";
}

void TestChipFormat::savedFormIsWhatTheReopenedFileShows()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    chip_data c = decodeDatabase(winbondRecord()).value(0);
    // Kept to show that the round trip through the record changes the edited column and no other.
    const chip_data original = c;
    c.column(column) = text;
    const chip_data saved = savedForm(c);
    QCOMPARE(saved.column(column), readBack);
    for (int other = 0; other < ColumnCount; ++other) {
        if (other != column)
            QCOMPARE(saved.column(other), original.column(other));
    }
    // The same bytes as Save writes for the row.
    QCOMPARE(encodeDatabase({ saved }), encodeDatabase({ c }));
}

void TestChipFormat::textsThatWereNotUtf8AreProblemsOfTheirCell_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("saveRefuses");
    // Cyrillic names stored as CP1251 bytes: "Привет" and "АБ".
    QTest::newRow("type") << QByteArray("\xc0\xc1,Winbond,W25Q128") << int(ColType) << QStringList();
    QTest::newRow("manufacturer") << QByteArray("SPI_FLASH,\xcf\xf0\xe8\xe2\xe5\xf2,W25Q128") << int(ColManuf)
                                  << QStringList();
    QTest::newRow("name") << QByteArray("SPI_FLASH,Winbond,\xcf\xf0\xe8\xe2\xe5\xf2") << int(ColName)
                          << QStringList();
    // Each replacement character takes three bytes when saved: seven of them overfill the type.
    QTest::newRow("a type that its replacement characters make too long")
        << QByteArray("\xc0\xc1\xc2\xc3\xc4\xc5\xc6,Winbond,W25Q128") << int(ColType)
        << QStringList { QStringLiteral("Type: 2 to 16 bytes, no comma") };
}

void TestChipFormat::textsThatWereNotUtf8AreProblemsOfTheirCell()
{
    QFETCH(QByteArray, text);
    QFETCH(int, column);
    QFETCH(QStringList, saveRefuses);
    if (!localeIsUtf8())
        QSKIP("the byte counts of replacement characters hold for a UTF-8 locale");
    chip_data c;
    // The text is padded with zeros to 48 bytes, since text() doesn't clear what is behind it and
    // the end of the old name would otherwise stay in the record.
    QVERIFY(
        decodeRecord(RecordBytes(winbondRecord()).text(text + QByteArray(48 - text.size(), '\0')), 0, &c));
    QVERIFY(c.column(column).contains(QChar(0xFFFD)));
    QCOMPARE(describe(ChipFormat::saveProblems(c)), saveRefuses);
    // The message about the encoding appears only where Save has no objection of its own. A cell
    // that Save refuses keeps that message alone, in keeping with one message per cell.
    const QString message
        = QStringLiteral("text that was not UTF-8 in the file, shown with replacement characters");
    // A cell Save still takes is a problem of its own, which the question before Save lists.
    QCOMPARE(describe(ChipFormat::checkProblems(c)),
             saveRefuses.isEmpty() ? QStringList { columnName(column) + QStringLiteral(": ") + message }
                                   : saveRefuses);
}

void TestChipFormat::damageIsFoundAndSaysWhatASaveDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("messages");

    // The messages count records from 0, so in the rows below the record that follows this one is
    // called record 1.
    const QByteArray rec = winbondRecord();
    const QByteArray end(RecordSize, '\0');
    QTest::newRow("a clean file") << rec + rec + end << 2 << QStringList();
    // 78 zero bytes follow the end record, not a whole number of records. Zeros there hold no
    // data, so nothing is lost and nothing is reported.
    QTest::newRow("zeros after the end record")
        << rec + end + end + QByteArray(10, '\0') << 1 << QStringList();
    QTest::newRow("records after an end record in the middle")
        << rec + end + rec + rec << 1
        << QStringList {
               "Record 1 is an end record, and the 136 bytes after it (2 records' worth) are not shown; "
               "a save drops them."
           };
    QTest::newRow("a few bytes after the end record")
        << rec + end + "abc" << 1
        << QStringList {
               "Record 1 is an end record, and the 3 bytes after it (less than one record's worth) are "
               "not shown; a save drops them."
           };
    // The 30 bytes include the whole text, which has 25, so only numbers are missing. Two rows
    // further down cut the record inside its texts and expect a different message.
    QTest::newRow("a partial last record")
        << rec + rec.left(30) << 2
        << QStringList {
               "Record 1 is only 30 of 68 bytes long; it is shown with zeros for the missing bytes, "
               "and a save writes it whole with those zeros."
           };
    // The record with the short type is dropped as well, so it is counted along with the record
    // and the end record behind it: 3 * 68 = 204 bytes. After a real end record only the bytes
    // behind it are counted.
    QTest::newRow("a one-byte type with records after it")
        << rec + RecordBytes(rec).text("X,Winbond,W25Q128").b + rec + end << 1
        << QStringList {
               "Record 1 has a type of fewer than two bytes, which ends the data there; it and the "
               "bytes after it, 204 in all (3 records' worth), are not shown, and a save drops them."
           };
    QTest::newRow("a one-byte type at the very end")
        << rec + RecordBytes(rec).text("X,Winbond,W25Q128").b.left(40) << 1
        << QStringList {
               "Record 1 has a type of fewer than two bytes, which ends the data there; it and the "
               "bytes after it, 40 in all (less than one record's worth), are not shown, and a save "
               "drops them."
           };
    // The three reserved offsets of one record are gathered in a single message and not reported
    // one by one.
    QTest::newRow("reserved bytes not zero")
        << rec + RecordBytes(rec).byte(51, 1).byte(63, 2).byte(65, 3).b + end << 2
        << QStringList {
               "Record 1 holds bytes that are not zero where nothing is read (offset 51, 63, 65); a "
               "save writes zeros there."
           };
    // The text takes offsets 0 to 24, the zero that ends the name is at 25 and "junk" lies at 26
    // to 29. Nothing reads those four bytes, and offsets next to each other are given as a range.
    QTest::newRow("bytes after the name in the text area")
        << RecordBytes(rec).text(QByteArray("SPI_FLASH,Winbond,W25Q128\0junk", 30)).b + end << 1
        << QStringList {
               "Record 0 holds bytes that are not zero where nothing is read (offset 26-29); a save "
               "writes zeros there."
           };
    // The new text is 24 bytes long, so the 8 at offset 24 is left over from the old name and
    // becomes part of this one. That is why no second message about unread bytes is expected.
    QTest::newRow("a name in CP1251")
        << rec + RecordBytes(rec).text("SPI_FLASH,Winbond,\xcf\xf0\xe8\xe2\xe5\xf2").b + end << 2
        << QStringList { "Record 1: the IC Name text is not UTF-8; it is shown with replacement characters, "
                         "and a save writes those instead of the original bytes." };
    // Without a comma the type part takes 16 bytes and the manufacturer part 32, so the name would
    // start at offset 50, inside the JEDEC bytes. With these at zero the name stays empty, and
    // only the missing commas are reported.
    const QByteArray noJedec = RecordBytes(rec).byte(48, 0).byte(49, 0).byte(50, 0).b;
    QTest::newRow("a type alone, without commas")
        << RecordBytes(noJedec).text(QByteArray("SPI_FLASH").leftJustified(48, '\0')).b + end << 1
        << QStringList {
               "Record 0 has no comma after its Type text: offset 9 holds a zero byte, and a save writes a "
               "comma there.",
               "Record 0 has no comma after its Manufacture text: offset 10 holds a zero byte, and a save "
               "writes a comma there."
           };
    // The type reads as "AB", so a save writes "AB,Winbond,W25" and the later texts move three
    // places forward. Offset 8 is missing from the message because it holds an n both before and
    // after: once the third letter of Winbond and once its fourth consonant position, shifted.
    QTest::newRow("a zero byte inside the type part")
        << RecordBytes(rec).text(QByteArray("AB\0CD,Winbond,W25", 18).leftJustified(48, '\0')).b + end << 1
        << QStringList {
               "Record 0 holds its texts in other places than a save writes them (offset 2-7, 9-16): "
               "they are shown as read, and a save writes them one after another, each ended by a "
               "comma."
           };
    // The 15 bytes are "SPI_FLASH,Winbo". A save adds the comma that ends the manufacturer at
    // offset 15; the comma after the type is already there.
    QTest::newRow("a last record cut inside its manufacturer")
        << rec + rec.left(15) << 2
        << QStringList { "Record 1 is only 15 of 68 bytes long, cut inside its texts; it is shown with zeros "
                         "for the missing bytes, and a save writes it whole with those zeros and the commas "
                         "that end its texts (offset 15)." };
    // Only the nine bytes of the type are left, so both commas are missing, and a save writes them
    // at offsets 9 and 10.
    QTest::newRow("a last record of its type alone")
        << rec + rec.left(9) << 2
        << QStringList {
               "Record 1 is only 9 of 68 bytes long, cut inside its texts; it is shown with zeros for "
               "the missing bytes, and a save writes it whole with those zeros and the commas that "
               "end its texts (offset 9-10)."
           };
    // Messages come in the order of the records and not grouped by kind. The 68 bytes after the
    // end record are counted and the end record itself is not.
    QTest::newRow("several kinds, in record order")
        << RecordBytes(rec).byte(63, 9).b + RecordBytes(rec).text("SPI_FLASH,\xff,W25Q128").b + end + rec << 2
        << QStringList {
               "Record 0 holds bytes that are not zero where nothing is read (offset 63); a save writes "
               "zeros there.",
               "Record 1: the Manufacture text is not UTF-8; it is shown with replacement characters, "
               "and a save writes those instead of the original bytes.",
               "Record 2 is an end record, and the 68 bytes after it (one record's worth) are not shown; a "
               "save drops them."
           };
}

void TestChipFormat::damageIsFoundAndSaysWhatASaveDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QStringList, messages);
    // The number of rows shown is checked together with the messages, since these say which
    // records are not shown.
    QCOMPARE(decodeDatabase(file).size(), rows);
    QStringList found;
    for (const Damage &d : findDamage(file))
        found << d.message();
    QCOMPARE(found, messages);
}

// A program may set another codec for the locale, and a Windows build has a code page: the file's
// texts stay UTF-8 both ways, and their lengths are counted in UTF-8 bytes. Qt 5 lets the test set
// a code page; Qt 6 keeps the locale's 8-bit text UTF-8 on Unix, and the test checks the rest.
void TestChipFormat::textsAreUtf8WhateverTheLocaleEncoding()
{
    // Qualifies the whole test: the code page has to be in force while the texts are decoded,
    // checked and encoded below, so the object must live until the end of the function.
    const QtCompat::LocaleCodePage cp1251("windows-1251");
    if (cp1251.isSet())
        QCOMPARE(QString(QChar(0x416)).toLocal8Bit(), QByteArray("\xC6")); // the code page is in force
    else
        QCOMPARE(QT_VERSION_MAJOR, 6);

    chip_data c = decodeDatabase(winbondRecord()).value(0);
    c.chipManuf = QString::fromUtf8("Миландр");
    c.chipName = QString::fromUtf8("К1636РР4У");
    QVERIFY(ChipFormat::saveProblems(c).isEmpty());
    const QByteArray file = encodeDatabase({ c });
    // 38 is the joined length in UTF-8: 10 bytes for the type and its comma, 14 for seven Cyrillic
    // letters, a comma, and 13 for a name of four Cyrillic letters and five digits. In CP1251 the
    // same text would be shorter.
    QCOMPARE(file.left(38), QByteArray("SPI_FLASH,") + c.chipManuf.toUtf8() + ',' + c.chipName.toUtf8());
    QCOMPARE(decodeDatabase(file), QVector<chip_data> { c });
    QVERIFY(findDamage(file).isEmpty());
    // Saving and reading back changes nothing in the row, so no text went through the locale's
    // encoding on either way.
    QCOMPARE(savedForm(c), c);

    // Sixteen two-byte letters fill the manufacturer's 32 bytes; a seventeenth is one too many.
    c.chipName.clear();
    // The name is emptied first so that the joined length stays at 10 + 32 + 1 = 43 bytes and the
    // manufacturer's own limit is the one that is reached.
    c.chipManuf = QString(16, QChar(0x416));
    QVERIFY(ChipFormat::saveProblems(c).isEmpty());
    c.chipManuf += QChar(0x416);
    QCOMPARE(describe(ChipFormat::saveProblems(c)), QStringList { manufMessage });
}

// Runs the tests without creating an application object, so a test added here can't rely on an
// event loop. The moc output is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_APPLESS_MAIN(TestChipFormat)

#include "tst_chip_format.moc"
