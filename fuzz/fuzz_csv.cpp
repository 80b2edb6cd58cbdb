// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV import and paste parsers on arbitrary bytes: no fault, every row has thirteen texts, and
// rows read from a file come back the same after they are exported and imported again. And what
// the program writes, it reads: every table that Save accepts, made of the input's texts, comes
// back the same through an export and an import, and through the file reader.
#include "chip_format.h"
#include "csv_format.h"
#include "file_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkShape(const CsvFormat::ParseResult &r)
{
    for (const QStringList &row : r.rows)
        if (row.size() != 13)
            std::abort();
    if (r.ok() && r.line != 0)
        std::abort();
}

// A table of the input's texts: fields split at U+001F, thirteen to a row, keeping the rows that
// Save accepts.
QVector<chip_data> savableTable(const QByteArray &bytes)
{
    const QStringList fields = QString::fromUtf8(bytes).split(QChar(0x1F));
    QVector<chip_data> rows;
    for (int i = 0; i + 13 <= fields.size(); i += 13) {
        const chip_data c = chip_data::fromColumns(fields.mid(i, 13));
        if (ChipFormat::saveProblems(c).isEmpty())
            rows.append(c);
    }
    return rows;
}

void checkRoundTrip(const QVector<chip_data> &rows)
{
    QVector<QStringList> texts;
    for (const chip_data &c : rows)
        texts.append(c.toColumns());
    const QByteArray exported = CsvFormat::exportText(texts).toUtf8();
    const CsvFormat::ParseResult imported = CsvFormat::parseImport(exported);
    if (!imported.ok() || imported.rows != texts)
        std::abort();
    FileReader::Request request;
    request.accept = FileReader::Accept::Csv;
    const FileReader::Result read = FileReader::readBytes(exported, request);
    if (!read.ok() || read.kind != FileReader::Kind::Csv || read.rows != rows)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const CsvFormat::ParseResult imported = CsvFormat::parseImport(bytes);
    checkShape(imported);
    if (!imported.rows.isEmpty()) {
        const CsvFormat::ParseResult again
            = CsvFormat::parseImport(CsvFormat::exportText(imported.rows).toUtf8());
        if (!again.ok() || again.rows != imported.rows)
            std::abort();
    }
    checkRoundTrip(savableTable(bytes));
    checkShape(CsvFormat::parsePaste(QString::fromUtf8(bytes)));
    checkShape(CsvFormat::parseRows(QString::fromUtf8(bytes), QLatin1Char(';')));
    return 0;
}
