// chipdb: the chip database converter for scripts and builds. It converts a .Dat database to CSV and
// back and checks either kind of file, with the editor's own codec and cell rules, so that its output
// is byte for byte what the editor's Export to CSV, Import from CSV and Save would write.
#include "chip_diff.h"
#include "chip_format.h"
#include "csv_format.h"
#include "file_io.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

#include <cstdio>

namespace {

// Exit statuses: problems found or a file that could not be read or written; a wrong command line.
constexpr int ExitProblems = 1;
constexpr int ExitUsage = 2;

const char *const kUsageHint = "Try 'chipdb --help' for more information.";

void writeText(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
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

// Reads a whole file; on failure says why on stderr and returns false.
bool readInput(const QString &path, QByteArray *bytes)
{
    const QString reason = FileIo::readWhole(path, bytes);
    if (reason.isEmpty())
        return true;
    printError(QStringLiteral("cannot read \"%1\": %2").arg(path, reason));
    return false;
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

// A parse error names its line in its reason; the row numbers of problem lines are no line numbers,
// so the error carries no number of its own in front.
void printParseError(const QString &file, const CsvFormat::ParseResult &result)
{
    writeText(stderr, QStringLiteral("%1: %2\n").arg(file, result.reason));
}

QVector<chip_data> toRecords(const QVector<QStringList> &rows)
{
    QVector<chip_data> records;
    records.reserve(rows.size());
    for (const QStringList &row : rows)
        records.append(chip_data::fromColumns(row));
    return records;
}

int toCsv(const QString &in, const QString &out)
{
    QByteArray bytes;
    if (!readInput(in, &bytes))
        return ExitProblems;
    const QVector<chip_data> records = ChipFormat::decodeDatabase(bytes);
    QVector<QStringList> rows;
    rows.reserve(records.size());
    for (const chip_data &c : records)
        rows.append(c.toColumns());
    // The editor writes nothing for an empty table; a converter always gives a CSV file, so an empty
    // database becomes the header line alone.
    const QByteArray text = CsvFormat::exportText(rows).toUtf8();
    if (out.isEmpty())
        return writeStdout(text) ? 0 : ExitProblems;
    return writeOutput(out, text) ? 0 : ExitProblems;
}

int toDat(const QString &in, const QString &out)
{
    QByteArray bytes;
    if (!readInput(in, &bytes))
        return ExitProblems;
    const CsvFormat::ParseResult parsed = CsvFormat::parseImport(bytes);
    if (!parsed.ok()) {
        printParseError(in, parsed);
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const QVector<chip_data> records = toRecords(parsed.rows);

    // The rows Save refuses: texts that would not read back from the file.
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
    return writeOutput(out, ChipFormat::encodeDatabase(records)) ? 0 : ExitProblems;
}

int check(const QString &file)
{
    QByteArray bytes;
    if (!readInput(file, &bytes))
        return ExitProblems;
    // A file holding a CSV header line is CSV; anything else is taken as a database, which any bytes
    // decode to.
    const CsvFormat::ParseResult parsed = CsvFormat::parseImport(bytes);
    const bool csv = parsed.error != CsvFormat::ParseResult::HeaderError;
    const QVector<chip_data> records = csv ? toRecords(parsed.rows) : ChipFormat::decodeDatabase(bytes);

    int problemCount = 0;
    QString report;
    for (int k = 0; k < records.size(); ++k) {
        for (const ChipFormat::CellProblem &p : ChipFormat::checkProblems(records.at(k))) {
            report += problemLine(file, k, p);
            ++problemCount;
        }
    }
    const bool written = writeStdout(report.toLocal8Bit());
    if (csv && !parsed.ok()) {
        // The rows before the bad line have been checked; nothing after it can be read.
        printParseError(file, parsed);
        return ExitProblems;
    }
    return problemCount == 0 && written ? 0 : ExitProblems;
}

// ---- diff and merge -------------------------------------------------------------------------

// diff's exit statuses, those of diff(1): the rows are the same, they differ, or trouble.
constexpr int DiffSame = 0;
constexpr int DiffDiffer = 1;
constexpr int DiffTrouble = 2;

// Reads a database or a CSV file, told apart by content; on failure says why on stderr.
bool readEither(const QString &path, QVector<chip_data> *rows)
{
    QByteArray bytes;
    if (!readInput(path, &bytes))
        return false;
    QString reason;
    if (ChipDiff::readRows(bytes, rows, &reason))
        return true;
    writeText(stderr, QStringLiteral("%1: %2\n").arg(path, reason));
    return false;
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
    if (!writeStdout(report.toLocal8Bit()))
        return DiffTrouble;
    return c.same() ? DiffSame : DiffDiffer;
}

int merge(const QString &baseFile, const QString &otherFile, const QString &out, bool preferOther)
{
    QVector<chip_data> base;
    QVector<chip_data> other;
    if (!readEither(baseFile, &base) || !readEither(otherFile, &other)) {
        printError(QStringLiteral("\"%1\" not written.").arg(out));
        return ExitProblems;
    }
    const ChipDiff::Comparison c = ChipDiff::compare(base, other);
    QVector<ChipDiff::Source> sources;
    const QVector<chip_data> rows = ChipDiff::merge(base, other, c, preferOther, &sources);
    if (!writeStdout((ChipDiff::summary(c) + QLatin1Char('\n')).toLocal8Bit()))
        return ExitProblems;

    // OUT is CSV when its name says so, as an export writes it; a database otherwise, which takes
    // only rows that Save would write. A refused row is named in the file it came from.
    const bool csvOut = QFileInfo(out).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (csvOut) {
        QVector<QStringList> fields;
        fields.reserve(rows.size());
        for (const chip_data &r : rows)
            fields.append(r.toColumns());
        return writeOutput(out, CsvFormat::exportText(fields).toUtf8()) ? 0 : ExitProblems;
    }
    int refused = 0;
    for (int k = 0; k < rows.size(); ++k) {
        const QVector<ChipFormat::CellProblem> problems = ChipFormat::saveProblems(rows.at(k));
        if (problems.isEmpty())
            continue;
        ++refused;
        const ChipDiff::Source &from = sources.at(k);
        for (const ChipFormat::CellProblem &p : problems)
            writeText(stderr, problemLine(from.fromOther ? otherFile : baseFile, from.row, p));
    }
    if (refused > 0) {
        printError(
            QStringLiteral("\"%1\" not written: %2 would not read back from the file.")
                .arg(out, refused == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(refused)));
        return ExitProblems;
    }
    return writeOutput(out, ChipFormat::encodeDatabase(rows)) ? 0 : ExitProblems;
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
        "                           Without OUT.csv the text goes to the standard output.\n"
        "  to-dat IN.csv OUT.Dat    Writes what importing the file into an empty table and saving\n"
        "                           it would write. A line that cannot be read, or a row that Save\n"
        "                           refuses, is reported and nothing is written.\n"
        "  check FILE               Prints every cell that is not in its column's text form, as\n"
        "                           FILE:ROW: COLUMN: message. FILE is CSV when it holds a CSV\n"
        "                           header line, a database otherwise.\n"
        "  diff A B [--order]       Compares two files, each a database or CSV, row by row. A row\n"
        "                           is known by its Type, Manufacture and IC Name. Prints, in B's\n"
        "                           order, '+ ROW r: <CSV line>' for a row only in B and\n"
        "                           '~ ROW a -> b: Column: \"old\" -> \"new\"' for each changed cell,\n"
        "                           then '- ROW r: <CSV line>' for each row only in A, and a\n"
        "                           summary. '! ROW a -> b: duplicate key' notes a key held twice;\n"
        "                           --order also reports '> ROW a -> b: moved' for rows out of order.\n"
        "                           Exit status 0 when the rows are the same, 1 when they differ,\n"
        "                           2 on trouble.\n"
        "  merge BASE OTHER OUT [--prefer other]\n"
        "                           Writes BASE with every row of OTHER that BASE lacks, each after\n"
        "                           the row before it in OTHER (at the end when there is none).\n"
        "                           Changed rows keep BASE's cells, or OTHER's with --prefer other.\n"
        "                           OUT may be BASE itself; it is CSV when named *.csv, a database\n"
        "                           otherwise, which is not written when a row would be refused.\n"
        "\n"
        "Rows are counted from 0, as the editor counts them. Files are replaced only once they are\n"
        "written completely.\n"
        "\n"
        "Exit status: 0 on success, 1 when there are problems or a file cannot be read or written,\n"
        "2 for a wrong command line.");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chipdb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHIPDB_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption orderOption(QStringLiteral("order"),
                                         QStringLiteral("diff: also report rows whose order differs."));
    const QCommandLineOption preferOption(
        QStringLiteral("prefer"), QStringLiteral("merge: \"other\" keeps OTHER's cells of changed rows."),
        QStringLiteral("side"));
    parser.addOption(orderOption);
    parser.addOption(preferOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("to-csv, to-dat, check, diff or merge."),
                                 QStringLiteral("command"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The files of the command."),
                                 QStringLiteral("FILE..."));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // The command line is valid by now, so this only answers --help, --help-all and --version.
    parser.process(app);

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
    if (parser.isSet(preferOption) && command != QLatin1String("merge"))
        return usageError(QStringLiteral("--prefer is an option of merge only."));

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
        return toDat(args.at(0), args.at(1));
    }
    if (command == QLatin1String("check")) {
        if (args.size() != 1)
            return usageError(QStringLiteral("check takes one file: check FILE"));
        return check(args.at(0));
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
                QStringLiteral("merge takes three files: merge BASE OTHER OUT [--prefer other]"));
        const QString prefer = parser.value(preferOption);
        if (parser.isSet(preferOption) && prefer != QLatin1String("other") && prefer != QLatin1String("base"))
            return usageError(QStringLiteral("--prefer takes \"other\" or \"base\"."));
        return merge(args.at(0), args.at(1), args.at(2), prefer == QLatin1String("other"));
    }
    return usageError(QStringLiteral("unknown command \"%1\".").arg(command));
}
