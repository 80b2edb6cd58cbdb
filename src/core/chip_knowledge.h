// SPDX-License-Identifier: GPL-3.0-or-later
// What is known of chips beyond the table: the maker codes of JEDEC IDs with every name each maker
// is known by, the makers whose third ID byte gives the capacity, and what the rows of one Type
// share (the codes a new chip of that Type takes, and codes unlike all their siblings). QtCore only.
#pragma once

#include "chip_format.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace ChipKnowledge {

// ---- JEDEC IDs ----

// The bytes of a JEDEC ID text, first byte first: "0x" and one to three bytes as digit pairs
// ("0xEF", "0xEF40", "0xEF4018"), or one of the forms people type ("ef4018", "EF 40 18"). Empty
// when the text is none of these.
QByteArray jedecBytes(const QString &text);

// One maker code (the first byte of a JEDEC ID) and every name the code is known by, oldest first:
// makers were bought and renamed, and their parts kept the code.
struct MakerCode {
    quint8 code;
    QStringList names;
    // The third ID byte of the code's SPI flash is the capacity as a power of two (0x18: 2^24
    // bytes), as the makers' datasheets give it.
    bool capacityByte;
};
// The codes known here, in code order.
const QVector<MakerCode> &makerCodes();
// Every name of a maker code; empty for a code not known here.
QStringList makerNames(quint8 code);
// The makers of an ID's first byte; empty when the text has no first byte or its code is not known.
QStringList makersOfId(const QString &jedec);

// The capacity an ID's third byte gives, in bytes, for the makers whose datasheets give it as a
// power of two, and only for the bytes where they all agree (0x10, 64 K, to 0x19, 32 M; above that
// each maker counts differently). False, with *bytes 0, for any other ID, or one of fewer than
// three bytes. bytes and capacityByte may be null.
bool capacityFromId(const QString &jedec, quint32 *bytes, quint8 *capacityByte = nullptr);

// ---- What the rows of a Type share ----

// The columns whose texts the rows of one Type share as their programmer codes: Type HEX,
// Algorithm, Delay, Extend, EEPROM, EEPROM pages and VCC, in column order.
const QVector<int> &codeColumns();
bool isCodeColumn(int column);

// How the rows of a table are read: the text of a row's cell in a table column.
using CellText = std::function<QString(int row, int column)>;

// The row whose codes a new chip of a Type takes: the closest row of the Type, which is one of the
// same Manufacture (compared without regard to letter case and blanks at the ends) if there is
// one, else any of the Type; among those the one of the nearest Size (as a factor: 64 K is as near
// to 32 K as to 128 K), the earlier row on a tie, the first when the Size is not a size text. When every row
// of the Type holds the same codes, they are what the rows share, and the closest row holds them too.
struct CodeSource {
    int row = -1; // -1 when no row has the Type
    int typeRows = 0; // the rows of the Type that were looked at
    bool shared = false; // every one of them holds the same codes
    bool sameManufacturer = false; // the row has the Manufacture asked for
};
// except: a row to leave out (the row whose Type changed), or -1.
CodeSource codeSource(int rowCount, const CellText &text, const QString &type, const QString &manufacturer,
                      const QString &size, int except = -1);

// A code cell unlike all its siblings: the rows of its Type other than its own are at least
// MinSiblings, all of them hold one text in this column, and this row holds another.
constexpr int MinSiblings = 3;
struct Hint {
    int row;
    int column;
    QString type;
    QString shared; // what every other row of the Type holds
    bool operator==(const Hint &o) const
    {
        return row == o.row && column == o.column && type == o.type && shared == o.shared;
    }
};

// What the hint says, to follow the column's name and a colon: "every other 24_EEPROM row has 0x01".
QString hintMessage(const Hint &hint);

// Every hint of a table, in row order and in column order within a row. Time in proportion to
// the rows.
QVector<Hint> siblingHints(int rowCount, const CellText &text);
QVector<Hint> siblingHints(const QVector<chip_data> &rows);

} // namespace ChipKnowledge
