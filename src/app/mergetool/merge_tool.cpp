// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as git's merge tool.
#include "mergetool/merge_tool.h"

#include "commands/resolve_step.h"
#include "commands/table_commands.h"
#include "document/chip_document.h"
#include "file_reader.h"
#include "merge/compare_dock.h"
#include "merge/conflict_panel.h"
#include "table/change_tint.h"
#include "table/chip_table_model.h"
#include "table/chip_table_view.h"
#include "window/chip_editor.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QUndoStack>

#include <memory>
#include <utility>
#include <vector>

namespace {

// One bit for each column, the form ChangeTint::Row takes: with three columns it would be 7
// (binary 111). The type leaves room for 16 columns.
constexpr quint16 kAllColumns = (1u << ChipFormat::ColumnCount) - 1;

// The word used in a conflict's line and in the undo text. Unresolved has none and gives an empty
// string.
QString choiceName(MergeChoice choice)
{
    switch (choice) {
    case MergeChoice::Base:
        return MergeTool::tr("base");
    case MergeChoice::Ours:
        return MergeTool::tr("ours");
    case MergeChoice::Theirs:
        return MergeTool::tr("theirs");
    case MergeChoice::Typed:
        return MergeTool::tr("typed");
    case MergeChoice::Unresolved:
        break;
    }
    return QString();
}

} // namespace

// Finds the dock and the tint among the window's children, so the window must have made both
// before this object. They are used later without a test for null.
MergeTool::MergeTool(MainWindow *window)
    : QObject(window),
      m_window(window),
      m_model(window->chipModel()),
      m_undo(window->undoStack()),
      m_dock(window->findChild<CompareDock *>(QStringLiteral("compareDock"))),
      m_tint(window->findChild<ChangeTint *>())
{
    // The document says when the table was written to MERGED: a history that is clean again (an
    // undo back to the start, a Reload) wrote nothing.
    connect(window->document(), &ChipDocument::saved, this, [this](const QString &fileName) {
        // m_shown keeps out saves made before start has put a merge into the window, and the name
        // test keeps out saves to some other file.
        if (m_shown && fileName == m_merged)
            m_saved = true;
    });
    // Once MERGED is written, git waits for the window to close: the status bar and the dock say
    // so, after whatever Save itself said.
    connect(window->document(), &ChipDocument::saved, this, [this](const QString &fileName) {
        if (!m_shown)
            return;
        const QString text
            = tr("Saved %1. Close the window to return to git.").arg(QFileInfo(fileName).fileName());
        // Queued, so it runs when control is back in the event loop. The text is captured by value
        // because this handler has ended by then.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                m_window->statusBar()->showMessage(text);
                m_dock->setSummary(text);
            },
            Qt::QueuedConnection);
    });
}

MergeTool::~MergeTool() = default;

// Reads the three inputs, merges them and shows the result as the window's unsaved table, with one
// Item for each conflict. Each refusal tells the user why and returns false before showUnsaved, so
// the window's table is untouched by a start that fails.
bool MergeTool::start(const QString &base, const QString &local, const QString &remote, const QString &merged)
{
    // MERGED as git left it: the table is watched against these bytes, so that only another
    // program's change of them is told of.
    const FileIo::Stamp mergedAtStart = FileIo::Stamp::read(merged);
    const QVector<std::pair<QString, QVector<chip_data> *>> inputs { { base, &m_base },
                                                                     { local, &m_ours },
                                                                     { remote, &m_theirs } };
    for (const auto &input : inputs) {
        FileReader::Result read = FileReader::read(input.first, FileReader::Request());
        if (!read.ok()) {
            QMessageBox box(QMessageBox::Warning, tr("Warning"),
                            tr("Cannot merge: %1 cannot be read.").arg(QFileInfo(input.first).fileName()),
                            QMessageBox::Ok, m_window);
            box.setInformativeText(read.reason);
            box.exec();
            return false;
        }
        // Save writes a database: MERGED, which git keeps as LOCAL's kind, must be one.
        if (input.second == &m_ours && read.kind == FileReader::Kind::Csv) {
            QMessageBox box(QMessageBox::Warning, tr("Warning"),
                            tr("Cannot merge: %1 is a CSV file, and Save writes a chip database.")
                                .arg(QFileInfo(merged).fileName()),
                            QMessageBox::Ok, m_window);
            box.setInformativeText(tr("chipdb merge3 merges CSV files, and writes CSV."));
            box.exec();
            return false;
        }
        *input.second = read.rows;
    }
    // The members keep the three inputs after the merge: conflicts refer to their rows by index,
    // and line and sideTexts look the texts up there for as long as the panel is used.
    const ChipMerge3::Result result = ChipMerge3::merge3(m_base, m_ours, m_theirs);
    m_merged = merged;
    // A merged table larger than the readers take would be saved into a file nothing opens.
    const QString tooMany = FileReader::rowLimitProblem(result.rows.size());
    // An empty text means that the row count is within the limit.
    if (!tooMany.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Cannot merge: the merged table would hold %L1 rows.").arg(result.rows.size()),
                        QMessageBox::Ok, m_window);
        box.setInformativeText(tooMany + QLatin1Char(' ')
                               + tr("chipdb merge3 says the same and writes nothing."));
        box.exec();
        return false;
    }
    // Must come before the items are made: their indexes are taken from m_model and have to point
    // at the merged rows.
    m_window->document()->showUnsaved(merged, result.rows, mergedAtStart);
    m_window->setSaveInPlace(true);
    // Gives the window a function, not a number, so it gets the count as it stands when it asks.
    m_window->setUnresolvedConflicts([this] { return unresolvedCount(); });
    m_shown = true;

    // Where a row of THEIRS is in the table, for the place a row the table lacks goes to.
    QVector<int> rowOfTheirs(m_theirs.size(), -1);
    for (int r = 0; r < result.origins.size(); ++r) {
        if (result.origins.at(r).theirs >= 0)
            rowOfTheirs[result.origins.at(r).theirs] = r;
    }
    m_items.clear();
    m_items.reserve(result.conflicts.size());
    for (const ChipMerge3::Conflict &c : result.conflicts) {
        Item item;
        item.conflict = c;
        // A conflict with c.row below 0 has no row in the merged table; its index stays invalid,
        // and tableRow gives -1 for it.
        if (c.row >= 0)
            item.row = m_model->index(c.row, 0);
        // For a conflict without a row, walks up THEIRS from the row above it to the nearest one
        // that is in the table. With c.theirs = 5, row 4 absent and row 3 at table row 7, after
        // points at row 7, and resolve would insert at 8. If none is found, after stays invalid
        // and the row goes to the end.
        for (int t = c.theirs - 1; c.row < 0 && t >= 0; --t) {
            if (rowOfTheirs.at(t) >= 0) {
                item.after = m_model->index(rowOfTheirs.at(t), 0);
                break;
            }
        }
        m_items.append(item);
    }
    showConflicts();
    return true;
}

void MergeTool::showConflicts()
{
    // The panel is made once and kept. Connecting again on a later call would resolve a conflict
    // twice for one click.
    if (!m_panel) {
        m_panel = new ConflictPanel(m_dock);
        m_dock->addPanel(m_panel);
        connect(m_dock, &CompareDock::conflictChosen, this, &MergeTool::showItem);
        connect(m_panel, &ConflictPanel::chosen, this, [this](MergeChoice choice, const QString &typed) {
            // m_current is -1 until a conflict is chosen, so there is no item the choice could
            // apply to before that.
            if (m_current >= 0)
                resolve(m_current, choice, typed);
        });
    }
    QStringList lines;
    QVector<int> rows;
    // The place k in these lists is the conflict's number in m_items, the same that updateConflict
    // is given in refresh.
    for (int k = 0; k < m_items.size(); ++k) {
        lines << line(k);
        rows << tableRow(k);
    }
    m_dock->showConflicts(tr("Merge into %1").arg(QFileInfo(m_window->windowFilePath()).fileName()),
                          QString(), lines, rows);
    m_current = -1;
    m_panel->showNothing();
    m_dock->show();
    m_dock->raise();
    // Room for the table beside the list: a window smaller than that grows, within the screen.
    const QRect screen = m_window->screen()->availableGeometry();
    // An 800 by 600 window grows to 1000 by 700; a side that is already larger keeps its size
    // unless the screen is smaller. With a height of 700 the dock is then asked to take 280.
    if (m_window->height() < 700 || m_window->width() < 1000)
        m_window->resize(qMin(qMax(m_window->width(), 1000), screen.width()),
                         qMin(qMax(m_window->height(), 700), screen.height()));
    // The table keeps the larger part of the window, as it does beside a comparison.
    if (!m_dock->isFloating())
        m_window->resizeDocks({ m_dock }, { m_window->height() * 2 / 5 }, Qt::Vertical);
    refresh();
}

// The persistent index follows the row as others are inserted or removed above it, and turns
// invalid when the row itself is removed, which gives -1.
int MergeTool::tableRow(int item) const
{
    const QPersistentModelIndex &row = m_items.at(item).row;
    return row.isValid() ? row.row() : -1;
}

QString MergeTool::line(int item) const
{
    const Item &it = m_items.at(item);
    ChipMerge3::Conflict c = it.conflict;
    // Set on a copy: the conflict keeps the row of the first merge, while the line names the row's
    // place now.
    c.row = tableRow(item);
    QString text = ChipMerge3::conflictLine(c, m_base, m_ours, m_theirs);
    if (it.choice == MergeChoice::Typed)
        text += tr(" (resolved: typed \"%1\")").arg(it.typed);
    else if (it.choice != MergeChoice::Unresolved)
        text += tr(" (resolved: %1)").arg(choiceName(it.choice));
    return text;
}

int MergeTool::unresolvedCount() const
{
    int count = 0;
    for (const Item &it : m_items)
        count += it.choice == MergeChoice::Unresolved ? 1 : 0;
    return count;
}

// The one rule for what may be chosen: showItem enables Base and Typed by it, and resolve refuses
// what it denies. Base needs a row in the base file, and a typed text fits only a conflict of one
// cell. Unresolved is never offered, so going back to it takes an undo.
bool MergeTool::offers(int item, MergeChoice choice) const
{
    const ChipMerge3::Conflict &c = m_items.at(item).conflict;
    switch (choice) {
    case MergeChoice::Base:
        return c.base >= 0;
    case MergeChoice::Typed:
        return c.kind == ChipMerge3::Conflict::Cell;
    case MergeChoice::Ours:
    case MergeChoice::Theirs:
        return true;
    case MergeChoice::Unresolved:
        break;
    }
    return false;
}

// A side other than Base and Ours reads as theirs, so callers must not ask for Typed.
QStringList MergeTool::sideTexts(int item, MergeChoice side) const
{
    const ChipMerge3::Conflict &c = m_items.at(item).conflict;
    const QVector<chip_data> *list = side == MergeChoice::Base ? &m_base
        : side == MergeChoice::Ours                            ? &m_ours
                                                               : &m_theirs;
    const int row = side == MergeChoice::Base ? c.base : side == MergeChoice::Ours ? c.ours : c.theirs;
    // A side without the row gives one empty text per column, so callers may index the result by
    // any column.
    if (row < 0)
        return QVector<QString>(ChipFormat::ColumnCount).toList();
    return list->at(row).toColumns();
}

// Brings the dock, the frames, the summary and the panel in line with m_items. It runs after the
// list is first shown and after each settle, so undo and redo update the same things as a click.
void MergeTool::refresh()
{
    QVector<ChangeTint::Row> framed;
    for (int k = 0; k < m_items.size(); ++k) {
        const Item &it = m_items.at(k);
        m_dock->updateConflict(k, line(k), tableRow(k));
        // Frames mark what is still open: a resolved conflict loses its frame, and one without a
        // row in the table has nothing to frame.
        if (it.choice != MergeChoice::Unresolved || !it.row.isValid())
            continue;
        // A cell's conflict frames one cell, so column 3 gives 8 (binary 1000); a row's conflict
        // frames the whole row.
        const quint16 columns = it.conflict.kind == ChipMerge3::Conflict::Cell
            ? quint16(1u << it.conflict.column)
            : kAllColumns;
        framed.append({ it.row, columns });
    }
    m_tint->setRows(framed);
    const int left = unresolvedCount();
    m_dock->setSummary(tr("%1 of %2 conflicts left. Save writes %3.")
                           .arg(left)
                           .arg(m_items.size())
                           .arg(QFileInfo(m_window->windowFilePath()).fileName()));
    // The shown conflict may be the one just settled, so the panel is filled again with its new
    // line and typed text.
    if (m_current >= 0)
        showItem(m_current);
    emit itemsChanged();
}

void MergeTool::showItem(int item)
{
    // A number outside the list leaves the panel and m_current as they are.
    if (item < 0 || item >= m_items.size())
        return;
    m_current = item;
    const Item &it = m_items.at(item);
    QVector<int> columns;
    QVector<int> marked;
    // The cell in conflict goes first, ahead of the key columns, and is skipped when the loop
    // below reaches it.
    if (it.conflict.kind == ChipMerge3::Conflict::Cell) {
        columns << it.conflict.column;
        marked << it.conflict.column;
    }
    const QStringList base = sideTexts(item, MergeChoice::Base);
    const QStringList ours = sideTexts(item, MergeChoice::Ours);
    const QStringList theirs = sideTexts(item, MergeChoice::Theirs);
    // The side that deleted the row of a row's conflict shows no texts.
    const MergeChoice deleted = it.conflict.kind == ChipMerge3::Conflict::ChangedDeleted ? MergeChoice::Theirs
        : it.conflict.kind == ChipMerge3::Conflict::DeletedChanged                       ? MergeChoice::Ours
                                                                   : MergeChoice::Unresolved;
    // The row's key columns and every column where the sides differ; of a row's conflict, those the
    // side that kept the row changed are marked.
    for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
        if (columns.contains(c))
            continue;
        const bool differs = base.at(c) != ours.at(c) || ours.at(c) != theirs.at(c);
        if (c <= ChipFormat::ColName || differs)
            columns << c;
        // Compares base with the side that still has the row. If theirs deleted it, a column with
        // "A" in base and "B" in ours is marked; one with "A" in both is not, though it differs
        // from the empty text of theirs.
        if ((deleted == MergeChoice::Theirs && base.at(c) != ours.at(c))
            || (deleted == MergeChoice::Ours && base.at(c) != theirs.at(c)))
            marked << c;
    }
    m_panel->showConflict(line(item), columns, marked, base, ours, theirs, deleted,
                          offers(item, MergeChoice::Base), offers(item, MergeChoice::Typed), it.typed);
}

// Turns a choice into edits of the table and pushes them, with the change of the item's state, as
// one undo step. What is done depends on three things: whether the conflict is of a cell or a row,
// whether the table holds the row now, and whether the side taken deleted it.
void MergeTool::resolve(int item, MergeChoice choice, const QString &typed)
{
    if (item < 0 || item >= m_items.size() || !offers(item, choice))
        return;
    const Item &it = m_items.at(item);
    const int row = tableRow(item);
    const ChipMerge3::Conflict &c = it.conflict;
    // The row of this cell is gone from the table, so there is no cell to write to.
    if (c.kind == ChipMerge3::Conflict::Cell && row < 0)
        return;
    QItemSelectionModel *selection = m_window->findChild<ChipTableView *>()->selectionModel();
    const QString text = tr("Resolve conflict: %1").arg(choiceName(choice));
    // The side taken has the row's conflict without the row: that side deleted it.
    const bool deleted = (choice == MergeChoice::Theirs && c.kind == ChipMerge3::Conflict::ChangedDeleted)
        || (choice == MergeChoice::Ours && c.kind == ChipMerge3::Conflict::DeletedChanged);
    Resolution done { choice, typed, -1 };
    // Holds the choice made before, not simply Unresolved: undoing a change from ours to theirs
    // goes back to ours.
    Resolution undone { it.choice, it.typed, -1 };
    ResolveStep::Steps steps;
    if (c.kind == ChipMerge3::Conflict::Cell) {
        const QString after = choice == MergeChoice::Typed ? typed : sideTexts(item, choice).at(c.column);
        const QModelIndex cell = m_model->index(row, c.column);
        // The text to restore is read from the table, not from a side, because an earlier choice
        // or an edit may have changed the cell.
        steps.emplace_back(
            new CellEditCommand(m_model, selection, cell, m_model->text(row, c.column), after));
    } else if (row >= 0) {
        // The table holds the row: ours' version, or theirs' until theirs deleted it.
        if (deleted) {
            steps.emplace_back(new RemoveRowsCommand(text, m_model, selection, { row }));
            // Removing the row makes its persistent index invalid, and putting the row back does
            // not revive it. Undo therefore needs the row number to make a new index.
            undone.row = row;
        } else {
            const QStringList side = sideTexts(item, choice);
            for (int col = 0; col < ChipFormat::ColumnCount; ++col) {
                // Cells that already hold the side's text get no edit. If none differs, or a
                // deleted row is already absent, steps is empty and the push still records the
                // choice.
                if (m_model->text(row, col) != side.at(col))
                    steps.emplace_back(new CellEditCommand(m_model, selection, m_model->index(row, col),
                                                           m_model->text(row, col), side.at(col)));
            }
        }
    } else if (!deleted) {
        // The table lacks the row: taking a side that holds it puts it back after its row.
        const int at = it.after.isValid() ? it.after.row() + 1 : m_model->rowCount();
        steps.emplace_back(
            InsertRowsCommand::newRows(text, m_model, selection, { sideTexts(item, choice) }, at, true, {}));
        // The inserted row is new to the model, so settle makes the item's index from this number.
        // Undo needs none: taking the row out makes that index invalid again.
        done.row = at;
    }
    // push() runs the step's redo at once, so the item's state changes through settle and is not
    // set here. The step refers to the item by number, so m_items must keep its order while such
    // steps are on the stack.
    m_undo->push(new ResolveStep(text, std::move(steps), [this, item, done, undone](bool resolved) {
        settle(item, resolved ? done : undone);
    }));
}

// Records either end of a step, resolved or undone. A row of -1 means that the item's index is
// left alone. Any other row must already be in the table, or the index made from it would be
// invalid.
void MergeTool::settle(int item, const Resolution &resolution)
{
    Item &it = m_items[item];
    if (resolution.row >= 0)
        it.row = m_model->index(resolution.row, 0);
    it.choice = resolution.choice;
    it.typed = resolution.typed;
    // Last, because the lines, the frames and the count are worked out from the item's new state.
    refresh();
}
