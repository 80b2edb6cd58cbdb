// SPDX-License-Identifier: GPL-3.0-or-later
// The document beside the window: everything about the file the chip table belongs to. Its name,
// what kind of file it is and its stamp, the records last read from it or written to it, whether
// the table has changed since, reading, importing and saving, the watch that tells when another
// program changed the file, and the recovery copy of unsaved changes. The window asks the
// questions and shows what the document reports; the document does the file work.
#pragma once

#include "chip_format.h"
#include "csv_format.h"
#include "file_reader.h"
#include "file_stamp.h"
#include "write_check.h"

#include <QObject>
#include <QVector>

#include <functional>

class ChipTableModel;
class FileWatch;
class QItemSelectionModel;
class RecoveryKeeper;
class QWidget;
class QUndoCommand;
class QUndoStack;

class ChipDocument : public QObject {
    Q_OBJECT

public:
    // What a file is read for: it names the refusal. Open and Compare take either kind of file,
    // Import a CSV file only; Merge is Merge from's other file, which Compare's reading serves.
    enum class Use { Open, Import, Compare, Merge };
    // What show() did with a file that was read: nothing (it was refused, the table is as it was),
    // the table became the file, or the rows of a CSV file before a bad line that ended them.
    enum class ShowResult { Refused, Shown, ShownUpToBadLine };
    // How the file on disk stands against the table: as last read or written (or there is no
    // file), changed or deleted by another program, or changed and kept over by the user, which
    // is not told of until the file changes once more.
    enum class OnDisk { AsRead, Changed, Deleted, Kept };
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
    ~ChipDocument() override;

    // The database the table was read from or last saved to; empty when it belongs to no file.
    QString fileName() const { return m_fileName; }
    // What the table was read from: nothing yet (New, before the first Open, a recovered table of
    // no file), a database, or the rows of a CSV file in a table of their own, which has no file
    // to save to yet.
    FileReader::Kind kind() const { return m_kind; }
    // The records last read from the table's database or written to it, exactly as many as that
    // table had; Save stages the table's texts here before it checks and writes them. None for a
    // table that no database was read into (New, a CSV file opened as a table, a merge result).
    const QVector<chip_data> &records() const { return m_records; }
    // True when the table differs from what was last read or saved.
    bool isModified() const;
    // The file the table belongs to, as New's undo step sets it back and forth.
    void setFileName(const QString &fileName);

    // Every file comes in through the core's reader, which reads it within the limits and tells a
    // CSV file from a database by one rule. Reads a file for this use; Open anyway takes any bytes
    // as a database. Nothing is reported yet.
    static FileReader::Result read(const QString &fileName, Use use, int tableRows = 0,
                                   FileReader::Accept accept = FileReader::Accept::Either);
    // Reports why a file read for this use was refused or where it stopped (problem()).
    void reportRefusal(const QString &fileName, const FileReader::Result &result, Use use);

    // The table becomes what a file that was read holds, with a fresh history: a database's
    // records, which records() holds too, or a CSV file's rows as a table of no file to save to
    // yet, as an import into an empty table gives them. The import's notes follow, and a bad line
    // that ended it is reported; a refused file is reported and changes nothing.
    ShowResult show(const QString &fileName, const FileReader::Result &result);
    // Appends the rows of a CSV file as one step. Rows before a bad line are appended, the bad line
    // and everything after it are not. False after problem() when anything was refused.
    bool import(const QString &fileName);
    // Appends the rows of a CSV file that was read, as import() does once the file is read.
    bool append(const QString &fileName, const FileReader::Result &result);
    // The rows of a database or a CSV file for a comparison or a merge; false after problem() when
    // the file cannot be read whole.
    bool readRows(const QString &fileName, QVector<chip_data> *rows, Use use);
    // The table becomes these rows, with a fresh history, belonging to the database fileName and
    // differing from it until they are saved there: a merge's result that Save writes. The file is
    // as the stamp says (taken before the rows were made), and watched from there.
    void showUnsaved(const QString &fileName, const QVector<chip_data> &rows, const FileIo::Stamp &stamp);
    // An empty table that belongs to no file, with a fresh history.
    void startEmpty();
    // New on a shown table: one step that undo takes back whole removes every row and forgets the
    // file they came from; the empty table of no file then has nothing to save.
    void clear();
    // The texts of a new row: a valid chip of the first type, every byte and number zero, no names.
    static QStringList newRowTexts();

    // The table's rows as records, exactly as many as the table has.
    QVector<chip_data> tableRecords() const;
    // What Save would do with the table, as the one write check answers for a database: the rows it
    // refuses, since they would not read back from the file, the cells that it writes as something
    // else, the chips listed twice and empty names, the readers' limit and the merge's conflicts
    // left; and the cells it writes as something else in the form save() takes them.
    struct SaveCheck {
        WriteCheck::Report report;
        QVector<RefusedRow> refused;
        QVector<SavedCell> savedOtherwise;
    };
    // Stages the table's texts in records() for Save, and checks them; unresolved: the conflicts of
    // a merge that are left as they were.
    SaveCheck stageForSave(int unresolved = 0);
    // Writes the staged records as the table's database; the table is then its file, unmodified:
    // each of the cells given (those Save writes as something else) takes the text that was
    // written, in the table and in the records, as one step. False after problem() when the file
    // was not written.
    bool save(const QString &fileName, const QVector<SavedCell> &takeSaved = QVector<SavedCell>());
    // Writes bytes to a file that does not become the table's (an export); false after problem().
    bool write(const QString &fileName, const QByteArray &bytes);
    // The CSV text of these rows, in this order: the header, then one line a row.
    QString csvText(const QVector<int> &rows) const;
    // Those of these rows that hold a text a spreadsheet takes for a formula (CsvFormat's rule).
    QVector<int> formulaRows(const QVector<int> &rows) const;

    // How imported rows are added: the step that puts them in at row `at`, or null when they are not
    // to be added (the user cancelled). Unset, they are inserted as they are.
    using AddRowsStep
        = std::function<QUndoCommand *(const QString &stepText, const QVector<QStringList> &rows, int at)>;
    void setAddRowsStep(AddRowsStep step) { m_addRowsStep = std::move(step); }

    // False, after problem(), when a table of tableRows rows cannot take addedRows more.
    bool fitsInTable(qint64 tableRows, qint64 addedRows, const QString &fileName, Use use = Use::Import);

    // The file on disk as it was read or last written, which a later Save compares with; a table of
    // no file has a stamp that does not exist.
    FileIo::Stamp stamp() const { return m_stamp; }
    // The table becomes rows kept from an earlier run (a recovery copy): unsaved, marked modified,
    // belonging to its file as that file was when the rows were opened.
    void recover(const QString &fileName, const QVector<QStringList> &rows, const FileIo::Stamp &opened);
    // Asks about the recovery copies that a stopped editor left; a recovered one becomes the
    // table. maySwitch is asked before the table is replaced.
    void offerRecovery(QWidget *parent, const std::function<bool()> &maySwitch);
    // Reads the table's file again as one step that undo takes back; the table is then its file,
    // unmodified. False after problem() when the file cannot be read.
    bool reload();

    // How the file on disk stands against the table, as the watch last saw it.
    OnDisk onDisk() const { return m_onDisk; }
    // The user keeps the table over the file as it is on disk now: that file is not told of
    // again, until it changes once more.
    void keepTable();
    FileWatch *watch() const { return m_watch; }
    RecoveryKeeper *recovery() const { return m_recovery; }

signals:
    // A problem the user must see: the text and the details under it.
    void problem(const QString &text, const QString &informative);
    // A note for the status bar: lines skipped by an import, rows read with a problem, a recovery
    // copy that cannot be written, a recovery folder that others may look into.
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
    // The file on disk stands otherwise against the table than before.
    void onDiskChanged(ChipDocument::OnDisk state);

private:
    void loadRecords(const QVector<chip_data> &records, FileReader::Kind kind);
    void belongTo(const QString &fileName, const FileIo::Stamp &stamp);
    void setOnDisk(OnDisk state);
    void fileChangedOnDisk(const FileIo::Stamp &now);
    void recoveryCopyWritten(const QString &reason);
    bool appendRows(const QVector<chip_data> &rows);
    bool finishImport(const QString &fileName, const FileReader::Result &result);
    void reportDamage(const QString &fileName, const QVector<ChipFormat::Damage> &damage);

    ChipTableModel *m_model;
    QUndoStack *m_undo;
    std::function<QItemSelectionModel *()> m_selection;
    AddRowsStep m_addRowsStep;
    QString m_fileName;
    FileReader::Kind m_kind = FileReader::Kind::None;
    FileIo::Stamp m_stamp;
    QVector<chip_data> m_records;
    FileWatch *m_watch;
    OnDisk m_onDisk = OnDisk::AsRead;
    FileIo::Stamp m_lastSeen; // the file as the watch last told of it
    // Set by Keep this table: the file as it was then is not told of again.
    FileIo::Stamp m_kept;
    bool m_keptValid = false;
    RecoveryKeeper *m_recovery;
    bool m_recoveryFailed = false; // the last copy could not be written, and the user was told
};
