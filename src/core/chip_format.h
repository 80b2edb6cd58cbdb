// SPDX-License-Identifier: GPL-3.0-or-later
// The chip record and its text forms, and the binary .Dat database codec: 68-byte records closed by
// a terminator record of 68 zero bytes. QtCore only: colours are plain RGB values.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// One chip as the table shows it: thirteen texts, in record field order.
struct chip_data {
    QString chipManuf;
    QString chipTypeTxt;
    QString chipName;
    QString chipJedecID;
    QString chipSize;
    QString blockSize;
    QString chipTypeHex;
    QString algorithmCode;
    QString delay;
    QString extend;
    QString eeprom;
    QString eepromPages;
    QString chipVCC;

    // The field shown in table column c (column 0 is the type, column 1 the manufacturer). c must be
    // 0..12, as an index of a list must be in range.
    QString &column(int c);
    const QString &column(int c) const;
    QStringList toColumns() const;
    static chip_data fromColumns(const QStringList &columns);
    bool operator==(const chip_data &o) const { return toColumns() == o.toColumns(); }
};

namespace ChipFormat {

constexpr int RecordSize = 68;
constexpr int ColumnCount = 13;
constexpr int TextAreaSize = 48;
// The most rows a table may hold: a table keeps about 3.5 KB a row in memory, so this keeps one
// under about 4 GiB. The editor and chipdb both refuse databases of more records.
constexpr qint64 MaxRows = 1200000;
// The largest database file read: MaxRows records and the end record.
constexpr qint64 MaxDatBytes = (MaxRows + 1) * RecordSize;

enum Column {
    ColType = 0,
    ColManuf,
    ColName,
    ColJedec,
    ColSize,
    ColBlockSize,
    ColTypeHex,
    ColAlgorithm,
    ColDelay,
    ColExtend,
    ColEeprom,
    ColEepromPages,
    ColVcc
};

// How a column is edited in the window: as free text, or through one of the drop-down lists.
enum class Editor { Text, TypeList, BlockSizeList, PagesList, VccList };

// One table column: its header label ("\n" being a line break), its name on one line for messages,
// its text in the CSV header line, the chip_data field it shows, how it is edited, and its header
// tool tip (what the field holds, its form, an example), and the quick picks of its drop-down list
// ("|" between them; none for free text). Every list of columns is read from here; labels, names
// and tool tips are marked for translation (contexts ColumnLabel and ColumnHelp).
struct ColumnInfo {
    const char *label;
    const char *name;
    const char *csvName;
    QString chip_data::*field;
    Editor editor;
    const char *what;
    const char *form;
    const char *example;
    const char *choices = nullptr;
};

// Column order differs from field order in its first two entries. The tool tips say of codes whose
// meaning the editor does not know that they go to the programmer as they are, which is all the
// editor does with them.
inline constexpr ColumnInfo columnTable[ColumnCount] = {
    { QT_TRANSLATE_NOOP("ColumnLabel", "Type"), QT_TRANSLATE_NOOP("ColumnLabel", "Type"), "Type",
      &chip_data::chipTypeTxt, Editor::TypeList,
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "The chip type: how the programmer talks to the chip. The Type "
                        "cell takes the colour of its type."),
      QT_TRANSLATE_NOOP("ColumnHelp", "one of the chip types of the list."), "SPI_FLASH",
      "SPI_FLASH|25_EEPROM|93_EEPROM|24_EEPROM|95_EEPROM" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Manufacture"), QT_TRANSLATE_NOOP("ColumnLabel", "Manufacture"),
      "Manufacture", &chip_data::chipManuf, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The chip's manufacturer."),
      QT_TRANSLATE_NOOP("ColumnHelp", "free text of at most 32 bytes, without a comma."), "Winbond" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "IC Name"), QT_TRANSLATE_NOOP("ColumnLabel", "IC Name"), "IC Name",
      &chip_data::chipName, Editor::Text, QT_TRANSLATE_NOOP("ColumnHelp", "The chip's part name."),
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "free text; commas are allowed. Type, manufacturer and name "
                        "together take at most 47 bytes."),
      "W25Q64FV" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "JEDEC ID"), QT_TRANSLATE_NOOP("ColumnLabel", "JEDEC ID"), "JEDEC ID",
      &chip_data::chipJedecID, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The JEDEC identification the chip answers with."),
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "0x followed by six hexadecimal digits: manufacturer code, "
                        "memory type and capacity code."),
      "0xEF4017" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Size"), QT_TRANSLATE_NOOP("ColumnLabel", "Size"), "SIZE",
      &chip_data::chipSize, Editor::Text, QT_TRANSLATE_NOOP("ColumnHelp", "The chip's capacity."),
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "a whole number, a blank and B (bytes), K (1024 bytes) or M "
                        "(1048576 bytes)."),
      "8 M" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Block\nsize"), QT_TRANSLATE_NOOP("ColumnLabel", "Block size"),
      "Block size", &chip_data::blockSize, Editor::BlockSizeList,
      QT_TRANSLATE_NOOP("ColumnHelp", "The block size in bytes, passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "a whole number from 0 to 65535."), "256", "8|16|32|64|128|256" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Type\nHEX"), QT_TRANSLATE_NOOP("ColumnLabel", "Type HEX"), "Type HEX",
      &chip_data::chipTypeHex, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The type code, one byte passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Algo-\nrithm"), QT_TRANSLATE_NOOP("ColumnLabel", "Algorithm"),
      "Algorithm", &chip_data::algorithmCode, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The algorithm code, one byte passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Delay"), QT_TRANSLATE_NOOP("ColumnLabel", "Delay"), "Delay",
      &chip_data::delay, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The delay, passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "a whole number from 0 to 65535."), "0" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "Extend"), QT_TRANSLATE_NOOP("ColumnLabel", "Extend"), "Extend",
      &chip_data::extend, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The extend code, one byte passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM"), QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM"), "EEPROM",
      &chip_data::eeprom, Editor::Text,
      QT_TRANSLATE_NOOP("ColumnHelp", "The EEPROM code, one byte passed to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM\npages"), QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM pages"),
      "EEPROM pages", &chip_data::eepromPages, Editor::PagesList,
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "The EEPROM pages code: it stands for the number of EEPROM pages. What "
                        "number each code stands for is not known here, and every code is passed "
                        "to the programmer as it is."),
      QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00",
      "0x00|0x01|0x02|0x04" },
    { QT_TRANSLATE_NOOP("ColumnLabel", "VCC"), QT_TRANSLATE_NOOP("ColumnLabel", "VCC"), "VCC",
      &chip_data::chipVCC, Editor::VccList,
      QT_TRANSLATE_NOOP("ColumnHelp",
                        "The chip's supply voltage, saved as code 0 (3.3 V), 1 (1.8 V) "
                        "or 2 (5.0 V)."),
      QT_TRANSLATE_NOOP("ColumnHelp", "one of the voltages of the list."), "3.3 V", "5.0 V|3.3 V|1.8 V" },
};

// Table header labels, "\n" being a line break: "Type", "Manufacture", ..., "Block\nsize", ..., "VCC".
const QStringList &columnLabels();
// The label of a column on one line ("Block size", "Algorithm"), for messages.
QString columnName(int column);

// The quick picks of a column's drop-down list, in the order the list shows them; empty for a
// free-text column.
QStringList columnChoices(int column);

// "SPI_FLASH", "25_EEPROM", "93_EEPROM", "24_EEPROM", "95_EEPROM", in this order: the Type
// column's list.
const QStringList &chipTypes();
bool isChipType(const QString &text);
// A type text that Save writes so that it reads back: 2 to 16 bytes of UTF-8, without a comma or a
// zero character. Every chip type is one; so is a type of the user's own ("I2C_FRAM").
bool isSavableType(const QString &text);
// A colour as 0xRRGGBB, fully opaque.
using Rgb = quint32;
constexpr Rgb White = 0xFFFFFF;
// The type colour of a chip type text (exact, case-sensitive); false and no colour for any other text.
bool typeColour(const QString &type, Rgb *colour);
// The colour a Type cell takes after an edit: its type colour, white for any other text.
Rgb colourAfterEdit(const QString &type);

// Byte in two upper-case hexadecimal digits: 10 gives "0A".
QString bytePrint(unsigned char z);
// "0x" followed by bytePrint.
QString byteText(unsigned char z);
// A capacity as shown in the table: the largest of M, K and B of which it is a whole number
// ("16 M", "512 K", "1536 B", "1056 K", "2048 M").
QString sizeConvert(quint32 bytes);
// The hexadecimal digit pair number poz (0..2) after the "0x" of q; 0 for poz > 2. A missing
// character counts as 0; a character that is no hex digit counts as its own Latin-1 code.
unsigned char dualDigitToByte(const QString &q, int poz);
// A size text: a whole number, an optional blank and a unit letter B, K or M in either case, whose
// value fits in 32 bits. False when the text is not of that form (*bytes is then 0). bytes may be null.
bool parseSizeText(const QString &text, quint32 *bytes);

// Decodes record k of a whole file into *out (every field starts empty). False at the end of the
// data: a type part of fewer than two bytes, or k past the end of the file; *out is then unchanged.
bool decodeRecord(const QByteArray &file, int k, chip_data *out);
// Every record up to the end-of-data record or the end of the file.
QVector<chip_data> decodeDatabase(const QByteArray &file);
// What the table cannot show of a database file, and so what a save would change: found record by
// record up to the end of the data.
struct Damage {
    enum Kind {
        BytesAfterEnd, // bytes that are not all zero after the end record
        ShortTypeEnd, // a record with data whose type part is shorter than two bytes ends the data
        PartialRecord, // the last record is cut short; its missing bytes read as zero
        ReservedBytes, // bytes that nothing reads (reserved, or unused in the text area) are not zero
        NotUtf8, // a text is not UTF-8
        MissingComma, // no comma ends the type or the manufacturer where a save writes one
        MovedText // texts are read from other places in the text area than a save writes them to
    };
    Kind kind;
    int record; // the record, which is the row of the table for every kind but the two data ends
    qint64 bytes; // the data ends: bytes from the record on (ShortTypeEnd) or after it (BytesAfterEnd);
                  // PartialRecord: the bytes the record has; MissingComma: the byte there instead
    int column; // NotUtf8: the column of the text; MissingComma: the text the comma would end
    QVector<int> offsets; // ReservedBytes, MovedText: the offsets in the record; MissingComma: the one;
                          // PartialRecord: past its end, where a save writes the commas ending texts
    // One sentence that says what is there and what a save does with it.
    QString message() const;
};
QVector<Damage> findDamage(const QByteArray &file);

// Writes one record into the 68 zero bytes at record. Texts are written in UTF-8, as they are read;
// the text area is never written past its 48 bytes.
void encodeRecord(const chip_data &c, char *record);
// 68 * (rows + 1) bytes: every row, then the terminator record.
QByteArray encodeDatabase(const QVector<chip_data> &rows);
// The same for the first count rows only.
QByteArray encodeDatabase(const QVector<chip_data> &rows, int count);

// A problem of one cell: the column and a phrase saying what the field expects, written to follow
// the column name and a colon ("Size: a whole number, a blank and B, K or M").
struct CellProblem {
    int column;
    QString message;
    bool operator==(const CellProblem &o) const { return column == o.column && message == o.message; }
};

// What makes Save refuse a row: texts that would not read back from the file. At most one problem
// per cell, in column order.
QVector<CellProblem> saveProblems(const chip_data &c);
// Every cell whose text is not in its field's text form: the save problems plus texts that Save
// would write as something other than what they say. At most one problem per cell, in column order.
// Texts produced by decoding a record are never problems, except the replacement characters of a
// text that was not UTF-8 in the file.
QVector<CellProblem> checkProblems(const chip_data &c);
// The check of one cell, given its whole row (the joined-length rule sits on the IC Name cell and
// reads three cells). Empty when the cell is fine.
QString cellProblem(const chip_data &c, int column);

// What a cell stores when a user types text into table column `column`: the field's own form for
// the forms people type (JEDEC ID "ef4018" or "EF 40 18" gives "0xEF4018"; Size "2097152", "2048K",
// "2 MB", "16 Mbit" or "0x200000" gives "2 M"; VCC "3V3" gives "3.3 V"; a byte field "f" gives "0x0F"), and
// the typed text itself when it is not understood or the column takes free text.
QString typedCellText(int column, const QString &typed);
// Two texts of table column `column` that say the same: equal, or equal once each is stored in the
// file's form as typing stores it (JEDEC ID "ef4016" and "0xEF4016", Size "16M" and "16 M"). Compare
// and the merges take them for one value in two spellings, never for a change.
bool sameValue(int column, const QString &a, const QString &b);
// The row as a reopened file shows it after a save: encoded and decoded again. A row that Save
// refuses may not read back at all; its texts are then given unchanged.
chip_data savedForm(const chip_data &c);

} // namespace ChipFormat
