// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures shared by the tests: raw records built byte by byte, generated databases of every chip
// type, and files in a temporary folder.
#pragma once

#include "chip_format.h"
#include "csv_format.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

namespace TestData {

struct Raw {
    QByteArray text; // type,manufacturer,name
    quint32 jedec = 0; // 0xMMIIss: manufacturer, id, size code
    quint32 size = 0;
    quint16 block = 0;
    quint8 typeHex = 0;
    quint8 algorithm = 0;
    quint16 delay = 0;
    quint8 extend = 0;
    quint8 eeprom = 0;
    quint8 pages = 0;
    quint8 vcc = 0;
};

inline QByteArray record(const Raw &r)
{
    QByteArray b(ChipFormat::RecordSize, '\0');
    for (int i = 0; i < r.text.size() && i < ChipFormat::TextAreaSize; ++i)
        b[i] = r.text.at(i);
    b[48] = char(r.jedec & 0xff);
    b[49] = char((r.jedec >> 8) & 0xff);
    b[50] = char((r.jedec >> 16) & 0xff);
    for (int i = 0; i < 4; ++i)
        b[52 + i] = char((r.size >> (8 * i)) & 0xff);
    b[56] = char(r.block & 0xff);
    b[57] = char(r.block >> 8);
    b[58] = char(r.typeHex);
    b[59] = char(r.algorithm);
    b[60] = char(r.delay & 0xff);
    b[61] = char(r.delay >> 8);
    b[62] = char(r.extend);
    b[64] = char(r.eeprom);
    b[66] = char(r.pages);
    b[67] = char(r.vcc);
    return b;
}

inline QByteArray terminator()
{
    return QByteArray(ChipFormat::RecordSize, '\0');
}

// The CSV header line as the exports write it, without its line feed: spelled out here rather
// than taken from the code.
inline const char *const csvHeaderLabels = "Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type "
                                           "HEX;Algorithm;Delay;Extend;EEPROM;EEPROM pages;VCC";

// One record with every field set to something other than zero, so that a byte that should have
// been written as zero, or left alone, shows.
inline Raw baseRaw(const QByteArray &name = "W25")
{
    Raw r;
    r.text = "SPI_FLASH,Winbond," + name;
    r.jedec = 0xC22017;
    r.size = 8u << 20;
    r.block = 256;
    r.typeHex = 0x11;
    r.algorithm = 0x22;
    r.delay = 1000;
    r.extend = 0x33;
    r.eeprom = 0x44;
    r.pages = 0x55;
    r.vcc = 1;
    return r;
}

// Three such records, W25, W26 and W27, and the terminator.
inline QByteArray threeRecords()
{
    return record(baseRaw("W25")) + record(baseRaw("W26")) + record(baseRaw("W27")) + terminator();
}

// The first `count` of six chips, one of every type and, at row 2, one of no known type (its Type
// cell opens without a background), followed by the terminator.
inline QByteArray sixChips(const QByteArray &firstName = "W25Q64", int count = 6)
{
    Raw a;
    a.text = "SPI_FLASH,Winbond," + firstName;
    a.jedec = 0xEF4017;
    a.size = 8u << 20;
    a.block = 256;
    Raw b;
    b.text = "24_EEPROM,Atmel,24C02";
    b.size = 256;
    b.block = 8;
    b.typeHex = 3;
    b.vcc = 2;
    Raw c;
    c.text = "XX_UNKNOWN,Nobody,Thing";
    c.vcc = 1;
    Raw d;
    d.text = "93_EEPROM,Microchip,93LC46";
    d.size = 128;
    d.typeHex = 2;
    d.algorithm = 0x11;
    Raw e;
    e.text = "25_EEPROM,ST,M25P05";
    e.jedec = 0x202010;
    e.size = 65536;
    e.pages = 1;
    Raw f;
    f.text = "95_EEPROM,ST,M95080";
    f.size = 1024;
    f.delay = 5;
    QByteArray file;
    for (const Raw &r : { a, b, c, d, e, f }) {
        if (count-- > 0)
            file += record(r);
    }
    return file + terminator();
}

// n rows of every chip type in turn, with varied texts in the forms the table shows.
inline QVector<chip_data> generatedChips(int n)
{
    static const char *const manufacturers[]
        = { "Winbond", "Macronix", "GigaDevice", "Atmel", "Microchip", "ST", "ISSI", "Catalyst" };
    static const quint32 sizes[]
        = { 256, 512, 1024, 2048, 65536, 524288, 1048576, 4194304, 16777216, 1536, 1081344, 0x80000000u };
    static const char *const vccs[] = { "3.3 V", "1.8 V", "5.0 V" };
    QVector<chip_data> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        chip_data c;
        c.chipTypeTxt = ChipFormat::chipTypes().at(i % 5);
        c.chipManuf = QString::fromLatin1(manufacturers[i % 8]);
        c.chipName = QStringLiteral("PART%1-%2").arg(i).arg(i % 7 == 0 ? QStringLiteral("A,B") : QString());
        c.chipJedecID = QStringLiteral("0x") + ChipFormat::bytePrint(quint8(i * 7))
            + ChipFormat::bytePrint(quint8(0x40 + i % 3)) + ChipFormat::bytePrint(quint8(0x10 + i % 9));
        c.chipSize = ChipFormat::sizeConvert(sizes[i % 12]);
        c.blockSize = QString::number((i * 37) % 65536);
        c.chipTypeHex = ChipFormat::byteText(quint8(i % 5));
        c.algorithmCode = ChipFormat::byteText(quint8(i * 3));
        c.delay = QString::number((i * 11) % 1000);
        c.extend = ChipFormat::byteText(quint8(i % 2));
        c.eeprom = ChipFormat::byteText(quint8(i % 4));
        c.eepromPages = ChipFormat::byteText(quint8(i % 3));
        c.chipVCC = QString::fromLatin1(vccs[i % 3]);
        rows.append(c);
    }
    return rows;
}

// The CSV text the exports write for these rows, as UTF-8 bytes.
inline QByteArray csvBytes(const QVector<chip_data> &rows)
{
    QVector<QStringList> fields;
    fields.reserve(rows.size());
    for (const chip_data &c : rows)
        fields.append(c.toColumns());
    return CsvFormat::exportText(fields).toUtf8();
}

// The CSV line of one row, without its line feed.
inline QString csvLine(const chip_data &c)
{
    QString line = CsvFormat::rowLine(c.toColumns());
    line.chop(1);
    return line;
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A row written short: "NAME", "NAME=SIZE", "NAME@DELAY" or both ("NAME=SIZE@DELAY"), an SPI flash
// of Winbond; "93_EEPROM/NAME" for another type. Blanks around the name are kept, so that
// "W25Q32 " differs from "W25Q32" in its cell only.
inline chip_data chip(const QString &shortForm)
{
    QString name = shortForm;
    QString delay = QStringLiteral("0");
    QString size = QStringLiteral("4 M");
    QString type = QStringLiteral("SPI_FLASH");
    const int at = name.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        delay = name.mid(at + 1);
        name = name.left(at);
    }
    const int eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        size = name.mid(eq + 1);
        name = name.left(eq);
    }
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        type = name.left(slash);
        name = name.mid(slash + 1);
    }
    chip_data c;
    c.chipTypeTxt = type;
    c.chipManuf = QStringLiteral("Winbond");
    c.chipName = name;
    c.chipJedecID = QStringLiteral("0xEF4016");
    c.chipSize = size;
    c.blockSize = QStringLiteral("256");
    c.chipTypeHex = QStringLiteral("0x00");
    c.algorithmCode = QStringLiteral("0x00");
    c.delay = delay;
    c.extend = QStringLiteral("0x00");
    c.eeprom = QStringLiteral("0x00");
    c.eepromPages = QStringLiteral("0x00");
    c.chipVCC = QStringLiteral("3.3 V");
    return c;
}

} // namespace TestData
