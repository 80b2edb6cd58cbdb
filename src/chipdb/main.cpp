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
#include "write_check.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <functional>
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

// How a writer was asked to write: --force writes what it would otherwise refuse to ask about;
// --normalise first stores every cell that typing reads in its file form.
struct WriteOptions {
    bool force = false;
    bool normalise = false;
};

// Where the rows about to be written came from, for the messages about them: the file and line (or
// row) whose text a cell holds, and how a message names an earlier row.
struct Places {
    std::function<QString(int row, int column)> at;
    std::function<QString(int row)> earlier;
};

QString countText(int n, const char *one, const char *many)
{
    return n == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(n);
}

// Says on stderr what the write check found that this writer refuses or would ask about, each
// finding on a line of its own as the window lists it in its question, after the place of its text;
// and what it writes with a note. False when nothing may be written: a refusal, or a question that
// chipdb cannot ask without --force. askLines are more problems of the input to ask about.
bool mayWrite(const WriteCheck::Report &report, WriteCheck::Writer writer, const QVector<chip_data> &rows,
              const Places &places, const QString &target, const WriteOptions &options,
              const QStringList &askLines = QStringList())
{
    using WriteCheck::Answer;
    using WriteCheck::Finding;
    auto answerTo = [writer](Finding f) { return WriteCheck::answer(writer, f); };
    if (report.has(Finding::NotReadBack) && answerTo(Finding::NotReadBack) == Answer::Refuse) {
        int mendable = 0;
        for (const WriteCheck::RefusedRow &r : report.refused) {
            for (const ChipFormat::CellProblem &p : r.problems) {
                const QString &text = rows.at(r.row).column(p.column);
                QString line
                    = QStringLiteral("%1: %2: %3")
                          .arg(places.at(r.row, p.column), WriteCheck::cellText(p.column, text), p.message);
                const QString typed = ChipFormat::typedCellText(p.column, text);
                if (typed != text) {
                    line += QStringLiteral("; --normalise stores it as %1").arg(typed);
                    ++mendable;
                }
                writeText(stderr, line + QLatin1Char('\n'));
            }
        }
        printError(QStringLiteral("%1 not written: %2 would not read back from the file%3.")
                       .arg(target, countText(report.refused.size(), "1 row", "%1 rows"),
                            mendable == 0 ? QString()
                                          : QStringLiteral("; --normalise stores %1 in the file's form")
                                                .arg(countText(mendable, "1 cell", "%1 cells"))));
        return false;
    }
    if (report.has(Finding::OverLimit) && answerTo(Finding::OverLimit) == Answer::Refuse) {
        printError(QStringLiteral("%1 not written: %2").arg(target, report.overLimit));
        return false;
    }
    auto keyLines = [&](Finding f, const QString &prefix) {
        QStringList lines;
        for (const WriteCheck::KeyProblem &k : report.keys) {
            if ((k.sameAs >= 0) == (f == Finding::SameChip))
                lines << prefix + places.at(k.row, k.column) + QLatin1String(": ")
                        + WriteCheck::keyLine(k, rows, places.earlier);
        }
        return lines;
    };
    QStringList asked = askLines;
    int mendable = 0;
    if (report.has(Finding::OtherText) && answerTo(Finding::OtherText) == Answer::Ask) {
        for (const WriteCheck::OtherText &c : report.otherTexts) {
            QString line = places.at(c.row, c.column) + QLatin1String(": ") + WriteCheck::otherTextLine(c);
            if (!c.fileForm.isEmpty()) {
                line += QStringLiteral("; --normalise stores it as %1").arg(c.fileForm);
                ++mendable;
            }
            asked << line;
        }
    }
    for (const Finding f : { Finding::SameChip, Finding::EmptyName }) {
        if (answerTo(f) == Answer::Ask)
            asked += keyLines(f, QString());
    }
    if (!asked.isEmpty() && !options.force) {
        for (const QString &line : qAsConst(asked))
            writeText(stderr, line + QLatin1Char('\n'));
        QString ways;
        if (mendable > 0)
            ways = QStringLiteral("--normalise stores %1 in the file's form; ")
                       .arg(mendable == asked.size() ? countText(mendable, "it", "them all")
                                                     : countText(mendable, "1 of them", "%1 of them"));
        printError(QStringLiteral("%1 not written: %2; %3--force writes the file all the same, as the "
                                  "editor's \"Save anyway\" does.")
                       .arg(target, countText(asked.size(), "1 problem", "%1 problems"), ways));
        return false;
    }
    for (const Finding f : { Finding::SameChip, Finding::EmptyName }) {
        if (answerTo(f) == Answer::Note) {
            for (const QString &line : keyLines(f, QStringLiteral("warning: ")))
                printError(line);
        }
    }
    return true;
}

// Names each cell that --normalise stored in its file form.
void printNormalised(const QVector<WriteCheck::OtherText> &cells, const std::function<QString(int)> &at)
{
    for (const WriteCheck::OtherText &c : cells)
        printError(QStringLiteral("%1: %2 stored as %3")
                       .arg(at(c.row), WriteCheck::cellText(c.column, c.text), c.fileForm));
}

// The rows of a file and where each is: a database's by its row, counted from 0 as the editor's row
// header counts it; a CSV file's by the line it starts on, so that an editor's FILE:LINE: jump lands
// on it.
struct Source {
    QString file;
    bool csv = false;
    QVector<int> lines; // a CSV file: the line of each row

    // "FILE:LINE" or "FILE:ROW".
    QString at(int row) const
    {
        return file + QLatin1Char(':') + QString::number(csv ? lines.value(row) : row);
    }
    // "line 7" or "row 5", for a row named inside a message.
    QString place(int row) const
    {
        return csv ? WriteCheck::linePlace(lines.value(row)) : WriteCheck::rowPlace(row);
    }
};

Source sourceOf(const QString &file, const FileReader::Result &read)
{
    return { file, read.kind == FileReader::Kind::Csv, read.rowLines };
}

// The rows of one file, named in it.
Places placesIn(const Source &from)
{
    return { [from](int row, int) { return from.at(row); }, [from](int row) { return from.place(row); } };
}

// "COLUMN "text": message", and where typing would store the text as another one, its file form.
QString checkText(const chip_data &row, const ChipFormat::CellProblem &p)
{
    const QString &text = row.column(p.column);
    QString line = WriteCheck::cellText(p.column, text) + QLatin1String(": ") + p.message;
    const QString typed = ChipFormat::typedCellText(p.column, text);
    if (typed != text && ChipFormat::cellProblem(row, p.column).isEmpty() == false)
        line += QStringLiteral(" (its file form is %1)").arg(typed);
    return line;
}

// A CSV line that cannot be read names its line in its reason.
void printBadLine(const QString &file, const FileReader::Result &read)
{
    writeText(stderr, QStringLiteral("%1:%2: %3\n").arg(file).arg(read.badLine).arg(read.reason));
}

// What the rows of a file that was read cannot hold, said as Open and Import say it: data a
// database's rows do not show, lines before a CSV header, fields after VCC.
void printReadWarnings(const Source &from, const FileReader::Result &read)
{
    for (const ChipFormat::Damage &d : qAsConst(read.damage))
        printError(QStringLiteral("warning: %1:%2: %3").arg(from.file).arg(d.record).arg(d.message()));
    for (int line : qAsConst(read.skippedLines))
        printError(QStringLiteral("warning: %1:%2: it comes before the header line and is not read as a row")
                       .arg(from.file)
                       .arg(line));
    for (const CsvFormat::RowProblem &p : qAsConst(read.rowProblems))
        printError(QStringLiteral("warning: %1: %2").arg(from.at(p.row), p.reason));
}

// Texts that a spreadsheet would take for formulas are written as they are, since the file must
// read back as the table; each is named.
void printFormulaWarnings(const Source &from, const QVector<chip_data> &rows)
{
    for (int k = 0; k < rows.size(); ++k) {
        for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
            const QString &text = rows.at(k).column(c);
            if (CsvFormat::readsAsFormula(text))
                printError(
                    QStringLiteral("warning: %1: %2 \"%3\" is a formula to a spreadsheet, which computes "
                                   "or runs it when it opens the CSV file; it is written as it is")
                        .arg(from.at(k), ChipFormat::columnName(c), text));
        }
    }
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
    printReadWarnings(sourceOf(in, read), read);
    printFormulaWarnings(sourceOf(in, read), read.rows);
    // The editor writes nothing for an empty table; a converter always gives a CSV file, so an empty
    // database becomes the header line alone.
    const QByteArray text = WriteCheck::encode(read.rows, WriteCheck::Target::Csv);
    const WriteCheck::Report report = WriteCheck::check(read.rows, WriteCheck::Target::Csv, 0, &text);
    if (!mayWrite(report, WriteCheck::Writer::ToCsv, read.rows, placesIn(sourceOf(in, read)),
                  out.isEmpty() ? QStringLiteral("The CSV text") : QStringLiteral("\"%1\"").arg(out),
                  WriteOptions()))
        return ExitProblems;
    if (out.isEmpty())
        return writeStdout(text) ? 0 : ExitProblems;
    return writeOutput(out, text) ? 0 : ExitProblems;
}

// One line of a report: its row (or -1 for lines before any row) and its text.
struct ReportLine {
    int row;
    QString text;
};

// Every problem of a file as check prints it, in file order: lines skipped before a CSV header, rows
// with a problem of their line, and cells that are not in their column's form or hold a chip twice
// or no name.
QVector<ReportLine> fileProblems(const Source &from, const FileReader::Result &read)
{
    QVector<ReportLine> lines;
    for (int line : read.skippedLines)
        lines.append({ -1,
                       QStringLiteral("%1:%2: it comes before the header line and is not read as a row\n")
                           .arg(from.file)
                           .arg(line) });
    const QVector<int> sameAs = ChipKey::earlierSameKey(read.rows);
    int next = 0; // the next row problem
    for (int k = 0; k < read.rows.size(); ++k) {
        for (; next < read.rowProblems.size() && read.rowProblems.at(next).row == k; ++next)
            lines.append({ k, QStringLiteral("%1: %2\n").arg(from.at(k), read.rowProblems.at(next).reason) });
        const chip_data &row = read.rows.at(k);
        const QString earlier = sameAs.at(k) >= 0 ? from.place(sameAs.at(k)) : QString();
        for (const ChipFormat::CellProblem &p : ChipKey::rowProblems(row, sameAs.at(k), earlier))
            lines.append({ k, QStringLiteral("%1: %2\n").arg(from.at(k), checkText(row, p)) });
    }
    // What a database's rows cannot show goes with its record: cell problems first, in row order.
    for (const ChipFormat::Damage &d : qAsConst(read.damage))
        lines.append(
            { d.record, QStringLiteral("%1:%2: %3\n").arg(from.file).arg(d.record).arg(d.message()) });
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ReportLine &a, const ReportLine &b) { return a.row < b.row; });
    return lines;
}

int toDat(const QString &in, const QString &out, const WriteOptions &options)
{
    FileReader::Result read;
    if (!readFile(in, FileReader::Accept::Csv, &read) || !read.ok()) {
        if (read.status == FileReader::Result::BadLine)
            printBadLine(in, read);
        if (read.status == FileReader::Result::BadLine || contentRefused(read))
            printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const Source from = sourceOf(in, read);
    QVector<chip_data> &records = read.rows;
    // Lines before the header are named, each at its line as every command names them, and left out.
    for (int line : qAsConst(read.skippedLines))
        printError(QStringLiteral("warning: %1:%2: it comes before the header line and is not read as a row")
                       .arg(in)
                       .arg(line));
    if (options.normalise)
        printNormalised(WriteCheck::normalise(&records), [&from](int row) { return from.at(row); });
    const WriteCheck::Report report = WriteCheck::check(records, WriteCheck::Target::Database);
    // Fields after VCC are a problem of the line besides the VCC cell that holds them.
    QStringList lineProblems;
    for (const CsvFormat::RowProblem &p : qAsConst(read.rowProblems))
        lineProblems << QStringLiteral("%1: %2").arg(from.at(p.row), p.reason);
    if (!mayWrite(report, WriteCheck::Writer::ToDat, records, placesIn(from),
                  QStringLiteral("\"%1\"").arg(out), options, lineProblems))
        return ExitProblems;
    return writeOutput(out, WriteCheck::encode(records, WriteCheck::Target::Database)) ? 0 : ExitProblems;
}

bool hasSuffix(const QString &file, const char *suffix)
{
    return QFileInfo(file).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// The hints of a table as check --hints prints them: information, never a problem. Each is named at
// its line of a CSV file, or its row of a database, as the problems are.
QString hintLines(const Source &from, const QVector<chip_data> &rows)
{
    QString lines;
    for (const ChipKnowledge::Hint &h : ChipKnowledge::siblingHints(rows))
        lines += QStringLiteral("%1: hint: %2: %3\n")
                     .arg(from.at(h.row), ChipFormat::columnName(h.column), ChipKnowledge::hintMessage(h));
    return lines;
}

// What a command read, kept until the process ends instead of being freed row by row just before
// it ends, which took a seventh of a diff of 200,000 rows: the system takes the memory back at
// once. Held from a list that is never freed, so that a leak check sees it reachable.
template<typename T> T &keptToTheEnd()
{
    static auto *kept = new std::deque<T>;
    kept->emplace_back();
    return kept->back();
}

int check(const QString &file, bool hints)
{
    FileReader::Result &read = keptToTheEnd<FileReader::Result>();
    if (!readFile(file, FileReader::Accept::Either, &read))
        return ExitProblems;
    const QVector<ReportLine> lines = fileProblems(sourceOf(file, read), read);
    QString report;
    for (const ReportLine &line : lines)
        report += line.text;
    // A clean file gets one line, so that a check that found nothing says so.
    if (lines.isEmpty() && read.status != FileReader::Result::BadLine)
        report = QStringLiteral("%1: %2, no problems\n")
                     .arg(file,
                          read.rows.size() == 1 ? QStringLiteral("1 row")
                                                : QStringLiteral("%1 rows").arg(read.rows.size()));
    if (hints)
        report += hintLines(sourceOf(file, read), read.rows);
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
bool readEither(const QString &path, QVector<chip_data> *rows, Source *from = nullptr)
{
    FileReader::Result read;
    if (!readFile(path, FileReader::Accept::Either, &read))
        return false;
    if (!read.ok()) {
        printBadLine(path, read);
        return false;
    }
    if (from)
        *from = sourceOf(path, read);
    *rows = std::move(read.rows);
    return true;
}

int diff(const QString &fileA, const QString &fileB, bool checkOrder)
{
    QVector<chip_data> &a = keptToTheEnd<QVector<chip_data>>();
    QVector<chip_data> &b = keptToTheEnd<QVector<chip_data>>();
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

// The kind a merge writes OUT as: CSV when its name says so.
WriteCheck::Target targetOf(bool csv)
{
    return csv ? WriteCheck::Target::Csv : WriteCheck::Target::Database;
}

int merge(const QString &baseFile, const QString &otherFile, const QString &out, bool preferOther,
          const WriteOptions &options)
{
    // A merge into BASE replaces it only while it is still what was read: another program (or a
    // second merge) may have written it meanwhile, and that work would be lost.
    const bool intoBase = FileIo::Stamp::sameFile(baseFile, out);
    const FileIo::Stamp baseStamp = intoBase ? FileIo::Stamp::read(baseFile) : FileIo::Stamp();
    QVector<chip_data> base;
    QVector<chip_data> other;
    Source baseFrom;
    Source otherFrom;
    if (!readEither(baseFile, &base, &baseFrom) || !readEither(otherFile, &other, &otherFrom)) {
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const ChipDiff::Comparison c = ChipDiff::compare(base, other);
    const ChipDiff::MergeResult result = ChipDiff::mergeResult(base, other, c, preferOther);
    // What the editor and chipdb would refuse to read is not written; said before the rows are built.
    const QString tooMany = FileReader::rowLimitProblem(result.rowCount());
    if (!tooMany.isEmpty()) {
        printError(QStringLiteral("\"%1\" not written: %2").arg(out, tooMany));
        return ExitProblems;
    }
    QVector<ChipDiff::Source> sources;
    QVector<chip_data> rows = ChipDiff::mergedRows(base, result, &sources);
    // A cell is named in the file it came from.
    auto sourceAt = [&](int row) {
        const ChipDiff::Source &from = sources.at(row);
        return from.fromOther ? otherFrom.at(from.row) : baseFrom.at(from.row);
    };
    const Places places { [&](int row, int) { return sourceAt(row); }, sourceAt };

    // OUT is written first and the summary printed after: a standard output that is closed or full
    // must not cost the merged file. It is CSV when its name says so, as an export writes it; a
    // database otherwise.
    const WriteCheck::Target target = targetOf(hasSuffix(out, "csv"));
    if (options.normalise)
        printNormalised(WriteCheck::normalise(&rows), sourceAt);
    const QByteArray bytes = WriteCheck::encode(rows, target);
    const WriteCheck::Report report = WriteCheck::check(rows, target, 0, &bytes);
    if (!mayWrite(report, WriteCheck::Writer::Merge, rows, places, QStringLiteral("\"%1\"").arg(out),
                  options))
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

// merge3's exit statuses: merged cleanly, merged with conflicts, or trouble: OUT not written.
constexpr int Merge3Clean = 0;
constexpr int Merge3Conflicts = 1;
constexpr int Merge3Trouble = 2;

// Reads one input of merge3 through the core's file reader, a database or a CSV file; on failure
// says why on stderr. What the rows cannot hold is said too, as every other command says it.
bool readSide(const QString &path, QVector<chip_data> *rows, Source *from)
{
    FileReader::Result read = FileReader::read(path, FileReader::Request());
    if (!read.ok()) {
        if (read.status == FileReader::Result::BadLine)
            printBadLine(path, read);
        else
            printReadError(path, read.reason);
        return false;
    }
    *from = sourceOf(path, read);
    printReadWarnings(*from, read);
    *rows = std::move(read.rows);
    return true;
}

int merge3(const QStringList &files, ChipMerge3::Prefer prefer, const WriteOptions &options)
{
    const QString &out = files.at(3);
    QVector<chip_data> &base = keptToTheEnd<QVector<chip_data>>();
    QVector<chip_data> &ours = keptToTheEnd<QVector<chip_data>>();
    QVector<chip_data> &theirs = keptToTheEnd<QVector<chip_data>>();
    Source baseFrom;
    Source oursFrom;
    Source theirsFrom;
    if (!readSide(files.at(0), &base, &baseFrom) || !readSide(files.at(1), &ours, &oursFrom)
        || !readSide(files.at(2), &theirs, &theirsFrom)) {
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return Merge3Trouble;
    }
    ChipMerge3::Result result = ChipMerge3::merge3(base, ours, theirs, prefer);
    QString report = ChipMerge3::summary(result) + QLatin1Char('\n');
    for (const ChipMerge3::Conflict &c : result.conflicts)
        report += ChipMerge3::conflictLine(c, base, ours, theirs) + QLatin1Char('\n');
    for (const ChipMerge3::Moved &m : result.moved)
        report += ChipMerge3::movedLine(m) + QLatin1Char('\n');

    // OUT is written before the report, as merge writes it. It is CSV when its name says so, a
    // database when it says so, and otherwise of OURS' kind:
    // git hands the driver temporary files without the tracked file's suffix.
    const WriteCheck::Target target
        = targetOf(hasSuffix(out, "csv") || (!hasSuffix(out, "dat") && oursFrom.csv));
    // A cell is named in the file whose text it holds.
    auto cellAt = [&](int row, int column) {
        const ChipMerge3::Origin &from = result.origins.at(row);
        // column -1: the row as a whole, named where ours has it.
        auto holds = [&](const chip_data &side) {
            return column < 0 || side.column(column) == result.rows.at(row).column(column);
        };
        if (from.ours >= 0 && holds(ours.at(from.ours)))
            return oursFrom.at(from.ours);
        if (from.theirs >= 0 && holds(theirs.at(from.theirs)))
            return theirsFrom.at(from.theirs);
        if (from.base >= 0)
            return baseFrom.at(from.base);
        return from.ours >= 0 ? oursFrom.at(from.ours) : theirsFrom.at(from.theirs);
    };
    const Places places { cellAt, [&](int row) { return cellAt(row, -1); } };
    if (options.normalise)
        printNormalised(WriteCheck::normalise(&result.rows), [&](int row) { return cellAt(row, -1); });
    const QByteArray bytes = WriteCheck::encode(result.rows, target);
    const WriteCheck::Report check = WriteCheck::check(result.rows, target, result.conflicts.size(), &bytes);
    if (!mayWrite(check, WriteCheck::Writer::Merge3, result.rows, places, QStringLiteral("\"%1\"").arg(out),
                  options))
        return Merge3Trouble;
    if (!writeOutput(out, bytes))
        return Merge3Trouble;
    const int status = result.clean() ? Merge3Clean : Merge3Conflicts;
    // OUT is written, so the status is the merge's whatever happens to the report: with the standard
    // output closed or full, the conflicts go to the standard error.
    if (!writeStdout(utf8(report)))
        writeText(stderr, report);
    return status;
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
        "  to-dat IN.csv OUT.Dat [--normalise] [--force]\n"
        "                           Writes what importing the file into an empty table and saving\n"
        "                           it would write. A line that cannot be read, or a row that Save\n"
        "                           refuses, is printed and nothing is written. So is a cell that\n"
        "                           the database would hold as another text (with the text it would\n"
        "                           become), a chip listed twice, or a line with fields after VCC,\n"
        "                           which the editor's Save asks about (an empty name is written\n"
        "                           and named): --normalise first stores every cell that typing\n"
        "                           reads in its file form (JEDEC ID \"ef4016\" as 0xEF4016), as\n"
        "                           Store in the file's form does; --force writes the rest as the\n"
        "                           editor's \"Save anyway\" does. Lines before the header are named\n"
        "                           and left out.\n"
        "  check FILE [--hints]     Prints every cell that is not in its column's text form, as\n"
        "                           FILE:LINE: COLUMN \"text\": message (its file form is ...) for\n"
        "                           a CSV file and FILE:ROW: ... for a database, chips listed twice,\n"
        "                           empty names, and what the editor's table cannot show: lines\n"
        "                           before a CSV header, fields after VCC, and in a database data\n"
        "                           after its end, a cut last record, bytes that nothing reads and\n"
        "                           texts that are not UTF-8.\n"
        "                           --hints also prints, as FILE:ROW: hint: COLUMN: message, each\n"
        "                           code unlike those of every other row of its Type (at least\n"
        "                           three rows that agree); hints leave the exit status alone.\n"
        "  diff A B [--order]       Compares two files, each a database or CSV, row by row. A row\n"
        "                           is known by its Type, Manufacture and IC Name. Prints, in B's\n"
        "                           order, '+ ROW r: <CSV line>' for a row only in B and\n"
        "                           '~ ROW a -> b: Column: \"old\" -> \"new\"' for each changed cell,\n"
        "                           then '- ROW r: <CSV line>' for each row only in A, and a\n"
        "                           summary. '! ROW a -> b: duplicate key' notes a key held twice,\n"
        "                           '= ROW a -> b: Column: ...: same value, other spelling' a cell\n"
        "                           of one value in two spellings (ef4016, 0xEF4016), no change;\n"
        "                           --order also reports '> ROW a -> b: moved' for rows out of order.\n"
        "                           Exit status 0 when the rows are the same, 1 when they differ,\n"
        "                           2 on trouble.\n"
        "  merge BASE OTHER OUT [--prefer other] [--normalise] [--force]\n"
        "                           Writes BASE with every row of OTHER that BASE lacks, each after\n"
        "                           the row before it in OTHER (at the end when there is none).\n"
        "                           Changed rows keep BASE's cells, or OTHER's with --prefer other.\n"
        "                           A key's rows of BASE stay its first rows. OUT may be BASE\n"
        "                           itself; it is CSV when named *.csv, a database otherwise, which\n"
        "                           is written as to-dat writes one (--normalise, --force). A result\n"
        "                           the editor could not read is not written.\n"
        "  merge3 BASE OURS THEIRS OUT [--prefer ours|theirs] [--normalise] [--force]\n"
        "                           Three-way merge of what OURS and THEIRS changed since BASE, cell\n"
        "                           by cell: a change of one side is taken, the same change of both\n"
        "                           once (one value in two spellings is no change); different\n"
        "                           changes of one cell are a conflict, and so is a row deleted on\n"
        "                           one side and changed on the other, and a key held more than once\n"
        "                           whose rows both sides changed otherwise. Rows added on one side\n"
        "                           are placed as merge places them; the order is OURS'.\n"
        "                           Prints 'N taken from ours, M from theirs, K conflicts', then\n"
        "                           '! ROW r: Column: base \"x\", ours \"y\", theirs \"z\"' for each\n"
        "                           conflicting cell (or the row's form), and '> ROW r: moved in\n"
        "                           theirs' for rows THEIRS alone moved, which stay in OURS' order.\n"
        "                           A conflicting cell holds OURS' text, or THEIRS' with --prefer\n"
        "                           theirs. OUT is CSV when named *.csv, a database when named\n"
        "                           *.Dat, otherwise of OURS' kind; rows are numbered in OUT, and a\n"
        "                           database is written as to-dat writes one (--normalise, --force).\n"
        "                           Exit status 0 when clean, 1 with conflicts (OUT written either\n"
        "                           way; with the standard output closed the report goes to the\n"
        "                           standard error), 2 when OUT was not written. As git's merge\n"
        "                           driver: merge3 %O %A %B %A.\n"
        "\n"
        "Every command tells a CSV file from a database by its content, never by its name, as the\n"
        "editor does: a CSV header line with no zero byte before it (lines of text before it are\n"
        "skipped) makes a CSV file; other text (UTF-16, lines ending in CR alone, a header with\n"
        "more fields) is neither kind and is refused; anything else is a database.\n"
        "\n"
        "Rows of a database are counted from 0, as the editor counts them; messages about a CSV\n"
        "file give its line (FILE:LINE:). Files are replaced only once they are written completely\n"
        "and synced to the disk; a device, a pipe or /dev/stdout is written in place. Files larger\n"
        "than the editor takes (1,200,000 records, 256 MiB of CSV) are refused.\n"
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
        QStringLiteral("to-dat, merge, merge3: write the database despite problem cells and chips "
                       "listed twice, as the editor's \"Save anyway\" does."));
    const QCommandLineOption normaliseOption(
        QStringLiteral("normalise"),
        QStringLiteral("to-dat, merge, merge3: first store every cell that typing reads in its file "
                       "form, as the editor's Store in the file's form (Ctrl+M) does: JEDEC ID "
                       "\"ef4016\" as 0xEF4016."));
    const QCommandLineOption hintsOption(
        QStringLiteral("hints"),
        QStringLiteral("check: also list codes unlike those of every other row of their Type."));
    parser.addOption(orderOption);
    parser.addOption(hintsOption);
    parser.addOption(preferOption);
    parser.addOption(forceOption);
    parser.addOption(normaliseOption);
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
    const bool writes = command == QLatin1String("to-dat") || command == QLatin1String("merge")
        || command == QLatin1String("merge3");
    if (parser.isSet(forceOption) && !writes)
        return usageError(QStringLiteral("--force is an option of to-dat, merge and merge3 only."));
    if (parser.isSet(normaliseOption) && !writes)
        return usageError(QStringLiteral("--normalise is an option of to-dat, merge and merge3 only."));
    WriteOptions writeOptions;
    writeOptions.force = parser.isSet(forceOption);
    writeOptions.normalise = parser.isSet(normaliseOption);

    if (command == QLatin1String("to-csv")) {
        if (args.size() < 1 || args.size() > 2)
            return usageError(QStringLiteral("to-csv takes a database and an optional CSV file: "
                                             "to-csv IN.Dat [OUT.csv]"));
        return toCsv(args.at(0), args.value(1));
    }
    if (command == QLatin1String("to-dat")) {
        if (args.size() != 2)
            return usageError(
                QStringLiteral("to-dat takes a CSV file and a database: to-dat IN.csv OUT.Dat [--normalise] "
                               "[--force]"));
        return toDat(args.at(0), args.at(1), writeOptions);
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
                QStringLiteral("merge takes three files: merge BASE OTHER OUT [--prefer other] [--normalise] "
                               "[--force]"));
        const QString prefer = parser.value(preferOption);
        if (parser.isSet(preferOption) && prefer != QLatin1String("other") && prefer != QLatin1String("base"))
            return usageError(QStringLiteral("--prefer takes \"other\" or \"base\"."));
        return merge(args.at(0), args.at(1), args.at(2), prefer == QLatin1String("other"), writeOptions);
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
            args, prefer == QLatin1String("theirs") ? ChipMerge3::Prefer::Theirs : ChipMerge3::Prefer::Ours,
            writeOptions);
    }
    return usageError(QStringLiteral("unknown command \"%1\".").arg(command));
}
