// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a chip file: the limits and their messages, the rule that tells a CSV file from a chip
// database, and the one parse of either.
#include "file_reader.h"

#include "file_io.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace FileReader {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FileReader", text);
}

QString tooManyRecords()
{
    return tr("The database holds more than %L1 records, more than the editor takes.")
        .arg(ChipFormat::MaxRows);
}

QString tooLargeCsv()
{
    return tr("The file is larger than %L1 MiB, more than the editor imports.")
        .arg(CsvFormat::MaxCsvBytes / (1024 * 1024));
}

QString tooManyRows(int tableRows)
{
    return tableRows > 0
        ? tr("The table would hold more than %L1 rows, more than the editor takes.").arg(ChipFormat::MaxRows)
        : tr("The file holds more than %L1 rows, more than the editor takes.").arg(ChipFormat::MaxRows);
}

constexpr qint64 MaxEitherBytes = qMax(ChipFormat::MaxDatBytes, CsvFormat::MaxCsvBytes);

qint64 byteLimit(Accept accept)
{
    switch (accept) {
    case Accept::Database:
    case Accept::BytesAsDatabase:
        return ChipFormat::MaxDatBytes;
    case Accept::Csv:
        return CsvFormat::MaxCsvBytes;
    case Accept::Either:
        break;
    }
    return MaxEitherBytes;
}

QString tooLarge(Accept accept)
{
    switch (accept) {
    case Accept::Database:
    case Accept::BytesAsDatabase:
        return tooManyRecords();
    case Accept::Csv:
        return tooLargeCsv();
    case Accept::Either:
        break;
    }
    return tr("The file is larger than %L1 MiB, more than the editor reads.")
        .arg(MaxEitherBytes / (1024 * 1024));
}

// Rule 2: text that is no CSV file. A record always holds zero bytes, text never (UTF-16 aside).
bool isText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    if (CsvFormat::isUtf16Text(bytes))
        return true;
    const int first = qMin(bytes.size(), ChipFormat::RecordSize);
    return std::memchr(bytes.constData(), '\0', std::size_t(first)) == nullptr;
}

// Why text is not a database either, following the reason it is no CSV file.
QString notADatabase(const QByteArray &bytes)
{
    if (CsvFormat::isUtf16Text(bytes))
        return tr("It is not a chip database either.");
    return tr("It is not a chip database either: every database record holds zero bytes, and its first %1 "
              "bytes hold none.")
        .arg(qMin(bytes.size(), ChipFormat::RecordSize));
}

Kind decide(const QByteArray &bytes, QString *text, CsvFormat::HeaderLine *header)
{
    *header = CsvFormat::findHeaderLine(bytes, text);
    if (header->found())
        return Kind::Csv;
    return isText(bytes) ? Kind::None : Kind::Database;
}

Result refused(Result::Status status, Kind kind, const QString &reason)
{
    Result r;
    r.status = status;
    r.kind = kind;
    r.reason = reason;
    return r;
}

// The limits of each kind, for the files read and for those written: a database of more bytes than
// MaxRows records and the end record; a CSV file of more bytes, or of more lines besides the
// header, than the limits, counted before any row is built so that reading it cannot run out of
// memory. tableRows: the rows the table holds already.
QString overLimits(const QByteArray &bytes, Kind kind, int tableRows, qint64 *csvLines = nullptr)
{
    if (kind == Kind::Database)
        return bytes.size() > ChipFormat::MaxDatBytes ? tooManyRecords() : QString();
    if (bytes.size() > CsvFormat::MaxCsvBytes)
        return tooLargeCsv();
    const qint64 lines = CsvFormat::countTextLines(bytes);
    if (csvLines)
        *csvLines = lines;
    return tableRows + lines - 1 > ChipFormat::MaxRows ? tooManyRows(tableRows) : QString();
}

Result readDatabase(const QByteArray &bytes, const Request &request)
{
    const QString limit = overLimits(bytes, Kind::Database, request.tableRows);
    if (!limit.isEmpty())
        return refused(Result::TooLarge, Kind::Database, limit);
    Result r;
    r.kind = Kind::Database;
    r.rows = ChipFormat::decodeDatabase(bytes);
    if (qint64(request.tableRows) + r.rows.size() > ChipFormat::MaxRows)
        return refused(Result::TooLarge, Kind::Database, tooManyRows(request.tableRows));
    r.damage = ChipFormat::findDamage(bytes);
    r.status = Result::Read;
    return r;
}

// The text is dropped once parsed, so that it and the rows are not held twice over.
Result readCsv(const QByteArray &bytes, QString &text, const CsvFormat::HeaderLine &header,
               const Request &request)
{
    qint64 lines = 0;
    const QString limit = overLimits(bytes, Kind::Csv, request.tableRows, &lines);
    if (!limit.isEmpty())
        return refused(Result::TooLarge, Kind::Csv, limit);
    Result r;
    r.kind = Kind::Csv;
    r.rows.reserve(int(qMax<qint64>(lines - 1, 0)));
    const CsvFormat::ParseResult parsed = CsvFormat::parseAfterHeader(text, header, &r.rows);
    text = QString();
    r.skippedLines = parsed.skippedLines;
    r.rowProblems = parsed.rowProblems;
    r.rowLines = parsed.rowLines;
    if (parsed.ok()) {
        r.status = Result::Read;
    } else {
        r.status = Result::BadLine;
        r.badLine = parsed.line;
        r.reason = parsed.reason;
    }
    return r;
}

} // namespace

QString Result::skippedText() const
{
    CsvFormat::ParseResult named;
    named.skippedLines = skippedLines;
    return named.skippedText();
}

QString limitProblem(const QByteArray &bytes, Kind kind)
{
    return kind == Kind::None ? QString() : overLimits(bytes, kind, 0);
}

QString rowLimitProblem(qint64 rows)
{
    return rows > ChipFormat::MaxRows ? tooManyRecords() : QString();
}

Kind kindOf(const QByteArray &bytes)
{
    QString text;
    CsvFormat::HeaderLine header;
    return decide(bytes, &text, &header);
}

Result readBytes(const QByteArray &bytes, const Request &request)
{
    if (bytes.size() > byteLimit(request.accept))
        return refused(Result::TooLarge, Kind::None, tooLarge(request.accept));
    if (request.accept == Accept::BytesAsDatabase)
        return readDatabase(bytes, request);

    QString text;
    CsvFormat::HeaderLine header;
    const Kind kind = decide(bytes, &text, &header);
    switch (kind) {
    case Kind::None:
        return refused(Result::NotChipFile, kind,
                       CsvFormat::noHeaderReason(bytes, text) + QLatin1Char(' ') + notADatabase(bytes));
    case Kind::Csv:
        if (request.accept == Accept::Database)
            return refused(Result::WrongKind, kind,
                           tr("It is a CSV file, not a chip database: line %1 holds the column labels.")
                               .arg(header.line));
        return readCsv(bytes, text, header, request);
    case Kind::Database:
        if (request.accept == Accept::Csv) {
            const QString noHeader = CsvFormat::noHeaderReason(bytes, text);
            return refused(Result::WrongKind, kind,
                           bytes.isEmpty() ? noHeader
                                           : noHeader + QLatin1Char(' ')
                                   + tr("It reads as a chip database, not as a CSV file."));
        }
        return readDatabase(bytes, request);
    }
    return Result();
}

Result read(const QString &path, const Request &request)
{
    if (request.regularFilesOnly) {
        const QFileInfo info(path);
        if (info.exists() && !info.isDir() && !info.isFile())
            return refused(Result::Unreadable, Kind::None, tr("It is not a regular file."));
    }
    QByteArray bytes;
    const QString limitText = tooLarge(request.accept);
    const QString reason = FileIo::readWhole(path, &bytes, byteLimit(request.accept), limitText);
    if (!reason.isEmpty())
        return refused(reason == limitText ? Result::TooLarge : Result::Unreadable, Kind::None, reason);
    return readBytes(bytes, request);
}

} // namespace FileReader
