// SPDX-License-Identifier: GPL-3.0-or-later
// What is known of chips: maker codes, capacity bytes, and what the rows of one Type share.
#include "chip_knowledge.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace ChipFormat;

namespace ChipKnowledge {

namespace {

// Takes ASCII hex digits alone. jedecBytes needs this test because QByteArray::fromHex skips
// characters it cannot read instead of failing on them.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// The capacity bytes on which every maker of the power-of-two kind agrees: 2^16 to 2^25 bytes.
constexpr quint8 kFirstCapacityByte = 0x10;
constexpr quint8 kLastCapacityByte = 0x19;

// How far apart two capacities are: as factors, since capacities come in powers of two (64 K is
// as near to 32 K as to 128 K). No capacity is nearer to any other than zero is to zero.
constexpr double kFarthest = 1e9;
// The distance is the difference of the base-2 logarithms: 64 K to 32 K is |16 - 15| = 1, and 64 K
// to 128 K is 1 too. Zero has no finite logarithm, so it is handled first. Zero against another
// size gives 5e8, farther than any two real sizes can be (under 32) but still nearer than
// kFarthest, which codeSource gives to a Size it cannot read.
double sizeDistance(quint32 a, quint32 b)
{
    if (a == 0 || b == 0)
        return a == b ? 0 : kFarthest / 2;
    return std::abs(std::log2(double(a)) - std::log2(double(b)));
}

} // namespace

QByteArray jedecBytes(const QString &text)
{
    QString digits;
    for (const QString &group : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // The prefix is taken off group by group, so "0xEF 0x40 0x18" reads the same as "EF 40
        // 18": three groups joined to "EF4018", then three bytes. A bare "0x" leaves an empty part
        // and makes the whole text invalid.
        const QString part
            = group.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? group.mid(2) : group;
        if (part.isEmpty() || part.size() % 2 != 0)
            return QByteArray(); // a group holds whole bytes
        digits += part;
    }
    // Six digits are the three bytes an ID may have. The digits must be checked before fromHex,
    // which would drop a bad character and return other bytes than those typed.
    if (digits.isEmpty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return QByteArray();
    return QByteArray::fromHex(digits.toLatin1());
}

// Each code as the makers' own datasheets give it, in the first byte their parts answer the JEDEC
// identification command with. Codes that could not be confirmed from a datasheet are left out.
const QVector<MakerCode> &makerCodes()
{
    // Keep the entries in ascending order of code, since findMaker searches them by halves. The
    // table is built on the first call and lives as long as the program, so findMaker can hand out
    // pointers into it.
    static const QVector<MakerCode> codes = {
        { 0x01, names({ "AMD", "Spansion", "Cypress", "Infineon" }), false }, // S25FL-P: 0x010216 is 8 M
        { 0x04, names({ "Fujitsu" }), false },
        { 0x0B, names({ "XTX" }), true },
        { 0x1C, names({ "Eon" }), true },
        { 0x1F, names({ "Atmel", "Adesto", "Renesas" }), false }, // DataFlash: family and density bits
        { 0x20, names({ "ST", "Numonyx", "Micron", "XMC" }), true },
        { 0x2C, names({ "Micron" }), false },
        { 0x37, names({ "AMIC" }), true },
        { 0x62, names({ "Sanyo", "ON Semiconductor" }), false },
        { 0x68, names({ "Boya" }), true },
        { 0x85, names({ "Puya" }), true },
        { 0x89, names({ "Intel" }), false },
        { 0x8C, names({ "ESMT" }), true },
        { 0x9D, names({ "PMC", "ISSI" }), true },
        { 0xA1, names({ "Fudan" }), true },
        { 0xBF, names({ "SST", "Microchip" }), false }, // 0xBF2541 is 2 M
        { 0xC2, names({ "Macronix" }), true },
        { 0xC8, names({ "GigaDevice" }), true },
        { 0xEF, names({ "Winbond" }), true },
        { 0xF8, names({ "Fidelix" }), true },
    };
    return codes;
}

namespace {

const MakerCode *findMaker(quint8 code)
{
    const QVector<MakerCode> &codes = makerCodes();
    const auto it = std::lower_bound(codes.begin(), codes.end(), code,
                                     [](const MakerCode &m, quint8 c) { return m.code < c; });
    // lower_bound stops at the first code not below the one sought: 0x21 lands on 0x2C. Only an
    // equal code is a find.
    return it != codes.end() && it->code == code ? &*it : nullptr;
}

} // namespace

QStringList makerNames(quint8 code)
{
    const MakerCode *maker = findMaker(code);
    return maker ? maker->names : QStringList();
}

QStringList makersOfId(const QString &jedec)
{
    const QByteArray bytes = jedecBytes(jedec);
    return bytes.isEmpty() ? QStringList() : makerNames(quint8(bytes.at(0)));
}

bool capacityFromId(const QString &jedec, quint32 *bytes, quint8 *capacityByte)
{
    // Cleared before any check, so that every false return leaves 0 here. capacityByte, by
    // contrast, is written only on success.
    if (bytes)
        *bytes = 0;
    const QByteArray id = jedecBytes(jedec);
    if (id.size() != 3)
        return false;
    const MakerCode *maker = findMaker(quint8(id.at(0)));
    const quint8 capacity = quint8(id.at(2));
    // The range check also keeps the shift below within 32 bits. For 0xEF4018 the third byte is
    // 0x18, which gives 1 << 24 = 16777216 bytes.
    if (!maker || !maker->capacityByte || capacity < kFirstCapacityByte || capacity > kLastCapacityByte)
        return false;
    if (bytes)
        *bytes = 1u << capacity;
    if (capacityByte)
        *capacityByte = capacity;
    return true;
}

const QVector<int> &codeColumns()
{
    // siblingHints keeps its counts by position in this list and has its length as kCodes, so a
    // column added or removed here must change that constant too.
    static const QVector<int> columns
        = { ColTypeHex, ColAlgorithm, ColDelay, ColExtend, ColEeprom, ColEepromPages, ColVcc };
    return columns;
}

bool isCodeColumn(int column)
{
    return codeColumns().contains(column);
}

CodeSource codeSource(int rowCount, const CellText &text, const QString &type, const QString &manufacturer,
                      const QString &size, int except)
{
    CodeSource source;
    const QString wantedType = type.trimmed();
    const QString wantedMaker = manufacturer.trimmed();
    if (wantedType.isEmpty())
        return source;
    quint32 wantedBytes = 0;
    // When the wanted Size cannot be read, every row keeps distance 0 and the first row of the
    // better maker group stays chosen.
    const bool bySize = parseSizeText(size.trimmed(), &wantedBytes);
    const QVector<int> &columns = codeColumns();
    QStringList firstCodes;
    source.shared = true;
    double bestDistance = std::numeric_limits<double>::max();
    for (int r = 0; r < rowCount; ++r) {
        if (r == except || text(r, ColType).trimmed() != wantedType)
            continue;
        ++source.typeRows;
        if (source.shared) {
            QStringList codes;
            for (int column : columns)
                codes << text(r, column);
            // An empty list can stand for "no row seen yet" because a row's list has one entry per
            // code column, even if all its cells are empty. Codes are compared as exact texts, so
            // "0x1" and "0x01" count as different.
            if (firstCodes.isEmpty())
                firstCodes = codes;
            else if (codes != firstCodes)
                source.shared = false;
        }
        // With no Manufacture asked for, no row counts as the same maker, not even one whose own
        // cell is blank.
        const bool sameMaker = !wantedMaker.isEmpty()
            && text(r, ColManuf).trimmed().compare(wantedMaker, Qt::CaseInsensitive) == 0;
        double distance = 0;
        if (bySize) {
            quint32 rowBytes = 0;
            distance = parseSizeText(text(r, ColSize).trimmed(), &rowBytes)
                ? sizeDistance(rowBytes, wantedBytes)
                : kFarthest;
        }
        // The first row of the wanted maker replaces a row of another maker at whatever distance,
        // and from then on only rows of that maker can win. The strict comparison leaves a tie to
        // the earlier row: for 64 K, a 32 K row followed by a 128 K row keeps the 32 K one.
        const bool better = source.row < 0 || (sameMaker && !source.sameManufacturer)
            || (sameMaker == source.sameManufacturer && distance < bestDistance);
        if (better) {
            source.row = r;
            source.sameManufacturer = sameMaker;
            bestDistance = distance;
        }
    }
    // shared starts out true and is only disproved by rows, so without any row it has to be
    // withdrawn.
    if (source.typeRows == 0)
        source.shared = false;
    return source;
}

QString hintMessage(const Hint &hint)
{
    if (hint.shared.isEmpty())
        return QCoreApplication::translate("ChipKnowledge", "every other %1 row leaves it empty")
            .arg(hint.type);
    // Both texts go in with one arg call, so a "%2" inside the Type is not taken for a place to
    // fill.
    return QCoreApplication::translate("ChipKnowledge", "every other %1 row has %2")
        .arg(hint.type, hint.shared);
}

QVector<Hint> siblingHints(int rowCount, const CellText &text)
{
    // Per Type and code column, each text with how many rows hold it and the first that does.
    struct Seen {
        int count = 0;
        int row = -1;
    };
    constexpr int kCodes = 7;
    using Columns = std::array<QHash<QString, Seen>, kCodes>;
    const QVector<int> &columns = codeColumns();
    Q_ASSERT(columns.size() == kCodes);
    QHash<QString, Columns> types;
    // Tables hold the rows of one Type together, mostly: the last Type's counts are kept at hand.
    QString lastType;
    Columns *last = nullptr;
    for (int r = 0; r < rowCount; ++r) {
        const QString type = text(r, ColType).trimmed();
        if (type.isEmpty())
            continue;
        if (!last || type != lastType) {
            // Inserting into the hash may move its values, so this pointer is used only until the
            // next lookup here, which replaces it.
            last = &types[type];
            lastType = type;
        }
        for (int i = 0; i < kCodes; ++i) {
            Seen &seen = (*last)[std::size_t(i)][text(r, columns.at(i))];
            // Only the first row of a text is noted. For a text counted once, that is the very row
            // the hint is about.
            if (seen.count++ == 0)
                seen.row = r;
        }
    }
    QVector<Hint> hints;
    for (auto t = types.cbegin(); t != types.cend(); ++t) {
        for (int i = 0; i < kCodes; ++i) {
            const QHash<QString, Seen> &texts = t.value()[std::size_t(i)];
            // One text means that all rows agree; three or more mean that the siblings do not
            // agree among themselves.
            if (texts.size() != 2)
                continue;
            auto a = texts.cbegin();
            auto b = std::next(a);
            // The hash gives its two texts in no set order, so the single one is moved to a. With
            // counts 4 and 1, a is the odd text and b the shared one; with 1 and 1, b fails the
            // MinSiblings test.
            if (b.value().count == 1)
                std::swap(a, b);
            if (a.value().count == 1 && b.value().count >= MinSiblings)
                hints.append({ a.value().row, columns.at(i), t.key(), b.key() });
        }
    }
    // The hash yields Types in arbitrary order, so sorting is what makes the result repeatable. A
    // row has one Type and gets at most one hint per column, so no two hints tie.
    std::sort(hints.begin(), hints.end(), [](const Hint &x, const Hint &y) {
        return x.row != y.row ? x.row < y.row : x.column < y.column;
    });
    return hints;
}

QVector<Hint> siblingHints(const QVector<chip_data> &rows)
{
    return siblingHints(rows.size(), [&rows](int r, int c) { return rows.at(r).column(c); });
}

} // namespace ChipKnowledge
