// SPDX-License-Identifier: GPL-3.0-or-later
// The write check and the writers' table: what a table would write, found once, and what Save,
// chipdb's writers, the merges and Recover each do with it.
#include "write_check.h"

#include "chip_key.h"
#include "csv_format.h"
#include "file_reader.h"

#include <QCoreApplication>
#include <QStringList>

namespace WriteCheck {

namespace {

using ChipFormat::CellProblem;
using ChipFormat::ColumnCount;

QString tr(const char *text)
{
    return QCoreApplication::translate("WriteCheck", text);
}

// What a CSV file cannot hold so that it reads back: a type that no reader takes as a chip row's
// first field, and zero characters, which no text holds. Every other text comes back as it is.
QVector<CellProblem> csvReadBackProblems(const chip_data &row)
{
    QVector<CellProblem> problems;
    for (const CellProblem &p : ChipFormat::saveProblems(row)) {
        if (p.column == ChipFormat::ColType || row.column(p.column).contains(QChar(0)))
            problems.append(p);
    }
    return problems;
}

// The cells of a row that a database holds as other texts than the row shows.
void addOtherTexts(int r, const chip_data &row, QVector<OtherText> *cells)
{
    const QVector<CellProblem> problems = ChipFormat::checkProblems(row);
    if (problems.isEmpty())
        return;
    const chip_data saved = ChipFormat::savedForm(row);
    for (const CellProblem &p : problems) {
        const QString &text = row.column(p.column);
        const QString &written = saved.column(p.column);
        // A text that reads back as it is (a type of the user's own) is kept; one that was not UTF-8
        // in the file shows the same, but the file's bytes are gone.
        if (written == text && !text.contains(QChar::ReplacementCharacter))
            continue;
        const QString typed = ChipFormat::typedCellText(p.column, text);
        cells->append({ r, p.column, text, p.message, written, typed == text ? QString() : typed });
    }
}

constexpr Answer W = Answer::Write;
constexpr Answer N = Answer::Note;
constexpr Answer A = Answer::Ask;
constexpr Answer R = Answer::Refuse;

// One row a finding, one column a writer, in the order of the enums:
// Save, to-dat, to-csv, merge, merge3, Merge from, the merge tool's Save, Recover.
// Save writes a database the programmer reads; so do to-dat and, into a database, the merges. A
// problem that changes no byte of the file is asked about when the programmer would find a chip
// twice; an empty name is written, which the table's marks show and chipdb names. What a CSV file or
// the table takes as it is, the exports and the table do (the table marks it, and Save asks about it
// later). Nothing writes what the readers would refuse.
constexpr Answer table[FindingCount][WriterCount] = {
    /* NotReadBack */ { R, R, R, R, R, A, R, W },
    /* OtherText   */ { A, A, W, A, A, A, A, W },
    /* SameChip    */ { A, A, W, A, N, W, A, W },
    /* EmptyName   */ { W, N, W, N, N, W, W, W },
    /* OverLimit   */ { R, R, R, R, R, R, R, R },
    /* Unresolved  */ { W, W, W, W, N, W, A, W },
};

} // namespace

int Report::count(Finding finding) const
{
    switch (finding) {
    case Finding::NotReadBack:
        return refused.size();
    case Finding::OtherText:
        return otherTexts.size();
    case Finding::SameChip:
    case Finding::EmptyName: {
        int n = 0;
        for (const KeyProblem &k : keys)
            n += (k.sameAs >= 0) == (finding == Finding::SameChip);
        return n;
    }
    case Finding::OverLimit:
        return overLimit.isEmpty() ? 0 : 1;
    case Finding::Unresolved:
        return unresolved;
    }
    return 0;
}

int Report::mendable() const
{
    int n = 0;
    for (const OtherText &c : otherTexts)
        n += !c.fileForm.isEmpty();
    return n;
}

QByteArray encode(const QVector<chip_data> &rows, Target target)
{
    if (target == Target::Database)
        return ChipFormat::encodeDatabase(rows);
    QString text = CsvFormat::csvHeader;
    for (const chip_data &row : rows) {
        QString fields[ColumnCount];
        for (int c = 0; c < ColumnCount; ++c)
            fields[c] = row.column(c);
        CsvFormat::appendRowLine(text, fields, ColumnCount);
    }
    return text.toUtf8();
}

Report check(const QVector<chip_data> &rows, Target target, int unresolved, const QByteArray *bytes)
{
    Report report;
    report.target = target;
    report.rows = rows.size();
    report.unresolved = unresolved;
    for (int r = 0; r < rows.size(); ++r) {
        const chip_data &row = rows.at(r);
        QVector<CellProblem> problems
            = target == Target::Database ? ChipFormat::saveProblems(row) : csvReadBackProblems(row);
        if (!problems.isEmpty())
            report.refused.append({ r, std::move(problems) });
        else if (target == Target::Database)
            addOtherTexts(r, row, &report.otherTexts);
    }
    const QVector<int> sameAs = ChipKey::earlierSameKey(rows);
    for (int r = 0; r < rows.size(); ++r) {
        const quint16 columns
            = ChipKey::keyProblemColumns(rows.at(r).chipManuf, rows.at(r).chipName, sameAs.at(r));
        if (columns & (1u << ChipFormat::ColManuf))
            report.keys.append({ r, ChipFormat::ColManuf, -1 });
        if (columns & (1u << ChipFormat::ColName))
            report.keys.append(
                { r, ChipFormat::ColName, rows.at(r).chipName.trimmed().isEmpty() ? -1 : sameAs.at(r) });
    }
    if (target == Target::Database) {
        report.overLimit = FileReader::rowLimitProblem(rows.size());
    } else if (bytes) {
        report.overLimit = FileReader::limitProblem(*bytes, FileReader::Kind::Csv);
    } else {
        report.overLimit = FileReader::limitProblem(encode(rows, target), FileReader::Kind::Csv);
    }
    return report;
}

Answer answer(Writer writer, Finding finding)
{
    return table[int(finding)][int(writer)];
}

Answer decide(const Report &report, Writer writer)
{
    Answer strongest = Answer::Write;
    for (int f = 0; f < FindingCount; ++f) {
        const Finding finding = Finding(f);
        if (report.has(finding) && int(answer(writer, finding)) > int(strongest))
            strongest = answer(writer, finding);
    }
    return strongest;
}

QVector<Finding> findings(const Report &report, Writer writer, Answer a)
{
    QVector<Finding> found;
    for (int f = 0; f < FindingCount; ++f) {
        if (report.has(Finding(f)) && answer(writer, Finding(f)) == a)
            found.append(Finding(f));
    }
    return found;
}

QString writerName(Writer writer)
{
    switch (writer) {
    case Writer::Save:
        return QStringLiteral("Save");
    case Writer::ToDat:
        return QStringLiteral("to-dat");
    case Writer::ToCsv:
        return QStringLiteral("to-csv");
    case Writer::Merge:
        return QStringLiteral("merge");
    case Writer::Merge3:
        return QStringLiteral("merge3");
    case Writer::MergeFrom:
        return QStringLiteral("Merge from");
    case Writer::MergeTool:
        return QStringLiteral("merge tool's Save");
    case Writer::Recover:
        return QStringLiteral("Recover");
    }
    return QString();
}

QString findingName(Finding finding)
{
    switch (finding) {
    case Finding::NotReadBack:
        return QStringLiteral("a row that would not read back");
    case Finding::OtherText:
        return QStringLiteral("a cell written as another text");
    case Finding::SameChip:
        return QStringLiteral("a chip listed twice");
    case Finding::EmptyName:
        return QStringLiteral("an empty Manufacture or IC Name");
    case Finding::OverLimit:
        return QStringLiteral("more than the readers take");
    case Finding::Unresolved:
        return QStringLiteral("a conflict left unresolved");
    }
    return QString();
}

QString answerName(Answer a)
{
    switch (a) {
    case Answer::Write:
        return QStringLiteral("write");
    case Answer::Note:
        return QStringLiteral("note");
    case Answer::Ask:
        return QStringLiteral("ask");
    case Answer::Refuse:
        return QStringLiteral("refuse");
    }
    return QString();
}

QVector<OtherText> normalise(QVector<chip_data> *rows)
{
    QVector<OtherText> changed;
    for (int r = 0; r < rows->size(); ++r) {
        const QVector<CellProblem> problems = ChipFormat::checkProblems(rows->at(r));
        for (const CellProblem &p : problems) {
            QString &text = (*rows)[r].column(p.column);
            const QString typed = ChipFormat::typedCellText(p.column, text);
            if (typed == text)
                continue;
            changed.append({ r, p.column, text, p.message, QString(), typed });
            text = typed;
        }
    }
    return changed;
}

QString cellText(int column, const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return ChipFormat::columnName(column) + QLatin1String(" \"") + quoted + QLatin1Char('"');
}

QString otherTextLine(const OtherText &cell)
{
    if (cell.written == cell.text)
        return cellText(cell.column, cell.text) + QLatin1String(": ") + cell.problem;
    return tr("%1 would be written as %2").arg(cellText(cell.column, cell.text), cell.written);
}

QString keyLine(const KeyProblem &key, const QVector<chip_data> &rows,
                const std::function<QString(int)> &where)
{
    const QString cell = cellText(key.column, rows.at(key.row).column(key.column));
    if (key.sameAs < 0)
        return cell + QLatin1String(": ")
            + QCoreApplication::translate("ChipKey", "a name, not an empty text");
    return cell + QLatin1String(": ")
        + QCoreApplication::translate("ChipKey", "same chip as %1").arg(where(key.sameAs));
}

QString rowPlace(int row)
{
    return tr("row %1").arg(row);
}

QString linePlace(int line)
{
    return tr("line %1").arg(line);
}

} // namespace WriteCheck
