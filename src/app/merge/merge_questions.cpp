// SPDX-License-Identifier: GPL-3.0-or-later
// The questions before another file's rows come into the table, and the step an answer makes.
#include "merge/merge_questions.h"

#include "commands/merge_command.h"
#include "commands/table_commands.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Limits the lines in the question, not the count: further cells are still counted and summed up
// in a last line.
constexpr int kListedCells = 10;

} // namespace

// Blocks until the user answers. Append and Update share AcceptRole, so the answer is found by
// comparing the clicked button's pointer.
MergeQuestions::KnownKeys MergeQuestions::askAboutKnownKeys(QWidget *parent, int known, int total)
{
    QMessageBox box(
        QMessageBox::Warning, tr("Warning"),
        known == 1 ? tr("1 of the %1 rows has a key that the table already holds.").arg(total)
                   : tr("%1 of the %2 rows have keys that the table already holds.").arg(known).arg(total),
        QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("knownKeysQuestion"));
    box.setInformativeText(
        tr("A row's key is its Type, Manufacture and IC Name. Append anyway adds every row, so the "
           "table holds those keys twice; Update gives the table's rows of those keys the new texts "
           "and appends the rest."));
    QPushButton *append = box.addButton(tr("&Append anyway"), QMessageBox::AcceptRole);
    QPushButton *update
        = box.addButton(tr("&Update those rows and append the rest"), QMessageBox::AcceptRole);
    // Enter and Escape both lead to Cancel, so bringing rows in takes a deliberate choice.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == append)
        return KnownKeys::Append;
    if (box.clickedButton() == update)
        return KnownKeys::Update;
    // Whatever is neither of the two buttons, closing the box included, counts as Cancel.
    return KnownKeys::Cancel;
}

// Builds the step but does not push it: the caller gets the command, and must test for null after
// a Cancel. outcome is written only on the Update path, so it must point to a string there and
// keeps its old value on the others.
QUndoCommand *MergeQuestions::addRowsStep(QWidget *parent, const QString &stepText, ChipTableModel *model,
                                          QItemSelectionModel *selection, const QVector<QStringList> &rows,
                                          int at, bool selectInserted, const QVector<int> &selectBefore,
                                          QString *outcome)
{
    auto insertAll = [&]() {
        return InsertRowsCommand::newRows(stepText, model, selection, rows, at, selectInserted, selectBefore);
    };
    const int tableRows = model->rowCount();
    // An empty table holds no keys, so there is nothing to ask.
    if (tableRows == 0)
        return insertAll();
    // The model knows its keys: the table's texts are read and compared only for an update.
    const int known = model->rowsOfKnownKeys(rows);
    if (known == 0)
        return insertAll();
    switch (askAboutKnownKeys(parent, known, rows.size())) {
    case KnownKeys::Append:
        return insertAll();
    case KnownKeys::Cancel:
        return nullptr;
    case KnownKeys::Update:
        break;
    }
    // Copied from row 0 up, so index r here is row r of the model and the row numbers in the merge
    // result fit the model as they stand.
    QVector<chip_data> table;
    table.reserve(tableRows);
    for (int r = 0; r < tableRows; ++r)
        table.append(model->rowData(r));
    QVector<chip_data> incoming;
    incoming.reserve(rows.size());
    for (const QStringList &r : rows)
        incoming.append(chip_data::fromColumns(r));
    const ChipDiff::Comparison c = ChipDiff::compare(table, incoming);
    const ChipDiff::MergeResult result = ChipDiff::mergeAt(table, incoming, c, at);
    // The first number counts incoming rows of known keys, even those whose texts are the same.
    // With known = 5, takenRows = 3 and 2 insertions the text is "5 rows updated (3 with other
    // texts), 2 rows added".
    const int added = result.insertions.size();
    *outcome = tr("%1 updated (%2 with other texts), %3 added")
                   .arg(known == 1 ? tr("1 row") : tr("%1 rows").arg(known))
                   .arg(result.takenRows)
                   .arg(added == 1 ? tr("1 row") : tr("%1 rows").arg(added));
    return new MergeCommand(stepText, model, result);
}

// Goes through the edits, then the insertions, and numbers both by their row in the merged table.
// Edits must be grouped by ascending row and insertions sorted by position, because the loop below
// moves through both lists only forwards.
bool MergeQuestions::confirmProblemCells(QWidget *parent, const QVector<chip_data> &table,
                                         const ChipDiff::MergeResult &result, const QString &fileName)
{
    struct Listed {
        int row; // in the merged table
        QString line;
    };
    QVector<Listed> listed;
    int count = 0;
    auto note = [&](int row, const chip_data &cells, int column) {
        const QString problem = ChipFormat::cellProblem(cells, column);
        if (problem.isEmpty())
            return;
        // The texts are filled in by one arg() call, so a "%4" inside a cell's text is not
        // replaced by the problem.
        if (++count <= kListedCells)
            listed.append({ row,
                            tr("Row %1, %2: \"%3\": %4")
                                .arg(row)
                                .arg(ChipFormat::columnName(column), cells.column(column), problem) });
    };
    // An edited row ends below the rows inserted before it. Only its edited cells come from the file.
    int before = 0; // insertions before the edited row
    for (int k = 0; k < result.edits.size();) {
        const int row = result.edits.at(k).row;
        // Positions are final rows, so each insertion counted pushes the edited row down and may
        // bring the next one into reach. For row 5 with insertions at 2, 6 and 9: 2 <= 5 and 6 <=
        // 6 count, 9 <= 7 does not, and the row ends at 7.
        while (before < result.insertions.size() && result.insertions.at(before).position <= row + before)
            ++before;
        // A copy, so the caller's table stays as it was. All edits of the row are applied before
        // any of its cells is checked.
        chip_data cells = table.at(row);
        int end = k;
        for (; end < result.edits.size() && result.edits.at(end).row == row; ++end)
            cells.column(result.edits.at(end).column) = result.edits.at(end).after;
        // The cells are checked in the row as it will be: one rule reads three cells.
        for (int e = k; e < end; ++e)
            note(row + before, cells, result.edits.at(e).column);
        k = end;
    }
    // An inserted row comes whole from the file, so each of its columns is checked; its position
    // already is the final row.
    for (const ChipDiff::Insertion &in : result.insertions) {
        for (int column = 0; column < ChipFormat::ColumnCount; ++column)
            note(in.position, in.row, column);
    }
    if (count == 0)
        return true;
    // Edits were noted before insertions, so the kept lines need ordering by row. The stable sort
    // leaves the cells of one row in the order they were found.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed &a, const Listed &b) { return a.row < b.row; });
    QStringList lines;
    for (const Listed &l : qAsConst(listed))
        lines << l.line;
    // 13 cells give ten lines and "... and 3 more".
    if (count > kListedCells)
        lines << tr("... and %1 more").arg(count - kListedCells);
    const QString name = QFileInfo(fileName).fileName();
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    count == 1 ? tr("1 cell from %1 is not in its column's form.").arg(name)
                               : tr("%1 cells from %2 are not in their column's form.").arg(count).arg(name),
                    QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("mergeProblemsQuestion"));
    box.setInformativeText(lines.join(QLatin1Char('\n')) + QLatin1String("\n\n")
                           + tr("They are marked in the table; Save writes them as the file can hold "
                                "them only after asking."));
    QPushButton *mergeAnyway = box.addButton(tr("&Merge anyway"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == mergeAnyway;
}
