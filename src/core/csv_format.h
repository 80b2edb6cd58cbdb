// The CSV exchange format: header texts, writing row lines, and parsing imported or pasted text.
// No widgets.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace CsvFormat {

// "Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type HEX;Algorithm;Delay;Extend;EEPROM;EEPROM
// pages;VCC\n"
extern const QString csvHeader;
// The same labels separated by commas: read only, never written.
extern const QString csvHeader2;
// The thirteen header labels.
const QStringList &headerLabels();

// A field as written: unchanged, or, when it holds the separator, a double quote, a carriage return
// or a line feed, enclosed in double quotes with inner quotes doubled.
QString quoteField(const QString &text, QChar separator = QLatin1Char(';'));
// The fields joined by the separator, each quoted as needed, followed by a line feed.
QString rowLine(const QStringList &fields, QChar separator = QLatin1Char(';'));
// Appends the row line of `count` fields to text, without building the line on its own first.
void appendRowLine(QString &text, const QString *fields, int count, QChar separator = QLatin1Char(';'));
// csvHeader followed by one row line per row: what the exports write.
QString exportText(const QVector<QStringList> &rows);

struct ParseResult {
    enum Error { NoError, HeaderError, DataError };
    // Rows read before any error, each of exactly 13 texts.
    QVector<QStringList> rows;
    Error error = NoError;
    // 1-based line number in the given text where the error is (0 when there is none).
    int line = 0;
    // What is wrong, one sentence for the user ("line 7 has 11 fields, 13 are needed").
    QString reason;
    bool ok() const { return error == NoError; }
};

// Parses a whole CSV file: finds the header (either separator, fields quoted or not, LF or CR LF),
// then reads one row per line. The bytes are read up to the first zero byte and decoded as UTF-8.
ParseResult parseImport(const QByteArray &bytes);
// Reads data lines (no header) with the given separator; line numbers count from firstLine. Every
// row's first field must be a chip type. Empty lines are skipped.
ParseResult parseRows(const QString &text, QChar separator, int firstLine = 1);
// Reads pasted text: tab-, semicolon- or comma-separated, with or without a header line.
ParseResult parsePaste(const QString &text);

} // namespace CsvFormat
