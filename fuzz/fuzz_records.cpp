// SPDX-License-Identifier: GPL-3.0-or-later
// Record decoding of arbitrary bytes: every file decodes without a fault, no record shows more text
// than a recovery copy allows a row, its damage is found within its records, the file reader reads it as the
// rule says, and every row that Save would accept reads back as itself after encoding, from a file the reader
// takes for a database with nothing it cannot show.
#include "chip_format.h"
#include "file_reader.h"
#include "recovery_copy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    const QVector<chip_data> rows = ChipFormat::decodeDatabase(file);
    if (rows.size() > int(size / ChipFormat::RecordSize) + 1)
        std::abort();

    // No record shows more text than the recovery copy's limit allows a database row.
    for (const chip_data &row : rows) {
        qint64 units = 0;
        for (const QString &text : row.toColumns())
            units += text.size();
        if (units > RecoveryCopy::RecordRowUnits)
            std::abort();
    }

    // Record by record reads the same rows as the whole-file decoder, and stops where it stops.
    for (int k = 0; k <= rows.size(); ++k) {
        chip_data one;
        const bool read = ChipFormat::decodeRecord(file, k, &one);
        if (read != (k < rows.size()) || (read && !(one == rows.at(k))))
            std::abort();
    }

    // Damage lies within the records read and the one after them, and says something.
    for (const ChipFormat::Damage &d : ChipFormat::findDamage(file)) {
        if (d.record < 0 || d.record > rows.size() || d.message().isEmpty())
            std::abort();
        for (int offset : d.offsets)
            if (offset < 0 || offset >= ChipFormat::RecordSize)
                std::abort();
    }
    // The reader follows its own rule, and reads a database as the decoder does.
    const FileReader::Result read = FileReader::readBytes(file, FileReader::Request());
    if (read.kind != FileReader::kindOf(file))
        std::abort();
    if (read.kind == FileReader::Kind::Database && (!read.ok() || !(read.rows == rows)))
        std::abort();

    QVector<chip_data> savable;
    for (const chip_data &c : rows) {
        ChipFormat::checkProblems(c);
        for (int col = 0; col < ChipFormat::ColumnCount; ++col)
            ChipFormat::cellProblem(c, col);
        if (ChipFormat::saveProblems(c).isEmpty())
            savable.append(c);
    }
    const QByteArray image = ChipFormat::encodeDatabase(savable);
    if (image.size() != ChipFormat::RecordSize * (savable.size() + 1))
        std::abort();
    // Every text reads back as it was, except an unknown supply-voltage code: its row shows no VCC
    // text, and an empty VCC text is written as code 0.
    const QVector<chip_data> back = ChipFormat::decodeDatabase(image);
    if (back.size() != savable.size())
        std::abort();
    const FileReader::Result saved = FileReader::readBytes(image, FileReader::Request());
    if (!saved.ok() || saved.kind != FileReader::Kind::Database || !(saved.rows == back)
        || !saved.damage.isEmpty())
        std::abort();
    for (int r = 0; r < back.size(); ++r) {
        chip_data expected = savable.at(r);
        if (expected.chipVCC.isEmpty())
            expected.chipVCC = QStringLiteral("3.3 V");
        if (!(back.at(r) == expected))
            std::abort();
    }
    return 0;
}
