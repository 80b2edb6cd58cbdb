// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb: the chip database converter for scripts and builds. It converts a .Dat database to CSV and
// back and checks either kind of file, with the editor's own codec and cell rules, so that its output
// is byte for byte what the editor's Export to CSV, Import from CSV and Save would write.
#include "chip_diff.h"
#include "chip_format.h"
#include "chip_key.h"
#include "chip_knowledge.h"
#include "chip_merge3.h"
#include "csv_format.h"
#include "file_io.h"
#include "file_reader.h"
#include "file_stamp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <utility>

namespace {

// Exit statuses: problems found or a file that could not be read or written; a wrong command line.
constexpr int ExitProblems = 1;
constexpr int ExitUsage = 2;

const char *const kUsageHint = "Try 'chipdb --help' for more information.";

// Everything chipdb prints is UTF-8, whatever the locale's encoding. A file name byte that is not
// part of valid UTF-8 came in as one of the code points U+DC80..U+DCFF (FileIo::decodeName) and is
// printed as the byte it is.
QByteArray utf8(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const QChar *d = text.constData();
    const int n = text.size();
    int run = 0;
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode();
        if (u < 0xDC80 || u > 0xDCFF || (i > 0 && d[i - 1].isHighSurrogate()))
            continue;
        bytes += QStringView(d + run, i - run).toUtf8();
        bytes += char(u - 0xDC00);
        run = i + 1;
    }
    bytes += QStringView(d + run, n - run).toUtf8();
    return bytes;
}

void writeText(FILE *stream, const QString &text)
{
    const QByteArray bytes = utf8(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void printError(const QString &message)
{
    writeText(stderr, QStringLiteral("chipdb: ") + message + QLatin1Char('\n'));
}

int usageError(const QString &message)
{
    printError(message);
    writeText(stderr, QString::fromLatin1(kUsageHint) + QLatin1Char('\n'));
    return ExitUsage;
}

void printReadError(const QString &path, const QString &reason)
{
    printError(QStringLiteral("cannot read \"%1\": %2").arg(path, reason));
}

// False, after saying on stderr why the reader refused the file: one that cannot be read or is too
// large as "cannot read", one of the wrong kind or of neither kind as FILE: reason. A CSV line that
// cannot be read is no refusal here: the caller gets the rows before it and says what it does.
bool accepted(const QString &path, const FileReader::Result &read)
{
    switch (read.status) {
    case FileReader::Result::Read:
    case FileReader::Result::BadLine:
        return true;
    case FileReader::Result::Unreadable:
    case FileReader::Result::TooLarge:
        printReadError(path, read.reason);
        return false;
    case FileReader::Result::NotChipFile:
    case FileReader::Result::WrongKind:
        break;
    }
    writeText(stderr, QStringLiteral("%1: %2\n").arg(path, read.reason));
    return false;
}

// Reads a file through the core's reader, which decides its kind; false when it is refused.
bool readFile(const QString &path, FileReader::Accept accept, FileReader::Result *read)
{
    FileReader::Request request;
    request.accept = accept;
    *read = FileReader::read(path, request);
    return accepted(path, *read);
}

// The file's content was refused, not its reading: nothing was read, and so nothing is written.
bool contentRefused(const FileReader::Result &read)
{
    return read.status == FileReader::Result::NotChipFile || read.status == FileReader::Result::WrongKind;
}

// Replaces the file in one step: a failed write leaves an existing file as it was.
bool writeOutput(const QString &path, const QByteArray &bytes)
{
    const QString reason = FileIo::writeWhole(path, bytes);
    if (reason.isEmpty())
        return true;
    printError(QStringLiteral("cannot write \"%1\": %2").arg(path, reason));
    return false;
}

bool writeStdout(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    printError(QStringLiteral("cannot write to the standard output"));
    return false;
}

// "FILE:ROW: COLUMN: message", the row counted from 0 as the editor's Save message counts it.
QString problemLine(const QString &file, int row, const ChipFormat::CellProblem &p)
{
    return QStringLiteral("%1:%2: %3: %4\n")
        .arg(file)
        .arg(row)
        .arg(ChipFormat::columnName(p.column), p.message);
}

// A CSV line that cannot be read names its line in its reason; the row numbers of problem lines
// are no line numbers, so the error carries no number of its own in front.
void printBadLine(const QString &file, const FileReader::Result &read)
{
    writeText(stderr, QStringLiteral("%1: %2\n").arg(file, read.reason));
}

int toCsv(const QString &in, const QString &out)
{
    // A CSV file comes out as the export writes its rows, so that git's textconv shows a .Dat file
    // that holds CSV text as the rows every other command reads from it. It is read as a database
    // first, within a database's limits, and only a CSV file is read again as what it is (a pipe,
    // which cannot be read twice, is refused then, saying what it holds).
    FileReader::Request request;
    request.accept = FileReader::Accept::Database;
    FileReader::Result read = FileReader::read(in, request);
    if (read.status == FileReader::Result::WrongKind && QFileInfo(in).isFile()) {
        request.accept = FileReader::Accept::Csv;
        read = FileReader::read(in, request);
    }
    if (!accepted(in, read))
        return ExitProblems;
    if (read.status == FileReader::Result::BadLine) {
        printBadLine(in, read);
        return ExitProblems;
    }
    // What the rows cannot hold is said, as Open and Import say it; the rows are written all the same.
    for (const ChipFormat::Damage &d : qAsConst(read.damage))
        printError(QStringLiteral("warning: %1:%2: %3").arg(in).arg(d.record).arg(d.message()));
    if (!read.skippedLines.isEmpty())
        printError(QStringLiteral("warning: %1: %2").arg(in, read.skippedText()));
    for (const CsvFormat::RowProblem &p : qAsConst(read.rowProblems))
        printError(QStringLiteral("warning: %1:%2: %3").arg(in).arg(p.row).arg(p.reason));
    QVector<QStringList> rows;
    rows.reserve(read.rows.size());
    for (const chip_data &c : qAsConst(read.rows))
        rows.append(c.toColumns());
    // The editor writes nothing for an empty table; a converter always gives a CSV file, so an empty
    // database becomes the header line alone.
    const QByteArray text = CsvFormat::exportText(rows).toUtf8();
    if (out.isEmpty())
        return writeStdout(text) ? 0 : ExitProblems;
    return writeOutput(out, text) ? 0 : ExitProblems;
}

// One line of a report: its row (or -1 for lines before any row) and its text.
struct ReportLine {
    int row;
    QString text;
};

// Every problem of a CSV file as check prints it: lines skipped before the header, rows with a
// problem of their line, and cells that are not in their column's form, in file order.
QVector<ReportLine> csvProblems(const QString &file, const FileReader::Result &read, bool withSkipped = true)
{
    QVector<ReportLine> lines;
    for (int line : withSkipped ? read.skippedLines : QVector<int>())
        lines.append({ -1,
                       QStringLiteral("%1: line %2: it comes before the header line and is not read as a "
                                      "row\n")
                           .arg(file)
                           .arg(line) });
    const QVector<int> sameAs = ChipKey::earlierSameKey(read.rows);
    int next = 0; // the next row problem
    for (int k = 0; k < read.rows.size(); ++k) {
        for (; next < read.rowProblems.size() && read.rowProblems.at(next).row == k; ++next)
            lines.append(
                { k, QStringLiteral("%1:%2: %3\n").arg(file).arg(k).arg(read.rowProblems.at(next).reason) });
        for (const ChipFormat::CellProblem &p : ChipKey::rowProblems(read.rows.at(k), sameAs.at(k)))
            lines.append({ k, problemLine(file, k, p) });
    }
    return lines;
}

int toDat(const QString &in, const QString &out, bool force)
{
    FileReader::Result read;
    if (!readFile(in, FileReader::Accept::Csv, &read) || !read.ok()) {
        if (read.status == FileReader::Result::BadLine)
            printBadLine(in, read);
        if (read.status == FileReader::Result::BadLine || contentRefused(read))
            printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const QVector<chip_data> &records = read.rows;

    // The rows Save refuses: texts that would not read back from the file. --force does not
    // write these either, as the editor's Save never does.
    int refused = 0;
    for (int k = 0; k < records.size(); ++k) {
        const QVector<ChipFormat::CellProblem> problems = ChipFormat::saveProblems(records.at(k));
        if (problems.isEmpty())
            continue;
        ++refused;
        for (const ChipFormat::CellProblem &p : problems)
            writeText(stderr, problemLine(in, k, p));
    }
    if (refused > 0) {
        printError(
            QStringLiteral("\"%1\" not written: %2 would not read back from the file.")
                .arg(out, refused == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(refused)));
        return ExitProblems;
    }

    // Lines before the header are named, as the editor's import names them, and left out.
    if (!read.skippedLines.isEmpty())
        printError(QStringLiteral("%1: %2").arg(in, read.skippedText()));
    // Every cell and row problem that check would print: the file is written only when there is
    // none, or with --force, as the editor's "Save anyway" writes such cells.
    if (!force) {
        const QVector<ReportLine> problems = csvProblems(in, read, false);
        if (!problems.isEmpty()) {
            for (const ReportLine &line : problems)
                writeText(stderr, line.text);
            printError(
                QStringLiteral("\"%1\" not written: %2 %3; --force writes the file all the same, as the "
                               "editor's \"Save anyway\" does.")
                    .arg(out)
                    .arg(problems.size())
                    .arg(problems.size() == 1 ? QStringLiteral("problem") : QStringLiteral("problems")));
            return ExitProblems;
        }
    }
    return writeOutput(out, ChipFormat::encodeDatabase(records)) ? 0 : ExitProblems;
}

bool hasSuffix(const QString &file, const char *suffix)
{
    return QFileInfo(file).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// The hints of a table as check --hints prints them: information, never a problem.
QString hintLines(const QString &file, const QVector<chip_data> &rows)
{
    QString lines;
    for (const ChipKnowledge::Hint &h : ChipKnowledge::siblingHints(rows))
        lines += QStringLiteral("%1:%2: hint: %3: %4\n")
                     .arg(file)
                     .arg(h.row)
                     .arg(ChipFormat::columnName(h.column), ChipKnowledge::hintMessage(h));
    return lines;
}

int check(const QString &file, bool hints)
{
    FileReader::Result read;
    if (!readFile(file, FileReader::Accept::Either, &read))
        return ExitProblems;
    const bool csv = read.kind == FileReader::Kind::Csv;
    QVector<ReportLine> lines;
    if (csv) {
        lines = csvProblems(file, read);
    } else {
        const QVector<int> sameAs = ChipKey::earlierSameKey(read.rows);
        for (int k = 0; k < read.rows.size(); ++k) {
            for (const ChipFormat::CellProblem &p : ChipKey::rowProblems(read.rows.at(k), sameAs.at(k)))
                lines.append({ k, problemLine(file, k, p) });
        }
        // What the table cannot show goes with its record: cell problems first, in row order.
        for (const ChipFormat::Damage &d : qAsConst(read.damage))
            lines.append(
                { d.record, QStringLiteral("%1:%2: %3\n").arg(file).arg(d.record).arg(d.message()) });
        std::stable_sort(lines.begin(), lines.end(),
                         [](const ReportLine &a, const ReportLine &b) { return a.row < b.row; });
    }
    QString report;
    for (const ReportLine &line : qAsConst(lines))
        report += line.text;
    // A clean file gets one line, so that a check that found nothing says so.
    if (lines.isEmpty() && read.status != FileReader::Result::BadLine)
        report = QStringLiteral("%1: %2, no problems\n")
                     .arg(file,
                          read.rows.size() == 1 ? QStringLiteral("1 row")
                                                : QStringLiteral("%1 rows").arg(read.rows.size()));
    if (hints)
        report += hintLines(file, read.rows);
    const bool written = writeStdout(utf8(report));
    if (read.status == FileReader::Result::BadLine) {
        // The rows before the bad line have been checked; nothing after it can be read.
        printBadLine(file, read);
        return ExitProblems;
    }
    return lines.isEmpty() && written ? 0 : ExitProblems;
}

// ---- diff and merge -------------------------------------------------------------------------

// diff's exit statuses, those of diff(1): the rows are the same, they differ, or trouble.
constexpr int DiffSame = 0;
constexpr int DiffDiffer = 1;
constexpr int DiffTrouble = 2;

// Reads a database or a CSV file; on failure says why on stderr.
bool readEither(const QString &path, QVector<chip_data> *rows)
{
    FileReader::Result read;
    if (!readFile(path, FileReader::Accept::Either, &read))
        return false;
    if (!read.ok()) {
        printBadLine(path, read);
        return false;
    }
    *rows = std::move(read.rows);
    return true;
}

int diff(const QString &fileA, const QString &fileB, bool checkOrder)
{
    QVector<chip_data> a;
    QVector<chip_data> b;
    if (!readEither(fileA, &a) || !readEither(fileB, &b))
        return DiffTrouble;
    const ChipDiff::Comparison c = ChipDiff::compare(a, b, checkOrder);
    QString report;
    for (const ChipDiff::Entry &e : c.entries) {
        for (const QString &line : ChipDiff::entryLines(e, a, b))
            report += line + QLatin1Char('\n');
    }
    report += ChipDiff::summary(c) + QLatin1Char('\n');
    if (!writeStdout(utf8(report)))
        return DiffTrouble;
    return c.same() ? DiffSame : DiffDiffer;
}

// False, after saying why, when the editor and chipdb would refuse to read what a merge is about
// to write as OUT: more rows or bytes, or more lines of CSV, than they take. Nothing is written then.
bool readsBack(const QString &out, const QByteArray &bytes, bool csv)
{
    const QString problem
        = FileReader::limitProblem(bytes, csv ? FileReader::Kind::Csv : FileReader::Kind::Database);
    if (problem.isEmpty())
        return true;
    printError(QStringLiteral("\"%1\" not written: %2").arg(out, problem));
    return false;
}

int merge(const QString &baseFile, const QString &otherFile, const QString &out, bool preferOther, bool force)
{
    // A merge into BASE replaces it only while it is still what was read: another program (or a
    // second merge) may have written it meanwhile, and that work would be lost.
    const bool intoBase = FileIo::Stamp::sameFile(baseFile, out);
    const FileIo::Stamp baseStamp = intoBase ? FileIo::Stamp::read(baseFile) : FileIo::Stamp();
    QVector<chip_data> base;
    QVector<chip_data> other;
    if (!readEither(baseFile, &base) || !readEither(otherFile, &other)) {
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const ChipDiff::Comparison c = ChipDiff::compare(base, other);
    const ChipDiff::MergeResult result = ChipDiff::mergeResult(base, other, c, preferOther);
    // What the editor and chipdb would refuse to read is not written.
    if (result.rowCount() > ChipFormat::MaxRows) {
        printError(QStringLiteral("\"%1\" not written: the merged table would hold %L2 rows, more than the "
                                  "editor takes (%L3).")
                       .arg(out)
                       .arg(result.rowCount())
                       .arg(ChipFormat::MaxRows));
        return ExitProblems;
    }
    QVector<ChipDiff::Source> sources;
    const QVector<chip_data> rows = ChipDiff::mergedRows(base, result, &sources);
    auto fileOf = [&](const ChipDiff::Source &from) { return from.fromOther ? otherFile : baseFile; };

    // OUT is written first and the summary printed after: a standard output that is closed or full
    // must not cost the merged file. It is CSV when its name says so, as an export writes it; a
    // database otherwise, which takes only rows that Save would write, and cells in their column's
    // form unless --force. A refused cell is named in the file it came from.
    const bool csvOut = QFileInfo(out).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    if (csvOut) {
        QVector<QStringList> fields;
        fields.reserve(rows.size());
        for (const chip_data &r : rows)
            fields.append(r.toColumns());
        bytes = CsvFormat::exportText(fields).toUtf8();
    } else {
        int refused = 0;
        for (int k = 0; k < rows.size(); ++k) {
            const QVector<ChipFormat::CellProblem> problems = ChipFormat::saveProblems(rows.at(k));
            if (problems.isEmpty())
                continue;
            ++refused;
            for (const ChipFormat::CellProblem &p : problems)
                writeText(stderr, problemLine(fileOf(sources.at(k)), sources.at(k).row, p));
        }
        if (refused > 0) {
            printError(
                QStringLiteral("\"%1\" not written: %2 would not read back from the file.")
                    .arg(out,
                         refused == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(refused)));
            return ExitProblems;
        }
        // Cells that the database would hold as something else, as to-dat refuses them.
        if (!force) {
            int problems = 0;
            for (int k = 0; k < rows.size(); ++k) {
                for (const ChipFormat::CellProblem &p : ChipFormat::checkProblems(rows.at(k))) {
                    ++problems;
                    writeText(stderr, problemLine(fileOf(sources.at(k)), sources.at(k).row, p));
                }
            }
            if (problems > 0) {
                printError(
                    QStringLiteral("\"%1\" not written: %2 %3; --force writes the file all the same, as "
                                   "the editor's \"Save anyway\" does.")
                        .arg(out)
                        .arg(problems)
                        .arg(problems == 1 ? QStringLiteral("problem") : QStringLiteral("problems")));
                return ExitProblems;
            }
        }
        bytes = ChipFormat::encodeDatabase(rows);
    }
    if (!readsBack(out, bytes, csvOut))
        return ExitProblems;
    if (intoBase && FileIo::Stamp::compare(baseFile, baseStamp) != FileIo::Stamp::Change::Same) {
        printError(QStringLiteral("\"%1\" not written: it was changed by another program while it was "
                                  "merged. Run the merge again.")
                       .arg(out));
        return ExitProblems;
    }
    if (!writeOutput(out, bytes))
        return ExitProblems;
    return writeStdout(utf8(ChipDiff::summary(c) + QLatin1Char('\n'))) ? 0 : ExitProblems;
}

// merge3's exit statuses: merged cleanly, merged with conflicts, or trouble (nothing written).
constexpr int Merge3Clean = 0;
constexpr int Merge3Conflicts = 1;
constexpr int Merge3Trouble = 2;

// Reads one input of merge3 through the core's file reader, a database or a CSV file; on failure
// says why on stderr.
bool readSide(const QString &path, QVector<chip_data> *rows, bool *isCsv = nullptr)
{
    FileReader::Result read = FileReader::read(path, FileReader::Request());
    if (!read.ok()) {
        printReadError(path, read.reason);
        return false;
    }
    *rows = std::move(read.rows);
    if (isCsv)
        *isCsv = read.kind == FileReader::Kind::Csv;
    return true;
}

int merge3(const QStringList &files, ChipMerge3::Prefer prefer)
{
    const QString &baseFile = files.at(0);
    const QString &oursFile = files.at(1);
    const QString &theirsFile = files.at(2);
    const QString &out = files.at(3);
    QVector<chip_data> base;
    QVector<chip_data> ours;
    QVector<chip_data> theirs;
    bool oursCsv = false;
    if (!readSide(baseFile, &base) || !readSide(oursFile, &ours, &oursCsv)
        || !readSide(theirsFile, &theirs)) {
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return Merge3Trouble;
    }
    const ChipMerge3::Result result = ChipMerge3::merge3(base, ours, theirs, prefer);
    QString report = ChipMerge3::summary(result) + QLatin1Char('\n');
    for (const ChipMerge3::Conflict &c : result.conflicts)
        report += ChipMerge3::conflictLine(c, base, ours, theirs) + QLatin1Char('\n');
    for (const ChipMerge3::Moved &m : result.moved)
        report += ChipMerge3::movedLine(m) + QLatin1Char('\n');

    // OUT is written before the report, as merge writes it. It is CSV when its name says so, a
    // database when it says so, and otherwise of OURS' kind:
    // git hands the driver temporary files without the tracked file's suffix.
    const bool csvOut = hasSuffix(out, "csv") || (!hasSuffix(out, "dat") && oursCsv);
    QByteArray bytes;
    if (csvOut) {
        QVector<QStringList> fields;
        fields.reserve(result.rows.size());
        for (const chip_data &r : result.rows)
            fields.append(r.toColumns());
        bytes = CsvFormat::exportText(fields).toUtf8();
    } else {
        // A refused cell is named in the file whose text it holds.
        int refused = 0;
        for (int k = 0; k < result.rows.size(); ++k) {
            const chip_data &row = result.rows.at(k);
            const QVector<ChipFormat::CellProblem> problems = ChipFormat::saveProblems(row);
            if (problems.isEmpty())
                continue;
            ++refused;
            const ChipMerge3::Origin &from = result.origins.at(k);
            for (const ChipFormat::CellProblem &p : problems) {
                const QString &text = row.column(p.column);
                if (from.ours >= 0 && ours.at(from.ours).column(p.column) == text)
                    writeText(stderr, problemLine(oursFile, from.ours, p));
                else if (from.theirs >= 0 && theirs.at(from.theirs).column(p.column) == text)
                    writeText(stderr, problemLine(theirsFile, from.theirs, p));
                else
                    writeText(stderr, problemLine(baseFile, from.base, p));
            }
        }
        if (refused > 0) {
            printError(
                QStringLiteral("\"%1\" not written: %2 would not read back from the file.")
                    .arg(out,
                         refused == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(refused)));
            return Merge3Trouble;
        }
        bytes = ChipFormat::encodeDatabase(result.rows);
    }
    if (!readsBack(out, bytes, csvOut))
        return Merge3Trouble;
    if (!writeOutput(out, bytes) || !writeStdout(utf8(report)))
        return Merge3Trouble;
    return result.clean() ? Merge3Clean : Merge3Conflicts;
}

QString description()
{
    return QStringLiteral(
        "Converts a chip database (.Dat) to CSV and back, and checks either kind of file,\n"
        "with the same texts and rules as the chip editor.\n"
        "\n"
        "Commands:\n"
        "  to-csv IN.Dat [OUT.csv]  Writes the database as the editor's Export to CSV does: the\n"
        "                           header line, then one line per chip. An empty database gives\n"
        "                           the header line alone (the editor exports nothing then).\n"
        "                           Without OUT.csv the text goes to the standard output. A CSV\n"
        "                           file comes out as its rows are exported.\n"
        "  to-dat IN.csv OUT.Dat [--force]\n"
        "                           Writes what importing the file into an empty table and saving\n"
        "                           it would write. A line that cannot be read, a row that Save\n"
        "                           refuses, or a cell or line problem that check reports, is\n"
        "                           printed and nothing is written. --force writes the file\n"
        "                           despite cell and line problems, as the editor's \"Save anyway\"\n"
        "                           does; rows that Save refuses are never written. Lines before\n"
        "                           the header are named on the standard error and left out.\n"
        "  check FILE [--hints]     Prints every cell that is not in its column's text form, as\n"
        "                           FILE:ROW: COLUMN: message, and what the editor's table cannot\n"
        "                           show: lines before a CSV header, fields after VCC, and in a\n"
        "                           database data after its end, a cut last record, bytes that\n"
        "                           nothing reads and texts that are not UTF-8.\n"
        "                           --hints also prints, as FILE:ROW: hint: COLUMN: message, each\n"
        "                           code unlike those of every other row of its Type (at least\n"
        "                           three rows that agree); hints leave the exit status alone.\n"
        "  diff A B [--order]       Compares two files, each a database or CSV, row by row. A row\n"
        "                           is known by its Type, Manufacture and IC Name. Prints, in B's\n"
        "                           order, '+ ROW r: <CSV line>' for a row only in B and\n"
        "                           '~ ROW a -> b: Column: \"old\" -> \"new\"' for each changed cell,\n"
        "                           then '- ROW r: <CSV line>' for each row only in A, and a\n"
        "                           summary. '! ROW a -> b: duplicate key' notes a key held twice;\n"
        "                           --order also reports '> ROW a -> b: moved' for rows out of order.\n"
        "                           Exit status 0 when the rows are the same, 1 when they differ,\n"
        "                           2 on trouble.\n"
        "  merge BASE OTHER OUT [--prefer other] [--force]\n"
        "                           Writes BASE with every row of OTHER that BASE lacks, each after\n"
        "                           the row before it in OTHER (at the end when there is none).\n"
        "                           Changed rows keep BASE's cells, or OTHER's with --prefer other.\n"
        "                           A key's rows of BASE stay its first rows. OUT may be BASE\n"
        "                           itself; it is CSV when named *.csv, a database otherwise, which\n"
        "                           is not written when a row would be refused by Save, or a cell\n"
        "                           is not in its column's form (--force writes those cells, as\n"
        "                           to-dat --force does). A result the editor could not read is\n"
        "                           not written.\n"
        "  merge3 BASE OURS THEIRS OUT [--prefer ours|theirs]\n"
        "                           Three-way merge of what OURS and THEIRS changed since BASE, cell\n"
        "                           by cell: a change of one side is taken, the same change of both\n"
        "                           once; different changes of one cell are a conflict, and so is a\n"
        "                           row deleted on one side and changed on the other. Rows added on\n"
        "                           one side are placed as merge places them; the order is OURS'.\n"
        "                           Prints 'N taken from ours, M from theirs, K conflicts', then\n"
        "                           '! ROW r: Column: base \"x\", ours \"y\", theirs \"z\"' for each\n"
        "                           conflicting cell (or the row's form), and '> ROW r: moved in\n"
        "                           theirs' for rows THEIRS alone moved, which stay in OURS' order.\n"
        "                           A conflicting cell holds OURS' text, or THEIRS' with --prefer\n"
        "                           theirs. OUT is CSV when named *.csv, a database when named\n"
        "                           *.Dat, otherwise of OURS' kind; rows are numbered in OUT.\n"
        "                           Exit status 0 when clean, 1 with conflicts, 2 on trouble (OUT\n"
        "                           not written, as when a row would be refused). As git's merge\n"
        "                           driver: merge3 %O %A %B %A.\n"
        "\n"
        "Every command tells a CSV file from a database by its content, never by its name, as the\n"
        "editor does: a CSV header line with no zero byte before it (lines of text before it are\n"
        "skipped) makes a CSV file; other text (UTF-16, lines ending in CR alone, a header with\n"
        "more fields) is neither kind and is refused; anything else is a database.\n"
        "\n"
        "Rows are counted from 0, as the editor counts them. Files are replaced only once they are\n"
        "written completely and synced to the disk; a device, a pipe or /dev/stdout is written in\n"
        "place. Files larger than the editor takes (1,200,000 records, 256 MiB of CSV) are refused.\n"
        "\n"
        "Exit status: 0 on success, 1 when there are problems or a file cannot be read or written,\n"
        "2 for a wrong command line.");
}

} // namespace

int main(int argc, char *argv[])
{
    // A standard stream that was closed is held by /dev/null opened for reading: no file that the
    // command opens takes its number, and a write to it fails as it would have.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF && ::open("/dev/null", O_RDONLY) < 0)
            return ExitProblems;
    }
    QCoreApplication app(argc, argv);
    // A command stopped while it writes leaves no partial file beside its output.
    FileIo::removeTemporaryFilesOnSignals();
    QCoreApplication::setApplicationName(QStringLiteral("chipdb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIPDB_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption orderOption(QStringLiteral("order"),
                                         QStringLiteral("diff: also report rows whose order differs."));
    const QCommandLineOption preferOption(
        QStringLiteral("prefer"),
        QStringLiteral("merge: \"other\" keeps OTHER's cells of changed rows; "
                       "merge3: \"theirs\" keeps THEIRS' texts of conflicts."),
        QStringLiteral("side"));
    const QCommandLineOption forceOption(
        QStringLiteral("force"),
        QStringLiteral(
            "to-dat, merge: write the database despite problem cells, as the editor's \"Save anyway\" "
            "does."));
    const QCommandLineOption hintsOption(
        QStringLiteral("hints"),
        QStringLiteral("check: also list codes unlike those of every other row of their Type."));
    parser.addOption(orderOption);
    parser.addOption(hintsOption);
    parser.addOption(preferOption);
    parser.addOption(forceOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("to-csv, to-dat, check, diff, merge or merge3."),
                                 QStringLiteral("command"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The files of the command."),
                                 QStringLiteral("FILE..."));
    // The names as given, byte for byte: QCoreApplication::arguments() cannot give back a name that
    // is not valid UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FileIo::decodeName(QByteArray(argv[i]));
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // The command line is valid by now. Processing it again would read the lossy arguments(), so
    // only --help-all, which lists Qt's own options too, is left to the parser.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(app);
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();

    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given."));
    const QString command = args.takeFirst();
    for (const QString &a : qAsConst(args)) {
        if (a.isEmpty())
            return usageError(QStringLiteral("an empty file name was given."));
    }

    if (parser.isSet(orderOption) && command != QLatin1String("diff"))
        return usageError(QStringLiteral("--order is an option of diff only."));
    if (parser.isSet(preferOption) && command != QLatin1String("merge") && command != QLatin1String("merge3"))
        return usageError(QStringLiteral("--prefer is an option of merge and merge3 only."));
    if (parser.isSet(hintsOption) && command != QLatin1String("check"))
        return usageError(QStringLiteral("--hints is an option of check only."));
    if (parser.isSet(forceOption) && command != QLatin1String("to-dat") && command != QLatin1String("merge"))
        return usageError(QStringLiteral("--force is an option of to-dat and merge only."));

    if (command == QLatin1String("to-csv")) {
        if (args.size() < 1 || args.size() > 2)
            return usageError(QStringLiteral("to-csv takes a database and an optional CSV file: "
                                             "to-csv IN.Dat [OUT.csv]"));
        return toCsv(args.at(0), args.value(1));
    }
    if (command == QLatin1String("to-dat")) {
        if (args.size() != 2)
            return usageError(
                QStringLiteral("to-dat takes a CSV file and a database: to-dat IN.csv OUT.Dat"));
        return toDat(args.at(0), args.at(1), parser.isSet(forceOption));
    }
    if (command == QLatin1String("check")) {
        if (args.size() != 1)
            return usageError(QStringLiteral("check takes one file: check FILE [--hints]"));
        return check(args.at(0), parser.isSet(hintsOption));
    }
    if (command == QLatin1String("diff")) {
        if (args.size() != 2) {
            usageError(QStringLiteral("diff takes two files: diff A B [--order]"));
            return DiffTrouble;
        }
        return diff(args.at(0), args.at(1), parser.isSet(orderOption));
    }
    if (command == QLatin1String("merge")) {
        if (args.size() != 3)
            return usageError(
                QStringLiteral("merge takes three files: merge BASE OTHER OUT [--prefer other] [--force]"));
        const QString prefer = parser.value(preferOption);
        if (parser.isSet(preferOption) && prefer != QLatin1String("other") && prefer != QLatin1String("base"))
            return usageError(QStringLiteral("--prefer takes \"other\" or \"base\"."));
        return merge(args.at(0), args.at(1), args.at(2), prefer == QLatin1String("other"),
                     parser.isSet(forceOption));
    }
    if (command == QLatin1String("merge3")) {
        if (args.size() != 4)
            return usageError(QStringLiteral(
                "merge3 takes four files: merge3 BASE OURS THEIRS OUT [--prefer ours|theirs]"));
        const QString prefer = parser.value(preferOption);
        if (parser.isSet(preferOption) && prefer != QLatin1String("ours")
            && prefer != QLatin1String("theirs"))
            return usageError(QStringLiteral("--prefer takes \"ours\" or \"theirs\" in merge3."));
        return merge3(
            args, prefer == QLatin1String("theirs") ? ChipMerge3::Prefer::Theirs : ChipMerge3::Prefer::Ours);
    }
    return usageError(QStringLiteral("unknown command \"%1\".").arg(command));
}
