// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV exchange format: header texts, writing row lines, and parsing imported or pasted text.
// No widgets.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

struct chip_data;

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

// Whether a spreadsheet that opens the CSV file takes the field for a formula, which it computes, or
// runs (a link, a web request), instead of showing the text: a text that begins with "=" (as "=1+1"
// does), or with "+", "-" or "@" followed by a letter or an opening parenthesis ("-A1", "@SUM(").
// Numbers such as "-5" are none. The exports write such texts as they are, since the file must
// read back as the table, and name their rows.
bool readsAsFormula(const QString &text);

// The largest CSV file the editor and chipdb read.
constexpr qint64 MaxCsvBytes = 256LL * 1024 * 1024;
// The lines that hold anything besides a CR: no file gives more rows than this, and it is counted
// before any row is built.
qint64 countTextLines(const QByteArray &bytes);

// A problem of one row that was read all the same.
struct RowProblem {
    int row; // index into ParseResult::rows
    int line; // 1-based line number of the row
    QString reason; // one sentence, naming the line
};

struct ParseResult {
    enum Error { NoError, HeaderError, DataError };
    // Rows read before any error, each of exactly 13 texts.
    QVector<QStringList> rows;
    Error error = NoError;
    // 1-based line number in the given text where the error is (0 when there is none).
    int line = 0;
    // What is wrong, one sentence for the user ("line 7 has 11 fields, 13 are needed").
    QString reason;
    // Lines before the header line that hold more than blanks: never read as rows.
    QVector<int> skippedLines;
    // Rows read with a problem of their line: fields after VCC, which the VCC cell takes.
    QVector<RowProblem> rowProblems;
    // The 1-based line each row starts on, one for each row read, so that a message about a row can
    // name the line an editor jumps to.
    QVector<int> rowLines;
    bool ok() const { return error == NoError; }
    // "2 lines before the header were skipped: line 1, line 3", or empty when none was.
    QString skippedText() const;
};

// Where a file's header line is: the thirteen labels joined by one separator (each label may be
// quoted), ending in LF, CR LF or the end of the text. A header counts only when no zero byte comes
// before it: a text file holds none, and a chip database holds zero bytes in its first record, so
// that a header among the bytes after a database's end is never taken for a CSV file's.
struct HeaderLine {
    QChar separator;
    int start = -1; // in the file's text
    int end = -1; // just past its line end
    int line = 0; // 1-based
    bool found() const { return start >= 0; }
};
// Decodes the file's bytes (UTF-8, a leading byte-order mark dropped) into *text and finds the
// header line in it, the semicolon form first, then commas, then tabs. When there is none, *text holds only
// the text before the first zero byte.
HeaderLine findHeaderLine(const QByteArray &bytes, QString *text);
// Reads the rows after a header that findHeaderLine found in text, and names the lines before it.
// With records given, the rows are appended there as records and ParseResult::rows stays empty:
// each text is then built once, straight into its field.
ParseResult parseAfterHeader(const QString &text, const HeaderLine &header,
                             QVector<chip_data> *records = nullptr);
// Why a file has no header line, one or more sentences for the user: the labels it needs, and what
// is wrong with a line that almost is one (a CR alone after VCC, more fields after VCC) or with the
// text (a zero byte, UTF-16). text is what findHeaderLine gave.
QString noHeaderReason(const QByteArray &bytes, const QString &text);
// UTF-16 text, by its byte-order mark or by a zero byte in every other place of its first bytes.
bool isUtf16Text(const QByteArray &bytes);
// Parses a whole CSV file: findHeaderLine, then parseAfterHeader; a HeaderError when there is no
// header line.
ParseResult parseImport(const QByteArray &bytes);
// Reads data lines (no header) with the given separator; line numbers count from firstLine. Every
// row's first field must be a chip type. Empty lines are skipped.
ParseResult parseRows(const QString &text, QChar separator, int firstLine = 1);
// Reads pasted text: tab-, semicolon- or comma-separated, with or without a header line.
ParseResult parsePaste(const QString &text);

} // namespace CsvFormat
