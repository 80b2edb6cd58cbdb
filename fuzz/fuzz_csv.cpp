// The CSV import and paste parsers on arbitrary bytes: no fault, every row has thirteen texts, and
// rows read from a file come back the same after they are exported and imported again.
#include "csv_format.h"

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
    checkShape(CsvFormat::parsePaste(QString::fromUtf8(bytes)));
    checkShape(CsvFormat::parseRows(QString::fromUtf8(bytes), QLatin1Char(';')));
    return 0;
}
