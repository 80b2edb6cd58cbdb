// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a chip file comes in: read within the limits, told apart as a CSV file or a chip
// database by one rule, parsed once. Every command that reads a file uses it, in the editor and in
// chipdb, so that one file gives one answer everywhere.
#pragma once

#include "chip_format.h"
#include "csv_format.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace FileReader {

// What a file is. The rule, in this order:
//  1. A header line (csv_format's HeaderLine: either separator, labels quoted or not, LF or CR LF,
//     after an optional UTF-8 byte-order mark and after any lines of text) with no zero byte before
//     it makes the file a CSV file, whatever its name.
//  2. Otherwise a file that is text is neither kind and is refused: UTF-16 text, or a file whose
//     first record's worth of bytes (68, or all of a shorter file) holds no zero byte. Every record
//     that Save writes holds zero bytes: the reserved ones, the text area's fill, the end record.
//  3. Anything else is a chip database (an empty file is one of no records); what its records
//     cannot show is its damage.
enum class Kind { None, Database, Csv };

// What the caller takes. A file of the other kind is refused, saying what it is. BytesAsDatabase
// reads any file as a database, as Open does when asked to open a CSV file anyway.
enum class Accept { Database, Csv, Either, BytesAsDatabase };

struct Request {
    Accept accept = Accept::Either;
    // Rows the table already holds: rows read are added to them (Import), so they count against the
    // most rows a table may hold.
    int tableRows = 0;
    // Refuse devices, pipes and the like before reading them (the editor's dialogs); chipdb reads
    // them, up to the limit.
    bool regularFilesOnly = false;
};

struct Result {
    enum Status {
        Read, // every row read
        Unreadable, // missing, a directory, not a regular file when asked, or a read error
        TooLarge, // more bytes, records or rows than the limits
        NotChipFile, // neither a CSV file with a header line nor a chip database
        WrongKind, // the other kind than the caller takes
        BadLine // a CSV line that cannot be read: rows holds the rows before it
    };
    Status status = Unreadable;
    Kind kind = Kind::None; // what the rule decided; None when the file was not read or is neither
    QVector<chip_data> rows;
    // A database: what its records cannot show, each with its message.
    QVector<ChipFormat::Damage> damage;
    // A CSV file: the lines before the header that hold more than blanks, and rows read with a
    // problem of their line.
    QVector<int> skippedLines;
    QVector<CsvFormat::RowProblem> rowProblems;
    // A CSV file: the 1-based line each row starts on (empty for a database, whose rows are records).
    QVector<int> rowLines;
    // BadLine: the 1-based line that cannot be read.
    int badLine = 0;
    // Why the file was refused or where it stopped, one or more sentences ready to show; empty when
    // it was read. NotChipFile and WrongKind to a CSV caller start with why it is no CSV file (the
    // header line it lacks), as a CSV import says it.
    QString reason;

    bool ok() const { return status == Read; }
    // "2 lines before the header were skipped: line 1, line 3", or empty.
    QString skippedText() const;
};

// Reads the file at path.
Result read(const QString &path, const Request &request);
// The same for bytes already in memory (the limits on bytes apply as to a file).
Result readBytes(const QByteArray &bytes, const Request &request);
// The kind alone, by the rule above.
Kind kindOf(const QByteArray &bytes);
// Why read() would refuse these bytes, as a file of this kind, for being over the limits: the very
// reason it gives. Empty when they are within them. What a command is about to write is checked so
// first, so that nothing is written that the readers refuse.
QString limitProblem(const QByteArray &bytes, Kind kind);
// The same for a database of this many records, without encoding them: the reason limitProblem
// gives for its bytes.
QString rowLimitProblem(qint64 rows);

} // namespace FileReader
