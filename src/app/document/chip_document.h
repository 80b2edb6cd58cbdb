// SPDX-License-Identifier: GPL-3.0-or-later
// The document beside the window: the file the chip table belongs to, what kind of file that is,
// whether the table has changed since, and reading, importing and saving it. The window asks the
// questions and shows what the document reports; the document does the file work.
#pragma once

#include "chip_format.h"
#include "csv_format.h"
#include "file_reader.h"
#include "file_stamp.h"

#include <QObject>
#include <QVector>

#include <functional>

class ChipTableModel;
class QItemSelectionModel;
class QUndoCommand;
class QUndoStack;

class ChipDocument : public QObject {
    Q_OBJECT

public:
    // Where the table came from: nothing yet (New, or before the first Open), a database, or the
    // rows of a CSV file read into a table of its own, which has no file to save to yet.
    enum class Kind { None, Database, Csv };
    // Whose rows a table that is too long for them would take; it names the refusal.
    enum class RowsFrom { Import, Merge };
    // A cell that Save writes as another text than the table shows, and what a reopened file shows.
    struct SavedCell {
        int row;
        int column;
        QString shown;
        QString saved;
    };
    // A row that would not read back from the file, and why.
    struct RefusedRow {
        int row;
        QVector<ChipFormat::CellProblem> problems;
    };

    // The model holds the table, the undo stack its history (clean where the table is its file);
    // selection gives the view's selection, which the document's steps restore.
    ChipDocument(ChipTableModel *model, QUndoStack *undo, std::function<QItemSelectionModel *()> selection,
                 QObject *parent = nullptr);

    // The database the table was read from or last saved to; empty when it belongs to no file.
    QString fileName() const { return m_fileName; }
    Kind kind() const { return m_kind; }
    // True when the table differs from what was last read or saved.
    bool isModified() const;
    // The file the table belongs to, as New's undo step sets it back and forth.
    void setFileName(const QString &fileName);

    // Every file comes in through the core's reader, which reads it within the limits and tells a
    // CSV file from a database by one rule. What the window does with a file names its refusal.
    enum class Use { Open, Import, Compare, Merge };
    // Reads a file for this use: Open and Compare take either kind, Import a CSV file only; Open
    // anyway takes any bytes as a database. Nothing is reported yet.
    static FileReader::Result read(const QString &fileName, Use use, int tableRows = 0,
                                   FileReader::Accept accept = FileReader::Accept::Either);
    // Reports why a file read for this use was refused or where it stopped (problem()).
    void reportRefusal(const QString &fileName, const FileReader::Result &result, Use use);

    // The table becomes what a file that was read holds, with a fresh history: a database's
    // records, which records gets too, or a CSV file's rows as a table of no file to save to yet,
    // as an import into an empty table gives them. The import's notes follow, and a bad line that
    // ended it is reported. False when nothing was read or a bad line ended the rows.
    bool show(const QString &fileName, const FileReader::Result &result, QVector<chip_data> *records);
    // Appends the rows of a CSV file as one step. Rows before a bad line are appended, the bad line
    // and everything after it are not. False after problem() when anything was refused.
    bool import(const QString &fileName);
    // Appends the rows of a CSV file that was read, as import() does once the file is read.
    bool append(const QString &fileName, const FileReader::Result &result);
    // The rows of a database or a CSV file for a comparison or a merge; false after problem() when
    // the file cannot be read whole.
    bool readRows(const QString &fileName, QVector<chip_data> *rows, Use use);
    // The table becomes these rows, with a fresh history, belonging to the database fileName and
    // differing from it until they are saved there: a merge's result that Save writes.
    void showUnsaved(const QString &fileName, const QVector<chip_data> &rows);
    // An empty table that belongs to no file, with a fresh history.
    void startEmpty();
    // New on a shown table: one step that undo takes back whole removes every row and forgets the
    // file they came from; the empty table of no file then has nothing to save.
    void clear();
    // The texts of a new row: a valid chip of the first type, every byte and number zero, no names.
    static QStringList newRowTexts();

    // The table's rows as records, exactly as many as the table has.
    void readTable(QVector<chip_data> *records) const;
    // The rows of these records that Save refuses, since they would not read back from the file.
    static QVector<RefusedRow> refusedRows(const QVector<chip_data> &records);
    // The cells marked as problems that Save writes as something else.
    QVector<SavedCell> cellsSavedOtherwise(const QVector<chip_data> &records) const;
    // Writes the records as the table's database; the table is then its file, unmodified: each of
    // the cells given (those Save writes as something else) takes the text that was written, in the
    // table and in the records, as one step. False after problem() when the file was not written.
    bool save(const QString &fileName, QVector<chip_data> *records,
              const QVector<SavedCell> &takeSaved = QVector<SavedCell>());
    // Writes bytes to a file that does not become the table's (an export); false after problem().
    bool write(const QString &fileName, const QByteArray &bytes);
    // The CSV text of these rows, in this order: the header, then one line a row.
    QString csvText(const QVector<int> &rows) const;

    // How imported rows are added: the step that puts them in at row `at`, or null when they are not
    // to be added (the user cancelled). Unset, they are inserted as they are.
    using AddRowsStep
        = std::function<QUndoCommand *(const QString &stepText, const QVector<QStringList> &rows, int at)>;
    void setAddRowsStep(AddRowsStep step) { m_addRowsStep = std::move(step); }

    // False, after problem(), when a table of tableRows rows cannot take addedRows more.
    bool fitsInTable(qint64 tableRows, qint64 addedRows, const QString &fileName,
                     RowsFrom from = RowsFrom::Import);

    // The file on disk as it was read or last written, which a later Save compares with; a table of
    // no file has a stamp that does not exist.
    FileIo::Stamp stamp() const { return m_stamp; }
    // The table becomes rows kept from an earlier run (a recovery copy): unsaved, marked modified,
    // belonging to its file as that file was when the rows were opened.
    void recover(const QString &fileName, const QVector<QStringList> &rows, const FileIo::Stamp &opened);
    // Reads the table's file again as one step that undo takes back; the table is then its file,
    // unmodified. False after problem() when the file cannot be read.
    bool reload();

signals:
    // A problem the user must see: the text and the details under it.
    void problem(const QString &text, const QString &informative);
    // A note for the status bar: lines skipped by an import, rows read with a problem.
    void note(const QString &text);
    // The model holds another table (Open, New on no table, a CSV read as a table of its own).
    void tableReplaced();
    // Rows first to first + count - 1 were appended to the table.
    void rowsAdded(int first, int count);
    void fileNameChanged(const QString &fileName);
    void modifiedChanged(bool modified);
    // A database was read whole into the table, or the table was written to one.
    void opened(const QString &fileName, const FileIo::Stamp &stamp);
    void saved(const QString &fileName, const FileIo::Stamp &stamp);

private:
    void loadRecords(const QVector<chip_data> &records, Kind kind);
    bool appendRows(const QVector<chip_data> &rows);
    bool finishImport(const QString &fileName, const FileReader::Result &result);
    void reportDamage(const QString &fileName, const QVector<ChipFormat::Damage> &damage);

    ChipTableModel *m_model;
    QUndoStack *m_undo;
    std::function<QItemSelectionModel *()> m_selection;
    AddRowsStep m_addRowsStep;
    QString m_fileName;
    Kind m_kind = Kind::None;
    FileIo::Stamp m_stamp;
};
