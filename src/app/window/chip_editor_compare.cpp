// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Compare with and Merge from: the other file comes in through the document's
// reader, the comparison and the merge are chip_diff's, shared with chipdb; this file shows them in
// the dock, the tint and the table.
#include "window/chip_editor.h"

#include "chip_diff.h"
#include "commands/merge_command.h"
#include "document/file_dialogs.h"
#include "merge/compare_dock.h"
#include "merge/merge_dialog.h"
#include "merge/merge_questions.h"
#include "table/change_tint.h"
#include "table/chip_table_model.h"
#include "table/column_fit.h"
#include "table/table_selection.h"
#include "ui_chip_editor.h"
#include "write_check.h"

#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace {

// Either kind of file: the reader tells them apart by content.
const char *const kEitherFilter
    = QT_TRANSLATE_NOOP("MainWindow", "Data Images (*.Dat *.csv);;All files (*.*)");

// Up to this many rows (of the table and the file together) a comparison is made anew after every
// change of the table, in the event-loop turn after it; the benchmark measures what that costs. A
// longer list is marked out of date instead, and made anew on Refresh.
constexpr int kRefreshedRows = 100000;

} // namespace

// The comparison itself lives in chip_diff, shared with chipdb.
void MainWindow::setUpComparison()
{
    m_changeTint = new ChangeTint(m_model, ui->tableView);
    m_compareDock = new CompareDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_compareDock);
    m_compareDock->hide();
    connect(m_compareDock, &CompareDock::rowActivated, this, &MainWindow::selectComparedRow);
    // The tint shows while the comparison does; closing the dock ends it. The window itself is no
    // party to this: the dock also hides while the window is being destroyed.
    connect(m_compareDock, &QDockWidget::visibilityChanged, m_changeTint,
            [dock = m_compareDock, tint = m_changeTint](bool visible) {
                if (!visible && dock->isHidden())
                    tint->clear();
            });
    // Another database opened: the comparison was of rows that are gone.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MainWindow::endComparison);

    // The list follows the table: after each change (every change is a step, Reload and Save
    // anyway included), and after a Save or Reload of the file compared with, which then holds
    // what the table holds.
    m_compareRefresh = new QTimer(this);
    m_compareRefresh->setSingleShot(true);
    m_compareRefresh->setInterval(0);
    connect(m_compareRefresh, &QTimer::timeout, this, &MainWindow::refreshComparison);
    connect(m_compareDock, &CompareDock::refreshRequested, this, &MainWindow::refreshComparison);
    connect(m_undo, &QUndoStack::indexChanged, this, &MainWindow::comparedTableChanged);
    auto fileNowHoldsTheTable = [this](const QString &fileName) {
        if (!m_compareDock->showsComparison() || fileName != m_comparedFile)
            return;
        m_comparedRows = tableRows();
        comparedTableChanged();
    };
    connect(m_document, &ChipDocument::saved, this, fileNowHoldsTheTable);
    connect(m_document, &ChipDocument::opened, this, fileNowHoldsTheTable);
    // Changes since the file: there is a file to compare with once the table has one.
    ui->actionChanges_since_the_file->setEnabled(false);
    connect(m_document, &ChipDocument::fileNameChanged, ui->actionChanges_since_the_file,
            [this](const QString &fileName) {
                ui->actionChanges_since_the_file->setEnabled(!fileName.isEmpty());
            });
}

// The table changed while a comparison shows: it is made anew, or marked out of date when long.
void MainWindow::comparedTableChanged()
{
    if (!m_compareDock->showsComparison())
        return;
    if (qint64(m_model->rowCount()) + m_comparedRows.size() <= kRefreshedRows)
        m_compareRefresh->start();
    else
        m_compareDock->setOutOfDate(true);
}

void MainWindow::endComparison()
{
    m_compareRefresh->stop();
    m_comparedFile.clear();
    m_comparedRows.clear();
    m_changeTint->clear();
    m_compareDock->clear();
    m_compareDock->hide();
}

QVector<chip_data> MainWindow::tableRows() const
{
    return m_document->tableRecords();
}

// Asks for the other file of a comparison or merge and reads its rows; false when the dialog was
// cancelled or the file could not be read (after a warning).
bool MainWindow::askOtherFile(const QString &caption, QString *fileName, QVector<chip_data> *rows,
                              ChipDocument::Use use)
{
    finishCellEdit();
    if (!hasTable())
        return false;
    ui->statusBar->showMessage(tr("Opening file"));
    // Files to compare with or merge from are files from elsewhere, as imported ones are: the
    // dialog starts where the last of those was picked.
    *fileName = FileDialogs::askOpenFileName(this, m_places, caption, tr(kEitherFilter), Place::Import);
    showCurrentFile(m_document->fileName());
    return !fileName->isEmpty() && m_document->readRows(*fileName, rows, use);
}

void MainWindow::on_actionCompare_with_triggered()
{
    QString fileName;
    QVector<chip_data> other;
    if (askOtherFile(tr("Compare with"), &fileName, &other, ChipDocument::Use::Compare))
        compareWith(fileName, other);
}

// The table beside its own file as it is on disk now: what Save would replace.
void MainWindow::compareWithDisk()
{
    finishCellEdit();
    const QString fileName = m_document->fileName();
    QVector<chip_data> onDisk;
    if (!fileName.isEmpty() && m_document->readRows(fileName, &onDisk, ChipDocument::Use::Compare))
        compareWith(fileName, onDisk);
}

// "What would Save change": the table against its own file as it is on disk, in one step.
void MainWindow::on_actionChanges_since_the_file_triggered()
{
    if (hasTable())
        compareWithDisk();
}

void MainWindow::compareWith(const QString &fileName, const QVector<chip_data> &other)
{
    m_comparedFile = fileName;
    m_comparedRows = other;
    const ChipDiff::Comparison c = showComparison();
    const bool wasShown = m_compareDock->isVisible();
    m_compareDock->show();
    m_compareDock->raise();
    // The list takes a third of the window when it first shows, so the table keeps most rows in
    // sight; after that it keeps the height the user gave it.
    if (!wasShown && !m_compareDock->isFloating())
        resizeDocks({ m_compareDock }, { height() / 3 }, Qt::Vertical);
    ui->statusBar->showMessage(
        tr("Compared with %1: %2")
            .arg(QFileInfo(fileName).fileName(), CompareDock::summaryText(c, fileName)));
}

// The changes from the compared file to the table, listed in the dock and framed in the table.
ChipDiff::Comparison MainWindow::showComparison()
{
    const QVector<chip_data> table = tableRows();
    const ChipDiff::Comparison c = ChipDiff::compare(m_comparedRows, table, true);
    m_compareDock->showComparison(m_comparedFile, c, m_comparedRows, table);
    QVector<ChangeTint::Row> tinted;
    tinted.reserve(c.changed);
    for (const ChipDiff::Entry &e : c.entries) {
        if (e.kind == ChipDiff::Entry::Changed)
            tinted.append({ QPersistentModelIndex(m_model->index(e.b, 0)), e.columns });
    }
    m_changeTint->setRows(tinted);
    return c;
}

void MainWindow::refreshComparison()
{
    m_compareRefresh->stop();
    if (m_compareDock->showsComparison())
        showComparison();
}

// An entry of the dock chosen: its row of the table, or for a row only in the file the row a merge
// would put it after.
void MainWindow::selectComparedRow(int row, bool inTable, const QString &entry)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    int after = row;
    if (!inTable && m_compareDock->showsComparison()) {
        // Where Merge from would put that row of the file: the plan the merge follows.
        after = -1;
        const ChipDiff::MergePlan plan = ChipDiff::planMerge(ChipDiff::compare(tableRows(), m_comparedRows));
        const int k = plan.otherRows.indexOf(row);
        if (k >= 0)
            after = plan.after.at(k);
    }
    const int target = after >= 0 && after < rows ? after : rows - 1;
    selectTableRows(ui->tableView->selectionModel(), { target }, target);
    ui->tableView->scrollTo(m_model->index(target, 0));
    const QString name = QFileInfo(m_comparedFile).fileName();
    if (inTable)
        ui->statusBar->showMessage(entry);
    else if (after >= 0)
        ui->statusBar->showMessage(tr("Only in %1: a merge puts it after row %2.").arg(name).arg(after));
    else
        ui->statusBar->showMessage(tr("Only in %1: a merge puts it at the end.").arg(name));
}

void MainWindow::on_actionMerge_from_triggered()
{
    QString fileName;
    QVector<chip_data> other;
    if (!askOtherFile(tr("Merge from"), &fileName, &other, ChipDocument::Use::Merge))
        return;
    const QString name = QFileInfo(fileName).fileName();
    const QVector<chip_data> table = tableRows();
    const ChipDiff::Comparison c = ChipDiff::compare(table, other);

    QVector<bool> takeOther;
    if (c.changed > 0) {
        QVector<ChipDiff::Entry> changed;
        for (const ChipDiff::Entry &e : c.entries) {
            if (e.kind == ChipDiff::Entry::Changed)
                changed.append(e);
        }
        MergeDialog dialog(fileName, changed, table, other, this);
        if (dialog.exec() != QDialog::Accepted) {
            ui->statusBar->showMessage(tr("Nothing was merged."));
            return;
        }
        takeOther = dialog.takeOther();
    }
    // What Merge from does with the merged table is the writers' table's: a table larger than the
    // readers take is refused; cells from the file not in their column's form are asked about.
    using WriteCheck::Answer;
    using WriteCheck::Finding;
    using WriteCheck::Writer;
    const ChipDiff::MergeResult result = ChipDiff::mergeResult(table, other, c, takeOther);
    if (WriteCheck::answer(Writer::MergeFrom, Finding::OverLimit) == Answer::Refuse
        && !m_document->fitsInTable(m_model->rowCount(), result.insertions.size(), fileName,
                                    ChipDocument::Use::Merge))
        return;
    const int addedCount = result.insertions.size();
    const int taken = result.takenRows;
    const QString added = addedCount == 1 ? tr("1 row added") : tr("%1 rows added").arg(addedCount);
    const QString took = taken == 1 ? tr("1 changed row took the file's texts")
                                    : tr("%1 changed rows took the file's texts").arg(taken);
    const QString outcome
        = tr("%1, %2, %3 kept this table's").arg(added, took).arg(result.changedRows - taken);
    if (result.isEmpty()) {
        ui->statusBar->showMessage(tr("Nothing to merge from %1: %2.").arg(name, outcome));
        return;
    }
    const bool asks = WriteCheck::answer(Writer::MergeFrom, Finding::NotReadBack) == Answer::Ask
        || WriteCheck::answer(Writer::MergeFrom, Finding::OtherText) == Answer::Ask;
    if (asks && !MergeQuestions::confirmProblemCells(this, table, result, fileName)) {
        ui->statusBar->showMessage(tr("Nothing was merged."));
        return;
    }
    // A comparison shown until now speaks of the table before the merge.
    if (!m_compareDock->isHidden())
        endComparison();
    m_undo->push(new MergeCommand(tr("Merge from %1").arg(name), m_model, result));
    if (addedCount > 0) {
        QVector<int> positions;
        positions.reserve(addedCount);
        for (const ChipDiff::Insertion &in : result.insertions)
            positions.append(in.position);
        fitRows(ui->tableView, *m_model, positions);
        selectTableRows(ui->tableView->selectionModel(), positions, positions.first());
        ui->tableView->scrollTo(m_model->index(positions.first(), 0));
    }
    ui->statusBar->showMessage(tr("Merged from %1: %2.").arg(name, outcome));
}
