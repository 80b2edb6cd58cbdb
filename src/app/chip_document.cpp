// The chip table's document: reading a database or a CSV file into the table, appending a CSV
// file's rows, and writing the table or an export, each within the limits the table can edit.
#include "chip_document.h"

#include "chip_diff.h"
#include "chip_table_model.h"
#include "file_io.h"
#include "table_commands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include <array>
#include <numeric>

using namespace ChipFormat;

namespace {

// Damage items listed by name in the warning after an Open; the rest are counted.
constexpr int kListedDamage = 10;
// The larger of what Open and Import from CSV read.
constexpr qint64 kMaxOtherBytes = qMax(ChipFormat::MaxDatBytes, CsvFormat::MaxCsvBytes);

// The file the table belongs to, as a step of its own: New forgets it, and undoing New brings it
// back with the rows.
class FileNameCommand : public QUndoCommand {
public:
    FileNameCommand(ChipDocument *document, const QString &before, const QString &after)
        : m_document(document), m_before(before), m_after(after)
    {
    }
    void undo() override { m_document->setFileName(m_before); }
    void redo() override { m_document->setFileName(m_after); }

private:
    ChipDocument *m_document;
    QString m_before;
    QString m_after;
};

} // namespace

ChipDocument::ChipDocument(ChipTableModel *model, QUndoStack *undo,
                           std::function<QItemSelectionModel *()> selection, QObject *parent)
    : QObject(parent), m_model(model), m_undo(undo), m_selection(std::move(selection))
{
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

bool ChipDocument::isModified() const
{
    return !m_undo->isClean();
}

void ChipDocument::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(m_fileName);
}

// ---- Reading -------------------------------------------------------------------------------

bool ChipDocument::readFile(const QString &fileName, qint64 limit, const QString &limitText,
                            QByteArray *bytes)
{
    // Devices and files too large to edit are refused before anything is read.
    const QFileInfo info(fileName);
    QString reason;
    if (info.exists() && !info.isDir() && !info.isFile())
        reason = tr("It is not a regular file.");
    else if (info.isFile() && info.size() > limit)
        reason = limitText;
    else
        reason = FileIo::readWhole(fileName, bytes, limit, limitText);
    if (reason.isEmpty())
        return true;
    emit problem(tr("Cannot open \"%1\".").arg(QDir::toNativeSeparators(fileName)), reason);
    return false;
}

bool ChipDocument::open(const QString &fileName, QVector<chip_data> *records)
{
    QByteArray content;
    const QString tooLarge
        = tr("The database holds more than %L1 records, too many to edit here.").arg(MaxRows);
    if (!readFile(fileName, MaxDatBytes, tooLarge, &content))
        return false;
    *records = decodeDatabase(content);
    m_fileName = fileName;
    loadRecords(*records, Kind::Database);
    emit fileNameChanged(m_fileName);
    emit opened(fileName, stampOf(fileName, content));
    reportDamage(fileName, content);
    return true;
}

// One report, once the table is filled, of what the file holds that the table cannot show, each
// item saying what a save would do with it.
void ChipDocument::reportDamage(const QString &fileName, const QByteArray &content)
{
    const QVector<Damage> damage = findDamage(content);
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

bool ChipDocument::importAsNew(const QString &fileName)
{
    CsvFormat::ParseResult result;
    if (!readCsvRows(fileName, 0, &result))
        return false;
    m_fileName.clear();
    loadRecords({}, Kind::Csv);
    emit fileNameChanged(m_fileName);
    appendRows(result.rows);
    return finishImport(result);
}

bool ChipDocument::import(const QString &fileName)
{
    CsvFormat::ParseResult result;
    if (!readCsvRows(fileName, m_model->rowCount(), &result))
        return false;
    appendRows(result.rows);
    return finishImport(result);
}

// The import's notes (lines before the header that were skipped, rows that have fields after VCC),
// then the bad line that ended it.
bool ChipDocument::finishImport(const CsvFormat::ParseResult &result)
{
    QStringList notes;
    if (!result.skippedLines.isEmpty())
        notes << result.skippedText();
    for (const CsvFormat::RowProblem &p : result.rowProblems)
        notes << p.reason;
    if (!notes.isEmpty())
        emit note(notes.join(QLatin1String("; ")));
    if (result.error == CsvFormat::ParseResult::DataError) {
        emit problem(tr("Invalid CSV data file format."), result.reason);
        return false;
    }
    return true;
}

bool ChipDocument::readRows(const QString &fileName, QVector<chip_data> *rows)
{
    QByteArray bytes;
    if (!readFile(
            fileName, kMaxOtherBytes,
            tr("The file is larger than %L1 MiB, too large to compare.").arg(kMaxOtherBytes / (1024 * 1024)),
            &bytes))
        return false;
    QString reason;
    if (!ChipDiff::readRows(bytes, rows, &reason)) {
        emit problem(tr("Invalid CSV data file format."), reason);
        return false;
    }
    return true;
}

void ChipDocument::startEmpty()
{
    m_fileName.clear();
    loadRecords({}, Kind::None);
    emit fileNameChanged(m_fileName);
}

void ChipDocument::clear()
{
    const int n = m_model->rowCount();
    if (n > 0 || !m_fileName.isEmpty()) {
        m_undo->beginMacro(tr("New"));
        if (n > 0) {
            QVector<int> rows(n);
            std::iota(rows.begin(), rows.end(), 0);
            m_undo->push(new RemoveRowsCommand(tr("New"), m_model, m_selection(), rows));
        }
        m_undo->push(new FileNameCommand(this, m_fileName, QString()));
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

// Reads and parses a CSV file for a table of tableRows rows. False, after problem(), when the file
// cannot be read, has no header or would make the table too large; a data error is left in *result
// with the rows before it.
bool ChipDocument::readCsvRows(const QString &fileName, int tableRows, CsvFormat::ParseResult *result)
{
    QByteArray bytes;
    if (!readFile(fileName, CsvFormat::MaxCsvBytes,
                  tr("The file is larger than %L1 MiB, too large to import.")
                      .arg(CsvFormat::MaxCsvBytes / (1024 * 1024)),
                  &bytes))
        return false;
    // A file of more rows than the table may still take is refused before its rows are built, so
    // that reading it cannot run out of memory; the header line is one of the lines counted.
    if (!fitsInTable(tableRows, CsvFormat::countTextLines(bytes) - 1, fileName))
        return false;
    *result = CsvFormat::parseImport(bytes);
    if (result->error == CsvFormat::ParseResult::HeaderError) {
        emit problem(tr("Invalid CSV header file format."), result->reason);
        return false;
    }
    return fitsInTable(tableRows, result->rows.size(), fileName);
}

bool ChipDocument::fitsInTable(qint64 tableRows, qint64 addedRows, const QString &fileName, RowsFrom from)
{
    if (tableRows + addedRows <= MaxRows)
        return true;
    const QString name = QDir::toNativeSeparators(fileName);
    emit problem(from == RowsFrom::Merge ? tr("Cannot merge \"%1\".").arg(name)
                                         : tr("Cannot import \"%1\".").arg(name),
                 tr("The table would hold more than %L1 rows, too many to edit here.").arg(MaxRows));
    return false;
}

// The table becomes these records with a fresh history: the file it now shows is its own.
void ChipDocument::loadRecords(const QVector<chip_data> &records, Kind kind)
{
    m_kind = kind;
    m_model->loadRows(records);
    m_model->setHorizontalHeaderLabels(columnLabels());
    m_undo->clear();
    m_undo->setClean();
    emit tableReplaced();
}

// New rows at the end of the table, as one step that selects nothing.
void ChipDocument::appendRows(const QVector<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    m_undo->push(InsertRowsCommand::newRows(tr("Import from CSV"), m_model, m_selection(), rows,
                                            m_model->rowCount(), false, QVector<int>()));
    emit rowsAdded();
}

bool ChipDocument::startsAsCsv(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false; // opening it as a database reports why it cannot be read
    // Both header lines are 105 characters; a byte-order mark and a quote around each label fit too.
    return CsvFormat::startsWithHeader(file.read(512));
}

// ---- Writing -------------------------------------------------------------------------------

void ChipDocument::readTable(QVector<chip_data> *records) const
{
    const int n = m_model->rowCount();
    records->resize(n);
    for (int k = 0; k < n; ++k)
        (*records)[k] = m_model->rowData(k);
}

QVector<ChipDocument::RefusedRow> ChipDocument::refusedRows(const QVector<chip_data> &records)
{
    QVector<RefusedRow> refused;
    for (int k = 0; k < records.size(); ++k) {
        QVector<CellProblem> problems = saveProblems(records.at(k));
        if (!problems.isEmpty())
            refused.append({ k, std::move(problems) });
    }
    return refused;
}

// Cells marked as problems are written as the file can hold them. A cell that reads back as it is
// (a type outside the list) is kept, not changed; a text Open could not read as UTF-8 shows the same
// but no longer holds the file's bytes, and so counts.
QVector<ChipDocument::SavedCell> ChipDocument::cellsSavedOtherwise(const QVector<chip_data> &records) const
{
    QVector<SavedCell> cells;
    if (m_model->problemCount() == 0)
        return cells;
    for (int k = 0; k < records.size(); ++k) {
        chip_data saved;
        bool savedKnown = false;
        for (int c = 0; c < ColumnCount; ++c) {
            if (!m_model->cellHasProblem(k, c))
                continue;
            if (!savedKnown) {
                saved = savedForm(records.at(k));
                savedKnown = true;
            }
            const QString &text = records.at(k).column(c);
            if (saved.column(c) == text && !text.contains(QChar::ReplacementCharacter))
                continue;
            cells.append({ k, c, text, saved.column(c) });
        }
    }
    return cells;
}

bool ChipDocument::save(const QString &fileName, QVector<chip_data> *records,
                        const QVector<SavedCell> &takeSaved)
{
    const QByteArray bytes = encodeDatabase(*records);
    if (!write(fileName, bytes))
        return false;
    if (!takeSaved.isEmpty()) {
        m_undo->beginMacro(tr("Save anyway"));
        for (const SavedCell &cell : takeSaved) {
            m_undo->push(new CellEditCommand(m_model, nullptr, m_model->index(cell.row, cell.column),
                                             cell.shown, cell.saved));
            (*records)[cell.row].column(cell.column) = cell.saved;
        }
        m_undo->endMacro();
    }
    m_kind = Kind::Database;
    m_undo->setClean();
    setFileName(fileName);
    emit saved(fileName, stampOf(fileName, bytes));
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

FileStamp ChipDocument::stampOf(const QString &fileName, const QByteArray &bytes)
{
    const QFileInfo info(fileName);
    FileStamp stamp;
    stamp.size = bytes.size();
    stamp.modified = info.lastModified();
    stamp.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    return stamp;
}
