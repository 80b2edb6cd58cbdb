// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_selection.h"

#include "csv_format.h"
#include "table/chip_table_model.h"

#include <QHash>
#include <QItemSelectionModel>

#include <algorithm>

// Converts between lists of rows, item selections and clipboard text. Both selecting functions
// sort their lines and join neighbours into runs, so that a long block becomes one range and not
// one per line, then replace the selection in a single call. In the other direction wholeRows()
// finds the rows that are covered fully, and selectionText() writes the rows it is given or,
// without any, the block around the selected cells.
void selectTableRows(QItemSelectionModel *sm, const QVector<int> &rows, int currentRow)
{
    if (!sm || !sm->model())
        return;
    const QAbstractItemModel *model = sm->model();
    const int lastColumn = model->columnCount() - 1;
    QVector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    for (int i = 0; i < sorted.size();) {
        int j = i;
        // The <= lets a repeated row join its run: 3, 4, 4, 5, 9 gives the ranges 3 to 5 and 9.
        while (j + 1 < sorted.size() && sorted.at(j + 1) <= sorted.at(j) + 1)
            ++j;
        // The list is sorted, so checking the two ends covers the whole run; a run that reaches
        // outside the table is left out entirely.
        if (sorted.at(i) >= 0 && sorted.at(j) < model->rowCount())
            selection.select(model->index(sorted.at(i), 0), model->index(sorted.at(j), lastColumn));
        i = j + 1;
    }
    if (currentRow >= 0 && currentRow < model->rowCount()) {
        const int column = std::max(0, sm->currentIndex().column());
        // NoUpdate moves the current cell without selecting it; the selection is set by the next
        // call alone, which also clears it when no row qualified.
        sm->setCurrentIndex(model->index(currentRow, column), QItemSelectionModel::NoUpdate);
    }
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

void selectLines(QItemSelectionModel *sm, bool rows)
{
    if (!sm || !sm->model())
        return;
    QVector<int> lines;
    auto add = [&](const QModelIndex &i) {
        if (i.isValid())
            lines.append(rows ? i.row() : i.column());
    };
    // The current cell's line counts even when that cell is not selected, so the command also
    // works with an empty selection.
    add(sm->currentIndex());
    for (const QItemSelectionRange &range : sm->selection()) {
        for (int k = rows ? range.top() : range.left(); k <= (rows ? range.bottom() : range.right()); ++k)
            lines.append(k);
    }
    if (lines.isEmpty())
        return;
    // Several ranges can cross the same line, and the run search below accepts only steps of
    // exactly one, so repeats have to go first.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const QAbstractItemModel *m = sm->model();
    QItemSelection selection;
    for (int i = 0; i < lines.size();) {
        int j = i;
        while (j + 1 < lines.size() && lines.at(j + 1) == lines.at(j) + 1)
            ++j;
        if (rows)
            selection.select(m->index(lines.at(i), 0), m->index(lines.at(j), m->columnCount() - 1));
        else
            selection.select(m->index(0, lines.at(i)), m->index(m->rowCount() - 1, lines.at(j)));
        i = j + 1;
    }
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

QVector<int> wholeRows(const QItemSelection &selection, int rowCount, int columnCount)
{
    QVector<int> rows;
    if (columnCount == 0)
        return rows;
    // Ranges that span every column make whole rows at once; narrower ones are added up per row.
    QVector<char> whole(rowCount, 0);
    QHash<int, QVector<char>> partial;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid())
            continue;
        // The ranges are cut to the table's rows because the lists below are indexed by row.
        const int top = std::max(0, range.top());
        const int bottom = std::min(rowCount - 1, range.bottom());
        if (range.left() == 0 && range.right() == columnCount - 1) {
            for (int r = top; r <= bottom; ++r)
                whole[r] = 1;
            continue;
        }
        for (int r = top; r <= bottom; ++r) {
            // The first range to touch a row creates its list of cells. In a table of three
            // columns, one range over columns 0 and 1 and another over column 2 together mark all
            // three cells, and the row counts as whole.
            QVector<char> &cells = partial[r];
            if (cells.isEmpty())
                cells.fill(0, columnCount);
            for (int c = range.left(); c <= range.right(); ++c)
                cells[c] = 1;
        }
    }
    for (auto it = partial.cbegin(); it != partial.cend(); ++it) {
        if (!it.value().contains(0))
            whole[it.key()] = 1;
    }
    // This second pass over the ranges gives the order of the result: ranges over rows 7 to 8 and
    // then 2 to 3 give 7, 8, 2, 3. A row covered by several ranges is placed by the first of them.
    QVector<char> seen(rowCount, 0);
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid())
            continue;
        const int bottom = std::min(rowCount - 1, range.bottom());
        for (int r = std::max(0, range.top()); r <= bottom; ++r) {
            if (whole[r] && !seen[r]) {
                seen[r] = 1;
                rows.append(r);
            }
        }
    }
    return rows;
}

QString selectionText(const ChipTableModel &model, const QItemSelectionModel &selection,
                      const QVector<int> &rows)
{
    QString text;
    // When rows are given they alone decide the text, and the selection is not looked at.
    if (!rows.isEmpty()) {
        for (int r : rows)
            text += CsvFormat::rowLine(model.rowData(r).toColumns(), QLatin1Char('\t'));
        return text;
    }
    const QModelIndexList cells = selection.selectedIndexes();
    if (cells.isEmpty())
        return text;
    int top = cells.first().row(), bottom = top, left = cells.first().column(), right = left;
    for (const QModelIndex &i : cells) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    // An unselected cell still adds an empty field, so the columns line up when pasted. With a at
    // the upper left and b at the lower right of a block of two by two, the lines are a, tab and
    // tab, b. Each line ends in a line feed, the last one too.
    for (int r = top; r <= bottom; ++r) {
        QStringList fields;
        for (int c = left; c <= right; ++c) {
            fields << (selection.isSelected(model.index(r, c))
                           ? CsvFormat::quoteField(model.text(r, c), QLatin1Char('\t'))
                           : QString());
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}
