// The main window: opening and saving databases, the row commands, CSV exchange, undo and the
// unsaved-changes guard. Byte and text formats live in chip_format and csv_format; this file only
// orchestrates dialogs, messages, the model and the view.
#include "chip_editor.h"

#include "cell_marks.h"
#include "chip_table_model.h"
#include "csv_format.h"
#include "delegates.h"
#include "file_io.h"
#include "table_commands.h"
#include "type_colour.h"
#include "ui_chip_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

using namespace ChipFormat;

namespace {

const char *const kDatFilter = "Data Images (*.Dat);;All files (*.*)";
const char *const kCsvFilter = "Data Images (*.csv);;All files (*.*)";

// An opened table keeps about 3.5 KB a row in memory; these bounds keep a table under about 4 GiB.
constexpr qint64 kMaxRows = 1200000;
constexpr qint64 kMaxDatBytes = kMaxRows * ChipFormat::RecordSize;
constexpr qint64 kMaxCsvBytes = 256LL * 1024 * 1024;
// Rows listed by name in the warning of a refused save; the rest are counted.
constexpr int kListedRows = 10;

} // namespace

// The icons are compiled into the editor library; a static library needs them registered by hand.
static void registerIcons()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      csvHeader(CsvFormat::csvHeader),
      csvHeader2(CsvFormat::csvHeader2),
      chips(2000),
      ui(new Ui::MainWindow)
{
    registerIcons();
    m_model = new ChipTableModel;
    model = m_model;
    for (const QString &type : chipTypes())
        chType.append(type);

    ui->setupUi(this);
    ui->actionExit->setShortcut(QKeySequence::Quit);
    ui->actionNew->setShortcut(QKeySequence::New);

    m_undo = new QUndoStack(this);
    m_model->setUndoStack(m_undo);
    setStepView(m_model, ui->tableView);

    m_undoAction = new QAction(tr("Und&o"), this);
    m_undoAction->setObjectName(QStringLiteral("actionUndo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_undo, &QUndoStack::undo);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    m_redoAction = new QAction(tr("&Redo"), this);
    m_redoAction->setObjectName(QStringLiteral("actionRedo"));
    // Ctrl+Y redoes as well, as on other platforms.
    QList<QKeySequence> redoKeys { QKeySequence(QKeySequence::Redo) };
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_redoAction->setShortcuts(redoKeys);
    m_redoAction->setEnabled(false);
    connect(m_redoAction, &QAction::triggered, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    ui->menuEdit->addSeparator();
    ui->menuEdit->addAction(m_undoAction);
    ui->menuEdit->addAction(m_redoAction);
    setUpToolBarSteps();
    setUpDesktopTools();
    setUpPlaces();
}

MainWindow::~MainWindow()
{
    ui->tableView->setModel(nullptr);
    m_undo->clear();
    delete ui;
    delete m_model;
}

QString MainWindow::bytePrint(unsigned char z)
{
    return ChipFormat::bytePrint(z);
}

QString MainWindow::sizeConvert(int a)
{
    return ChipFormat::sizeConvert(quint32(a));
}

unsigned char MainWindow::dualDigitToByte(QString q, int poz)
{
    return ChipFormat::dualDigitToByte(q, poz);
}

bool MainWindow::correctChipTyte(QString str)
{
    return chType.contains(str);
}

bool MainWindow::isModified() const
{
    return ui->tableView->model() && !m_undo->isClean();
}

void MainWindow::warn(const QString &text, const QString &informative)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    box.exec();
}

void MainWindow::showCurrentFile(const QString &fileName)
{
    ui->statusBar->showMessage(tr("Current file: ") + fileName);
}

bool MainWindow::readFile(const QString &fileName, qint64 limit, const QString &limitText, QByteArray *bytes)
{
    // Devices and files too large to edit are refused before anything is read.
    const QFileInfo info(fileName);
    QString reason;
    if (info.exists() && !info.isDir() && !info.isFile())
        reason = tr("It is not a regular file.");
    else if (info.isFile() && info.size() > limit)
        reason = limitText;
    else
        reason = FileIo::readWhole(fileName, bytes);
    if (reason.isEmpty())
        return true;
    warn(tr("Cannot open \"%1\".").arg(QDir::toNativeSeparators(fileName)), reason);
    return false;
}

// ---- Open ----------------------------------------------------------------------------------

void MainWindow::on_actionOpen_triggered()
{
    if (!maybeSave())
        return;
    ui->statusBar->showMessage(tr("Opening file"));
    const QString fileName = askOpenFileName(tr(kDatFilter), Place::Open);
    showCurrentFile(fileName);
    if (fileName.isEmpty())
        return;
    openDatabase(fileName);
}

bool MainWindow::openDatabase(const QString &fileName)
{
    QByteArray content;
    const QString tooLarge
        = tr("The database holds more than %L1 records, too many to edit here.").arg(kMaxRows);
    if (!readFile(fileName, kMaxDatBytes + RecordSize, tooLarge, &content)) {
        // The table still shows what it showed before.
        if (m_currentFile.isEmpty())
            ui->statusBar->clearMessage();
        else
            showCurrentFile(m_currentFile);
        return false;
    }
    const QVector<chip_data> records = decodeDatabase(content);
    if (records.size() > chips.size())
        chips.resize(records.size());
    std::copy(records.begin(), records.end(), chips.begin());

    showRows(records);
    setCurrentFile(fileName);
    addRecentFile(fileName);
    showCurrentFile(fileName);
    return true;
}

// Shows these rows as a table of their own, with a fresh history.
void MainWindow::showRows(const QVector<chip_data> &records)
{
    ui->tableView->setShowGrid(true);
    m_model->loadRows(records);
    m_model->setHorizontalHeaderLabels(columnLabels());
    setUpTable();
    fitTable();
    m_undo->clear();
    m_undo->setClean();
    updateStatusCount();
}

// An empty table that belongs to no file yet: what New shows, and what Insert empty row starts
// from when no table is shown.
void MainWindow::startEmptyTable()
{
    showRows(QVector<chip_data>());
    setCurrentFile(QString());
    ui->statusBar->clearMessage();
}

// Styles the view, attaches the model, installs the column editors and the recolouring: once for
// the window's life, so later Opens reuse them.
void MainWindow::setUpTable()
{
    QTableView *view = ui->tableView;
    view->setStyleSheet(CellMarks::tableStyleSheet());
    if (m_tableReady)
        return;
    view->setModel(m_model);
    m_typeDelegate = new chTypeDelegate(this);
    m_vccDelegate = new chVCCDelegate(this);
    m_pagesDelegate = new chPagesDelegate(this);
    m_blSizeDelegate = new chBlSizeDelegate(this);
    view->setItemDelegateForColumn(ColType, m_typeDelegate);
    view->setItemDelegateForColumn(ColVcc, m_vccDelegate);
    view->setItemDelegateForColumn(ColEepromPages, m_pagesDelegate);
    view->setItemDelegateForColumn(ColBlockSize, m_blSizeDelegate);
    // Every other column is typed into; what is typed is stored in its field's form.
    auto *textDelegate = new chTextDelegate(this);
    view->setItemDelegate(textDelegate);
    auto showStored = [this](const QString &message) { ui->statusBar->showMessage(message); };
    connect(textDelegate, &chTextDelegate::typedTextStored, this, showStored);
    for (chComboDelegate *combo :
         { static_cast<chComboDelegate *>(m_typeDelegate), static_cast<chComboDelegate *>(m_vccDelegate),
           static_cast<chComboDelegate *>(m_pagesDelegate),
           static_cast<chComboDelegate *>(m_blSizeDelegate) })
        connect(combo, &chComboDelegate::typedTextStored, this, showStored);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::onDataChanged);
    m_tableReady = true;
}

// Sizes columns to their contents and rows to one line, or to their contents where a cell holds a
// line break. Measuring every row of a long table would take seconds and look the same.
void MainWindow::fitTable()
{
    QTableView *view = ui->tableView;
    if (!view->model())
        return;
    view->update();

    // One pass over the texts estimates each line's width from a table of character advances and
    // keeps, per column, the rows with the widest lines; it also finds the rows that hold a line
    // break. Only those rows are measured exactly: the view's own fit to contents measures up to a
    // thousand rows of every column, which costs more than opening a small table takes.
    const QFontMetrics metrics(view->font());
    std::array<int, 256> advance {};
    for (int ch = 0; ch < 256; ++ch)
        advance[ch] = metrics.horizontalAdvance(QChar(ch));
    const int wideAdvance = metrics.maxWidth();
    auto estimate = [&](const QChar *p, const QChar *end) {
        int width = 0;
        for (; p != end; ++p)
            width += p->unicode() < 256 ? advance[p->unicode()] : wideAdvance;
        return width;
    };

    constexpr int kCandidates = 8;
    struct Candidate {
        int width = -1;
        int row = -1;
    };
    QVector<std::array<Candidate, kCandidates>> widest(ColumnCount);
    const int rows = m_model->rowCount();
    int plainRow = -1;
    QVector<int> tallRows;
    for (int r = 0; r < rows; ++r) {
        bool tall = false;
        for (int c = 0; c < ColumnCount; ++c) {
            const QStandardItem *it = m_model->item(r, c);
            if (!it)
                continue;
            const QString text = it->text();
            const QChar *begin = text.constData();
            const QChar *end = begin + text.size();
            int width = 0;
            for (const QChar *line = begin;;) {
                const QChar *stop = std::find(line, end, QLatin1Char('\n'));
                width = std::max(width, estimate(line, stop));
                if (stop == end)
                    break;
                tall = true;
                line = stop + 1;
            }
            std::array<Candidate, kCandidates> &best = widest[c];
            if (width <= best.back().width)
                continue;
            int i = kCandidates - 1;
            for (; i > 0 && best[i - 1].width < width; --i)
                best[i] = best[i - 1];
            best[i] = { width, r };
        }
        if (tall)
            tallRows.append(r);
        else if (plainRow < 0)
            plainRow = r;
    }

    // A column is as wide as its widest measured cell, as its editor delegate measures it, or its
    // header label, whichever is wider.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~QStyle::State_MouseOver;
    option.font = view->font();
    option.widget = view;
    option.textElideMode = view->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const int iconExtent = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(iconExtent, iconExtent);
    option.showDecorationSelected
        = view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view) != 0;
    const int grid = view->showGrid() ? 1 : 0;
    QHeaderView *header = view->horizontalHeader();
    for (int c = 0; c < ColumnCount; ++c) {
        int width = 0;
        for (const Candidate &candidate : widest.at(c)) {
            if (candidate.row < 0)
                break;
            const QModelIndex index = m_model->index(candidate.row, c);
            width = std::max(width, view->itemDelegate(index)->sizeHint(option, index).width() + grid);
        }
        // A column edited through a drop-down list is wide enough to show its items whole.
        if (const auto *combo = qobject_cast<const chComboDelegate *>(view->itemDelegateForColumn(c)))
            width = std::max(width, combo->editorWidth(view));
        header->resizeSection(c, std::max(width, header->sectionSizeHint(c)));
    }

    if (plainRow >= 0) {
        view->resizeRowToContents(plainRow);
        view->verticalHeader()->setDefaultSectionSize(view->rowHeight(plainRow));
    }
    for (int r : tallRows)
        view->resizeRowToContents(r);
}

// ---- Save ----------------------------------------------------------------------------------

void MainWindow::on_actionSave_triggered()
{
    saveTable();
}

bool MainWindow::saveTable()
{
    if (!ui->tableView->model())
        return false;
    ui->tableView->update();
    const int n = m_model->rowCount();
    if (n > chips.size())
        chips.resize(n);
    for (int k = 0; k < n; ++k)
        chips[k] = m_model->rowData(k);

    // Rows that would not read back from the file are refused before anything is written.
    QStringList listed;
    int refused = 0;
    for (int k = 0; k < n; ++k) {
        const QVector<CellProblem> problems = saveProblems(chips.at(k));
        if (problems.isEmpty())
            continue;
        if (++refused <= kListedRows) {
            QStringList parts;
            for (const CellProblem &p : problems)
                parts << columnName(p.column) + QLatin1String(": ") + p.message;
            listed << tr("Row %1: %2").arg(k).arg(parts.join(QLatin1String("; ")));
        }
    }
    if (refused > 0) {
        if (refused > kListedRows)
            listed << tr("... and %n more row(s).", nullptr, refused - kListedRows);
        warn(tr("The table was not saved: %n row(s) would not read back from the file.", nullptr, refused),
             listed.join(QLatin1Char('\n')));
        return false;
    }

    const QByteArray image = encodeDatabase(chips, n);

    ui->statusBar->showMessage(tr("Saving file"));
    const QString fileName
        = askSaveFileName(tr(kDatFilter), QStringLiteral("Dat"), Place::Save, m_currentFile);
    showCurrentFile(fileName);
    if (fileName.isEmpty())
        return false;

    const QString reason = FileIo::writeWhole(fileName, image);
    if (!reason.isEmpty()) {
        ui->statusBar->showMessage(tr("Not saved: ") + fileName);
        warn(tr("Cannot save \"%1\".").arg(QDir::toNativeSeparators(fileName)), reason);
        return false;
    }
    m_undo->setClean();
    setCurrentFile(fileName);
    addRecentFile(fileName);
    return true;
}

// ---- Exit and the unsaved-changes guard ----------------------------------------------------

bool MainWindow::maybeSave()
{
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Unsaved changes"), tr("The chip table has unsaved changes."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveTable();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::on_actionExit_triggered()
{
    if (!maybeSave())
        return;
    m_undo->setClean(); // answered: closing the window must not ask again
    savePlaces();
    QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (maybeSave()) {
        savePlaces();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- Type colours --------------------------------------------------------------------------

// Every row in the changed range takes the colour of its own Type text. Setting a brush equal to
// the one a cell has reports no change, which ends the nested run this causes.
void MainWindow::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!ui->tableView->model() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
        colourTypeCell(m_model->item(r, ColType), m_model->text(r, ColType), OtherTypeText::White);
}

// ---- Row commands --------------------------------------------------------------------------

QVector<int> MainWindow::wholeSelectedRows() const
{
    QVector<int> rows;
    const QItemSelectionModel *sm = ui->tableView->selectionModel();
    if (!sm || !ui->tableView->model())
        return rows;
    const int rowCount = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (columns == 0)
        return rows;
    const QItemSelection selection = sm->selection();
    // Ranges that span every column make whole rows at once; narrower ones are added up per row.
    QVector<char> whole(rowCount, 0);
    QHash<int, QVector<char>> partial;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid())
            continue;
        const int top = std::max(0, range.top());
        const int bottom = std::min(rowCount - 1, range.bottom());
        if (range.left() == 0 && range.right() == columns - 1) {
            for (int r = top; r <= bottom; ++r)
                whole[r] = 1;
            continue;
        }
        for (int r = top; r <= bottom; ++r) {
            QVector<char> &cells = partial[r];
            if (cells.isEmpty())
                cells.fill(0, columns);
            for (int c = range.left(); c <= range.right(); ++c)
                cells[c] = 1;
        }
    }
    for (auto it = partial.cbegin(); it != partial.cend(); ++it) {
        if (!it.value().contains(0))
            whole[it.key()] = 1;
    }
    // In the order the ranges were made, top to bottom inside each, every row once.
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

// The wholly selected rows in table order; warns and gives nothing when there is none.
QVector<int> MainWindow::sortedSelectedRows()
{
    QVector<int> rows = wholeSelectedRows();
    if (rows.isEmpty()) {
        QMessageBox::warning(this, tr("Warning"), tr("No string selected."));
        return rows;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::on_actionDelete_string_triggered()
{
    if (!ui->tableView->model())
        return;
    const QVector<int> rows = sortedSelectedRows();
    if (rows.isEmpty())
        return;
    m_undo->push(new RemoveRowsCommand(tr("Delete lines"), m_model, rows));
    ui->tableView->update();
}

void MainWindow::on_actionAdd_string_triggered()
{
    if (!ui->tableView->model())
        return;
    const QVector<int> rows = sortedSelectedRows();
    if (rows.isEmpty())
        return;
    // Each selected row gets its copy directly below it.
    QVector<int> positions;
    QVector<int> originals;
    QVector<RowItems> copies;
    positions.reserve(rows.size());
    originals.reserve(rows.size());
    copies.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        positions.append(rows.at(i) + i + 1);
        originals.append(rows.at(i) + i);
        copies.append(m_model->cloneRow(rows.at(i)));
    }
    m_undo->push(new InsertRowsCommand(tr("Add line"), m_model, positions, copies, originals, rows));
    fitTable();
}

void MainWindow::moveSelected(int delta)
{
    if (!ui->tableView->model())
        return;
    const QVector<int> rows = sortedSelectedRows();
    if (rows.isEmpty())
        return;
    const int last = m_model->rowCount() - 1;
    QVector<QPair<int, int>> blocks;
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        const int first = rows.at(i);
        const int end = rows.at(j);
        // A block already at the top (up) or bottom (down) stays where it is.
        if ((delta < 0 && first > 0) || (delta > 0 && end < last))
            blocks.append(qMakePair(first, end));
        i = j + 1;
    }
    if (blocks.isEmpty())
        return;
    const int current = ui->tableView->selectionModel()->currentIndex().row();
    m_undo->push(new MoveRowsCommand(delta < 0 ? tr("Move up") : tr("Move down"), m_model, blocks, delta,
                                     rows, current));
}

void MainWindow::on_actionMove_up_triggered()
{
    moveSelected(-1);
}

void MainWindow::on_actionMove_down_triggered()
{
    moveSelected(+1);
}

// ---- New, Insert empty row, selecting rows and columns ------------------------------------

namespace {

// The database the table belongs to, as a step of its own: New forgets it, and undoing New brings
// it back with the rows.
class CurrentFileCommand : public QUndoCommand {
public:
    CurrentFileCommand(std::function<void(const QString &)> setFile, const QString &before,
                       const QString &after)
        : m_setFile(std::move(setFile)), m_before(before), m_after(after)
    {
    }
    void undo() override { m_setFile(m_before); }
    void redo() override { m_setFile(m_after); }

private:
    std::function<void(const QString &)> m_setFile;
    QString m_before;
    QString m_after;
};

// The texts of a new row: a valid chip of the first type, every byte and number zero, no names.
QStringList emptyRowTexts()
{
    chip_data c;
    c.chipTypeTxt = chipTypes().first();
    c.chipJedecID = QStringLiteral("0x000000");
    c.chipSize = ChipFormat::sizeConvert(0);
    c.blockSize = QStringLiteral("0");
    c.chipTypeHex = byteText(0);
    c.algorithmCode = byteText(0);
    c.delay = QStringLiteral("0");
    c.extend = byteText(0);
    c.eeprom = byteText(0);
    c.eepromPages = byteText(0);
    c.chipVCC = QStringLiteral("3.3 V");
    return c.toColumns();
}

} // namespace

void MainWindow::on_actionNew_triggered()
{
    if (!maybeSave())
        return;
    if (!ui->tableView->model()) {
        startEmptyTable();
        return;
    }
    const int n = m_model->rowCount();
    if (n > 0 || !m_currentFile.isEmpty()) {
        // One step that undo takes back whole: the rows and the file they came from.
        m_undo->beginMacro(tr("New"));
        if (n > 0) {
            QVector<int> rows(n);
            std::iota(rows.begin(), rows.end(), 0);
            m_undo->push(new RemoveRowsCommand(tr("New"), m_model, rows));
        }
        m_undo->push(new CurrentFileCommand([this](const QString &file) { setCurrentFile(file); },
                                            m_currentFile, QString()));
        m_undo->endMacro();
    }
    // An empty table of no file has nothing to save.
    m_undo->setClean();
    ui->statusBar->clearMessage();
}

void MainWindow::on_actionInsert_empty_row_triggered()
{
    if (!ui->tableView->model())
        startEmptyTable();
    QTableView *view = ui->tableView;
    const QModelIndex current = view->currentIndex();
    const int at = current.isValid() ? current.row() + 1 : m_model->rowCount();
    QVector<int> before;
    if (current.isValid())
        before.append(current.row());
    m_undo->push(new InsertRowsCommand(tr("Insert empty row"), m_model, { at },
                                       { ChipTableModel::makeRow(emptyRowTexts()) }, { at }, before));
    fitTable();
    const QModelIndex name = m_model->index(at, ColName);
    view->selectionModel()->setCurrentIndex(name, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(name);
}

// Selects whole rows (or columns) through every selected cell and the current one, as spreadsheets
// do on Shift+Space (Ctrl+Space); the current cell stays where it is.
static void selectLines(QTableView *view, bool rows)
{
    QItemSelectionModel *sm = view->selectionModel();
    if (!view->model() || !sm)
        return;
    QVector<int> lines;
    auto add = [&](const QModelIndex &i) {
        if (i.isValid())
            lines.append(rows ? i.row() : i.column());
    };
    add(sm->currentIndex());
    for (const QItemSelectionRange &range : sm->selection()) {
        for (int k = rows ? range.top() : range.left(); k <= (rows ? range.bottom() : range.right()); ++k)
            lines.append(k);
    }
    if (lines.isEmpty())
        return;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QAbstractItemModel *m = view->model();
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

void MainWindow::on_actionSelect_rows_triggered()
{
    selectLines(ui->tableView, true);
}

void MainWindow::on_actionSelect_column_triggered()
{
    selectLines(ui->tableView, false);
}

// ---- CSV export ----------------------------------------------------------------------------

void MainWindow::on_actionExport_to_CSV_triggered()
{
    if (!ui->tableView->model())
        return;
    const QVector<int> rows = wholeSelectedRows();
    if (rows.isEmpty()) {
        QMessageBox::warning(this, tr("Warning"), tr("No string selected."));
        return;
    }
    writeCsv(exportRows(rows));
}

void MainWindow::on_actionExport_to_CSV_2_triggered()
{
    if (!ui->tableView->model())
        return;
    const int n = m_model->rowCount();
    if (n == 0)
        return;
    QVector<int> rows(n);
    std::iota(rows.begin(), rows.end(), 0);
    writeCsv(exportRows(rows));
}

// The export text of these rows, in this order: the header, then one line a row, each written
// straight from the table's texts.
QString MainWindow::exportRows(const QVector<int> &rows) const
{
    QString text = CsvFormat::csvHeader;
    text.reserve(CsvFormat::csvHeader.size() + rows.size() * 96);
    std::array<QString, ColumnCount> fields;
    for (int r : rows) {
        for (int c = 0; c < ColumnCount; ++c)
            fields[std::size_t(c)] = m_model->text(r, c);
        CsvFormat::appendRowLine(text, fields.data(), ColumnCount);
    }
    return text;
}

bool MainWindow::writeCsv(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    ui->statusBar->showMessage(tr("Saving file"));
    const QString fileName = askSaveFileName(tr(kCsvFilter), QStringLiteral("csv"), Place::Export);
    showCurrentFile(fileName);
    if (fileName.isEmpty())
        return false;
    const QString reason = FileIo::writeWhole(fileName, bytes);
    if (reason.isEmpty())
        return true;
    ui->statusBar->showMessage(tr("Not saved: ") + fileName);
    warn(tr("Cannot save \"%1\".").arg(QDir::toNativeSeparators(fileName)), reason);
    return false;
}

// ---- CSV import ----------------------------------------------------------------------------

void MainWindow::on_actionImport_from_CSV_triggered()
{
    if (!ui->tableView->model())
        return;
    ui->statusBar->showMessage(tr("Opening file"));
    const QString fileName = askOpenFileName(tr(kCsvFilter), Place::Import);
    showCurrentFile(fileName);
    if (fileName.isEmpty())
        return;
    importCsvFile(fileName);
}

bool MainWindow::importCsvFile(const QString &fileName)
{
    if (!ui->tableView->model())
        return false;
    QByteArray bytes;
    if (!readFile(
            fileName, kMaxCsvBytes,
            tr("The file is larger than %L1 MiB, too large to import.").arg(kMaxCsvBytes / (1024 * 1024)),
            &bytes))
        return false;
    // Every row takes at least one line that is not blank: a file of more such lines than the
    // table may still take is refused before its rows are built, so that reading it cannot run
    // out of memory. The header line is one of them.
    qint64 lines = 0;
    for (int start = 0; start < bytes.size();) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const int length = end - start - (end > start && bytes.at(end - 1) == '\r' ? 1 : 0);
        if (length > 0)
            ++lines;
        start = end + 1;
    }
    if (m_model->rowCount() + lines - 1 > kMaxRows) {
        warn(tr("Cannot import \"%1\".").arg(QDir::toNativeSeparators(fileName)),
             tr("The table would hold more than %L1 rows, too many to edit here.").arg(kMaxRows));
        return false;
    }
    const CsvFormat::ParseResult result = CsvFormat::parseImport(bytes);
    if (result.error == CsvFormat::ParseResult::HeaderError) {
        warn(tr("Invalid CSV header file format."), result.reason);
        return false;
    }
    if (m_model->rowCount() + qint64(result.rows.size()) > kMaxRows) {
        warn(tr("Cannot import \"%1\".").arg(QDir::toNativeSeparators(fileName)),
             tr("The table would hold more than %L1 rows, too many to edit here.").arg(kMaxRows));
        return false;
    }
    // Rows before a bad line are appended; the bad line and everything after it are not.
    appendRows(tr("Import from CSV"), result.rows, m_model->rowCount());
    if (result.error == CsvFormat::ParseResult::DataError) {
        warn(tr("Invalid CSV data file format."), result.reason);
        return false;
    }
    return true;
}

void MainWindow::appendRows(const QString &stepText, const QVector<QStringList> &rows, int at)
{
    if (rows.isEmpty())
        return;
    QVector<int> positions;
    QVector<RowItems> items;
    positions.reserve(rows.size());
    items.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        positions.append(at + i);
        items.append(ChipTableModel::makeRow(rows.at(i)));
    }
    m_undo->push(new InsertRowsCommand(stepText, m_model, positions, items, QVector<int>(), QVector<int>()));
    fitTable();
}
