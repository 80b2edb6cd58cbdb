// SPDX-License-Identifier: GPL-3.0-or-later
// Chip lists made from a fuzzer's input for the comparison and merge targets: rows of cell texts
// from small sets, so that keys repeat, and lists made from another by changing cells and keys,
// deleting, adding, moving and doubling rows.
#pragma once

#include "chip_format.h"

#include <QVector>

#include <cstddef>
#include <cstdint>

namespace FuzzLists {

class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }
    int next(int range)
    {
        if (m_at >= m_size)
            return 0;
        return m_data[m_at++] % range;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Cell texts from small sets, so that lists often make the same change or share a key, with blanks
// around a key that the key trims.
inline QString text(int column, int pick)
{
    static const char *const types[] = { "SPI_FLASH", "24_EEPROM", "SPI_FLASH ", " SPI_FLASH" };
    static const char *const makers[] = { "Winbond", "Atmel", "Winbond " };
    static const char *const sizes[] = { "4 M", "8 M", "256 B" };
    static const char *const vccs[] = { "3.3 V", "1.8 V", "5.0 V" };
    switch (column) {
    case ChipFormat::ColType:
        return QString::fromLatin1(types[pick % 4]);
    case ChipFormat::ColManuf:
        return QString::fromLatin1(makers[pick % 3]);
    case ChipFormat::ColName:
        return QStringLiteral("N%1").arg(pick % 5);
    case ChipFormat::ColSize:
        return QString::fromLatin1(sizes[pick % 3]);
    case ChipFormat::ColVcc:
        return QString::fromLatin1(vccs[pick % 3]);
    default:
        return QString::number(pick % 3);
    }
}

inline chip_data newRow(Input &in)
{
    chip_data c;
    for (int col = 0; col < ChipFormat::ColumnCount; ++col)
        c.column(col) = text(col, in.next(8));
    return c;
}

inline QVector<chip_data> edited(const QVector<chip_data> &base, Input &in)
{
    QVector<chip_data> rows = base;
    const int edits = in.next(8);
    for (int e = 0; e < edits; ++e) {
        const int op = in.next(6);
        const int at = rows.isEmpty() ? 0 : in.next(256) % rows.size();
        if (op == 0) {
            rows.insert(rows.isEmpty() ? 0 : in.next(256) % (rows.size() + 1), newRow(in));
        } else if (rows.isEmpty()) {
            continue;
        } else if (op == 1) {
            rows.remove(at);
        } else if (op == 2) {
            const chip_data row = rows.takeAt(at);
            rows.insert(in.next(256) % (rows.size() + 1), row);
        } else if (op == 3) {
            rows.insert(at, rows.at(at));
        } else {
            const int col = in.next(ChipFormat::ColumnCount);
            rows[at].column(col) = text(col, in.next(8));
        }
    }
    return rows;
}

} // namespace FuzzLists
