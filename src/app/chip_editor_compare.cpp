// The main window's comparison with another database or CSV file, and merging the rows of one into
// the table as one undoable step. The comparison itself lives in chip_diff, shared with chipdb.
#include "chip_editor.h"

#include "change_tint.h"
#include "chip_diff.h"
#include "chip_table_model.h"
#include "column_fit.h"
#include "compare_dock.h"
#include "csv_format.h"
#include "merge_command.h"
#include "merge_dialog.h"
#include "table_selection.h"
#include "ui_chip_editor.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

namespace {

// Either kind of file: the comparison tells them apart by content.
const char *const kEitherFilter = "Data Images (*.Dat *.csv);;All files (*.*)";
// The larger of what Open and Import from CSV read.
constexpr qint64 kMaxOtherBytes = qMax(ChipFormat::MaxDatBytes, CsvFormat::MaxCsvBytes);

} // namespace

void MainWindow::setUpComparison()
{
    m_changeTint = new ChangeTint(ui->tableView);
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
}

void MainWindow::endComparison()
{
    m_changeTint->clear();
    m_compareDock->clear();
    m_compareDock->hide();
}

QVector<chip_data> MainWindow::tableRows() const
{
    QVector<chip_data> rows;
    const int n = m_model->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.append(m_model->rowData(r));
    return rows;
}

bool MainWindow::readOtherFile(const QString &fileName, QVector<chip_data> *rows)
{
    QByteArray bytes;
    if (!readFile(
            fileName, kMaxOtherBytes,
            tr("The file is larger than %L1 MiB, too large to compare.").arg(kMaxOtherBytes / (1024 * 1024)),
            &bytes))
        return false;
    QString reason;
    if (!ChipDiff::readRows(bytes, rows, &reason)) {
        warn(tr("Invalid CSV data file format."), reason);
        return false;
    }
    return true;
}

// Asks for the other file of a comparison or merge and reads its rows; false when the dialog was
// cancelled or the file could not be read (after a warning).
bool MainWindow::askOtherFile(QString *fileName, QVector<chip_data> *rows)
{
    finishCellEdit();
    if (!hasTable())
        return false;
    ui->statusBar->showMessage(tr("Opening file"));
    // Files to compare with or merge from are files from elsewhere, as imported ones are: the
    // dialog starts where the last of those was picked.
    *fileName = askOpenFileName(tr(kEitherFilter), Place::Import);
    showCurrentFile(m_currentFile);
    return !fileName->isEmpty() && readOtherFile(*fileName, rows);
}

void MainWindow::on_actionCompare_with_triggered()
{
    QString fileName;
    QVector<chip_data> other;
    if (!askOtherFile(&fileName, &other))
        return;
    const QVector<chip_data> table = tableRows();
    const ChipDiff::Comparison c = ChipDiff::compare(table, other);
    m_compareDock->showComparison(fileName, c, table, other);
    QVector<ChangeTint::Row> tinted;
    tinted.reserve(c.changed);
    for (const ChipDiff::Entry &e : c.entries) {
        if (e.kind == ChipDiff::Entry::Changed)
            tinted.append({ QPersistentModelIndex(m_model->index(e.a, 0)), e.columns });
    }
    m_compareDock->show();
    m_compareDock->raise();
    m_changeTint->setRows(tinted);
    ui->statusBar->showMessage(
        tr("Compared with %1: %2").arg(QFileInfo(fileName).fileName(), ChipDiff::summary(c)));
}

void MainWindow::selectComparedRow(int row, bool inTable, const QString &entry)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int target = row >= 0 && row < rows ? row : rows - 1;
    selectTableRows(ui->tableView->selectionModel(), { target }, target);
    ui->tableView->scrollTo(m_model->index(target, 0));
    if (inTable)
        ui->statusBar->showMessage(entry);
    else if (row >= 0)
        ui->statusBar->showMessage(tr("Only in the other file: a merge puts it after row %1.").arg(row));
    else
        ui->statusBar->showMessage(tr("Only in the other file: a merge puts it at the end."));
}

void MainWindow::on_actionMerge_from_triggered()
{
    QString fileName;
    QVector<chip_data> other;
    if (!askOtherFile(&fileName, &other))
        return;
    const QString name = QFileInfo(fileName).fileName();
    const QVector<chip_data> table = tableRows();
    const ChipDiff::Comparison c = ChipDiff::compare(table, other);

    QVector<ChipDiff::Entry> changed;
    for (const ChipDiff::Entry &e : c.entries) {
        if (e.kind == ChipDiff::Entry::Changed)
            changed.append(e);
    }
    QVector<bool> takeOther(changed.size(), false);
    if (!changed.isEmpty()) {
        MergeDialog dialog(fileName, changed, table, other, this);
        if (dialog.exec() != QDialog::Accepted) {
            ui->statusBar->showMessage(tr("Nothing was merged."));
            return;
        }
        takeOther = dialog.takeOther();
    }

    const ChipDiff::MergePlan plan = ChipDiff::planMerge(c);
    if (m_model->rowCount() + qint64(plan.otherRows.size()) > ChipFormat::MaxRows) {
        warn(tr("Cannot merge \"%1\".").arg(QDir::toNativeSeparators(fileName)),
             tr("The table would hold more than %L1 rows, too many to edit here.").arg(ChipFormat::MaxRows));
        return;
    }
    QVector<MergeCommand::Edit> edits;
    int taken = 0;
    for (int i = 0; i < changed.size(); ++i) {
        if (!takeOther.at(i))
            continue;
        ++taken;
        const ChipDiff::Entry &e = changed.at(i);
        for (int col = 0; col < ChipFormat::ColumnCount; ++col) {
            if (e.columns & (1u << col))
                edits.append({ e.a, col, table.at(e.a).column(col), other.at(e.b).column(col) });
        }
    }
    QVector<RowItems> rows;
    rows.reserve(plan.otherRows.size());
    for (int j : plan.otherRows)
        rows.append(ChipTableModel::makeRow(other.at(j).toColumns()));

    const int addedCount = plan.otherRows.size();
    const QString added = addedCount == 1 ? tr("1 row added") : tr("%1 rows added").arg(addedCount);
    const QString took = taken == 1 ? tr("1 changed row took the file's texts")
                                    : tr("%1 changed rows took the file's texts").arg(taken);
    const QString outcome = tr("%1, %2, %3 kept this table's").arg(added, took).arg(changed.size() - taken);
    if (edits.isEmpty() && rows.isEmpty()) {
        ui->statusBar->showMessage(tr("Nothing to merge from %1: %2.").arg(name, outcome));
        return;
    }
    // A comparison shown until now speaks of the table before the merge.
    if (!m_compareDock->isHidden())
        endComparison();
    m_undo->push(new MergeCommand(tr("Merge from %1").arg(name), m_model, edits, plan.positions, rows));
    if (!plan.positions.isEmpty()) {
        fitTable(ui->tableView, *m_model);
        selectTableRows(ui->tableView->selectionModel(), plan.positions, plan.positions.first());
        ui->tableView->scrollTo(m_model->index(plan.positions.first(), 0));
    }
    ui->statusBar->showMessage(tr("Merged from %1: %2.").arg(name, outcome));
}
