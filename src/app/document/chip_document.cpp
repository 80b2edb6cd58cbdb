// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table's document: reading a database or a CSV file into the table, appending a CSV
// file's rows, and writing the table or an export, each within the limits the table can edit;
// what a change of the file on disk means for the table, and the recovery copy's file.
#include "document/chip_document.h"

#include "commands/file_name_command.h"
#include "commands/table_commands.h"
#include "document/file_watch.h"
#include "document/recovery.h"
#include "file_io.h"
#include "file_reader.h"
#include "table/chip_table_model.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

#include <array>
#include <numeric>

using namespace ChipFormat;

namespace {

// Damage items listed by name in the warning after an Open; the rest are counted.
constexpr int kListedDamage = 10;

} // namespace

ChipDocument::ChipDocument(ChipTableModel *model, QUndoStack *undo,
                           std::function<QItemSelectionModel *()> selection, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_undo(undo),
      m_selection(std::move(selection)),
      m_watch(new FileWatch(this)),
      m_recovery(new RecoveryKeeper(model, undo, this))
{
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    connect(m_watch, &FileWatch::changedOnDisk, this, &ChipDocument::fileChangedOnDisk);
    // A table read or written whole needs no copy; another table's changes start from nothing.
    connect(this, &ChipDocument::saved, m_recovery, &RecoveryKeeper::removeCopy);
    connect(this, &ChipDocument::opened, m_recovery, &RecoveryKeeper::removeCopy);
    connect(this, &ChipDocument::tableReplaced, m_recovery, &RecoveryKeeper::tableChanged);
    connect(m_recovery, &RecoveryKeeper::copyWritten, this, &ChipDocument::recoveryCopyWritten);
    connect(m_recovery, &RecoveryKeeper::folderNotPrivate, this, &ChipDocument::note);
}

// A document that goes without a clean end (the session ended, the program quit) keeps its
// recovery copy: the keeper goes first, before the window clears the history, which the keeper
// would take for a Save.
ChipDocument::~ChipDocument()
{
    delete m_recovery;
    m_recovery = nullptr;
}

bool ChipDocument::isModified() const
{
    return !m_undo->isClean();
}

void ChipDocument::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    belongTo(fileName, m_stamp);
}

// The table belongs to this file, which is as the stamp says: the watch and the recovery copy
// follow it.
void ChipDocument::belongTo(const QString &fileName, const FileIo::Stamp &stamp)
{
    const bool renamed = fileName != m_fileName;
    m_fileName = fileName;
    m_stamp = stamp;
    m_keptValid = false;
    m_lastSeen = stamp;
    m_watch->watch(fileName, stamp);
    m_recovery->setFile(fileName, stamp);
    setOnDisk(OnDisk::AsRead);
    if (renamed)
        emit fileNameChanged(m_fileName);
}

// ---- Reading -------------------------------------------------------------------------------

FileReader::Result ChipDocument::read(const QString &fileName, Use use, int tableRows,
                                      FileReader::Accept accept)
{
    FileReader::Request request;
    request.accept = use == Use::Import ? FileReader::Accept::Csv : accept;
    request.tableRows = tableRows;
    // A device or a pipe picked in a dialog or dropped is refused before anything is read.
    request.regularFilesOnly = true;
    return FileReader::read(fileName, request);
}

void ChipDocument::reportRefusal(const QString &fileName, const FileReader::Result &result, Use use)
{
    const QString name = QDir::toNativeSeparators(fileName);
    QString text;
    switch (result.status) {
    case FileReader::Result::Read:
        return;
    case FileReader::Result::Unreadable:
        text = tr("Cannot open \"%1\".").arg(name);
        break;
    case FileReader::Result::TooLarge:
        text = use == Use::Import ? tr("Cannot import \"%1\".").arg(name)
            : use == Use::Merge   ? tr("Cannot merge \"%1\".").arg(name)
                                  : tr("Cannot open \"%1\".").arg(name);
        break;
    case FileReader::Result::NotChipFile:
    case FileReader::Result::WrongKind:
        text = use == Use::Import ? tr("Invalid CSV header file format.")
                                  : tr("Cannot open \"%1\".").arg(name);
        break;
    case FileReader::Result::BadLine:
        text = tr("Invalid CSV data file format.");
        break;
    }
    emit problem(text, result.reason);
}

ChipDocument::ShowResult ChipDocument::show(const QString &fileName, const FileReader::Result &result)
{
    if (!result.ok() && result.status != FileReader::Result::BadLine) {
        reportRefusal(fileName, result, Use::Open);
        return ShowResult::Refused;
    }
    if (result.kind == FileReader::Kind::Csv) {
        // No database was read: the records of an earlier one go.
        m_records.clear();
        belongTo(QString(), FileIo::Stamp());
        loadRecords({}, FileReader::Kind::Csv);
        // An empty table asks nothing about the rows: they are all added.
        appendRows(result.rows);
        return finishImport(fileName, result) ? ShowResult::Shown : ShowResult::ShownUpToBadLine;
    }
    m_records = result.rows;
    // The name first: the view shows it with the new table.
    belongTo(fileName, FileIo::Stamp::read(fileName));
    loadRecords(m_records, FileReader::Kind::Database);
    emit opened(fileName, m_stamp);
    reportDamage(fileName, result.damage);
    return ShowResult::Shown;
}

void ChipDocument::showUnsaved(const QString &fileName, const QVector<chip_data> &rows,
                               const FileIo::Stamp &stamp)
{
    m_records.clear();
    belongTo(fileName, stamp);
    loadRecords(rows, FileReader::Kind::Database);
    m_undo->resetClean();
    // A change made before the watch began (while the rows were merged) is seen at once.
    m_watch->check();
}

// One report, once the table is filled, of what the file holds that the table cannot show, each
// item saying what a save would do with it.
void ChipDocument::reportDamage(const QString &fileName, const QVector<Damage> &damage)
{
    if (damage.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < damage.size() && i < kListedDamage; ++i)
        items << damage.at(i).message();
    if (damage.size() > kListedDamage)
        items << tr("... and %1 more.").arg(damage.size() - kListedDamage);
    emit problem(tr("\"%1\" holds data that the table cannot show, and a save would change it.")
                     .arg(QFileInfo(fileName).fileName()),
                 items.join(QLatin1Char('\n')));
}

bool ChipDocument::import(const QString &fileName)
{
    return append(fileName, read(fileName, Use::Import, m_model->rowCount()));
}

bool ChipDocument::append(const QString &fileName, const FileReader::Result &result)
{
    if (!result.ok() && result.status != FileReader::Result::BadLine) {
        reportRefusal(fileName, result, Use::Import);
        return false;
    }
    if (!appendRows(result.rows))
        return false;
    return finishImport(fileName, result);
}

// The import's notes (lines before the header that were skipped, rows that have fields after VCC),
// then the bad line that ended it.
bool ChipDocument::finishImport(const QString &fileName, const FileReader::Result &result)
{
    QStringList notes;
    if (!result.skippedLines.isEmpty())
        notes << result.skippedText();
    for (const CsvFormat::RowProblem &p : result.rowProblems)
        notes << p.reason;
    if (!notes.isEmpty())
        emit note(notes.join(QLatin1String("; ")));
    if (result.status == FileReader::Result::BadLine) {
        reportRefusal(fileName, result, Use::Import);
        return false;
    }
    return true;
}

bool ChipDocument::readRows(const QString &fileName, QVector<chip_data> *rows, Use use)
{
    const FileReader::Result result = read(fileName, use);
    if (!result.ok()) {
        reportRefusal(fileName, result, use);
        return false;
    }
    *rows = result.rows;
    return true;
}

void ChipDocument::startEmpty()
{
    m_records.clear();
    belongTo(QString(), FileIo::Stamp());
    loadRecords({}, FileReader::Kind::None);
}

void ChipDocument::clear()
{
    // The new table has no database: the records of the last one go.
    m_records.clear();
    const int n = m_model->rowCount();
    if (n > 0 || !m_fileName.isEmpty()) {
        m_undo->beginMacro(tr("New"));
        if (n > 0) {
            QVector<int> rows(n);
            std::iota(rows.begin(), rows.end(), 0);
            m_undo->push(new RemoveRowsCommand(tr("New"), m_model, m_selection(), rows));
        }
        m_undo->push(
            new FileNameCommand([this](const QString &name) { setFileName(name); }, m_fileName, QString()));
        m_undo->endMacro();
    }
    m_undo->setClean();
}

QStringList ChipDocument::newRowTexts()
{
    chip_data c;
    c.chipTypeTxt = chipTypes().first();
    c.chipJedecID = QStringLiteral("0x000000");
    c.chipSize = sizeConvert(0);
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

bool ChipDocument::fitsInTable(qint64 tableRows, qint64 addedRows, const QString &fileName, Use use)
{
    if (tableRows + addedRows <= MaxRows)
        return true;
    const QString name = QDir::toNativeSeparators(fileName);
    emit problem(use == Use::Merge ? tr("Cannot merge \"%1\".").arg(name)
                                   : tr("Cannot import \"%1\".").arg(name),
                 tr("The table would hold more than %L1 rows, too many to edit here.").arg(MaxRows));
    return false;
}

// The table becomes these records with a fresh history: the file it now shows is its own.
void ChipDocument::loadRecords(const QVector<chip_data> &records, FileReader::Kind kind)
{
    m_kind = kind;
    m_model->loadRows(records);
    m_model->setHorizontalHeaderLabels(columnLabels());
    m_undo->clear();
    m_undo->setClean();
    emit tableReplaced();
}

// New rows at the end of the table, as one step that selects nothing; false when they were not
// added, as the user answered.
bool ChipDocument::appendRows(const QVector<chip_data> &rows)
{
    if (rows.isEmpty())
        return true;
    QVector<QStringList> texts;
    texts.reserve(rows.size());
    for (const chip_data &row : rows)
        texts.append(row.toColumns());
    const QString text = tr("Import from CSV");
    const int at = m_model->rowCount();
    QUndoCommand *step = m_addRowsStep
        ? m_addRowsStep(text, texts, at)
        : InsertRowsCommand::newRows(text, m_model, m_selection(), texts, at, false, QVector<int>());
    if (!step) {
        emit note(tr("Nothing was imported."));
        return false;
    }
    m_undo->push(step);
    emit rowsAdded(at, rows.size());
    return true;
}

// ---- Writing -------------------------------------------------------------------------------

QVector<chip_data> ChipDocument::tableRecords() const
{
    const int n = m_model->rowCount();
    QVector<chip_data> records(n);
    for (int k = 0; k < n; ++k)
        records[k] = m_model->rowData(k);
    return records;
}

ChipDocument::SaveCheck ChipDocument::stageForSave(int unresolved)
{
    m_records = tableRecords();
    SaveCheck check;
    check.report = WriteCheck::check(m_records, WriteCheck::Target::Database, unresolved);
    for (const WriteCheck::RefusedRow &r : check.report.refused)
        check.refused.append({ r.row, r.problems });
    // A text written as another one takes, after Save anyway, the text a reopened file shows; a
    // text Open could not read as UTF-8 shows the same, but no longer holds the file's bytes.
    for (const WriteCheck::OtherText &c : check.report.otherTexts)
        check.savedOtherwise.append({ c.row, c.column, c.text, c.written });
    return check;
}

bool ChipDocument::save(const QString &fileName, const QVector<SavedCell> &takeSaved)
{
    const QByteArray bytes = encodeDatabase(m_records);
    if (!write(fileName, bytes))
        return false;
    if (!takeSaved.isEmpty()) {
        m_undo->beginMacro(tr("Save anyway"));
        for (const SavedCell &cell : takeSaved) {
            m_undo->push(new CellEditCommand(m_model, nullptr, m_model->index(cell.row, cell.column),
                                             cell.shown, cell.saved));
            m_records[cell.row].column(cell.column) = cell.saved;
        }
        m_undo->endMacro();
    }
    m_kind = FileReader::Kind::Database;
    m_undo->setClean();
    belongTo(fileName, FileIo::Stamp::of(fileName, bytes));
    emit saved(fileName, m_stamp);
    return true;
}

bool ChipDocument::write(const QString &fileName, const QByteArray &bytes)
{
    const QString reason = FileIo::writeWhole(fileName, bytes);
    if (reason.isEmpty())
        return true;
    emit problem(tr("Cannot save \"%1\".").arg(QDir::toNativeSeparators(fileName)), reason);
    return false;
}

QString ChipDocument::csvText(const QVector<int> &rows) const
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

QVector<int> ChipDocument::formulaRows(const QVector<int> &rows) const
{
    QVector<int> found;
    for (int r : rows) {
        for (int c = 0; c < ColumnCount; ++c) {
            if (CsvFormat::readsAsFormula(m_model->text(r, c))) {
                found.append(r);
                break;
            }
        }
    }
    return found;
}

// ---- Recovery and reload -------------------------------------------------------------------

void ChipDocument::recover(const QString &fileName, const QVector<QStringList> &rows,
                           const FileIo::Stamp &opened)
{
    QVector<chip_data> records;
    records.reserve(rows.size());
    for (const QStringList &row : rows)
        records.append(chip_data::fromColumns(row));
    // The rows come from the copy, not from the database.
    m_records.clear();
    belongTo(fileName, opened);
    loadRecords(records, fileName.isEmpty() ? FileReader::Kind::None : FileReader::Kind::Database);
    // No state of this history is the file: the table shows unsaved changes.
    m_undo->resetClean();
    // Another program may have changed the file since it was opened: the watch looks now.
    m_watch->check();
}

void ChipDocument::offerRecovery(QWidget *parent, const std::function<bool()> &maySwitch)
{
    m_recovery->offerLeftCopies(parent, maySwitch, [this](const RecoveryCopy &copy) {
        recover(copy.fileName, copy.rows, copy.opened);
    });
}

bool ChipDocument::reload()
{
    if (m_fileName.isEmpty())
        return false;
    const FileReader::Result result = read(m_fileName, Use::Open, 0, FileReader::Accept::Database);
    if (!result.ok()) {
        reportRefusal(m_fileName, result, Use::Open);
        return false;
    }
    m_undo->beginMacro(tr("Reload"));
    const int n = m_model->rowCount();
    if (n > 0) {
        QVector<int> all(n);
        std::iota(all.begin(), all.end(), 0);
        m_undo->push(new RemoveRowsCommand(tr("Reload"), m_model, m_selection(), all));
    }
    if (!result.rows.isEmpty())
        appendRows(result.rows);
    m_undo->endMacro();
    m_kind = FileReader::Kind::Database;
    m_records = result.rows;
    belongTo(m_fileName, FileIo::Stamp::read(m_fileName));
    m_undo->setClean();
    emit opened(m_fileName, m_stamp);
    reportDamage(m_fileName, result.damage);
    return true;
}

// The user is told once that unsaved changes are not kept, not at every keystroke's copy that
// fails the same way; a copy written again ends that, and the next failure is told once more.
void ChipDocument::recoveryCopyWritten(const QString &reason)
{
    if (reason.isEmpty()) {
        m_recoveryFailed = false;
        return;
    }
    if (m_recoveryFailed)
        return;
    m_recoveryFailed = true;
    emit note(tr("Unsaved changes cannot be kept for recovery: %1").arg(reason));
}

// ---- The file on disk ----------------------------------------------------------------------

void ChipDocument::setOnDisk(OnDisk state)
{
    if (state == m_onDisk)
        return;
    m_onDisk = state;
    emit onDiskChanged(state);
}

// What a change the watch saw means: bytes other than those the table was read from or written
// to are a change by another program, unless the user kept the table over those very bytes.
void ChipDocument::fileChangedOnDisk(const FileIo::Stamp &now)
{
    m_lastSeen = now;
    OnDisk state = OnDisk::Changed;
    if (!now.exists)
        state = m_stamp.exists ? OnDisk::Deleted : OnDisk::AsRead;
    else if (m_stamp.exists && !now.hash.isEmpty() && now.hash == m_stamp.hash)
        state = OnDisk::AsRead;
    // What the user chose to keep the table over is not told of again, until it changes once more.
    if (state != OnDisk::AsRead && m_keptValid && now.exists == m_kept.exists && now.hash == m_kept.hash)
        state = OnDisk::Kept;
    setOnDisk(state);
}

void ChipDocument::keepTable()
{
    m_kept = m_lastSeen;
    m_keptValid = true;
    if (m_onDisk != OnDisk::AsRead)
        setOnDisk(OnDisk::Kept);
}
