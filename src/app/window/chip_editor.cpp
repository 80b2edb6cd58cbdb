// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: one short slot per command, in the order of the menus: Open, Save and the
// unsaved-changes guard, the row commands, CSV exchange, find, drops, the title and remembered
// places, and the Help menu; Compare with and Merge from are in chip_editor_compare, the clipboard,
// Store in the file's form and Sort rows in chip_editor_cells.
// The file the table belongs to and its reading and writing are the document's (chip_document),
// its questions document_questions'; byte and text formats live in the core; the table in
// chip_table_model, its steps in table_commands, column fitting, selections, type colours, the
// recent files and the help texts in units of their own. This file only orchestrates dialogs,
// messages, the model and the view.
#include "window/chip_editor.h"

#include "chip_knowledge.h"
#include "commands/table_commands.h"
#include "csv_format.h"
#include "document/disk_change_bar.h"
#include "document/document_questions.h"
#include "document/file_dialogs.h"
#include "document/recent_files_menu.h"
#include "document/recovery.h"
#include "document/remembered_places.h"
#include "edit/filter_bar.h"
#include "edit/find_bar.h"
#include "edit/new_chip_dialog.h"
#include "edit/replace_bar.h"
#include "edit/type_codes_offer.h"
#include "merge/merge_questions.h"
#include "table/cell_marks.h"
#include "table/cell_walk.h"
#include "table/chip_table_model.h"
#include "table/column_fit.h"
#include "table/column_help.h"
#include "table/delegates.h"
#include "table/table_selection.h"
#include "table/type_colour.h"
#include "ui_chip_editor.h"
#include "window/context_menus.h"
#include "window/empty_table_hint.h"
#include "window/help_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

using namespace ChipFormat;

namespace {

const char *const kDatFilter = QT_TRANSLATE_NOOP("MainWindow", "Data Images (*.Dat);;All files (*.*)");
const char *const kCsvFilter = QT_TRANSLATE_NOOP("MainWindow", "CSV files (*.csv);;All files (*.*)");

// Changes of up to this many rows widen the columns their texts no longer fit in.
constexpr int kWidenRows = 256;

// The first local .Dat or .csv file of a drop.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("dat") || suffix == QLatin1String("csv"))
            return path;
    }
    return QString();
}

QString grouped(qint64 n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

// The table a window left to the end of the process: still reachable, so that a leak checker at the
// process's end does not report it.
ChipTableModel *tableLeftAtExit = nullptr;

} // namespace

// The icons are compiled into the editor library; a static library needs them registered by hand.
static void registerIcons()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      m_model(new ChipTableModel),
      m_undo(new QUndoStack(this)),
      m_document(new ChipDocument(
          m_model, m_undo, [this] { return selection(); }, this)),
      model(m_model),
      csvHeader(CsvFormat::csvHeader),
      csvHeader2(CsvFormat::csvHeader2),
      chType(chipTypes().toVector()),
      chips(m_document->records()),
      ui(new Ui::MainWindow)
{
    registerIcons();
    setUpForm();
    createActions();
    setUpModel();
    connectSignals();
    setUpPlaces();
    setUpComparison();
    updateStatusCount();
}

MainWindow::~MainWindow()
{
    // A window that goes without a clean end (the session ended, the program quit) keeps its
    // recovery copy: the document, and its recovery keeper with it, goes before the history is
    // cleared, which the keeper would take for a Save.
    delete m_document;
    m_document = nullptr;
    ui->tableView->setModel(nullptr);
    m_undo->clear();
    delete ui;
    if (!m_leaveTableAtExit) {
        delete m_model;
        return;
    }
    tableLeftAtExit = m_model;
}

// ---- Construction --------------------------------------------------------------------------

// The form, with the find bar under the table and the row and problem count in the status bar.
void MainWindow::setUpForm()
{
    ui->setupUi(this);
    setAcceptDrops(true);
    // The name a screen reader announces the table by.
    ui->tableView->setAccessibleName(tr("Chip table"));

    m_findBar = new FindBar(ui->tableView, ui->centralWidget);
    m_findBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui->gridLayout->addWidget(m_findBar, 1, 0);
    m_replaceBar = new ReplaceBar(ui->tableView, ui->centralWidget);
    m_replaceBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui->gridLayout->addWidget(m_replaceBar, 2, 0);
    m_filterBar = new FilterBar(ui->tableView, ui->centralWidget);
    m_filterBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui->gridLayout->addWidget(m_filterBar, 3, 0);
    ui->gridLayout->setRowStretch(0, 1);
    m_diskBar = new DiskChangeBar(ui->centralWidget);
    m_diskBar->placeAbove(ui->gridLayout);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->hide();
    ui->statusBar->addPermanentWidget(m_countLabel);
    // The offer of a new Type's codes sits before the count and stays while messages come and go.
    m_typeOffer = new TypeCodesOffer(this);
    ui->statusBar->insertPermanentWidget(0, m_typeOffer);
    m_emptyHint = new EmptyTableHint(ui->tableView);
}

// Every action the form does not hold, and the shortcuts of those it does.
void MainWindow::createActions()
{
    ui->actionExit->setShortcut(QKeySequence::Quit);
    ui->actionNew->setShortcut(QKeySequence::New);

    auto make = [this](const QString &text, const char *name, const QKeySequence &key,
                       const QString &toolTip = QString()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        return action;
    };
    m_undoAction = make(tr("Und&o"), "actionUndo", QKeySequence::Undo);
    m_undoAction->setEnabled(false);
    m_redoAction = make(tr("&Redo"), "actionRedo", QKeySequence::Redo);
    // Ctrl+Y redoes as well, as on other platforms.
    QList<QKeySequence> redoKeys { QKeySequence(QKeySequence::Redo) };
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_redoAction->setShortcuts(redoKeys);
    m_redoAction->setEnabled(false);
    m_copyAction = make(tr("&Copy"), "actionCopy", QKeySequence::Copy,
                        tr("Copy the selected lines, or the selected cells, as tab-separated text"));
    m_pasteAction = make(
        tr("&Paste"), "actionPaste", QKeySequence::Paste,
        tr("Insert the chip rows on the clipboard below the current line, or write other text into the "
           "selected cells"));
    m_storeFormAction = make(tr("Store in the file's for&m"), "actionStore_in_file_form",
                             QKeySequence(Qt::CTRL | Qt::Key_M),
                             tr("Store the marked cells of the selection, or of the whole table, in the form "
                                "the file uses, as typing does"));
    m_sortAction
        = make(tr("Sor&t rows..."), "actionSort_rows", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
               tr("Put the rows in the order of one column, then of another"));
    m_findAction = make(tr("&Find"), "actionFind", QKeySequence::Find);
    m_replaceAction = make(tr("R&eplace..."), "actionReplace", QKeySequence(Qt::CTRL | Qt::Key_H),
                           tr("Replace a text in one column or all, in part or as the whole cell"));
    m_filterAction = make(tr("Show onl&y rows with..."), "actionFilter_rows",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                          tr("Show only the rows that contain a text, in any column or in one"));
    m_nextProblemAction = make(tr("&Next problem"), "actionNext_problem", QKeySequence(Qt::Key_F8),
                               tr("Go to the next cell marked as a problem"));
    m_previousProblemAction
        = make(tr("Previous pro&blem"), "actionPrevious_problem", QKeySequence(Qt::SHIFT | Qt::Key_F8),
               tr("Go to the previous cell marked as a problem"));
    // Hints are reached by keys of their own: F8 goes to what needs mending, F7 to what may.
    // Previous hint is in no menu, as Find previous is not: its words leave no letter of its own.
    m_nextHintAction = make(tr("Ne&xt hint"), "actionNext_hint", QKeySequence(Qt::Key_F7),
                            tr("Go to the next code unlike those of every other row of its type"));
    m_previousHintAction
        = make(tr("Previous hint"), "actionPrevious_hint", QKeySequence(Qt::SHIFT | Qt::Key_F7),
               tr("Go to the previous code unlike those of every other row of its type"));
    addAction(m_previousHintAction);
    // Find next and previous (F3 and Shift+F3, and the desktop's other keys for them) work from the
    // table too while the find bar is open; they are in no menu, so the window holds them.
    m_findNextAction = make(tr("Find next"), "actionFind_next", QKeySequence());
    m_findNextAction->setShortcuts(QKeySequence::FindNext);
    m_findPreviousAction = make(tr("Find previous"), "actionFind_previous", QKeySequence());
    m_findPreviousAction->setShortcuts(QKeySequence::FindPrevious);
    addAction(m_findNextAction);
    addAction(m_findPreviousAction);

    ui->menuEdit->addSeparator();
    ui->menuEdit->addAction(m_undoAction);
    ui->menuEdit->addAction(m_redoAction);
    ui->menuEdit->addSeparator();
    ui->menuEdit->addAction(m_copyAction);
    ui->menuEdit->addAction(m_pasteAction);
    ui->menuEdit->addAction(m_storeFormAction);
    ui->menuEdit->addAction(m_sortAction);
    ui->menuEdit->addSeparator();
    ui->menuEdit->addAction(m_findAction);
    ui->menuEdit->addAction(m_replaceAction);
    ui->menuEdit->addAction(m_filterAction);
    ui->menuEdit->addAction(m_nextProblemAction);
    ui->menuEdit->addAction(m_previousProblemAction);
    ui->menuEdit->addAction(m_nextHintAction);

    // Undo and Redo get tool bar buttons with the desktop's own icons, or drawn ones where the
    // desktop theme has none, as a group between Exit and the row commands.
    m_undoAction->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-undo"), QIcon(QStringLiteral(":/img/edit-undo.png"))));
    m_redoAction->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-redo"), QIcon(QStringLiteral(":/img/edit-redo.png"))));
    m_undoAction->setToolTip(tr("Undo the last change"));
    m_redoAction->setToolTip(tr("Redo the change last undone"));
    ui->mainToolBar->insertAction(ui->actionDelete_string, m_undoAction);
    ui->mainToolBar->insertAction(ui->actionDelete_string, m_redoAction);
    ui->mainToolBar->insertSeparator(ui->actionDelete_string);
}

// How the document adds rows and the table records an edit. The view gets the model at the first
// Open.
void MainWindow::setUpModel()
{
    m_document->setAddRowsStep([this](const QString &text, const QVector<QStringList> &rows, int at) {
        return addRowsStep(text, rows, at, false, QVector<int>());
    });
    // An edit of a cell becomes one step on the undo stack, which restores the current cell too.
    m_model->setEditRecorder([this](int row, int column, const QString &before, const QString &after) {
        m_undo->push(new CellEditCommand(m_model, selection(), m_model->index(row, column), before, after));
        if (column == ColType)
            offerTypeCodes(row);
    });
}

// The form's actions reach their on_<action>_triggered slots by name; these are the others.
void MainWindow::connectSignals()
{
    connect(m_undoAction, &QAction::triggered, this, [this] {
        finishCellEdit();
        m_undo->undo();
    });
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(m_redoAction, &QAction::triggered, this, [this] {
        finishCellEdit();
        m_undo->redo();
    });
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    // Undo and Redo name the step they take back or do again, in the menu and in the tool tip.
    connect(m_undo, &QUndoStack::undoTextChanged, this, [this](const QString &step) {
        nameUndoStep(m_undoAction, tr("Und&o"), tr("Und&o %1"), tr("Undo %1"), tr("Undo the last change"),
                     step);
    });
    connect(m_undo, &QUndoStack::redoTextChanged, this, [this](const QString &step) {
        nameUndoStep(m_redoAction, tr("&Redo"), tr("&Redo %1"), tr("Redo %1"),
                     tr("Redo the change last undone"), step);
    });
    // A step that rearranges rows leaves the view's layout for later, and a paint before that
    // layout would go through every row header of a table that got shorter below the scrolled-to
    // place (minutes for a long table with many selected pieces). The view lays itself out at once.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (hasTable())
            ui->tableView->doItemsLayout();
    });
    connect(m_copyAction, &QAction::triggered, this, &MainWindow::copyRows);
    connect(m_pasteAction, &QAction::triggered, this, &MainWindow::pasteRows);
    connect(m_storeFormAction, &QAction::triggered, this, &MainWindow::storeInFileForm);
    connect(m_sortAction, &QAction::triggered, this, &MainWindow::sortRows);
    connect(m_findAction, &QAction::triggered, this, &MainWindow::findInTable);
    connect(m_replaceAction, &QAction::triggered, this, &MainWindow::replaceInTable);
    connect(m_filterAction, &QAction::triggered, this, &MainWindow::filterTable);
    connect(m_filterBar, &FilterBar::filtered, this, &MainWindow::updateStatusCount);
    connect(m_typeOffer, &TypeCodesOffer::taken, this, &MainWindow::takeTypeCodes);
    // The offer is about the step just made: any other step, or its undo, takes it away.
    connect(m_undo, &QUndoStack::indexChanged, m_typeOffer, [this](int index) {
        if (index != m_typeOfferStep)
            m_typeOffer->withdraw();
    });
    connect(m_model, &QAbstractItemModel::modelReset, m_typeOffer, &TypeCodesOffer::withdraw);
    connect(m_replaceBar, &ReplaceBar::replacing, this, &MainWindow::replaceCells);
    installContextMenus(ui->tableView,
                        { m_copyAction, m_pasteAction, m_storeFormAction, nullptr, m_findAction,
                          m_replaceAction, nullptr, m_nextProblemAction, m_previousProblemAction },
                        { ui->actionDelete_string, ui->actionAdd_string, ui->actionInsert_empty_row,
                          ui->actionNew_chip, ui->actionMove_up, ui->actionMove_down, nullptr, m_copyAction,
                          m_pasteAction, ui->actionExport_to_CSV, nullptr, m_sortAction });
    connect(m_replaceBar, &ReplaceBar::noMatch, this, [this](const QString &find) {
        ui->statusBar->showMessage(tr("No cell matches \"%1\"").arg(find));
    });
    connect(m_nextProblemAction, &QAction::triggered, this, &MainWindow::nextProblem);
    connect(m_previousProblemAction, &QAction::triggered, this, &MainWindow::previousProblem);
    connect(m_nextHintAction, &QAction::triggered, this, &MainWindow::nextHint);
    connect(m_previousHintAction, &QAction::triggered, this, &MainWindow::previousHint);
    connect(m_findNextAction, &QAction::triggered, this, [this] {
        if (m_findBar->isVisible())
            m_findBar->findNext();
    });
    connect(m_findPreviousAction, &QAction::triggered, this, [this] {
        if (m_findBar->isVisible())
            m_findBar->findPrevious();
    });
    // The document reads and writes; the window shows what it reports and the table it holds.
    connect(m_document, &ChipDocument::problem, this, &MainWindow::warn);
    connect(m_document, &ChipDocument::note, ui->statusBar,
            [this](const QString &text) { ui->statusBar->showMessage(text); });
    connect(m_document, &ChipDocument::tableReplaced, this, &MainWindow::showTable);
    connect(m_document, &ChipDocument::rowsAdded, this, [this](int first, int count) {
        QVector<int> added(count);
        std::iota(added.begin(), added.end(), first);
        fitRows(ui->tableView, *m_model, added);
    });
    connect(m_document, &ChipDocument::fileNameChanged, this, &MainWindow::updateTitle);
    connect(m_document, &ChipDocument::modifiedChanged, this, &MainWindow::updateTitle);
    // The bar above the table tells what the document makes of a change of its file on disk.
    connect(m_document, &ChipDocument::onDiskChanged, this, &MainWindow::showOnDisk);
    connect(m_diskBar, &DiskChangeBar::reloadRequested, this, &MainWindow::reloadFromDisk);
    connect(m_diskBar, &DiskChangeBar::showChangesRequested, this, &MainWindow::compareWithDisk);
    connect(m_diskBar, &DiskChangeBar::keepRequested, m_document, &ChipDocument::keepTable);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateStatusCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateStatusCount);
    connect(m_model, &QAbstractItemModel::modelReset, this, &MainWindow::updateStatusCount);
    connect(m_model, &ChipTableModel::problemCountChanged, this, &MainWindow::updateStatusCount);
}

// Undo or Redo as it reads with a step to take (as plain with none): "Undo Delete lines" in the
// menu, with its key letter, and in the tool tip. An & of the step's own text is no key letter.
void MainWindow::nameUndoStep(QAction *action, const QString &plain, const QString &menuText,
                              const QString &tip, const QString &plainTip, const QString &step)
{
    if (step.isEmpty()) {
        action->setText(plain);
        action->setToolTip(plainTip);
        return;
    }
    action->setText(menuText.arg(QString(step).replace(QLatin1Char('&'), QLatin1String("&&"))));
    action->setToolTip(tip.arg(step));
}

// ---- Conversions and small helpers -------------------------------------------------------------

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
    return isChipType(str);
}

bool MainWindow::hasTable() const
{
    return ui->tableView->model() != nullptr;
}

QItemSelectionModel *MainWindow::selection() const
{
    return ui->tableView->selectionModel();
}

bool MainWindow::isModified() const
{
    return hasTable() && m_document->isModified();
}

// An open cell editor writes its text into its cell, as one undo step, before a command changes
// rows, undoes or redoes a step, or reads the table's texts; an editor whose text its cell does not
// take is closed. Editing always happens in the current cell.
void MainWindow::finishCellEdit()
{
    if (hasTable())
        ui->tableView->commitCurrentEditor();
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

// After an Open that read nothing: the table still shows what it showed before.
void MainWindow::showTableFile()
{
    if (m_document->fileName().isEmpty())
        ui->statusBar->clearMessage();
    else
        showCurrentFile(m_document->fileName());
}

// Asks for a file to read, saying so in the status bar; empty when the dialog was cancelled.
QString MainWindow::askOpenFile(const QString &caption, const char *filter, Place place)
{
    ui->statusBar->showMessage(tr("Opening file"));
    const QString fileName = FileDialogs::askOpenFileName(this, m_places, caption, tr(filter), place);
    showCurrentFile(fileName);
    return fileName;
}

// ---- Open ----------------------------------------------------------------------------------

void MainWindow::on_actionOpen_triggered()
{
    if (!maybeSave())
        return;
    const QString fileName = askOpenFile(tr("Open file"), kDatFilter, Place::Open);
    if (fileName.isEmpty())
        return;
    FileReader::Result read = ChipDocument::read(fileName, ChipDocument::Use::Open);
    if (read.kind == FileReader::Kind::Csv) {
        switch (DocumentQuestions::askHowToOpenCsv(this, fileName)) {
        case DocumentQuestions::CsvOpen::Import:
            break;
        case DocumentQuestions::CsvOpen::Cancel:
            showTableFile();
            return;
        case DocumentQuestions::CsvOpen::AsDatabase:
            read = FileReader::Result();
            read = ChipDocument::read(fileName, ChipDocument::Use::Open, 0,
                                      FileReader::Accept::BytesAsDatabase);
            break;
        }
    }
    showFile(fileName, read);
}

bool MainWindow::openDatabase(const QString &fileName)
{
    return showFile(fileName, ChipDocument::read(fileName, ChipDocument::Use::Open));
}

// The table becomes what a file that was read holds; one that was refused leaves the table as it
// was, and the status bar names the table's file again.
bool MainWindow::showFile(const QString &fileName, const FileReader::Result &read)
{
    switch (m_document->show(fileName, read)) {
    case ChipDocument::ShowResult::Shown:
        return true;
    case ChipDocument::ShowResult::ShownUpToBadLine:
        break;
    case ChipDocument::ShowResult::Refused:
        showTableFile();
        break;
    }
    return false;
}

// Once for the window's life the view gets its style sheet, the model, its column editors and the
// recolouring (the style sheet set again would polish the headers anew, after which every row of the
// next table came out taller than in a fresh window); then at every new table its grid, column
// widths and row count, and the status bar names its file.
void MainWindow::showTable()
{
    QTableView *view = ui->tableView;
    view->setShowGrid(true);
    if (!hasTable()) {
        view->setStyleSheet(CellMarks::tableStyleSheet());
        view->setModel(m_model);
        installColumnEditors(view, this, [this](const QString &message) {
            // An empty word clears the bar, so that no earlier word stays as if it were this.
            if (message.isEmpty())
                ui->statusBar->clearMessage();
            else
                ui->statusBar->showMessage(message);
        });
        connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::onDataChanged);
    }
    fitTable(view, *m_model);
    updateStatusCount();
    updateTitle();
    showCurrentFile(m_document->fileName());
}

// An empty table that belongs to no file yet: what New shows, and what Insert empty row starts
// from when no table is shown.
void MainWindow::startEmptyTable()
{
    m_document->startEmpty();
    ui->statusBar->clearMessage();
}

// ---- Save ----------------------------------------------------------------------------------

void MainWindow::on_actionSave_triggered()
{
    saveTable();
}

// Save does with the table what the write check's table says for it, before the file dialog: rows
// that would not read back and a table larger than the readers take are refused; cells written as
// something else, chips listed twice and empty names are asked about, and a merge's conflicts that
// no one resolved too. After Save anyway the cells show what was written.
bool MainWindow::saveTable()
{
    using WriteCheck::Answer;
    using WriteCheck::Finding;
    finishCellEdit();
    if (!hasTable())
        return false;
    const int unresolved = m_unresolvedConflicts ? m_unresolvedConflicts() : 0;
    const WriteCheck::Writer writer
        = m_unresolvedConflicts ? WriteCheck::Writer::MergeTool : WriteCheck::Writer::Save;
    const ChipDocument::SaveCheck check = m_document->stageForSave(unresolved);
    const QVector<Finding> refused = WriteCheck::findings(check.report, writer, Answer::Refuse);
    if (refused.contains(Finding::NotReadBack)) {
        DocumentQuestions::warnOfRefusedRows(this, check.refused);
        return false;
    }
    if (refused.contains(Finding::OverLimit)) {
        DocumentQuestions::warnOverLimit(this, check.report);
        return false;
    }
    const QVector<Finding> asked = WriteCheck::findings(check.report, writer, Answer::Ask);
    if (asked.contains(Finding::Unresolved) && !DocumentQuestions::askToKeepUnresolved(this, unresolved))
        return false;
    if ((asked.contains(Finding::OtherText) || asked.contains(Finding::SameChip)
         || asked.contains(Finding::EmptyName))
        && !DocumentQuestions::askToSaveAnyway(this, check.report, m_document->records(), asked))
        return false;
    const QVector<ChipDocument::SavedCell> &changed = check.savedOtherwise;
    ui->statusBar->showMessage(tr("Saving file"));
    const QString fileName = m_saveInPlace && !m_document->fileName().isEmpty()
        ? m_document->fileName()
        : FileDialogs::askSaveFileName(this, m_places, tr("Save file"), tr(kDatFilter), QStringLiteral("Dat"),
                                       Place::Save, m_document->fileName(), ownFileToReplace());
    showCurrentFile(fileName);
    if (fileName.isEmpty() || !mayReplaceFile(fileName))
        return false;
    if (!m_document->save(fileName, changed)) {
        ui->statusBar->showMessage(tr("Not saved: ") + fileName);
        return false;
    }
    const QString name = QFileInfo(fileName).fileName();
    if (changed.size() == 1)
        ui->statusBar->showMessage(tr("Saved %1: 1 cell now shows the text that was written.").arg(name));
    else if (!changed.isEmpty())
        ui->statusBar->showMessage(
            tr("Saved %1: %2 cells now show the text that was written.").arg(name).arg(changed.size()));
    return true;
}

// The table's own file, which Save replaces without the question of a file that exists: unchanged
// on disk since the table read or last wrote it, there is nothing to ask; changed, the stamp check
// asks its own question, which names what happened. Empty for a table that never read nor wrote
// its file (a merge result shown unsaved), which asks as for any other file.
QString MainWindow::ownFileToReplace() const
{
    const QString fileName = m_document->fileName();
    return m_document->stamp().exists ? fileName : QString();
}

// Save never overwrites what another program wrote to the file since the table was read or last
// written: it asks first, and Compare first shows the differences with the file on disk.
bool MainWindow::mayReplaceFile(const QString &fileName)
{
    // A table whose file was not there when the table was made (a merge result for a new file) has
    // nothing to compare with: what is there now was put there since, and Save replaces it.
    if (fileName != m_document->fileName() || !m_document->stamp().exists
        || FileIo::Stamp::compare(fileName, m_document->stamp()) != FileIo::Stamp::Change::Changed)
        return true;
    switch (DiskChanges::askSaveOver(this, fileName)) {
    case DiskChanges::SaveOver::Save:
        return true;
    case DiskChanges::SaveOver::CompareFirst:
        compareWithDisk();
        return false;
    case DiskChanges::SaveOver::Cancel:
        break;
    }
    return false;
}

// Reload from the bar: unsaved changes are asked about first; the reload is one step.
void MainWindow::reloadFromDisk()
{
    finishCellEdit();
    if (isModified() && !DiskChanges::askReload(this, m_document->fileName()))
        return;
    m_document->reload();
}

// The document decides what a change on disk means; the bar says it.
void MainWindow::showOnDisk(ChipDocument::OnDisk state)
{
    switch (state) {
    case ChipDocument::OnDisk::Changed:
        m_diskBar->showChanged(m_document->fileName());
        break;
    case ChipDocument::OnDisk::Deleted:
        m_diskBar->showDeleted(m_document->fileName());
        break;
    case ChipDocument::OnDisk::AsRead:
    case ChipDocument::OnDisk::Kept:
        m_diskBar->hide();
        break;
    }
}

void MainWindow::offerRecovery()
{
    m_document->offerRecovery(this, [this] { return maybeSave(); });
}

// ---- Exit and the unsaved-changes guard ----------------------------------------------------

// Every path that could drop the table's edits asks here first: Open, New, a recent file, a drop,
// and closing the window, which Exit does too.
bool MainWindow::maybeSave()
{
    finishCellEdit();
    if (!isModified())
        return true;
    switch (DocumentQuestions::askAboutUnsavedChanges(this)) {
    case DocumentQuestions::UnsavedAnswer::Save:
        return saveTable();
    case DocumentQuestions::UnsavedAnswer::Discard:
        return true;
    case DocumentQuestions::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

// The window closes as a close from its frame does, and the program ends with it.
void MainWindow::on_actionExit_triggered()
{
    if (close())
        QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (maybeSave()) {
        savePlaces();
        m_document->recovery()->endCleanly();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- Type colours --------------------------------------------------------------------------

// Every row in the changed range takes the colour of its own Type text. Setting a brush equal to
// the one a cell has reports no change, which ends the nested run this causes. Rows that only
// took other rows' content, or came in with their own, brought the colours of the chip types
// along, and lack at most the white that a command gives other Type texts; a change of marks or
// colours alone leaves every Type text as it was.
void MainWindow::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                               const QVector<int> &roles)
{
    if (!hasTable() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const bool textsChanged
        = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    const bool coloursCame = m_model->announcesContentWithColours();
    for (int r = topLeft.row(); textsChanged && r <= bottomRight.row(); ++r) {
        const QString type = m_model->text(r, ColType);
        if (!coloursCame || !typeBrush(type, OtherTypeText::NoBackground))
            colourTypeCell(m_model->item(r, ColType), type, OtherTypeText::White);
    }
    // Edited cells are not shown cut short; commands that change many rows fit the whole table.
    if (bottomRight.row() - topLeft.row() < kWidenRows)
        widenToFit(ui->tableView, topLeft, bottomRight);
}

// ---- Row commands --------------------------------------------------------------------------

QVector<int> MainWindow::wholeSelectedRows() const
{
    const QItemSelectionModel *sm = ui->tableView->selectionModel();
    if (!sm || !hasTable())
        return QVector<int>();
    QVector<int> rows = wholeRows(sm->selection(), m_model->rowCount(), m_model->columnCount());
    // A filtered table: the row commands act on the selected rows that show.
    if (m_filterBar->isFiltering()) {
        QTableView *view = ui->tableView;
        rows.erase(std::remove_if(rows.begin(), rows.end(), [view](int r) { return view->isRowHidden(r); }),
                   rows.end());
    }
    return rows;
}

// What a command on whole rows says when no row is wholly selected (this text, or the usual one);
// the table stays as it was.
void MainWindow::warnNoRowsSelected(const QString &text)
{
    QMessageBox::warning(this, tr("Warning"), text.isEmpty() ? tr("No string selected.") : text);
}

// The wholly selected rows in table order; warns with this text (or the usual one) and gives
// nothing when there is none, and gives nothing before a table is shown.
QVector<int> MainWindow::sortedSelectedRows(const QString &noneSelected)
{
    if (!hasTable())
        return QVector<int>();
    QVector<int> rows = wholeSelectedRows();
    if (rows.isEmpty()) {
        warnNoRowsSelected(noneSelected);
        return rows;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::on_actionDelete_string_triggered()
{
    finishCellEdit();
    // Del on a cell deletes nothing: the text says how to pick the rows it would delete.
    const QVector<int> rows
        = sortedSelectedRows(tr("Select whole rows to delete them (click the row numbers)."));
    if (rows.isEmpty())
        return;
    m_undo->push(new RemoveRowsCommand(tr("Delete lines"), m_model, selection(), rows));
    ui->tableView->update();
}

void MainWindow::on_actionAdd_string_triggered()
{
    finishCellEdit();
    const QVector<int> rows = sortedSelectedRows();
    if (rows.isEmpty())
        return;
    m_undo->push(InsertRowsCommand::copiesBelow(tr("Add line"), m_model, selection(), rows));
    QVector<int> copies(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        copies[i] = rows.at(i) + i + 1;
    fitRows(ui->tableView, *m_model, copies);
    ui->tableView->scrollTo(ui->tableView->currentIndex());
}

void MainWindow::moveSelected(int delta)
{
    finishCellEdit();
    const QVector<int> rows = sortedSelectedRows();
    if (rows.isEmpty())
        return;
    const QVector<QPair<int, int>> blocks = MoveRowsCommand::movableBlocks(rows, m_model->rowCount(), delta);
    if (blocks.isEmpty())
        return;
    const int current = ui->tableView->selectionModel()->currentIndex().row();
    m_undo->push(new MoveRowsCommand(delta < 0 ? tr("Move up") : tr("Move down"), m_model, selection(),
                                     blocks, delta, rows, current));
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

void MainWindow::on_actionNew_triggered()
{
    if (!maybeSave())
        return;
    if (!hasTable()) {
        startEmptyTable();
        return;
    }
    m_document->clear();
    ui->statusBar->clearMessage();
}

void MainWindow::on_actionInsert_empty_row_triggered()
{
    finishCellEdit();
    if (!hasTable())
        startEmptyTable();
    QTableView *view = ui->tableView;
    const QModelIndex current = view->currentIndex();
    const int at = current.isValid() ? current.row() + 1 : m_model->rowCount();
    QVector<int> before;
    if (current.isValid())
        before.append(current.row());
    m_undo->push(InsertRowsCommand::newRows(tr("Insert empty row"), m_model, selection(),
                                            { ChipDocument::newRowTexts() }, at, true, before));
    fitRows(ui->tableView, *m_model, { at });
    const QModelIndex name = m_model->index(at, ColName);
    view->selectionModel()->setCurrentIndex(name, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(name);
}

// The New chip form; OK puts the chip below the current row, or at the end, as one step, and
// makes it the current row.
void MainWindow::on_actionNew_chip_triggered()
{
    finishCellEdit();
    if (!hasTable())
        startEmptyTable();
    QTableView *view = ui->tableView;
    NewChipDialog form(m_model, this);
    const auto insertAfter = [view] {
        const QModelIndex current = view->currentIndex();
        return current.isValid() && !view->isRowHidden(current.row()) ? current.row() : -1;
    };
    form.setInsertAfter(insertAfter());
    // "Go to row" shows the row behind the form, which stays open; the chip then goes below it.
    connect(&form, &NewChipDialog::goToRowRequested, this, [this, view, &form, insertAfter](int row) {
        m_filterBar->showRow(row);
        CellWalk::goTo(view, m_model->index(row, ColName));
        form.setInsertAfter(insertAfter());
    });
    if (form.exec() != QDialog::Accepted)
        return;
    const QStringList texts = form.texts();
    const int after = insertAfter();
    const int at = after >= 0 ? after + 1 : m_model->rowCount();
    const QString name = texts.at(ColName).trimmed();
    const QString step = name.isEmpty() ? tr("New chip") : tr("New chip %1").arg(name);
    QVector<int> before;
    if (after >= 0)
        before.append(after);
    m_undo->push(InsertRowsCommand::newRows(step, m_model, selection(), { texts }, at, true, before));
    fitRows(view, *m_model, { at });
    CellWalk::goTo(view, m_model->index(at, ColName));
    ui->statusBar->showMessage(tr("%1: added as row %2").arg(step).arg(at));
}

void MainWindow::on_actionSelect_rows_triggered()
{
    selectLines(selection(), true);
}

void MainWindow::on_actionSelect_column_triggered()
{
    selectLines(selection(), false);
}

// New rows of these texts at rows at, at+1, ..., as one step; selectInserted selects them after
// the step, and undoing it selects selectBefore (none: the selection of the other rows stays).
// False when the rows were not added, as the user answered.
bool MainWindow::insertRows(const QString &stepText, const QVector<QStringList> &rows, int at,
                            bool selectInserted, const QVector<int> &selectBefore)
{
    if (rows.isEmpty())
        return true;
    QUndoCommand *step = addRowsStep(stepText, rows, at, selectInserted, selectBefore);
    if (!step)
        return false;
    m_undo->push(step);
    QVector<int> inserted(rows.size());
    std::iota(inserted.begin(), inserted.end(), at);
    fitRows(ui->tableView, *m_model, inserted);
    return true;
}

// The step that adds rows coming in; rows whose keys the table holds are asked about first. Null
// when the answer was Cancel.
QUndoCommand *MainWindow::addRowsStep(const QString &stepText, const QVector<QStringList> &rows, int at,
                                      bool selectInserted, const QVector<int> &selectBefore)
{
    QString outcome;
    QUndoCommand *step = MergeQuestions::addRowsStep(this, stepText, m_model, selection(), rows, at,
                                                     selectInserted, selectBefore, &outcome);
    if (!outcome.isEmpty())
        ui->statusBar->showMessage(tr("%1: %2.").arg(QString(stepText).remove(QLatin1Char('&')), outcome));
    return step;
}

// ---- CSV export ----------------------------------------------------------------------------

void MainWindow::on_actionExport_to_CSV_triggered()
{
    finishCellEdit();
    if (!hasTable())
        return;
    const QVector<int> rows = wholeSelectedRows();
    if (rows.isEmpty()) {
        warnNoRowsSelected();
        return;
    }
    exportRows(rows);
}

void MainWindow::on_actionExport_to_CSV_2_triggered()
{
    finishCellEdit();
    if (!hasTable() || m_model->rowCount() == 0)
        return;
    QVector<int> rows(m_model->rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    exportRows(rows);
}

// Asks for a CSV file to write these rows to, in this order, and writes them there whole.
void MainWindow::exportRows(const QVector<int> &rows)
{
    ui->statusBar->showMessage(tr("Saving file"));
    const QString fileName = FileDialogs::askSaveFileName(this, m_places, tr("Export to CSV"), tr(kCsvFilter),
                                                          QStringLiteral("csv"), Place::Export);
    // The exported file does not become the table's: the status bar says what was written where,
    // and a cancelled export names the table's own file again.
    if (fileName.isEmpty()) {
        showTableFile();
        return;
    }
    if (!m_document->write(fileName, m_document->csvText(rows).toUtf8())) {
        ui->statusBar->showMessage(tr("Not saved: ") + fileName);
        return;
    }
    const QString name = QFileInfo(fileName).fileName();
    ui->statusBar->showMessage(rows.size() == 1
                                   ? tr("Exported 1 row to %1").arg(name)
                                   : tr("Exported %1 rows to %2").arg(grouped(rows.size())).arg(name));
    // The file holds every text as it is, so that it reads back as the table; the rows whose texts
    // a spreadsheet would run as formulas are named.
    const QVector<int> formulas = m_document->formulaRows(rows);
    if (!formulas.isEmpty())
        warnOfFormulas(formulas);
}

void MainWindow::warnOfFormulas(const QVector<int> &rows)
{
    // A long list names its first rows and counts the others.
    constexpr int Named = 20;
    QStringList named;
    for (int i = 0; i < rows.size() && i < Named; ++i)
        named << QString::number(rows.at(i));
    QString list = named.join(QLatin1String(", "));
    if (rows.size() > Named)
        list = tr("%1 and %2 more").arg(list).arg(rows.size() - Named);
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    rows.size() == 1
                        ? tr("Row %1 holds a text that a spreadsheet takes for a formula.").arg(list)
                        : tr("Rows %1 hold texts that a spreadsheet takes for formulas.").arg(list),
                    QMessageBox::Ok, this);
    box.setInformativeText(
        tr("A text that begins with =, or with +, - or @ and a letter or a parenthesis, is "
           "computed or run (a link, a web request) by a spreadsheet that opens the file, "
           "instead of shown. The file holds the texts as they are, so that it reads back "
           "as the table."));
    box.exec();
}

// ---- CSV import ----------------------------------------------------------------------------

void MainWindow::on_actionImport_from_CSV_triggered()
{
    finishCellEdit();
    if (!hasTable())
        return;
    ui->statusBar->showMessage(tr("Opening file"));
    const QString fileName
        = FileDialogs::askOpenFileName(this, m_places, tr("Import from CSV"), tr(kCsvFilter), Place::Import);
    showTableFile();
    if (!fileName.isEmpty())
        importCsvFile(fileName);
}

bool MainWindow::importCsvFile(const QString &fileName)
{
    finishCellEdit();
    if (!hasTable())
        return false;
    const int before = m_model->rowCount();
    const QString shown = ui->statusBar->currentMessage();
    const bool imported = m_document->import(fileName);
    showImported(fileName, m_model->rowCount() - before, shown);
    return imported;
}

// The imported file does not become the table's: the status bar says how many rows came from
// where, followed by what the import itself said (lines it skipped, rows it updated).
void MainWindow::showImported(const QString &fileName, int rows, const QString &shownBefore)
{
    const QString said
        = ui->statusBar->currentMessage() != shownBefore ? ui->statusBar->currentMessage() : QString();
    // Nothing came in: what the import said (Nothing was imported) is the whole story.
    if (rows == 0 && !said.isEmpty())
        return;
    const QString name = QFileInfo(fileName).fileName();
    QString text = rows == 0 ? tr("Imported no rows from %1").arg(name)
        : rows == 1          ? tr("Imported 1 row from %1").arg(name)
                             : tr("Imported %1 rows from %2").arg(grouped(rows)).arg(name);
    if (!said.isEmpty())
        text += QStringLiteral("; ") + said;
    ui->statusBar->showMessage(text);
}

// ---- Find, problems and the status count -----------------------------------------------------

void MainWindow::findInTable()
{
    if (hasTable())
        m_findBar->open();
}

void MainWindow::filterTable()
{
    if (hasTable())
        m_filterBar->open();
}

void MainWindow::replaceInTable()
{
    finishCellEdit();
    if (hasTable())
        m_replaceBar->open(m_findBar->text());
}

void MainWindow::replaceCells(const QVector<CellTextsCommand::Cell> &cells, bool all)
{
    finishCellEdit();
    QVector<QRect> select;
    for (const CellTextsCommand::Cell &c : cells)
        select.append(QRect(c.column, c.row, 1, 1));
    const QModelIndex current = ui->tableView->currentIndex();
    pushCellTexts(all ? tr("Replace all") : tr("Replace"), cells, select,
                  current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1));
    ui->statusBar->showMessage(cells.size() == 1 ? tr("Replaced in 1 cell")
                                                 : tr("Replaced in %1 cells").arg(cells.size()));
}

void MainWindow::nextProblem()
{
    goToProblem(+1);
}

void MainWindow::previousProblem()
{
    goToProblem(-1);
}

// The next marked cell after the current one (step +1) or before it (-1), row by row, wrapping
// around; its problem is said in the status bar.
void MainWindow::goToProblem(int step)
{
    if (!hasTable() || m_model->problemCount() == 0)
        return;
    const QModelIndex found
        = CellWalk::find(*m_model, ui->tableView->currentIndex(), step, false, [this](int row, int column) {
              return m_model->cellHasProblem(row, column) && !ui->tableView->isRowHidden(row);
          });
    if (!found.isValid())
        return;
    CellWalk::goTo(ui->tableView, found);
    ui->statusBar->showMessage(m_model->cellProblemText(found.row(), found.column()));
}

// After a Type cell's edit: the codes of the new Type's rows are offered, never taken unasked.
void MainWindow::offerTypeCodes(int row)
{
    if (m_typeOffer->offer(m_model, row))
        m_typeOfferStep = m_undo->index();
}

// The codes offered, as one step.
void MainWindow::takeTypeCodes()
{
    const int row = m_typeOffer->row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    QVector<CellTextsCommand::Cell> cells;
    for (const TypeCodesOffer::Change &c : m_typeOffer->changes())
        cells.append({ row, c.column, c.before, c.after });
    const QString type = m_typeOffer->type();
    m_typeOffer->withdraw();
    const QModelIndex current = ui->tableView->currentIndex();
    pushCellTexts(
        tr("Take the %1 codes").arg(type), cells,
        { QRect(ChipKnowledge::codeColumns().first(), row, ChipKnowledge::codeColumns().size(), 1) },
        current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1));
    ui->statusBar->showMessage(tr("Row %1 took the codes of the %2 rows").arg(row).arg(type));
}

void MainWindow::nextHint()
{
    goToHint(+1);
}

void MainWindow::previousHint()
{
    goToHint(-1);
}

// The next hinted cell after the current one (step +1) or before it (-1), row by row, wrapping
// around, in the rows that show; the hint is said in the status bar.
void MainWindow::goToHint(int step)
{
    if (!hasTable())
        return;
    QTableView *view = ui->tableView;
    const QModelIndex found
        = CellWalk::find(*m_model, view->currentIndex(), step, false, [this, view](int row, int column) {
              return m_model->cellHasHint(row, column) && !view->isRowHidden(row);
          });
    if (!found.isValid()) {
        ui->statusBar->showMessage(tr("No hints: every code is like those of the other rows of its type"));
        return;
    }
    CellWalk::goTo(view, found);
    ui->statusBar->showMessage(m_model->cellHintText(found.row(), found.column()));
}

void MainWindow::updateStatusCount()
{
    const auto keys = [](const QAction *a) { return a->shortcut().toString(QKeySequence::NativeText); };
    m_emptyHint->showFor(
        hasTable(), hasTable() ? m_model->rowCount() : 0,
        tr("Open a chip database (%1) or start a new one (%2)")
            .arg(keys(ui->actionOpen), keys(ui->actionNew)),
        tr("The table is empty: insert a row (%1), paste rows (%2) or import a CSV file (%3)")
            .arg(keys(ui->actionInsert_empty_row), keys(m_pasteAction), keys(ui->actionImport_from_CSV)));
    if (!hasTable()) {
        m_countLabel->hide();
        return;
    }
    const int rows = m_model->rowCount();
    const int problems = m_model->problemCount();
    QString rowText = rows == 1 ? tr("1 row") : tr("%1 rows").arg(grouped(rows));
    if (m_filterBar->isFiltering())
        rowText = tr("Showing %1 of %2 rows").arg(grouped(m_filterBar->shownRows()), grouped(rows));
    const QString problemText = problems == 1 ? tr("1 problem") : tr("%1 problems").arg(grouped(problems));
    m_countLabel->setText(rowText + QLatin1String(", ") + problemText);
    m_countLabel->show();
}

// ---- Files dropped on the window ---------------------------------------------------------------

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (!path.isEmpty())
        event->acceptProposedAction();
}

// What a dropped file is, the reader tells: a CSV file's rows are added to the table, a database
// opens in it.
void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    finishCellEdit();
    FileReader::Result read
        = ChipDocument::read(path, ChipDocument::Use::Open, hasTable() ? m_model->rowCount() : 0);
    if (read.kind == FileReader::Kind::Csv) {
        if (!hasTable()) {
            warn(tr("Open a database before adding rows from a CSV file."));
            return;
        }
        const int before = m_model->rowCount();
        const QString shown = ui->statusBar->currentMessage();
        m_document->append(path, read);
        showImported(path, m_model->rowCount() - before, shown);
        return;
    }
    read = FileReader::Result();
    // Read again once the guard is answered: a save it makes may have written this very file.
    if (maybeSave())
        openDatabase(path);
}

// ---- Window title and remembered places ------------------------------------------------------

// The window title, the recent files of the File menu and the window's size and layout as they were
// last time.
void MainWindow::setUpPlaces()
{
    QGuiApplication::setApplicationDisplayName(tr("Chip Editor"));
    m_places = new RememberedPlaces(this);
    updateTitle();
    m_recentFiles = new RecentFilesMenu(ui->menuRecent_files, m_places, this);
    connect(ui->menuRecent_files, &QMenu::triggered, this, [this](QAction *entry) {
        const QString path = RecentFilesMenu::fileOf(entry);
        if (!path.isEmpty())
            openRecentFile(path);
    });
    connect(m_document, &ChipDocument::opened, m_recentFiles,
            [this](const QString &fileName) { m_recentFiles->add(fileName); });
    connect(m_document, &ChipDocument::saved, m_recentFiles,
            [this](const QString &fileName) { m_recentFiles->add(fileName); });

    // The tool bar's place comes back; the comparison dock is made later and so does not: it shows
    // only with a comparison of this run.
    if (!restoreGeometry(m_places->windowGeometry()))
        sizeForFirstStart();
    restoreState(m_places->windowState());
}

// The first start takes about two thirds of the screen's available area, in the screen's
// proportions and in its middle, so that every column of a table shows on a 1280-pixel screen.
void MainWindow::sizeForFirstStart()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const double side = std::sqrt(2.0 / 3.0);
    const QSize size(int(available.width() * side), int(available.height() * side));
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::savePlaces()
{
    m_places->saveWindow(saveGeometry(), saveState());
}

// "chips.Dat[*] - Chip Editor": the file's name, the mark of unsaved changes and the program's
// name, which the toolkit adds. A table of no file is "Untitled", with the mark too; before any
// table the program's name stands alone. The title is never empty, so neither is the name the
// window is announced by.
void MainWindow::updateTitle()
{
    const QString fileName = m_document->fileName();
    setWindowFilePath(fileName);
    if (!fileName.isEmpty())
        setWindowTitle(QString());
    else if (hasTable())
        setWindowTitle(tr("Untitled") + QLatin1String("[*]"));
    else
        setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowModified(isModified());
}

// ---- Recent files ----------------------------------------------------------------------------

void MainWindow::openRecentFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        m_recentFiles->remove(fileName);
        warn(tr("The file \"%1\" no longer exists.").arg(QDir::toNativeSeparators(fileName)),
             tr("It was removed from the recent files."));
        return;
    }
    if (!maybeSave())
        return;
    openDatabase(fileName);
}

// ---- Help --------------------------------------------------------------------------------------

void MainWindow::on_actionAbout_triggered()
{
    QMessageBox::about(this, tr("About Chip Editor"), aboutText());
}

void MainWindow::on_actionKeyboard_shortcuts_triggered()
{
    if (!m_shortcutsDialog)
        m_shortcutsDialog = makeShortcutsDialog(this);
    listShortcuts(m_shortcutsDialog, ui->menuBar, this);
    m_shortcutsDialog->show();
    m_shortcutsDialog->raise();
    m_shortcutsDialog->activateWindow();
}
