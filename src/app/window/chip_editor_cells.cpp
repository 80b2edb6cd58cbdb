// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands that write many rows or cells at once: Copy and Paste of rows, Paste
// into cells, Store in the file's form and Sort rows. What goes where is worked out in cell_paste,
// store_form and sort_rows; this file asks, pushes the one undo step and says what was done.
#include "window/chip_editor.h"

#include "commands/cell_texts_command.h"
#include "commands/sort_rows_command.h"
#include "csv_format.h"
#include "edit/cell_paste.h"
#include "edit/sort_rows.h"
#include "edit/store_form.h"
#include "table/chip_table_model.h"
#include "table/column_fit.h"
#include "table/column_help.h"
#include "table/table_selection.h"
#include "ui_chip_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUndoStack>

#include <algorithm>

void MainWindow::copyRows()
{
    finishCellEdit();
    if (!hasTable())
        return;
    const QString text = selectionText(*m_model, *ui->tableView->selectionModel(), wholeSelectedRows());
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// Inserts the rows on the clipboard below the current row, as one step; nothing when any line is
// not a chip row.
void MainWindow::pasteRows()
{
    finishCellEdit();
    if (!hasTable())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        return;
    const CsvFormat::ParseResult result = CsvFormat::parsePaste(text);
    // Text whose first line is no chip row goes into the cells.
    if (!result.ok() && result.rows.isEmpty()) {
        pasteIntoCells(text);
        return;
    }
    if (!result.ok()) {
        warn(result.error == CsvFormat::ParseResult::HeaderError ? tr("Invalid CSV header file format.")
                                                                 : tr("Invalid CSV data file format."),
             result.reason + QLatin1Char('\n') + tr("Nothing was pasted."));
        return;
    }
    const int current = ui->tableView->currentIndex().row();
    QVector<int> before;
    if (current >= 0)
        before.append(current);
    if (!insertRows(tr("Paste"), result.rows, current >= 0 ? current + 1 : m_model->rowCount(), true, before))
        ui->statusBar->showMessage(tr("Nothing was pasted."));
}

void MainWindow::pasteIntoCells(const QString &text)
{
    const CellPaste::Plan plan = CellPaste::plan(*m_model, *selection(), CellPaste::parseCells(text));
    if (!plan.refusal.isEmpty()) {
        warn(plan.refusal, tr("Nothing was pasted."));
        return;
    }
    pushCellTexts(tr("Paste into cells"), plan.cells, plan.select, plan.current);
    ui->statusBar->showMessage(
        plan.covered == 1 ? tr("Pasted into 1 cell, %1 changed").arg(plan.cells.size())
                          : tr("Pasted into %1 cells, %2 changed").arg(plan.covered).arg(plan.cells.size()));
}

// One step of many cells' texts, when any changes; the columns then fit their texts.
void MainWindow::pushCellTexts(const QString &stepText, const QVector<CellTextsCommand::Cell> &cells,
                               const QVector<QRect> &select, const QPoint &current)
{
    if (cells.isEmpty())
        return;
    m_undo->push(new CellTextsCommand(stepText, m_model, selection(), cells, select, current));
    fitTable(ui->tableView, *m_model);
}

void MainWindow::storeInFileForm()
{
    finishCellEdit();
    if (!hasTable())
        return;
    int marked = 0;
    const QVector<CellTextsCommand::Cell> cells
        = StoreForm::changes(*m_model, selection()->selection(), &marked);
    QVector<QRect> select;
    for (const CellTextsCommand::Cell &c : cells)
        select.append(QRect(c.column, c.row, 1, 1));
    const QModelIndex current = ui->tableView->currentIndex();
    pushCellTexts(tr("Store in the file's form"), cells, select,
                  current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1));
    int still = 0;
    for (const CellTextsCommand::Cell &c : cells)
        still += m_model->cellHasProblem(c.row, c.column) ? 1 : 0;
    still += marked - cells.size();
    ui->statusBar->showMessage(tr("Stored %1 of %2 marked cells in the file's form; %3 stay marked")
                                   .arg(cells.size())
                                   .arg(marked)
                                   .arg(still));
}

void MainWindow::sortRows()
{
    finishCellEdit();
    if (!hasTable() || m_model->rowCount() == 0)
        return;
    SortDialog dialog(ui->tableView->currentIndex().column(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SortRows::Key first = dialog.first();
    const SortRows::Key second = dialog.second();
    const QVector<int> order = SortRows::order(*m_model, first, second);
    auto said = [this](const SortRows::Key &k) {
        return k.descending ? tr("%1, descending").arg(shownColumnName(k.column))
                            : tr("%1, ascending").arg(shownColumnName(k.column));
    };
    QString keys = said(first);
    if (second.column >= 0)
        keys = tr("%1, then %2").arg(keys, said(second));
    if (std::is_sorted(order.begin(), order.end())) {
        ui->statusBar->showMessage(tr("The rows are in that order already: %1").arg(keys));
        return;
    }
    m_undo->push(new SortRowsCommand(tr("Sort rows"), m_model, selection(), order));
    ui->statusBar->showMessage(tr("Sorted %1 rows by %2").arg(m_model->rowCount()).arg(keys));
}
