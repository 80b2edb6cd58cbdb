// SPDX-License-Identifier: GPL-3.0-or-later
// Paste into cells.
#include "edit/cell_paste.h"

#include "table/chip_table_model.h"
#include "table/column_help.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

namespace CellPaste {

// Turns clipboard text into lines of fields and works out what pasting them would do, without
// writing to the table. parseCells runs once over the text, and its result is the block that plan
// takes. plan reads the model and the selection and returns the cells to change with their old and
// new texts, or a refusal.
QVector<QStringList> parseCells(const QString &text)
{
    QVector<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    // A quote opens a quoted field only as the field's first character; in ab"c it is plain text.
    bool atFieldStart = true;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped: "a""b"
            // gives a"b.
            if (ch == QLatin1Char('"') && i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"') && atFieldStart) {
            quoted = true;
            atFieldStart = false;
        } else if (ch == QLatin1Char('\t')) {
            fields << field;
            field.clear();
            atFieldStart = true;
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // A carriage return and line feed together are one line break.
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            atFieldStart = true;
        } else {
            field += ch;
            atFieldStart = false;
        }
    }
    // Adds a last line that has no line break. After "a\n" nothing is pending and no line is
    // added, while a final "" still counts as one empty cell, because its quote cleared
    // atFieldStart.
    if (!atFieldStart || !field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        lines << fields;
    }
    return lines;
}

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CellPaste", text);
}

} // namespace

Plan plan(const ChipTableModel &model, const QItemSelectionModel &selection,
          const QVector<QStringList> &block)
{
    Plan p;
    if (block.isEmpty() || model.rowCount() == 0)
        return p;
    // The longest line sets the width for the fit and the selection; a shorter line writes just
    // the fields it has.
    int width = 0;
    for (const QStringList &line : block)
        width = std::max(width, int(line.size()));
    auto write = [&](int row, int column, const QString &text) {
        // Counts a cell even when its text stays the same, so covered can exceed the number of
        // cells in p.cells.
        ++p.covered;
        const QString before = model.text(row, column);
        if (before != text)
            p.cells.append({ row, column, before, text });
    };

    // One value goes into every selected cell, or into the current one when none is selected.
    if (block.size() == 1 && width == 1) {
        const QString value = block.first().first();
        const QItemSelection selected = selection.selection();
        for (const QItemSelectionRange &range : selected) {
            // Columns are x and rows are y. The two corners are both inside: columns 2 to 4 give a
            // width of 3.
            p.select.append(QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom())));
            for (int r = range.top(); r <= range.bottom(); ++r)
                for (int c = range.left(); c <= range.right(); ++c)
                    write(r, c, value);
        }
        const QModelIndex current = selection.currentIndex();
        if (p.select.isEmpty() && current.isValid()) {
            p.select.append(QRect(current.column(), current.row(), 1, 1));
            write(current.row(), current.column(), value);
        }
        if (current.isValid())
            p.current = QPoint(current.column(), current.row());
        return p;
    }

    // A block goes into a block of its shape from the current cell, or from the first cell.
    const QModelIndex current = selection.currentIndex();
    const int top = current.isValid() ? current.row() : 0;
    const int left = current.isValid() ? current.column() : 0;
    // Checked before the first write, so a block goes in whole or not at all. Three lines from row
    // 8 of a 10-row table need 11 rows and are refused.
    if (top + block.size() > model.rowCount() || left + width > model.columnCount()) {
        p.refusal
            = tr("The clipboard's block of %1 x %2 cells (rows by columns) does not fit from row %3, %4 "
                 "on, where the table has %5 x %6.")
                  .arg(block.size())
                  .arg(width)
                  .arg(top)
                  .arg(shownColumnName(left))
                  .arg(model.rowCount() - top)
                  .arg(model.columnCount() - left);
        return p;
    }
    for (int i = 0; i < block.size(); ++i)
        for (int j = 0; j < block.at(i).size(); ++j)
            write(top + i, left + j, block.at(i).at(j));
    p.select.append(QRect(left, top, width, block.size()));
    p.current = QPoint(left, top);
    return p;
}

} // namespace CellPaste
