// SPDX-License-Identifier: GPL-3.0-or-later
// The chip record's text forms and the .Dat record codec, with the cell checks that Save
// and the table use. Every conversion is total: texts that are not in their form give zeros.
#include "chip_format.h"

#include "utf8.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

bool validColumn(int c)
{
    return c >= 0 && c < ChipFormat::ColumnCount;
}

char hexDigit(unsigned v)
{
    return "0123456789ABCDEF"[v & 0xF];
}

bool isHexDigit(ushort u)
{
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

bool isDigit(ushort u)
{
    return u >= '0' && u <= '9';
}

// Decoding makes one byte text per code byte; sharing 256 ready texts saves an allocation each.
const std::array<QString, 256> &byteTexts()
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (unsigned i = 0; i < 256; ++i) {
            const char s[4] = { '0', 'x', hexDigit(i >> 4), hexDigit(i) };
            t[i] = QString::fromLatin1(s, 4);
        }
        return t;
    }();
    return table;
}

const QString &vccText(int code)
{
    static const QString texts[3]
        = { QStringLiteral("3.3 V"), QStringLiteral("1.8 V"), QStringLiteral("5.0 V") };
    return texts[code];
}

// The decimal form of v followed by a short suffix, built in one allocation.
QString decimal(quint32 v, const char *suffix = "")
{
    char buf[16];
    char *end = buf + sizeof buf;
    char *p = end;
    const std::size_t suffixLen = std::strlen(suffix);
    p -= suffixLen;
    std::memcpy(p, suffix, suffixLen);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    return QString::fromLatin1(p, int(end - p));
}

bool hasHexPrefix(const QString &t)
{
    return t.size() >= 2 && t.at(0) == QLatin1Char('0') && t.at(1) == QLatin1Char('x');
}

// "0x" (lower-case x, as Save requires) followed by exactly `digits` hexadecimal digits.
bool isHexText(const QString &t, int digits)
{
    if (t.size() != digits + 2 || !hasHexPrefix(t))
        return false;
    const QChar *d = t.constData();
    for (int i = 2; i < t.size(); ++i) {
        if (!isHexDigit(d[i].unicode()))
            return false;
    }
    return true;
}

// Digits only, of value 0..65535.
bool isDecimal16(const QString &t)
{
    if (t.isEmpty())
        return false;
    quint32 v = 0;
    for (QChar ch : t) {
        if (!isDigit(ch.unicode()))
            return false;
        v = v * 10 + (ch.unicode() - '0');
        if (v > 65535)
            return false;
    }
    return true;
}

// A decimal field as Save writes it: base-10 parse, 0 when it does not parse, low 16 bits.
quint16 decimalFieldValue(const QString &t)
{
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    return ok ? quint16(unsigned(v) & 0xFFFFu) : quint16(0);
}

// UTF-8 text of len bytes. QString::fromUtf8 drops one leading byte-order mark; keep every one, so
// that such a text is written back as the same bytes.
QString utf8Text(const unsigned char *p, int len)
{
    int boms = 0;
    while (len - 3 * boms >= 3 && p[3 * boms] == 0xEF && p[3 * boms + 1] == 0xBB && p[3 * boms + 2] == 0xBF)
        ++boms;
    const char *rest = reinterpret_cast<const char *>(p) + 3 * boms;
    if (boms == 0)
        return QString::fromUtf8(rest, len);
    QString s(boms, QChar(0xFEFF));
    s += QString::fromUtf8(rest, len - 3 * boms);
    return s;
}

void putLe16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void putLe32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// The most bytes decoding takes for each text of a record: the type part up to its comma, the
// manufacturer part up to its comma, the name up to its first zero byte.
constexpr int TypePartMax = 16;
constexpr int ManufPartMax = 32;
constexpr int NamePartMax = 48;
// The farthest offset decoding reads: a 16-byte type, its comma, a 32-byte manufacturer, its
// comma and a 48-byte name end at offset 97 (the parts may run on past the text area).
constexpr int ReadSpan = TypePartMax + 1 + ManufPartMax + 1 + NamePartMax;

// Where the three texts of a record lie, counted from its start.
struct TextLayout {
    bool end = false; // the record ends the data: a type part of fewer than two bytes
    int typePart = 0; // bytes of the type part, up to its comma or 16
    int typeLen = 0; // the type text: the type part up to its first zero byte
    int manufStart = 0;
    int manufPart = 0;
    int manufLen = 0;
    int nameStart = 0;
    int nameEnd = 0;
};

TextLayout layoutOf(const unsigned char *b)
{
    TextLayout t;
    int p = 0; // type part: at most 16 bytes, up to the first comma
    while (p < TypePartMax && b[p] != ',')
        ++p;
    if (p < 2 || b[1] == 0) {
        t.end = true; // end of the data
        return t;
    }
    t.typePart = p;
    while (t.typeLen < p && b[t.typeLen])
        ++t.typeLen;

    t.manufStart = p + 1; // manufacturer: at most 32 bytes, up to the first comma
    int q = t.manufStart;
    while (q < t.manufStart + ManufPartMax && b[q] != ',')
        ++q;
    t.manufPart = q - t.manufStart;
    while (t.manufStart + t.manufLen < q && b[t.manufStart + t.manufLen])
        ++t.manufLen;

    t.nameStart = q + 1; // name: at most 48 bytes, up to the first zero byte
    t.nameEnd = t.nameStart;
    while (t.nameEnd < t.nameStart + NamePartMax && b[t.nameEnd])
        ++t.nameEnd;
    return t;
}

// Decodes the record starting at byte `start` (< size) of data into *out, which is empty.
bool decodeAt(const char *data, qint64 size, qint64 start, chip_data *out)
{
    // Bytes past the end of the file read as zero: copy what is there into a zero-filled window.
    unsigned char b[ReadSpan] = {};
    const qint64 avail = size - start;
    std::memcpy(b, data + start, std::size_t(avail < ReadSpan ? avail : ReadSpan));

    const TextLayout t = layoutOf(b);
    if (t.end)
        return false;
    const int typeLen = t.typeLen;
    const int manufStart = t.manufStart;
    const int manufLen = t.manufLen;
    const int nameStart = t.nameStart;
    const int nameEnd = t.nameEnd;

    const std::array<QString, 256> &bytes = byteTexts();
    out->chipTypeTxt = utf8Text(b, typeLen);
    out->chipManuf = utf8Text(b + manufStart, manufLen);
    out->chipName = utf8Text(b + nameStart, nameEnd - nameStart);
    const char jedec[8] = { '0',
                            'x',
                            hexDigit(b[50] >> 4),
                            hexDigit(b[50]),
                            hexDigit(b[49] >> 4),
                            hexDigit(b[49]),
                            hexDigit(b[48] >> 4),
                            hexDigit(b[48]) };
    out->chipJedecID = QString::fromLatin1(jedec, 8);
    out->chipSize = ChipFormat::sizeConvert(quint32(b[52]) | quint32(b[53]) << 8 | quint32(b[54]) << 16
                                            | quint32(b[55]) << 24);
    out->blockSize = decimal(quint32(b[56]) | quint32(b[57]) << 8);
    out->chipTypeHex = bytes[b[58]];
    out->algorithmCode = bytes[b[59]];
    out->delay = decimal(quint32(b[60]) | quint32(b[61]) << 8);
    out->extend = bytes[b[62]];
    out->eeprom = bytes[b[64]];
    out->eepromPages = bytes[b[66]];
    if (b[67] <= 2)
        out->chipVCC = vccText(b[67]);
    return true;
}

// ---- cell rules, shared by saveProblems (Save's subset) and checkProblems ----

enum class RuleSet { Save, Check };

// The bytes of the text in UTF-8, counted without building them: a surrogate pair is four bytes, a
// lone surrogate three (as QString::toUtf8 writes its replacement).
int utf8ByteCount(const QString &t)
{
    int bytes = 0;
    const QChar *d = t.constData();
    const int n = t.size();
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode();
        if (u < 0x80) {
            bytes += 1;
        } else if (u < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && d[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

struct TextScan {
    int bytes = 0; // length in UTF-8, as a save writes the text
    bool comma = false;
    bool zero = false;
    bool replacement = false; // U+FFFD: a byte sequence that was not UTF-8 in the file
};

TextScan scanText(const QString &t)
{
    TextScan s;
    bool ascii = true;
    for (QChar ch : t) {
        const ushort u = ch.unicode();
        if (u == 0)
            s.zero = true;
        else if (u == ',')
            s.comma = true;
        else if (u >= 0x80)
            ascii = false;
        if (u == 0xFFFD)
            s.replacement = true;
    }
    s.bytes = ascii ? t.size() : utf8ByteCount(t);
    return s;
}

// The type's length rule: 2 to 16 bytes without a comma, so that the type part reads back.
bool typeFits(const TextScan &s)
{
    return !s.comma && s.bytes >= 2 && s.bytes <= 16;
}

// What a field expects, as the cell checks say it to follow the column name and a colon;
// translatable like every text the user sees.
enum class Expects {
    NoZero,
    TypeLength,
    TypeList,
    Manufacturer,
    JoinedLength,
    Jedec,
    Size,
    Decimal,
    Byte,
    NotUtf8,
    Vcc
};

QString expects(Expects what)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("ChipFormat", "no zero characters"),
        QT_TRANSLATE_NOOP("ChipFormat", "2 to 16 bytes, no comma"),
        QT_TRANSLATE_NOOP("ChipFormat", "one of SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM"),
        QT_TRANSLATE_NOOP("ChipFormat", "at most 32 bytes, no comma"),
        QT_TRANSLATE_NOOP("ChipFormat", "type, manufacturer and name together at most 47 bytes"),
        QT_TRANSLATE_NOOP("ChipFormat", "0x followed by six hexadecimal digits"),
        QT_TRANSLATE_NOOP("ChipFormat", "a whole number, a blank and B, K or M"),
        QT_TRANSLATE_NOOP("ChipFormat", "a whole number from 0 to 65535"),
        QT_TRANSLATE_NOOP("ChipFormat", "0x followed by two hexadecimal digits"),
        QT_TRANSLATE_NOOP("ChipFormat",
                          "text that was not UTF-8 in the file, shown with replacement characters"),
        QT_TRANSLATE_NOOP("ChipFormat", "3.3 V, 1.8 V or 5.0 V"),
    };
    static_assert(sizeof texts / sizeof texts[0] == int(Expects::Vcc) + 1, "one text for each");
    return QCoreApplication::translate("ChipFormat", texts[int(what)]);
}

// The first rule of the set that the cell breaks, empty when none. The Save rules come first in
// every column, so a cell's check message is its save message whenever Save refuses it.
QString ruleProblem(const chip_data &c, int column, RuleSet set)
{
    const bool check = set == RuleSet::Check;
    switch (column) {
    case ChipFormat::ColType: {
        if (check && ChipFormat::isChipType(c.chipTypeTxt))
            return QString(); // the five types pass every Save rule
        const TextScan s = scanText(c.chipTypeTxt);
        if (s.zero)
            return expects(Expects::NoZero);
        if (!typeFits(s))
            return expects(Expects::TypeLength);
        if (check && s.replacement)
            return expects(Expects::NotUtf8);
        return check ? expects(Expects::TypeList) : QString();
    }
    case ChipFormat::ColManuf: {
        const TextScan s = scanText(c.chipManuf);
        if (s.zero)
            return expects(Expects::NoZero);
        if (s.comma || s.bytes > 32)
            return expects(Expects::Manufacturer);
        return check && s.replacement ? expects(Expects::NotUtf8) : QString();
    }
    case ChipFormat::ColName: {
        const TextScan s = scanText(c.chipName);
        if (s.zero)
            return expects(Expects::NoZero);
        if (scanText(c.chipTypeTxt).bytes + 1 + scanText(c.chipManuf).bytes + 1 + s.bytes > 47)
            return expects(Expects::JoinedLength);
        return check && s.replacement ? expects(Expects::NotUtf8) : QString();
    }
    case ChipFormat::ColSize:
        return ChipFormat::parseSizeText(c.chipSize, nullptr) ? QString() : expects(Expects::Size);
    default:
        break;
    }
    // A zero character in any other cell is no text either: a CSV file cannot hold it, so the table
    // would not come back through an export and an import.
    if (c.column(column).contains(QChar(0)))
        return expects(Expects::NoZero);
    if (!check)
        return QString();
    switch (column) {
    case ChipFormat::ColJedec:
        return isHexText(c.chipJedecID, 6) ? QString() : expects(Expects::Jedec);
    case ChipFormat::ColBlockSize:
    case ChipFormat::ColDelay:
        return isDecimal16(c.column(column)) ? QString() : expects(Expects::Decimal);
    case ChipFormat::ColTypeHex:
    case ChipFormat::ColAlgorithm:
    case ChipFormat::ColExtend:
    case ChipFormat::ColEeprom:
    case ChipFormat::ColEepromPages:
        return isHexText(c.column(column), 2) ? QString() : expects(Expects::Byte);
    case ChipFormat::ColVcc:
        for (int code = 0; code < 3; ++code) {
            if (c.chipVCC == vccText(code))
                return QString();
        }
        return expects(Expects::Vcc);
    default:
        return QString();
    }
}

QVector<ChipFormat::CellProblem> rowProblems(const chip_data &c, RuleSet set)
{
    QVector<ChipFormat::CellProblem> problems;
    for (int column = 0; column < ChipFormat::ColumnCount; ++column) {
        QString message = ruleProblem(c, column, set);
        if (!message.isEmpty())
            problems.append({ column, message });
    }
    return problems;
}

} // namespace

// ---- chip_data ----

QString &chip_data::column(int c)
{
    Q_ASSERT(validColumn(c));
    return this->*ChipFormat::columnTable[c].field;
}

const QString &chip_data::column(int c) const
{
    Q_ASSERT(validColumn(c));
    return this->*ChipFormat::columnTable[c].field;
}

QStringList chip_data::toColumns() const
{
    QStringList columns;
    columns.reserve(ChipFormat::ColumnCount);
    for (int c = 0; c < ChipFormat::ColumnCount; ++c)
        columns.append(this->*ChipFormat::columnTable[c].field);
    return columns;
}

chip_data chip_data::fromColumns(const QStringList &columns)
{
    chip_data d;
    const int n = qMin(columns.size(), int(ChipFormat::ColumnCount));
    for (int c = 0; c < n; ++c)
        d.*ChipFormat::columnTable[c].field = columns.at(c);
    return d;
}

namespace ChipFormat {

// ---- columns, types, colours ----

const QStringList &columnLabels()
{
    static const QStringList labels = [] {
        QStringList list;
        for (const ColumnInfo &info : columnTable)
            list.append(QString::fromLatin1(info.label));
        return list;
    }();
    return labels;
}

QString columnName(int column)
{
    if (!validColumn(column))
        return QString();
    return QString::fromLatin1(columnTable[column].name);
}

QStringList columnChoices(int column)
{
    if (column < 0 || column >= ColumnCount || !columnTable[column].choices)
        return QStringList();
    return QString::fromLatin1(columnTable[column].choices).split(QLatin1Char('|'));
}

const QStringList &chipTypes()
{
    static const QStringList types = columnChoices(ColType);
    return types;
}

bool isChipType(const QString &text)
{
    return chipTypes().contains(text, Qt::CaseSensitive);
}

bool isSavableType(const QString &text)
{
    const TextScan s = scanText(text);
    return !s.zero && typeFits(s);
}

bool typeColour(const QString &type, Rgb *colour)
{
    Rgb c;
    if (type == QLatin1String("SPI_FLASH"))
        c = 0xCCFFFF;
    else if (type == QLatin1String("24_EEPROM"))
        c = 0xFFFFCC;
    else if (type == QLatin1String("93_EEPROM"))
        c = 0xFFCCCC;
    else if (type == QLatin1String("95_EEPROM"))
        c = 0xCCFFCC;
    else if (type == QLatin1String("25_EEPROM"))
        c = 0xFFCCFF;
    else
        return false;
    if (colour)
        *colour = c;
    return true;
}

Rgb colourAfterEdit(const QString &type)
{
    Rgb c = White;
    typeColour(type, &c);
    return c;
}

// ---- field text forms ----

QString bytePrint(unsigned char z)
{
    const char s[2] = { hexDigit(z >> 4), hexDigit(z) };
    return QString::fromLatin1(s, 2);
}

QString byteText(unsigned char z)
{
    return byteTexts()[z];
}

QString sizeConvert(quint32 bytes)
{
    if (bytes != 0 && bytes % 1048576u == 0)
        return decimal(bytes / 1048576u, " M");
    if (bytes != 0 && bytes % 1024u == 0)
        return decimal(bytes / 1024u, " K");
    return decimal(bytes, " B");
}

unsigned char dualDigitToByte(const QString &q, int poz)
{
    if (poz > 2)
        return 0;
    auto value = [&q](int index) -> unsigned {
        if (index < 0 || index >= q.size())
            return 0; // the zero character
        const unsigned char code = static_cast<unsigned char>(q.at(index).toLatin1());
        if (code >= '0' && code <= '9')
            return code - '0';
        if (code >= 'A' && code <= 'F')
            return code - 'A' + 10;
        if (code >= 'a' && code <= 'f')
            return code - 'a' + 10;
        return code;
    };
    return static_cast<unsigned char>((value(2 * poz + 2) * 16 + value(2 * poz + 3)) & 0xFF);
}

bool parseSizeText(const QString &text, quint32 *bytes)
{
    if (bytes)
        *bytes = 0;
    const int n = text.size();
    if (n < 2)
        return false;
    const QChar *d = text.constData();
    quint64 unit;
    switch (d[n - 1].unicode()) {
    case 'B':
    case 'b':
        unit = 1;
        break;
    case 'K':
    case 'k':
        unit = 1024;
        break;
    case 'M':
    case 'm':
        unit = 1048576;
        break;
    default:
        return false;
    }
    int end = n - 1;
    if (d[end - 1] == QLatin1Char(' '))
        --end;
    if (end == 0)
        return false;
    quint64 value = 0;
    for (int i = 0; i < end; ++i) {
        const ushort u = d[i].unicode();
        if (!isDigit(u))
            return false;
        value = value * 10 + (u - '0');
        if (value > 0xFFFFFFFFu)
            return false;
    }
    value *= unit;
    if (value > 0xFFFFFFFFu)
        return false;
    if (bytes)
        *bytes = quint32(value);
    return true;
}

// ---- records ----

bool decodeRecord(const QByteArray &file, int k, chip_data *out)
{
    const qint64 start = qint64(k) * RecordSize;
    if (k < 0 || start >= file.size())
        return false;
    chip_data decoded;
    if (!decodeAt(file.constData(), file.size(), start, &decoded))
        return false;
    *out = std::move(decoded);
    return true;
}

QVector<chip_data> decodeDatabase(const QByteArray &file)
{
    QVector<chip_data> rows;
    const char *data = file.constData();
    const qint64 size = file.size();
    rows.reserve(int(size / RecordSize) + 1);
    for (qint64 start = 0; start < size; start += RecordSize) {
        chip_data c;
        if (!decodeAt(data, size, start, &c))
            break;
        rows.append(std::move(c));
    }
    return rows;
}

namespace {

// The bytes of a record that nothing reads, outside its text area: a save writes zeros there.
constexpr int ReservedOffsets[] = { 51, 63, 65 };

bool allZero(const char *p, qint64 n)
{
    for (qint64 i = 0; i < n; ++i) {
        if (p[i])
            return false;
    }
    return true;
}

// The record that ends the data (a type part shorter than two bytes) holds data of its own, or
// bytes follow it: the table shows neither, and a save drops them.
void findEndDamage(const char *record, qint64 avail, int k, QVector<Damage> *found)
{
    const qint64 inRecord = qMin<qint64>(avail, RecordSize);
    if (!allZero(record, inRecord))
        found->append({ Damage::ShortTypeEnd, k, avail, -1, {} });
    else if (!allZero(record + inRecord, avail - inRecord))
        found->append({ Damage::BytesAfterEnd, k, avail - inRecord, -1, {} });
}

void findNotUtf8(const unsigned char *b, const TextLayout &t, int k, QVector<Damage> *found)
{
    const struct {
        int column;
        int from;
        int len;
    } texts[3] = { { ColType, 0, t.typeLen },
                   { ColManuf, t.manufStart, t.manufLen },
                   { ColName, t.nameStart, t.nameEnd - t.nameStart } };
    for (const auto &text : texts) {
        if (!Utf8::isValid(b + text.from, text.len))
            found->append({ Damage::NotUtf8, k, 0, text.column, {} });
    }
}

// The text area as a save writes it back from the texts decoding read: the three texts, the first
// two each ended by a comma, then zeros.
struct SavedTextArea {
    unsigned char bytes[TextAreaSize] = {};
    int typeComma = 0; // where the comma ending the type goes
    int manufComma = 0; // where the comma ending the manufacturer goes
    bool fits = true; // false: the texts run past the area
};

SavedTextArea savedTextArea(const unsigned char *b, const TextLayout &t)
{
    SavedTextArea saved;
    int at = 0;
    auto put = [&](const unsigned char *p, int n) {
        const int take = qMin(n, TextAreaSize - at);
        std::memcpy(saved.bytes + at, p, std::size_t(take));
        at += take;
        if (take < n)
            saved.fits = false;
    };
    const unsigned char comma = ',';
    put(b, t.typeLen);
    saved.typeComma = at;
    put(&comma, 1);
    put(b + t.manufStart, t.manufLen);
    saved.manufComma = at;
    put(&comma, 1);
    put(b + t.nameStart, t.nameEnd - t.nameStart);
    return saved;
}

// The bytes of a record that decoding reads as text: the texts and the commas ending their parts.
std::array<bool, ReadSpan> textBytes(const unsigned char *b, const TextLayout &t)
{
    std::array<bool, ReadSpan> read {};
    auto mark = [&read](int from, int n) {
        for (int i = from; i < from + n; ++i)
            read[std::size_t(i)] = true;
    };
    mark(0, t.typeLen);
    mark(t.typePart, b[t.typePart] == ',' ? 1 : 0);
    mark(t.manufStart, t.manufLen);
    mark(t.manufStart + t.manufPart, b[t.manufStart + t.manufPart] == ',' ? 1 : 0);
    mark(t.nameStart, t.nameEnd - t.nameStart);
    return read;
}

// The offsets of a text area that hold other bytes than a save writes back, by what is there.
struct TextAreaChanges {
    QVector<int> pastEnd; // past where a record cut short ends: only the commas ending the texts
    QVector<int> unread; // bytes that nothing reads, where a save writes zeros
    QVector<int> moved; // texts read from other places than a save writes them to
};

// Compares the text area with what a save writes back; a missing comma is a damage of its own. Texts
// that run past the area are too long to save and are marked in their cells instead, and are not
// compared.
TextAreaChanges compareTextArea(const unsigned char *b, qint64 avail, const TextLayout &t, int k,
                                QVector<Damage> *found)
{
    TextAreaChanges changes;
    const SavedTextArea saved = savedTextArea(b, t);
    if (!saved.fits || t.nameEnd - t.nameStart >= NamePartMax)
        return changes;
    const std::array<bool, ReadSpan> read = textBytes(b, t);
    // A comma is missing when none ends the part at all; a comma elsewhere is moved text.
    const bool typeCommaMissing = b[t.typePart] != ',';
    const bool manufCommaMissing = b[t.manufStart + t.manufPart] != ',';
    for (int i = 0; i < TextAreaSize; ++i) {
        if (b[i] == saved.bytes[i])
            continue;
        if (i >= avail)
            changes.pastEnd.append(i);
        else if (i == saved.typeComma && typeCommaMissing)
            found->append({ Damage::MissingComma, k, b[i], ColType, { i } });
        else if (i == saved.manufComma && manufCommaMissing)
            found->append({ Damage::MissingComma, k, b[i], ColManuf, { i } });
        else if (!read[std::size_t(i)] && saved.bytes[i] == 0)
            changes.unread.append(i);
        else
            changes.moved.append(i);
    }
    return changes;
}

// What the table cannot show of a record that holds data. The window b holds the record's bytes,
// and zeros past the avail bytes the file has from its start.
void findRecordDamage(const unsigned char *b, qint64 avail, const TextLayout &t, int k,
                      QVector<Damage> *found)
{
    const int partial = avail < RecordSize ? found->size() : -1;
    if (partial >= 0)
        found->append({ Damage::PartialRecord, k, avail, -1, {} });
    findNotUtf8(b, t, k, found);
    TextAreaChanges changes = compareTextArea(b, avail, t, k, found);
    if (partial >= 0)
        (*found)[partial].offsets = changes.pastEnd;
    for (int reserved : ReservedOffsets) {
        if (b[reserved])
            changes.unread.append(reserved);
    }
    if (!changes.moved.isEmpty())
        found->append({ Damage::MovedText, k, changes.moved.size(), -1, changes.moved });
    if (!changes.unread.isEmpty())
        found->append({ Damage::ReservedBytes, k, changes.unread.size(), -1, changes.unread });
}

} // namespace

QVector<Damage> findDamage(const QByteArray &file)
{
    QVector<Damage> found;
    const char *data = file.constData();
    const qint64 size = file.size();
    for (qint64 start = 0, k = 0; start < size; start += RecordSize, ++k) {
        unsigned char b[ReadSpan] = {};
        const qint64 avail = size - start;
        std::memcpy(b, data + start, std::size_t(avail < ReadSpan ? avail : ReadSpan));
        const TextLayout t = layoutOf(b);
        if (t.end) {
            findEndDamage(data + start, avail, int(k), &found);
            break;
        }
        findRecordDamage(b, avail, t, int(k), &found);
    }
    return found;
}

namespace {

// "9-10, 51": the offsets in ascending order, runs joined.
QString offsetRanges(const QVector<int> &offsets)
{
    QStringList ranges;
    for (int i = 0; i < offsets.size();) {
        int j = i;
        while (j + 1 < offsets.size() && offsets.at(j + 1) == offsets.at(j) + 1)
            ++j;
        ranges << (i == j ? QString::number(offsets.at(i))
                          : QStringLiteral("%1-%2").arg(offsets.at(i)).arg(offsets.at(j)));
        i = j + 1;
    }
    return ranges.join(QLatin1String(", "));
}

} // namespace

QString Damage::message() const
{
    // The translation tools file these texts under the class they are written in.
    auto tr = [](const char *text) { return QCoreApplication::translate("ChipFormat::Damage", text); };
    auto worth = [](qint64 n) {
        const qint64 whole = n / RecordSize;
        const qint64 rest = n % RecordSize;
        if (whole == 0)
            return QCoreApplication::translate("ChipFormat", "less than one record's worth");
        if (whole == 1 && rest == 0)
            return QCoreApplication::translate("ChipFormat", "one record's worth");
        if (rest == 0)
            return QCoreApplication::translate("ChipFormat", "%L1 records' worth").arg(whole);
        return QCoreApplication::translate("ChipFormat", "%L1 records and %2 bytes' worth")
            .arg(whole)
            .arg(rest);
    };
    switch (kind) {
    case BytesAfterEnd:
        return tr("Record %1 is an end record, and the %L2 bytes after it (%3) are not shown; a save drops "
                  "them.")
            .arg(record)
            .arg(bytes)
            .arg(worth(bytes));
    case ShortTypeEnd:
        return tr("Record %1 has a type of fewer than two bytes, which ends the data there; it and the bytes "
                  "after it, %L2 in all (%3), are not shown, and a save drops them.")
            .arg(record)
            .arg(bytes)
            .arg(worth(bytes));
    case PartialRecord:
        if (!offsets.isEmpty())
            return tr("Record %1 is only %2 of %3 bytes long, cut inside its texts; it is shown with zeros "
                      "for "
                      "the missing bytes, and a save writes it whole with those zeros and the commas that "
                      "end "
                      "its texts (offset %4).")
                .arg(record)
                .arg(bytes)
                .arg(RecordSize)
                .arg(offsetRanges(offsets));
        return tr("Record %1 is only %2 of %3 bytes long; it is shown with zeros for the missing bytes, and "
                  "a "
                  "save writes it whole with those zeros.")
            .arg(record)
            .arg(bytes)
            .arg(RecordSize);
    case MissingComma:
        if (bytes == 0)
            return tr("Record %1 has no comma after its %2 text: offset %3 holds a zero byte, and a save "
                      "writes a comma there.")
                .arg(record)
                .arg(columnName(column))
                .arg(offsets.value(0));
        return tr("Record %1 has no comma after its %2 text: offset %3 holds the byte %4, and a save writes "
                  "a comma there.")
            .arg(record)
            .arg(columnName(column))
            .arg(offsets.value(0))
            .arg(byteText(static_cast<unsigned char>(bytes)));
    case MovedText:
        return tr("Record %1 holds its texts in other places than a save writes them (offset %2): they are "
                  "shown as read, and a save writes them one after another, each ended by a comma.")
            .arg(record)
            .arg(offsetRanges(offsets));
    case ReservedBytes:
        return tr("Record %1 holds bytes that are not zero where nothing is read (offset %2); a save writes "
                  "zeros there.")
            .arg(record)
            .arg(offsetRanges(offsets));
    case NotUtf8:
        return tr("Record %1: the %2 text is not UTF-8; it is shown with replacement characters, and a save "
                  "writes those instead of the original bytes.")
            .arg(record)
            .arg(columnName(column));
    }
    return QString();
}

void encodeRecord(const chip_data &c, char *record)
{
    std::memset(record, 0, RecordSize); // reserved bytes and the text area's fill

    // Type, manufacturer and name joined by commas, in UTF-8 as they are read back, whatever the
    // locale's encoding. Save refuses joined texts over 47 bytes; cutting at the text area keeps a
    // longer one out of the fixed fields.
    char *out = record;
    int room = TextAreaSize;
    auto put = [&out, &room](const QString &t) {
        const QChar *u = t.constData();
        const int n = t.size();
        bool ascii = true;
        for (int i = 0; i < n && ascii; ++i)
            ascii = u[i].unicode() < 0x80;
        if (ascii) { // UTF-8 writes these characters as themselves
            const int take = qMin(n, room);
            for (int i = 0; i < take; ++i)
                out[i] = char(u[i].unicode());
            out += take;
            room -= take;
            return;
        }
        const QByteArray bytes = t.toUtf8();
        const int take = qMin(bytes.size(), room);
        std::memcpy(out, bytes.constData(), std::size_t(take));
        out += take;
        room -= take;
    };
    auto comma = [&out, &room] {
        if (room > 0) {
            *out++ = ',';
            --room;
        }
    };
    put(c.chipTypeTxt);
    comma();
    put(c.chipManuf);
    comma();
    put(c.chipName);

    if (hasHexPrefix(c.chipJedecID)) {
        record[48] = char(dualDigitToByte(c.chipJedecID, 2));
        record[49] = char(dualDigitToByte(c.chipJedecID, 1));
        record[50] = char(dualDigitToByte(c.chipJedecID, 0));
    }
    quint32 capacity = 0;
    parseSizeText(c.chipSize, &capacity); // 0 when it does not parse
    putLe32(record + 52, capacity);
    putLe16(record + 56, decimalFieldValue(c.blockSize));
    auto byteField = [](const QString &t) { return hasHexPrefix(t) ? char(dualDigitToByte(t, 0)) : char(0); };
    record[58] = byteField(c.chipTypeHex);
    record[59] = byteField(c.algorithmCode);
    putLe16(record + 60, decimalFieldValue(c.delay));
    record[62] = byteField(c.extend);
    record[64] = byteField(c.eeprom);
    record[66] = byteField(c.eepromPages);
    for (int code = 0; code < 3; ++code) {
        if (c.chipVCC == vccText(code))
            record[67] = char(code);
    }
}

QByteArray encodeDatabase(const QVector<chip_data> &rows)
{
    return encodeDatabase(rows, rows.size());
}

QByteArray encodeDatabase(const QVector<chip_data> &rows, int count)
{
    count = qBound(0, count, rows.size());
    QByteArray image(RecordSize * (count + 1), '\0');
    char *p = image.data();
    for (int k = 0; k < count; ++k) {
        encodeRecord(rows.at(k), p);
        p += RecordSize;
    }
    return image; // the last 68 bytes stay zero: the terminator record
}

// ---- cell problems ----

QVector<CellProblem> saveProblems(const chip_data &c)
{
    return rowProblems(c, RuleSet::Save);
}

QVector<CellProblem> checkProblems(const chip_data &c)
{
    return rowProblems(c, RuleSet::Check);
}

QString cellProblem(const chip_data &c, int column)
{
    return ruleProblem(c, column, RuleSet::Check);
}

// ---- typed input ----

namespace {

bool isBlank(QChar ch)
{
    return ch.isSpace();
}

QString withoutBlanks(const QString &t)
{
    QString out;
    out.reserve(t.size());
    for (QChar ch : t) {
        if (!isBlank(ch))
            out += ch;
    }
    return out;
}

bool startsWithHexPrefix(const QString &t)
{
    return t.size() >= 2 && t.at(0) == QLatin1Char('0')
        && (t.at(1) == QLatin1Char('x') || t.at(1) == QLatin1Char('X'));
}

bool allHexDigits(const QString &t)
{
    for (QChar ch : t) {
        if (!isHexDigit(ch.unicode()))
            return false;
    }
    return !t.isEmpty();
}

// "ef4018", "EF 40 18", "0xef4018", "0xEF 0x40 0x18": six hexadecimal digits in groups of whole
// bytes, each group with or without its own 0x.
QString typedJedec(const QString &typed)
{
    QString digits;
    for (const QString &group : typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString part = startsWithHexPrefix(group) ? group.mid(2) : group;
        if (part.size() % 2 != 0)
            return QString(); // a group holds whole bytes
        digits += part;
    }
    if (digits.size() != 6 || !allHexDigits(digits))
        return QString();
    return QStringLiteral("0x") + digits.toUpper();
}

// One or two hexadecimal digits, with or without 0x: "f", "0F", "0xf" all give "0x0F".
QString typedByte(const QString &typed)
{
    QString digits = typed.trimmed();
    if (startsWithHexPrefix(digits))
        digits = digits.mid(2);
    if (digits.isEmpty() || digits.size() > 2 || !allHexDigits(digits))
        return QString();
    return ChipFormat::byteText(static_cast<unsigned char>(digits.toUInt(nullptr, 16)));
}

// Digits only, surrounding blanks and leading zeros allowed, of value 0..65535.
QString typedDecimal(const QString &typed)
{
    const QString t = typed.trimmed();
    return isDecimal16(t) ? QString::number(t.toUInt()) : QString();
}

// "3.3", "3,3", "3V3", "3.3V", "3.3 v", "1.8", "1V8", "5", "5.0", "5V": the three supply voltages.
QString typedVcc(const QString &typed)
{
    QString t = withoutBlanks(typed).toLower();
    QString whole;
    QString fraction;
    const int v = t.indexOf(QLatin1Char('v'));
    if (v >= 0 && v == t.size() - 1) {
        t.chop(1);
    } else if (v > 0) { // the unit letter in place of the decimal point: 3V3
        whole = t.left(v);
        fraction = t.mid(v + 1);
        if (fraction.isEmpty() || fraction.contains(QLatin1Char('v')))
            return QString();
    }
    if (whole.isEmpty()) {
        const int point = std::max(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
        whole = point < 0 ? t : t.left(point);
        fraction = point < 0 ? QString() : t.mid(point + 1);
        if (point >= 0 && fraction.isEmpty())
            return QString();
    }
    if (whole.isEmpty() || whole.size() > 2
        || !std::all_of(whole.begin(), whole.end(), [](QChar c) { return isDigit(c.unicode()); }))
        return QString();
    for (int i = 0; i < fraction.size(); ++i) {
        if (!isDigit(fraction.at(i).unicode()) || (i > 0 && fraction.at(i) != QLatin1Char('0')))
            return QString();
    }
    const int tenths = whole.toInt() * 10 + (fraction.isEmpty() ? 0 : fraction.at(0).unicode() - '0');
    switch (tenths) {
    case 33:
        return vccText(0);
    case 18:
        return vccText(1);
    case 50:
        return vccText(2);
    default:
        return QString();
    }
}

// A capacity as people write it: a byte count ("2097152", "0x200000"), a number with a unit of bytes
// ("2048K", "2 MB", "2 MiB", "1.5 M", "4096 bytes") or of bits ("16 Mbit", "512 kbit"). A lone lower-case b
// ("16 Mb") may mean bits or bytes and is not taken.
QString typedSize(const QString &typed)
{
    const QString t = typed.trimmed();
    // A hexadecimal byte count, as datasheet memory maps write it: "0x100000" is 1 M.
    if (startsWithHexPrefix(t)) {
        const QString digits = t.mid(2);
        if (digits.size() > 8 || !allHexDigits(digits))
            return QString();
        return ChipFormat::sizeConvert(digits.toUInt(nullptr, 16));
    }
    int i = 0;
    quint64 mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const ushort u = t.at(i).unicode();
        if (isDigit(u)) {
            if (++digits > 12)
                return QString();
            mantissa = mantissa * 10 + (u - '0');
            if (point)
                ++fractionDigits;
        } else if (u == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || (point && fractionDigits == 0))
        return QString();
    QString unit = t.mid(i).trimmed();
    bool bits = false;
    auto chopWord = [&unit](const char *word) {
        const QLatin1String w(word);
        if (unit.endsWith(w, Qt::CaseInsensitive)) {
            unit.chop(w.size());
            return true;
        }
        return false;
    };
    if (chopWord("bits") || chopWord("bit")) {
        bits = true;
        if (unit.endsWith(QLatin1Char('i')) && unit.size() == 2) // Kibit, Mibit
            unit.chop(1);
    } else if (chopWord("bytes") || chopWord("byte")) {
    } else if (unit.endsWith(QLatin1String("iB")) && unit.size() == 3) { // KiB, MiB, GiB
        unit.chop(2);
    } else if (unit.endsWith(QLatin1Char('B'))) {
        unit.chop(1);
    } else if (unit.endsWith(QLatin1Char('b'))) {
        return QString();
    }
    unit = unit.trimmed(); // "16 M bit"
    quint64 multiplier;
    if (unit.isEmpty())
        multiplier = 1;
    else if (unit.compare(QLatin1String("k"), Qt::CaseInsensitive) == 0)
        multiplier = 1024;
    else if (unit.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0)
        multiplier = 1024 * 1024;
    else if (unit.compare(QLatin1String("g"), Qt::CaseInsensitive) == 0)
        multiplier = 1024 * 1024 * 1024;
    else
        return QString();
    // mantissa < 10^12 and multiplier <= 2^30 keep the product below 2^64.
    quint64 divisor = bits ? 8 : 1;
    for (int k = 0; k < fractionDigits; ++k)
        divisor *= 10;
    const quint64 product = mantissa * multiplier;
    if (product % divisor != 0 || product / divisor > 0xFFFFFFFFu)
        return QString();
    return ChipFormat::sizeConvert(quint32(product / divisor));
}

// A chip type in any letter case.
QString typedType(const QString &typed)
{
    const QString t = typed.trimmed();
    for (const QString &type : ChipFormat::chipTypes()) {
        if (t.compare(type, Qt::CaseInsensitive) == 0)
            return type;
    }
    return QString();
}

} // namespace

QString typedCellText(int column, const QString &typed)
{
    QString stored;
    switch (column) {
    case ColType:
        stored = typedType(typed);
        break;
    case ColJedec:
        stored = typedJedec(typed);
        break;
    case ColSize:
        stored = typedSize(typed);
        break;
    case ColBlockSize:
    case ColDelay:
        stored = typedDecimal(typed);
        break;
    case ColTypeHex:
    case ColAlgorithm:
    case ColExtend:
    case ColEeprom:
    case ColEepromPages:
        stored = typedByte(typed);
        break;
    case ColVcc:
        stored = typedVcc(typed);
        break;
    default:
        break;
    }
    return stored.isEmpty() ? typed : stored;
}

bool sameValue(int column, const QString &a, const QString &b)
{
    return a == b || typedCellText(column, a) == typedCellText(column, b);
}

chip_data savedForm(const chip_data &c)
{
    QByteArray record(RecordSize, '\0');
    encodeRecord(c, record.data());
    chip_data back;
    return decodeRecord(record, 0, &back) ? back : c;
}

} // namespace ChipFormat
