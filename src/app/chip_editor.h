// The main window: one table of chips, one slot per command.
#pragma once

#include "chip_format.h"
#include "csv_format.h"
#include "remembered_places.h"

#include <QMainWindow>
#include <QStandardItemModel>
#include <QVector>

class ChangeTint;
class ChipTableModel;
class CompareDock;
class QUndoStack;
class chTypeDelegate;
class chBlSizeDelegate;
class chPagesDelegate;
class chVCCDelegate;
class FindBar;
class QDialog;
class QItemSelectionModel;
class QLabel;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    using chip_data = ::chip_data;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The members, slots and conversions below keep the program's established names (chType,
    // chips, bytePrint, the on_action..._triggered slots, correctChipTyte, ...), odd as some read.
    // model is the table model (the same object as chipModel()); item is kept by that name, the
    // model making its items itself.
    QStandardItemModel *model;
    QStandardItem *item = nullptr;
    // The two CSV header lines, with semicolons (written and read) and with commas (read only).
    const QString csvHeader;
    const QString csvHeader2;
    // The five chip types, in the order the Type column's drop-down list shows them.
    QVector<QString> chType;
    // Staging records between the table and the file: 2000 to start with, grown to the size of
    // the largest database opened or saved.
    QVector<chip_data> chips;

    // The field text conversions of chip_format, as the window's own methods.
    QString bytePrint(unsigned char z);
    QString sizeConvert(int a);
    unsigned char dualDigitToByte(QString q, int poz);

    // Opens a database as the Open command does once a file is chosen; false (after a warning)
    // when it cannot be read.
    bool openDatabase(const QString &fileName);
    // Appends the rows of a CSV file as Import from CSV does once a file is chosen.
    bool importCsvFile(const QString &fileName);
    // True when the table differs from what was last opened or saved.
    bool isModified() const;
    ChipTableModel *chipModel() const { return m_model; }
    QUndoStack *undoStack() const { return m_undo; }
    // The wholly selected rows, in the order the selection was made, each once.
    QVector<int> wholeSelectedRows() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void on_actionOpen_triggered();
    void on_actionExit_triggered();
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void on_actionDelete_string_triggered();
    void on_actionSave_triggered();
    void on_actionAdd_string_triggered();
    void on_actionMove_up_triggered();
    void on_actionMove_down_triggered();
    void on_actionExport_to_CSV_triggered();
    void on_actionExport_to_CSV_2_triggered();
    void on_actionImport_from_CSV_triggered();
    // The program's established name for the chip type test, spelling included.
    bool correctChipTyte(QString str);
    void on_actionNew_triggered();
    void on_actionInsert_empty_row_triggered();
    void on_actionSelect_rows_triggered();
    void on_actionSelect_column_triggered();
    void on_actionKeyboard_shortcuts_triggered();
    void on_actionAbout_triggered();
    void on_actionCompare_with_triggered();
    void on_actionMerge_from_triggered();

    void findInTable();
    void nextProblem();
    void copyRows();
    void pasteRows();
    void updateStatusCount();

private:
    // Construction, in this order.
    void setUpForm();
    void createActions();
    void setUpModel();
    void connectSignals();

    // A database is shown: until the first Open the view has no model, and every command that
    // works on the table does nothing.
    bool hasTable() const;
    // The table view's selection, which the undo steps restore.
    QItemSelectionModel *selection() const;
    bool maybeSave();
    void finishCellEdit();
    bool saveTable();
    // Save's refusal of rows that would not read back from the file; true when there is none.
    bool rowsReadBack();
    // Save's question before it writes marked cells as something else; true to go on.
    bool confirmProblemCells(int rows);
    // Open of a file that starts with a CSV header line asks how to read it.
    enum class CsvOpen { Import, AsDatabase, Cancel };
    bool isCsvFile(const QString &fileName) const;
    CsvOpen askHowToOpenCsv(const QString &fileName);
    bool importAsNewTable(const QString &fileName);
    bool readCsvRows(const QString &fileName, int tableRows, CsvFormat::ParseResult *result);
    void moveSelected(int delta);
    QVector<int> sortedSelectedRows();
    // Remembered places: the folder each file dialog was last used in, the recent databases and
    // the window's geometry, kept in the user's settings between runs.
    using Place = DialogPlace;
    QString askOpenFile(const char *filter, Place place);
    bool askAndWrite(const char *filter, const QString &suffix, Place place, const QByteArray &bytes,
                     QString *fileName = nullptr);
    // False, after a warning, when a table of tableRows cannot take addedRows more from the file.
    enum class RowsFrom { Import, Merge };
    bool fitsInTable(qint64 tableRows, qint64 addedRows, const QString &fileName,
                     RowsFrom from = RowsFrom::Import);
    void insertRows(const QString &stepText, const QVector<QStringList> &rows, int at, bool selectInserted,
                    const QVector<int> &selectBefore);
    QString exportRows(const QVector<int> &rows) const;
    void showCurrentFile(const QString &fileName);
    void showTableFile();
    void warn(const QString &text, const QString &informative = QString());
    bool readFile(const QString &fileName, qint64 limit, const QString &limitText, QByteArray *bytes);
    void setUpTable();
    void warnOfDamage(const QString &fileName, const QByteArray &content);
    void showImportNotes(const CsvFormat::ParseResult &result);
    void showRows(const QVector<chip_data> &records);
    void startEmptyTable();

    void setUpPlaces();
    void savePlaces();
    QString askOpenFileName(const QString &filter, Place place);
    QString askSaveFileName(const QString &filter, const QString &suffix, Place place,
                            const QString &suggested = QString());
    void addRecentFile(const QString &fileName);
    void removeRecentFile(const QString &fileName);
    void showRecentFiles();
    void openRecentFile(const QString &fileName);
    // The database the table was read from or last saved to: the window title shows it.
    void setCurrentFile(const QString &fileName);
    void updateTitle();

    // Comparing with and merging from another file.
    void setUpComparison();
    bool askOtherFile(QString *fileName, QVector<chip_data> *rows);
    bool readOtherFile(const QString &fileName, QVector<chip_data> *rows);
    QVector<chip_data> tableRows() const;
    void selectComparedRow(int row, bool inTable, const QString &entry);
    void endComparison();

    Ui::MainWindow *ui;
    ChipTableModel *m_model;
    QUndoStack *m_undo;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_findNextAction = nullptr;
    QAction *m_findPreviousAction = nullptr;
    QAction *m_nextProblemAction = nullptr;
    FindBar *m_findBar = nullptr;
    QLabel *m_countLabel = nullptr;
    QDialog *m_shortcutsDialog = nullptr;
    chTypeDelegate *m_typeDelegate = nullptr;
    chBlSizeDelegate *m_blSizeDelegate = nullptr;
    chPagesDelegate *m_pagesDelegate = nullptr;
    chVCCDelegate *m_vccDelegate = nullptr;
    bool m_tableReady = false;
    QString m_currentFile;
    RememberedPlaces *m_places = nullptr;
    CompareDock *m_compareDock = nullptr;
    ChangeTint *m_changeTint = nullptr;
};
