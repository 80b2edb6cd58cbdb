// The CSV exchange format: the two header texts, writing row lines with quoting, and a one-pass
// parser for imported files and pasted text.
#include "csv_format.h"

#include "chip_format.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace CsvFormat {

namespace {

// The column texts of the CSV header joined by the separator, with the closing line feed.
QString headerLine(char separator)
{
    QString line;
    for (const ChipFormat::ColumnInfo &info : ChipFormat::columnTable) {
        if (!line.isEmpty())
            line += QLatin1Char(separator);
        line += QLatin1String(info.csvName);
    }
    return line + QLatin1Char('\n');
}

} // namespace

const QString csvHeader = headerLine(';');
const QString csvHeader2 = headerLine(',');

const QStringList &headerLabels()
{
    static const QStringList labels = [] {
        QStringList list;
        for (const ChipFormat::ColumnInfo &info : ChipFormat::columnTable)
            list.append(QString::fromLatin1(info.csvName));
        return list;
    }();
    return labels;
}

namespace {

bool needsQuotes(const QString &text, QChar separator)
{
    for (const QChar c : text) {
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

void appendField(QString &text, const QString &field, QChar separator)
{
    if (!needsQuotes(field, separator)) {
        text += field;
        return;
    }
    text += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            text += QLatin1Char('"');
        text += c;
    }
    text += QLatin1Char('"');
}

} // namespace

QString quoteField(const QString &text, QChar separator)
{
    if (!needsQuotes(text, separator))
        return text;
    QString quoted;
    quoted.reserve(text.size() + 8);
    appendField(quoted, text, separator);
    return quoted;
}

void appendRowLine(QString &text, const QString *fields, int count, QChar separator)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        appendField(text, fields[i], separator);
    }
    text += QLatin1Char('\n');
}

QString rowLine(const QStringList &fields, QChar separator)
{
    QString line;
    const QVector<QString> each = fields.toVector();
    appendRowLine(line, each.constData(), each.size(), separator);
    return line;
}

QString exportText(const QVector<QStringList> &rows)
{
    QString text = csvHeader;
    // A usual chip row is about 80 characters; reserving avoids repeated regrowth on big tables.
    text.reserve(csvHeader.size() + rows.size() * 96);
    for (const QStringList &row : rows) {
        const QVector<QString> each = row.toVector();
        appendRowLine(text, each.constData(), each.size());
    }
    return text;
}

namespace {

constexpr int FieldCount = ChipFormat::ColumnCount;
constexpr ushort Quote = '"';
constexpr ushort Cr = '\r';
constexpr ushort Lf = '\n';

// The position just past the header line that starts exactly at pos, or -1 when the text there is
// not the thirteen labels joined by sep (each label may be enclosed in double quotes) followed by
// LF, CR LF, or the end of the text.
int matchHeaderAt(const QString &text, int pos, QChar sep)
{
    const QStringList &labels = headerLabels();
    const int n = text.size();
    for (int k = 0; k < labels.size(); ++k) {
        const QString &label = labels.at(k);
        const bool quoted = pos < n && text.at(pos) == QLatin1Char('"');
        if (quoted)
            ++pos;
        if (text.midRef(pos, label.size()) != label)
            return -1;
        pos += label.size();
        if (quoted) {
            if (pos >= n || text.at(pos) != QLatin1Char('"'))
                return -1;
            ++pos;
        }
        if (k < labels.size() - 1) {
            if (pos >= n || text.at(pos) != sep)
                return -1;
            ++pos;
        }
    }
    if (pos == n)
        return n;
    if (text.at(pos) == QLatin1Char('\n'))
        return pos + 1;
    if (text.at(pos) == QLatin1Char('\r') && (pos + 1 == n || text.at(pos + 1) == QLatin1Char('\n')))
        return pos + 1 == n ? n : pos + 2;
    return -1;
}

// Searches the whole text for a header line with the given separator, wherever it starts (text
// before it on the same line is ignored). On success sets *start and *end (just past its line end).
bool findHeader(const QString &text, QChar sep, int *start, int *end)
{
    const QString first = headerLabels().first();
    for (int at = text.indexOf(first); at >= 0; at = text.indexOf(first, at + 1)) {
        if (at > 0 && text.at(at - 1) == QLatin1Char('"')) {
            const int e = matchHeaderAt(text, at - 1, sep);
            if (e >= 0) {
                *start = at - 1;
                *end = e;
                return true;
            }
        }
        const int e = matchHeaderAt(text, at, sep);
        if (e >= 0) {
            *start = at;
            *end = e;
            return true;
        }
    }
    return false;
}

QString fieldCountText(int count)
{
    return count == 1 ? QCoreApplication::translate("CsvFormat", "1 field")
                      : QCoreApplication::translate("CsvFormat", "%1 fields").arg(count);
}

void setDataError(ParseResult *result, int line, const QString &reason)
{
    result->error = ParseResult::DataError;
    result->line = line;
    result->reason = reason;
}

// Reads the data lines of text from position pos onward; the line at pos is number firstLine.
// One pass over the text: every character is looked at a bounded number of times and every field
// is built once, directly from the text.
ParseResult parseRowsAt(const QString &text, int pos, QChar separator, int firstLine,
                        QVector<chip_data> *records = nullptr)
{
    ParseResult result;
    int rowCount = 0;
    const ushort *d = text.utf16();
    const int n = text.size();
    const ushort sep = separator.unicode();
    int line = firstLine;

    // Where a row's last field ends: just before its line end or at the end of the text, with a CR
    // directly before the LF dropped. Returns the position after the line end.
    auto lineEndAfter = [&](int j) {
        if (j >= n)
            return n;
        ++line;
        return j + 1;
    };
    auto withoutCr
        = [&](int from, int j) { return (j > from && d[j - 1] == Cr && (j == n || d[j] == Lf)) ? j - 1 : j; };

    while (pos < n) {
        // Empty lines, and lines holding only a CR, are no rows.
        if (d[pos] == Lf) {
            ++pos;
            ++line;
            continue;
        }
        if (d[pos] == Cr && (pos + 1 == n || d[pos + 1] == Lf)) {
            pos = lineEndAfter(pos + 1);
            continue;
        }

        const int rowLineNo = line;
        const int rowStart = pos;
        int extraFields = 0;
        QStringList fields;
        fields.reserve(FieldCount);
        bool rowEnded = false;
        while (!rowEnded) {
            const int column = fields.size();
            const bool lastColumn = column == FieldCount - 1;
            const int fieldStart = pos;
            // Where the plain text of this field ends: the next separator (except in the last
            // column, which takes the rest of its line) or the line end.
            auto plainEnd = [&](int from) {
                int j = from;
                if (lastColumn) {
                    while (j < n && d[j] != Lf)
                        ++j;
                } else {
                    while (j < n && d[j] != sep && d[j] != Lf)
                        ++j;
                }
                return j;
            };

            QString value;
            bool cleanQuoted = false; // a quoted field that ends at its closing quote
            int j; // position of the character that ends the field: separator, LF, or n
            if (pos < n && d[pos] == Quote) {
                const int quoteLine = line;
                int k = pos + 1;
                int segment = k;
                bool closed = false;
                while (k < n) {
                    if (d[k] == Quote) {
                        value.append(reinterpret_cast<const QChar *>(d + segment), k - segment);
                        if (k + 1 < n && d[k + 1] == Quote) {
                            value.append(QLatin1Char('"'));
                            k += 2;
                            segment = k;
                            continue;
                        }
                        closed = true;
                        ++k;
                        break;
                    }
                    if (d[k] == Lf)
                        ++line;
                    ++k;
                }
                if (!closed) {
                    setDataError(&result, quoteLine,
                                 QCoreApplication::translate("CsvFormat",
                                                             "line %1: a quoted field has no closing quote")
                                     .arg(quoteLine));
                    return result;
                }
                // After the closing quote the field should end. When anything else follows, the
                // field is taken as it stands, quotes included, up to where a plain field would end.
                const bool endsHere = k == n || d[k] == Lf || (!lastColumn && d[k] == sep)
                    || (d[k] == Cr && (k + 1 == n || d[k + 1] == Lf));
                if (endsHere) {
                    cleanQuoted = true;
                    j = (k < n && d[k] == Cr) ? k + 1 : k;
                } else {
                    j = plainEnd(k);
                    value = text.mid(fieldStart, withoutCr(fieldStart, j) - fieldStart);
                }
            } else {
                j = plainEnd(pos);
                value = text.mid(fieldStart, withoutCr(fieldStart, j) - fieldStart);
            }
            // The last column takes the rest of its line; a separator outside quotes there
            // means the line has more fields than a chip row.
            if (lastColumn && !cleanQuoted && value.contains(separator))
                extraFields = int(value.count(separator));
            fields.append(value);

            if (j < n && d[j] == sep && !lastColumn) {
                pos = j + 1;
            } else {
                pos = lineEndAfter(j);
                rowEnded = true;
            }
        }

        // A zero byte is no text: the line it is on is refused by name, whichever field holds it.
        for (int z = rowStart; z < pos; ++z) {
            if (d[z] != 0)
                continue;
            const int zeroLine = rowLineNo + int(std::count(d + rowStart, d + z, Lf));
            setDataError(&result, zeroLine,
                         QCoreApplication::translate("CsvFormat",
                                                     "line %1 holds a zero byte (NUL), which no "
                                                     "chip text may hold")
                             .arg(zeroLine));
            return result;
        }
        if (!ChipFormat::isChipType(fields.first())) {
            setDataError(&result, rowLineNo,
                         QCoreApplication::translate("CsvFormat", "line %1: \"%2\" is not a chip type")
                             .arg(rowLineNo)
                             .arg(fields.first()));
            return result;
        }
        if (fields.size() < FieldCount) {
            setDataError(&result, rowLineNo,
                         QCoreApplication::translate("CsvFormat", "line %1 has %2; a chip row has %3")
                             .arg(rowLineNo)
                             .arg(fieldCountText(fields.size()))
                             .arg(FieldCount));
            return result;
        }
        if (extraFields > 0) {
            const QString reason = extraFields == 1
                ? QCoreApplication::translate("CsvFormat",
                                              "line %1 has a field after VCC, which a chip row "
                                              "does not have; the VCC cell holds it")
                      .arg(rowLineNo)
                : QCoreApplication::translate("CsvFormat",
                                              "line %1 has %2 fields after VCC, which a chip row "
                                              "does not have; the VCC cell holds them")
                      .arg(rowLineNo)
                      .arg(extraFields);
            result.rowProblems.append({ rowCount, rowLineNo, reason });
        }
        ++rowCount;
        if (records) {
            chip_data record;
            for (int c = 0; c < FieldCount; ++c)
                record.*ChipFormat::columnTable[c].field = std::move(fields[c]);
            records->append(std::move(record));
        } else {
            result.rows.append(std::move(fields));
        }
    }
    return result;
}

// The 1-based number of the line that holds position pos.
int lineOf(const QString &text, int pos)
{
    return text.leftRef(pos).count(QLatin1Char('\n')) + 1;
}

} // namespace

bool startsWithHeader(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes); // drops a BOM
    return matchHeaderAt(text, 0, QLatin1Char(';')) >= 0 || matchHeaderAt(text, 0, QLatin1Char(',')) >= 0;
}

namespace {

QString labelsJoined(QChar sep)
{
    QString header = csvHeader;
    header.chop(1);
    if (sep != QLatin1Char(';'))
        header.replace(QLatin1Char(';'), sep);
    return header;
}

// UTF-16 text: a UTF-16 byte-order mark, or (for text of Latin characters) a zero byte in every
// other place of the first bytes.
bool isUtf16(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const int n = qMin(bytes.size(), 64) & ~1;
    if (n < 4)
        return false;
    for (int first = 0; first < 2; ++first) {
        bool pattern = true;
        for (int i = 0; i < n && pattern; i += 2)
            pattern = bytes.at(i + first) == '\0' && bytes.at(i + 1 - first) != '\0';
        if (pattern)
            return true;
    }
    return false;
}

} // namespace

QString noHeaderReason(const QByteArray &bytes, const QString &text)
{
    QString reason = QCoreApplication::translate(
                         "CsvFormat", "No line holds the column labels \"%1\", separated by \";\" or \",\".")
                         .arg(labelsJoined(QLatin1Char(';')));
    // The labels themselves, followed by something other than a line end, are a header that is
    // almost right: say what is wrong with it.
    for (const QChar sep : { QLatin1Char(';'), QLatin1Char(',') }) {
        const QString labels = labelsJoined(sep);
        const int at = text.indexOf(labels);
        if (at < 0)
            continue;
        const int after = at + labels.size();
        const int line = lineOf(text, at);
        if (after < text.size() && text.at(after) == QLatin1Char('\r')) {
            reason += QCoreApplication::translate("CsvFormat",
                                                  " Line %1 ends in a carriage return alone; lines end in a "
                                                  "line feed or in CR LF.")
                          .arg(line);
        } else {
            reason
                += QCoreApplication::translate("CsvFormat",
                                               " Line %1 holds the column labels followed by more; a header "
                                               "line holds the thirteen labels alone.")
                       .arg(line);
        }
        break;
    }
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) {
        reason += isUtf16(bytes)
            ? QCoreApplication::translate("CsvFormat",
                                          " The file holds a zero byte at offset %1: it is "
                                          "UTF-16 text, and a CSV file is read as UTF-8.")
                  .arg(zero)
            : QCoreApplication::translate("CsvFormat",
                                          " The file holds a zero byte at offset %1;"
                                          " it is perhaps not UTF-8 text.")
                  .arg(zero);
    }
    return reason;
}

bool isUtf16Text(const QByteArray &bytes)
{
    return isUtf16(bytes);
}

HeaderLine findHeaderLine(const QByteArray &bytes, QString *text)
{
    const int zero = bytes.indexOf('\0');
    *text = QString::fromUtf8(bytes.constData(), zero >= 0 ? zero : bytes.size()); // drops a BOM
    HeaderLine header;
    for (const QChar sep : { QLatin1Char(';'), QLatin1Char(',') }) {
        if (findHeader(*text, sep, &header.start, &header.end)) {
            header.separator = sep;
            break;
        }
    }
    if (!header.found())
        return header;
    header.line = lineOf(*text, header.start);
    // The rows are read through to the end: a zero byte after the header is an error of its line.
    if (zero >= 0)
        *text = QString::fromUtf8(bytes.constData(), bytes.size());
    return header;
}

ParseResult parseAfterHeader(const QString &text, const HeaderLine &header, QVector<chip_data> *records)
{
    ParseResult result = parseRowsAt(text, header.end, header.separator, header.line + 1, records);
    // Lines before the header are not read; those that hold anything but blanks are named, so that
    // no chip row is left out without a word. Text before the header on its own line counts too.
    int line = 1;
    const int start = header.start;
    for (int at = 0; at < start; ++line) {
        int lineEnd = text.indexOf(QLatin1Char('\n'), at);
        if (lineEnd < 0 || lineEnd > start)
            lineEnd = start;
        for (int i = at; i < lineEnd; ++i) {
            const QChar c = text.at(i);
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r')
                && c != QChar(0xFEFF)) {
                result.skippedLines.append(line);
                break;
            }
        }
        at = lineEnd + 1;
    }
    return result;
}

ParseResult parseImport(const QByteArray &bytes)
{
    QString text;
    const HeaderLine header = findHeaderLine(bytes, &text);
    if (!header.found()) {
        ParseResult result;
        result.error = ParseResult::HeaderError;
        result.line = 0;
        result.reason = noHeaderReason(bytes, text);
        return result;
    }
    return parseAfterHeader(text, header);
}

QString ParseResult::skippedText() const
{
    if (skippedLines.isEmpty())
        return QString();
    QStringList names;
    for (int line : skippedLines)
        names << QCoreApplication::translate("CsvFormat", "line %1").arg(line);
    const QString list = names.join(QLatin1String(", "));
    if (skippedLines.size() == 1)
        return QCoreApplication::translate("CsvFormat", "1 line before the header was skipped: %1").arg(list);
    return QCoreApplication::translate("CsvFormat", "%1 lines before the header were skipped: %2")
        .arg(skippedLines.size())
        .arg(list);
}

qint64 countTextLines(const QByteArray &bytes)
{
    qint64 lines = 0;
    for (int start = 0; start < bytes.size();) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const int length = end - start - (end > start && bytes.at(end - 1) == '\r' ? 1 : 0);
        if (length > 0)
            ++lines;
        start = end + 1;
    }
    return lines;
}

ParseResult parseRows(const QString &text, QChar separator, int firstLine)
{
    return parseRowsAt(text, 0, separator, firstLine);
}

ParseResult parsePaste(const QString &text)
{
    const int n = text.size();
    int pos = 0;
    int line = 1;
    // Skip to the first line that holds anything besides a CR.
    while (pos < n) {
        if (text.at(pos) == QLatin1Char('\n')) {
            ++pos;
            ++line;
        } else if (text.at(pos) == QLatin1Char('\r')
                   && (pos + 1 == n || text.at(pos + 1) == QLatin1Char('\n'))) {
            pos += 2;
            ++line;
        } else {
            break;
        }
    }
    if (pos >= n)
        return ParseResult();

    for (const QChar sep : { QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',') }) {
        const int end = matchHeaderAt(text, pos, sep);
        if (end >= 0)
            return parseRowsAt(text, end, sep, line + 1);
    }

    int lineEnd = text.indexOf(QLatin1Char('\n'), pos);
    if (lineEnd < 0)
        lineEnd = n;
    const QStringRef firstLine = text.midRef(pos, lineEnd - pos);
    QChar sep = QLatin1Char(',');
    if (firstLine.contains(QLatin1Char('\t')))
        sep = QLatin1Char('\t');
    else if (firstLine.contains(QLatin1Char(';')))
        sep = QLatin1Char(';');
    return parseRowsAt(text, pos, sep, line);
}

} // namespace CsvFormat
