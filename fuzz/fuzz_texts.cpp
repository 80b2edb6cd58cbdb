// SPDX-License-Identifier: GPL-3.0-or-later
// The size and number text parsers on arbitrary text, the forms a typed text is stored in, and the
// encoding of a row made of that text: no fault, a size that parses comes back as the same number
// through its display text, and a typed text stored in another form is in its field's form.
#include "chip_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString texts[]
        = { QString::fromUtf8(bytes), QString::fromLocal8Bit(bytes), QString::fromLatin1(bytes) };
    for (const QString &text : texts) {
        quint32 value = 0;
        if (ChipFormat::parseSizeText(text, &value)) {
            quint32 again = 0;
            if (!ChipFormat::parseSizeText(ChipFormat::sizeConvert(value), &again) || again != value)
                std::abort();
        }
        for (int poz = -1; poz <= text.size() + 1; ++poz)
            ChipFormat::dualDigitToByte(text, poz);

        // Typed into any column, the text is stored as it is or in a form the cell check passes,
        // which is taken again unchanged.
        for (int col = 0; col < ChipFormat::ColumnCount; ++col) {
            const QString stored = ChipFormat::typedCellText(col, text);
            if (stored == text)
                continue;
            chip_data typed;
            typed.column(col) = stored;
            if (!ChipFormat::cellProblem(typed, col).isEmpty()
                || ChipFormat::typedCellText(col, stored) != stored)
                std::abort();
        }

        // Every field of one row holds the text; the row is checked and encoded like any other.
        chip_data c;
        for (int col = 0; col < ChipFormat::ColumnCount; ++col)
            c.column(col) = text;
        ChipFormat::checkProblems(c);
        for (int col = 0; col < ChipFormat::ColumnCount; ++col)
            ChipFormat::cellProblem(c, col);
        const bool savable = ChipFormat::saveProblems(c).isEmpty();
        char record[ChipFormat::RecordSize];
        ChipFormat::encodeRecord(c, record);
        if (savable) {
            const QVector<chip_data> back = ChipFormat::decodeDatabase(
                QByteArray(record, ChipFormat::RecordSize) + QByteArray(ChipFormat::RecordSize, '\0'));
            if (back.size() != 1 || back.first().chipTypeTxt != c.chipTypeTxt
                || back.first().chipManuf != c.chipManuf || back.first().chipName != c.chipName)
                std::abort();
        }
    }
    return 0;
}
