// SPDX-License-Identifier: GPL-3.0-or-later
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

bool readsAsFormula(const QString &text)
{
    if (text.startsWith(QLatin1Char('=')))
        return true;
    if (text.size() < 2)
        return false;
    const QChar first = text.at(0);
    const QChar second = text.at(1);
    return (first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@'))
        && (second.isLetter() || second == QLatin1Char('('));
}

namespace {

constexpr int FieldCount = ChipFormat::ColumnCount;
constexpr ushort Quote = '"';
constexpr ushort Cr = '\r';
constexpr ushort Lf = '\n';

// The rules of lines that every reader here follows: a line ends in LF or in CR LF, and a CR at the
// very end of the text ends its line too; anywhere else a CR is text. A line that holds nothing
// else is empty: no row and no field.

// The length of the line end at j: 1 for LF (or a CR at the end of the text), 2 for CR LF, 0 for
// none.
template<typename Ch> int lineEndLength(const Ch *d, int n, int j)
{
    if (j >= n)
        return 0;
    if (d[j] == Ch(Lf))
        return 1;
    if (d[j] == Ch(Cr))
        return j + 1 == n ? 1 : (d[j + 1] == Ch(Lf) ? 2 : 0);
    return 0;
}

// Where the text of a line that runs from from to end (an LF, or the end of the text) stops: a CR
// just before its end belongs to the line end.
template<typename Ch> int contentEnd(const Ch *d, int n, int from, int end)
{
    return (end > from && d[end - 1] == Ch(Cr) && (end == n || d[end] == Ch(Lf))) ? end - 1 : end;
}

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
        if (text.mid(pos, label.size()) != label)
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
    const int lineEnd = lineEndLength(text.utf16(), n, pos);
    return lineEnd > 0 ? pos + lineEnd : -1;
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

// Reads a CSV text field by field, in the manner of a stream reader: each call gives the next field
// of the current line and says whether the line ended with it. Quoted fields may hold separators,
// doubled quotes and line breaks.
class FieldReader {
public:
    FieldReader(const QString &text, int pos, QChar separator, int line)
        : m_text(text),
          m_d(text.utf16()),
          m_n(text.size()),
          m_sep(separator.unicode()),
          m_pos(pos),
          m_line(line)
    {
    }

    int pos() const { return m_pos; }
    // The number of the line at the reading position; after a failed read, the line of the quote
    // that was not closed.
    int line() const { return m_line; }

    // Passes over empty lines; false when the text ends before another line.
    bool skipEmptyLines()
    {
        while (m_pos < m_n) {
            const int length = lineEndLength(m_d, m_n, m_pos);
            if (length == 0)
                return true;
            m_pos += length;
            ++m_line;
        }
        return false;
    }

    struct Field {
        QString text;
        bool quoted = false; // enclosed in quotes that end where the field ends
        bool lineEnded = false; // the last field of its line
    };

    // The next field. A field that takes the rest of its line (the last column of a chip row) ends
    // only at the line end, separators included. False when a quoted field has no closing quote.
    bool readField(Field *field, bool restOfLine)
    {
        const int start = m_pos;
        int end; // the separator, LF or end of text that ends the field
        field->quoted = false;
        if (m_pos < m_n && m_d[m_pos] == Quote) {
            const int quoteLine = m_line;
            int k = m_pos + 1;
            if (!readQuoted(&k, &field->text)) {
                m_line = quoteLine;
                return false;
            }
            // After the closing quote the field should end. When anything else follows, the field
            // is taken as it stands, quotes included, up to where a plain field would end.
            if (k == m_n || (!restOfLine && m_d[k] == m_sep) || lineEndLength(m_d, m_n, k) > 0) {
                field->quoted = true;
                end = (k < m_n && m_d[k] == Cr) ? k + 1 : k;
            } else {
                end = plainEnd(k, restOfLine);
                field->text = m_text.mid(start, contentEnd(m_d, m_n, start, end) - start);
            }
        } else {
            end = plainEnd(m_pos, restOfLine);
            field->text = m_text.mid(start, contentEnd(m_d, m_n, start, end) - start);
        }
        field->lineEnded = !(end < m_n && m_d[end] == m_sep && !restOfLine);
        if (!field->lineEnded) {
            m_pos = end + 1;
        } else if (end < m_n) {
            m_pos = end + 1;
            ++m_line;
        } else {
            m_pos = m_n;
        }
        return true;
    }

private:
    // Where the plain text of a field from from ends: the next separator (unless the field takes
    // the rest of its line) or the line's LF.
    int plainEnd(int from, bool restOfLine) const
    {
        int j = from;
        while (j < m_n && m_d[j] != Lf && (restOfLine || m_d[j] != m_sep))
            ++j;
        return j;
    }

    // The text of a quoted field whose opening quote is just before *k; *k ends just past the
    // closing quote. False when there is none.
    bool readQuoted(int *k, QString *value)
    {
        value->clear();
        int segment = *k;
        for (int j = *k; j < m_n; ++j) {
            if (m_d[j] == Lf) {
                ++m_line;
            } else if (m_d[j] == Quote) {
                value->append(reinterpret_cast<const QChar *>(m_d + segment), j - segment);
                if (j + 1 < m_n && m_d[j + 1] == Quote) {
                    value->append(QLatin1Char('"'));
                    segment = ++j + 1;
                    continue;
                }
                *k = j + 1;
                return true;
            }
        }
        return false;
    }

    const QString &m_text;
    const ushort *m_d;
    const int m_n;
    const ushort m_sep;
    int m_pos;
    int m_line;
};

// Reads the data lines of text from position pos onward; the line at pos is number firstLine.
// One pass over the text: every character is looked at a bounded number of times and every field
// is built once, directly from the text.
// Which first fields make a line a chip row: one of the chip types (pasted text, where the type
// tells a chip row from any other line), or any type text that Save writes (a file, so that every
// table Save writes and the exports write comes back through an import).
enum class Types { Listed, Savable };

ParseResult parseRowsAt(const QString &text, int pos, QChar separator, int firstLine, Types types,
                        QVector<chip_data> *records = nullptr)
{
    ParseResult result;
    int rowCount = 0;
    const ushort *d = text.utf16();
    FieldReader in(text, pos, separator, firstLine);
    FieldReader::Field field;
    while (in.skipEmptyLines()) {
        const int rowLineNo = in.line();
        const int rowStart = in.pos();
        int extraFields = 0;
        QStringList fields;
        fields.reserve(FieldCount);
        do {
            // The last column takes the rest of its line; a separator outside quotes there means
            // the line has more fields than a chip row.
            const bool lastColumn = fields.size() == FieldCount - 1;
            if (!in.readField(&field, lastColumn)) {
                setDataError(
                    &result, in.line(),
                    QCoreApplication::translate("CsvFormat", "line %1: a quoted field has no closing quote")
                        .arg(in.line()));
                return result;
            }
            if (lastColumn && !field.quoted && field.text.contains(separator))
                extraFields = int(field.text.count(separator));
            fields.append(field.text);
        } while (!field.lineEnded);

        // A zero byte is no text: the line it is on is refused by name, whichever field holds it.
        const ushort *zero = std::find(d + rowStart, d + in.pos(), ushort(0));
        if (zero != d + in.pos()) {
            const int zeroLine = rowLineNo + int(std::count(d + rowStart, zero, Lf));
            setDataError(&result, zeroLine,
                         QCoreApplication::translate("CsvFormat",
                                                     "line %1 holds a zero byte (NUL), which no "
                                                     "chip text may hold")
                             .arg(zeroLine));
            return result;
        }
        if (types == Types::Listed && !ChipFormat::isChipType(fields.first())) {
            setDataError(&result, rowLineNo,
                         QCoreApplication::translate("CsvFormat", "line %1: \"%2\" is not a chip type")
                             .arg(rowLineNo)
                             .arg(fields.first()));
            return result;
        }
        if (types == Types::Savable && !ChipFormat::isSavableType(fields.first())) {
            setDataError(&result, rowLineNo,
                         QCoreApplication::translate("CsvFormat",
                                                     "line %1: \"%2\" is not a chip type, which is 2 to 16 "
                                                     "bytes without a comma")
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
        result.rowLines.append(rowLineNo);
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
    return int(QStringView(text).left(pos).count(QLatin1Char('\n'))) + 1;
}

} // namespace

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
    QString reason
        = QCoreApplication::translate(
              "CsvFormat", "No line holds the column labels \"%1\", separated by \";\", \",\" or tabs.")
              .arg(labelsJoined(QLatin1Char(';')));
    // The labels themselves, followed by something other than a line end, are a header that is
    // almost right: say what is wrong with it.
    for (const QChar sep : { QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t') }) {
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
    // Tabs last: Copy puts rows on the clipboard tab-separated, and a file saved from there is read
    // as the same rows.
    for (const QChar sep : { QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t') }) {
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
    ParseResult result
        = parseRowsAt(text, header.end, header.separator, header.line + 1, Types::Savable, records);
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
    const char *d = bytes.constData();
    const int n = bytes.size();
    qint64 lines = 0;
    for (int start = 0; start < n;) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = n;
        if (contentEnd(d, n, start, end) > start)
            ++lines;
        start = end + 1;
    }
    return lines;
}
ParseResult parseRows(const QString &text, QChar separator, int firstLine)
{
    return parseRowsAt(text, 0, separator, firstLine, Types::Listed);
}

ParseResult parsePaste(const QString &text)
{
    const int n = text.size();
    FieldReader lines(text, 0, QLatin1Char('\t'), 1);
    if (!lines.skipEmptyLines())
        return ParseResult();
    const int pos = lines.pos();
    const int line = lines.line();

    for (const QChar sep : { QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',') }) {
        const int end = matchHeaderAt(text, pos, sep);
        if (end >= 0)
            return parseRowsAt(text, end, sep, line + 1, Types::Listed);
    }

    int lineEnd = text.indexOf(QLatin1Char('\n'), pos);
    if (lineEnd < 0)
        lineEnd = n;
    const QStringView firstLine = QStringView(text).mid(pos, lineEnd - pos);
    QChar sep = QLatin1Char(',');
    if (firstLine.contains(QLatin1Char('\t')))
        sep = QLatin1Char('\t');
    else if (firstLine.contains(QLatin1Char(';')))
        sep = QLatin1Char(';');
    return parseRowsAt(text, pos, sep, line, Types::Listed);
}

} // namespace CsvFormat
