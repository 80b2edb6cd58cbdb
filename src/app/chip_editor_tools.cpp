// The main window's desktop conveniences: the find bar, the problem count and Next problem,
// clipboard rows, and opening or importing files dropped on the window.
#include "chip_editor.h"

#include "chip_table_model.h"
#include "csv_format.h"
#include "find_bar.h"
#include "table_commands.h"
#include "ui_chip_editor.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QUndoStack>

#include <algorithm>

namespace {

// Gives the first local .dat or .csv path in the drop's order, or a null string when there is
// none. dragEnterEvent and dropEvent both ask here, so the file a drag was accepted for is the
// file the drop acts on. Dropping notes.txt, a.csv and b.dat together yields a.csv; b.dat is
// ignored.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // suffix() is the part after the last dot, so chips.old.DAT counts as dat.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("dat") || suffix == QLatin1String("csv"))
            return path;
    }
    return QString();
}

QString grouped(qint64 n)
{
    QLocale locale;
    // Clears the option on this copy of the default locale only, so that 12345 is shown as 12,345
    // under an English locale even if the application's default leaves separators out.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

} // namespace

// Needs ui and m_model to exist already, and is meant to run once: a second call would add another
// set of menu entries, shortcuts and connections.
void MainWindow::setUpDesktopTools()
{
    setAcceptDrops(true);

    m_findBar = new FindBar(ui->tableView, ui->centralWidget);
    m_findBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui->gridLayout->addWidget(m_findBar, 1, 0);
    // All spare height goes to row 0; with its fixed vertical policy the find bar in row 1 keeps
    // the height of its size hint.
    ui->gridLayout->setRowStretch(0, 1);

    auto *copy = new QAction(tr("Copy"), this);
    copy->setObjectName(QStringLiteral("actionCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setToolTip(tr("Copy the selected lines, or the selected cells, as tab-separated text"));
    connect(copy, &QAction::triggered, this, &MainWindow::copyRows);
    auto *paste = new QAction(tr("Paste"), this);
    paste->setObjectName(QStringLiteral("actionPaste"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setToolTip(tr("Insert the lines on the clipboard below the current line"));
    connect(paste, &QAction::triggered, this, &MainWindow::pasteRows);
    auto *find = new QAction(tr("Find"), this);
    find->setObjectName(QStringLiteral("actionFind"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &MainWindow::findInTable);
    auto *next = new QAction(tr("Next problem"), this);
    next->setObjectName(QStringLiteral("actionNext_problem"));
    next->setShortcut(QKeySequence(Qt::Key_F8));
    next->setToolTip(tr("Go to the next cell whose text is not in its field's form"));
    connect(next, &QAction::triggered, this, &MainWindow::nextProblem);
    ui->menuEdit->addSeparator();
    // Being in the menu is also what makes the shortcuts work, since a QAction's shortcut is
    // inactive until the action belongs to a widget.
    ui->menuEdit->addAction(copy);
    ui->menuEdit->addAction(paste);
    ui->menuEdit->addSeparator();
    ui->menuEdit->addAction(find);
    ui->menuEdit->addAction(next);

    // F3 and Shift+F3 also work from the table while the find bar is open.
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, [this] {
        if (m_findBar->isVisible())
            m_findBar->findNext();
    });
    auto *findPrevious = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(findPrevious, &QShortcut::activated, this, [this] {
        if (m_findBar->isVisible())
            m_findBar->findPrevious();
    });

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->hide();
    ui->statusBar->addPermanentWidget(m_countLabel);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateStatusCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateStatusCount);
    // loadRows blocks the model's signals while it fills the table, so a load shows up here as a
    // reset and not as inserted rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MainWindow::updateStatusCount);
    // The row signals alone are not enough: editing a cell changes the count without them, and
    // insertRowItems announces its rows before it has counted their problems.
    connect(m_model, &ChipTableModel::problemCountChanged, this, &MainWindow::updateStatusCount);
}

void MainWindow::updateStatusCount()
{
    // The view has a model only while a table is open, so this, not m_model, is the test used
    // throughout these methods.
    if (!ui->tableView->model()) {
        m_countLabel->hide();
        return;
    }
    const int rows = m_model->rowCount();
    // Counts cells, not rows: one row with three bad cells adds 3.
    const int problems = m_model->problemCount();
    const QString rowText = rows == 1 ? tr("1 row") : tr("%1 rows").arg(grouped(rows));
    const QString problemText = problems == 1 ? tr("1 problem") : tr("%1 problems").arg(grouped(problems));
    m_countLabel->setText(rowText + QLatin1String(", ") + problemText);
    m_countLabel->show();
}

void MainWindow::findInTable()
{
    if (!ui->tableView->model())
        return;
    m_findBar->open();
}

// Numbers the cells row by row and walks them from the one after the current cell, wrapping at the
// end. With 13 columns, row 2, column 4 is cell 30, so the search starts at 31; without a current
// cell it starts at 0.
void MainWindow::nextProblem()
{
    if (!ui->tableView->model() || m_model->problemCount() == 0)
        return;
    const int rows = m_model->rowCount();
    const int columns = ChipFormat::ColumnCount;
    // Widened before multiplying, so a long table cannot overflow int.
    const qint64 cells = qint64(rows) * columns;
    const QModelIndex current = ui->tableView->currentIndex();
    const qint64 start = current.isValid() ? qint64(current.row()) * columns + current.column() + 1 : 0;
    // Visits each cell once and the current one last, so when that is the sole problem it is found
    // again and its message shown anew.
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 cell = (start + i) % cells;
        const int r = int(cell / columns);
        const int c = int(cell % columns);
        if (m_model->cellHasProblem(r, c)) {
            const QModelIndex index = m_model->index(r, c);
            // Also moves the current cell, which is where the next F8 continues from.
            ui->tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            ui->tableView->scrollTo(index);
            ui->statusBar->showMessage(m_model->cellProblemText(r, c));
            return;
        }
    }
}

// Whole rows as tab-separated lines of 13 fields, the texts the export writes; with no whole row
// selected, the block of cells that the selection spans.
void MainWindow::copyRows()
{
    if (!ui->tableView->model())
        return;
    QString text;
    const QVector<int> rows = wholeSelectedRows();
    if (!rows.isEmpty()) {
        // Lines are joined without a separator, so rowLine has to end each one itself.
        for (int r : rows)
            text += CsvFormat::rowLine(m_model->rowData(r).toColumns(), QLatin1Char('\t'));
    } else {
        const QModelIndexList cells = ui->tableView->selectionModel()->selectedIndexes();
        if (cells.isEmpty())
            return;
        // Finds the smallest rectangle around the selection. Cells (2,1) and (4,3) give rows 2 to
        // 4 and columns 1 to 3: three lines of three fields, with two fields filled.
        int top = cells.first().row(), bottom = top, left = cells.first().column(), right = left;
        for (const QModelIndex &i : cells) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
            left = std::min(left, i.column());
            right = std::max(right, i.column());
        }
        const QItemSelectionModel *sm = ui->tableView->selectionModel();
        for (int r = top; r <= bottom; ++r) {
            QStringList fields;
            for (int c = left; c <= right; ++c) {
                const QModelIndex i = m_model->index(r, c);
                // Unselected cells inside the rectangle become empty fields, which keeps the
                // others in their columns.
                fields << (sm->isSelected(i) ? CsvFormat::quoteField(m_model->text(r, c), QLatin1Char('\t'))
                                             : QString());
            }
            text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    QGuiApplication::clipboard()->setText(text);
}

// Inserts the rows on the clipboard below the current row, as one step; nothing when any line is
// not a chip row.
void MainWindow::pasteRows()
{
    if (!ui->tableView->model())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty())
        return;
    // The whole text is parsed before the table is touched, so a bad line cannot leave half a
    // paste behind.
    const CsvFormat::ParseResult result = CsvFormat::parsePaste(text);
    if (!result.ok()) {
        warn(result.error == CsvFormat::ParseResult::HeaderError ? tr("Invalid CSV header file format.")
                                                                 : tr("Invalid CSV data file format."),
             result.reason + QLatin1Char('\n') + tr("Nothing was pasted."));
        return;
    }
    if (result.rows.isEmpty())
        return;
    // An invalid index has row -1, and the rows then go to the end of the table. With row 4
    // current, three lines become rows 5, 6 and 7.
    const int current = ui->tableView->currentIndex().row();
    const int at = current >= 0 ? current + 1 : m_model->rowCount();
    QVector<int> positions;
    QVector<RowItems> items;
    QVector<int> pasted;
    for (int i = 0; i < result.rows.size(); ++i) {
        positions.append(at + i);
        // makeRow allocates the items with new; they are handed on to the command and not deleted
        // here.
        items.append(ChipTableModel::makeRow(result.rows.at(i)));
    }
    pasted = positions;
    QVector<int> before;
    if (current >= 0)
        before.append(current);
    // QUndoStack::push runs the command's redo at once, so the rows are already in when fitTable
    // is called.
    m_undo->push(new InsertRowsCommand(tr("Paste"), m_model, positions, items, pasted, before));
    fitTable();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    // Leaving the event unaccepted refuses the drag, and no drop event follows for it.
    if (path.isEmpty())
        return;
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (csv && !ui->tableView->model())
        return; // rows can only be added to an open table
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
        if (!ui->tableView->model()) {
            warn(tr("Open a database before adding rows from a CSV file."));
            return;
        }
        showCurrentFile(path);
        importCsvFile(path);
        return;
    }
    // A .dat file replaces the open table, so a false result from maybeSave stops here and keeps
    // it; the CSV branch adds rows and does not ask.
    if (maybeSave())
        openDatabase(path);
}
