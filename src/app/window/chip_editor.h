// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: one table of chips, one slot per command.
#pragma once

#include "chip_diff.h"
#include "chip_format.h"
#include "commands/cell_texts_command.h"
#include "csv_format.h"
#include "document/chip_document.h"
#include "document/remembered_places.h"

#include <QMainWindow>
#include <QStandardItemModel>
#include <QVector>

#include <functional>

class ChangeTint;
class DiskChangeBar;
class RecentFilesMenu;
class ChipTableModel;
class CompareDock;
class EmptyTableHint;
class QUndoCommand;
class QUndoStack;
class FilterBar;
class FindBar;
class ReplaceBar;
class TypeCodesOffer;
class QDialog;
class QItemSelectionModel;
class QLabel;
class QTimer;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

    // Made first: the names below are views of them (model is the table model, chips the
    // document's records).
    ChipTableModel *m_model;
    QUndoStack *m_undo;
    ChipDocument *m_document;

public:
    using chip_data = ::chip_data;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The names below are the program's established ones, kept as named, odd as some read. None
    // holds a rule of its own: each is the core's, or says what the window does with it.
    // - model is the table model, the same object as chipModel().
    // - item stays null: it was the working pointer of the cells Open made one by one, and the
    //   model now makes every item itself.
    // - csvHeader and csvHeader2 are the CSV format's two header lines, with semicolons (written
    //   and read) and with commas (read only).
    // - chType is the core's list of the five chip types, in the order the Type column's list
    //   shows them; correctChipTyte is the core's test of a text being one of them.
    // - chips are the document's records between the table and its database: those Open read and
    //   those Save checks and writes, exactly as many as that table has, and none for a table that
    //   no database was read into (New, a CSV file opened as a table). The window only reads them.
    // - bytePrint, sizeConvert and dualDigitToByte are the core's field text conversions.
    QStandardItemModel *model;
    QStandardItem *item = nullptr;
    const QString csvHeader;
    const QString csvHeader2;
    const QVector<QString> chType;
    const QVector<chip_data> &chips;

    QString bytePrint(unsigned char z);
    QString sizeConvert(int a);
    unsigned char dualDigitToByte(QString q, int poz);

    // Opens a file as the Open command does once it is chosen: a database, or the rows of a CSV file
    // as a table of no file, as Open's Import answer gives them. False (after a warning) when it
    // cannot be read.
    bool openDatabase(const QString &fileName);
    // The process ends with the window: its table is left to the system, which takes the memory
    // back whole, instead of being freed item by item (a quarter second for 200,000 rows).
    void leaveTableAtExit() { m_leaveTableAtExit = true; }
    // Appends the rows of a CSV file as Import from CSV does once a file is chosen.
    bool importCsvFile(const QString &fileName);
    // True when the table differs from what was last opened or saved.
    bool isModified() const;
    ChipTableModel *chipModel() const { return m_model; }
    ChipDocument *document() const { return m_document; }
    // Save writes the table's own file without asking where: the merge tool's MERGED, which git
    // names and reads back.
    void setSaveInPlace(bool inPlace) { m_saveInPlace = inPlace; }
    // The table is a merge's result whose conflicts this counts: Save then asks the write check as
    // the merge tool's Save, which asks before it writes conflicts that no one resolved.
    void setUnresolvedConflicts(std::function<int()> count) { m_unresolvedConflicts = std::move(count); }
    QUndoStack *undoStack() const { return m_undo; }
    // Asks about the recovery copies that a stopped editor left, as the program does at start.
    void offerRecovery();
    DiskChangeBar *diskChangeBar() const { return m_diskBar; }
    // The wholly selected rows, in the order the selection was made, each once.
    QVector<int> wholeSelectedRows() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void on_actionOpen_triggered();
    void on_actionExit_triggered();
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);
    void on_actionDelete_string_triggered();
    void on_actionSave_triggered();
    void on_actionAdd_string_triggered();
    void on_actionMove_up_triggered();
    void on_actionMove_down_triggered();
    void on_actionExport_to_CSV_triggered();
    void on_actionExport_to_CSV_2_triggered();
    void on_actionImport_from_CSV_triggered();
    bool correctChipTyte(QString str);
    void on_actionNew_triggered();
    void on_actionInsert_empty_row_triggered();
    void on_actionNew_chip_triggered();
    void on_actionSelect_rows_triggered();
    void on_actionSelect_column_triggered();
    void on_actionKeyboard_shortcuts_triggered();
    void on_actionAbout_triggered();
    void on_actionCompare_with_triggered();
    void on_actionMerge_from_triggered();
    void on_actionChanges_since_the_file_triggered();

    void findInTable();
    void filterTable();
    void replaceInTable();
    void replaceCells(const QVector<CellTextsCommand::Cell> &cells, bool all);
    void nextProblem();
    void previousProblem();
    void nextHint();
    void previousHint();
    void copyRows();
    void pasteRows();
    void storeInFileForm();
    void sortRows();
    void updateStatusCount();

private:
    // Construction, in this order.
    void setUpForm();
    void createActions();
    void setUpModel();
    void connectSignals();
    void setUpPlaces();
    void setUpComparison();

    // A table is shown: until the first Open the view has no model, and every command that works
    // on the table does nothing.
    bool hasTable() const;
    // The table view's selection, which the undo steps restore.
    QItemSelectionModel *selection() const;
    void finishCellEdit();
    bool maybeSave();
    bool saveTable();
    bool mayReplaceFile(const QString &fileName);
    QString ownFileToReplace() const;
    void reloadFromDisk();
    void showOnDisk(ChipDocument::OnDisk state);
    void compareWith(const QString &fileName, const QVector<chip_data> &other);
    void compareWithDisk();
    bool showFile(const QString &fileName, const FileReader::Result &read);
    // The view shows the document's new table: editors, column widths, the count.
    void showTable();
    void startEmptyTable();
    void moveSelected(int delta);
    void pasteIntoCells(const QString &text);
    void pushCellTexts(const QString &stepText, const QVector<CellTextsCommand::Cell> &cells,
                       const QVector<QRect> &select, const QPoint &current);
    void goToProblem(int step);
    void goToHint(int step);
    void offerTypeCodes(int row);
    void takeTypeCodes();
    QVector<int> sortedSelectedRows(const QString &noneSelected = QString());
    void warnNoRowsSelected(const QString &text = QString());
    bool insertRows(const QString &stepText, const QVector<QStringList> &rows, int at, bool selectInserted,
                    const QVector<int> &selectBefore);
    QUndoCommand *addRowsStep(const QString &stepText, const QVector<QStringList> &rows, int at,
                              bool selectInserted, const QVector<int> &selectBefore);
    void exportRows(const QVector<int> &rows);
    void showImported(const QString &fileName, int rows, const QString &shownBefore);
    void warnOfFormulas(const QVector<int> &rows);
    void warn(const QString &text, const QString &informative = QString());
    static void nameUndoStep(QAction *action, const QString &plain, const QString &menuText,
                             const QString &tip, const QString &plainTip, const QString &step);
    void showCurrentFile(const QString &fileName);
    void showTableFile();
    void updateTitle();

    // File dialogs, each starting in the folder it was last used in (kept with the recent files and
    // the window's geometry in the user's settings between runs).
    using Place = DialogPlace;
    QString askOpenFile(const QString &caption, const char *filter, Place place);
    void savePlaces();
    void sizeForFirstStart();
    void openRecentFile(const QString &fileName);

    // Comparing with and merging from another file.
    bool askOtherFile(const QString &caption, QString *fileName, QVector<chip_data> *rows,
                      ChipDocument::Use use);
    QVector<chip_data> tableRows() const;
    void selectComparedRow(int row, bool inTable, const QString &entry);
    void endComparison();
    ChipDiff::Comparison showComparison();
    void refreshComparison();
    void comparedTableChanged();

    Ui::MainWindow *ui;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_storeFormAction = nullptr;
    QAction *m_sortAction = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_filterAction = nullptr;
    QAction *m_replaceAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_nextProblemAction = nullptr;
    QAction *m_previousProblemAction = nullptr;
    QAction *m_nextHintAction = nullptr;
    QAction *m_previousHintAction = nullptr;
    FindBar *m_findBar = nullptr;
    ReplaceBar *m_replaceBar = nullptr;
    FilterBar *m_filterBar = nullptr;
    TypeCodesOffer *m_typeOffer = nullptr;
    int m_typeOfferStep = -1; // the undo index the offer was made at
    QLabel *m_countLabel = nullptr;
    EmptyTableHint *m_emptyHint = nullptr;
    QDialog *m_shortcutsDialog = nullptr;
    bool m_leaveTableAtExit = false;
    bool m_saveInPlace = false;
    std::function<int()> m_unresolvedConflicts;
    RememberedPlaces *m_places = nullptr;
    RecentFilesMenu *m_recentFiles = nullptr;
    CompareDock *m_compareDock = nullptr;
    // The file the dock compares the table with, and its rows as read (or as last saved there).
    QString m_comparedFile;
    QVector<chip_data> m_comparedRows;
    QTimer *m_compareRefresh = nullptr;
    ChangeTint *m_changeTint = nullptr;
    DiskChangeBar *m_diskBar = nullptr;
};
