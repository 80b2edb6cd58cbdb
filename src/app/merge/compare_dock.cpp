// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison dock.
#include "merge/compare_dock.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data kept on the list's items. RowRole holds a row number and InTableRole says whether it counts
// in the table or in the file. ConflictRole is the conflict's number, and GroupRole the entry kind
// of a comparison's heading.
enum Role { RowRole = Qt::UserRole + 1, InTableRole, ConflictRole, GroupRole };

} // namespace

CompareDock::CompareDock(QWidget *parent) : QDockWidget(parent)
{
    // QMainWindow saves and restores a dock's place under its object name, so a change here loses
    // the saved place.
    setObjectName(QStringLiteral("compareDock"));
    setWindowTitle(tr("Comparison"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("compareSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The mark of a list the table has moved away from, and the button that makes it anew.
    m_outOfDate = new QWidget(body);
    m_outOfDate->setObjectName(QStringLiteral("compareOutOfDate"));
    auto *outOfDateLayout = new QHBoxLayout(m_outOfDate);
    outOfDateLayout->setContentsMargins(0, 0, 0, 0);
    auto *outOfDateText
        = new QLabel(tr("Out of date: the table changed since this list was made."), m_outOfDate);
    outOfDateText->setWordWrap(true);
    auto *refresh = new QPushButton(tr("&Refresh"), m_outOfDate);
    refresh->setObjectName(QStringLiteral("compareRefreshButton"));
    outOfDateLayout->addWidget(outOfDateText, 1);
    outOfDateLayout->addWidget(refresh);
    m_outOfDate->hide();
    connect(refresh, &QPushButton::clicked, this, &CompareDock::refreshRequested);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("compareList"));
    m_list->setHeaderHidden(true);
    m_list->setUniformRowHeights(true);
    m_list->setToolTip(tr("Double-click an entry to select its row in the table"));
    layout->addWidget(m_summary);
    layout->addWidget(m_outOfDate);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QTreeWidget::itemActivated, this, &CompareDock::onItemActivated);
    // The middle test matters: a heading has no parent, and m_conflicts is null while a comparison
    // is shown, so without it two nulls would match and a heading would pass for a conflict.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent() && item->parent() == m_conflicts)
            emit conflictChosen(item->data(0, ConflictRole).toInt());
    });
}

void CompareDock::showConflicts(const QString &title, const QString &summary, const QStringList &lines,
                                const QVector<int> &rows)
{
    // Drops the former list and resets the comparison flag, so showsComparison() is false while
    // conflicts are listed.
    clear();
    setWindowTitle(title);
    m_summary->setText(summary);
    m_conflicts = new QTreeWidgetItem(m_list, { tr("Conflicts (%1)").arg(lines.size()) });
    QList<QTreeWidgetItem *> items;
    for (int k = 0; k < lines.size(); ++k) {
        auto *item = new QTreeWidgetItem({ lines.at(k) });
        // A rows list shorter than lines gives -1, no row, for the rest.
        item->setData(0, RowRole, rows.value(k, -1));
        item->setData(0, InTableRole, true);
        // The number is also the item's position under the heading, by which updateConflict()
        // finds it; the children must stay in this order.
        item->setData(0, ConflictRole, k);
        items.append(item);
    }
    m_conflicts->addChildren(items);
    m_conflicts->setExpanded(true);
}

// Does nothing when no conflicts are listed or the number is out of range, as child() then returns
// null. The item itself stays, so the selection and its conflict number do too.
void CompareDock::updateConflict(int conflict, const QString &line, int row)
{
    QTreeWidgetItem *item = m_conflicts ? m_conflicts->child(conflict) : nullptr;
    if (!item)
        return;
    item->setText(0, line);
    item->setData(0, RowRole, row);
}

void CompareDock::setSummary(const QString &summary)
{
    m_summary->setText(summary);
}

// The layout makes the panel a child of the dock's body. It stays there when clear() empties the
// list.
void CompareDock::addPanel(QWidget *panel)
{
    widget()->layout()->addWidget(panel);
}

void CompareDock::clear()
{
    // Reset before m_list->clear() deletes the items, so the handler of the current item never
    // compares against a deleted heading.
    m_conflicts = nullptr;
    m_showsComparison = false;
    m_outOfDate->hide();
    m_list->clear();
    m_summary->clear();
}

void CompareDock::setOutOfDate(bool outOfDate)
{
    m_outOfDate->setVisible(outOfDate);
}

// Asks isHidden(), not isVisible(): the latter is also false when the dock itself is closed,
// though the mark is set.
bool CompareDock::isOutOfDate() const
{
    return !m_outOfDate->isHidden();
}

void CompareDock::showComparison(const QString &fileName, const ChipDiff::Comparison &c,
                                 const QVector<chip_data> &file, const QVector<chip_data> &table)
{
    using ChipDiff::Entry;
    // Groups that the user opened or closed stay so when the list is made anew after an edit.
    QVector<int> closedGroups;
    // Only a new list for the same file takes over the closed groups. This has to run before
    // clear(), which deletes the groups and resets m_showsComparison.
    const bool again = m_showsComparison && m_fileName == fileName;
    for (int i = 0; again && i < m_list->topLevelItemCount(); ++i) {
        if (!m_list->topLevelItem(i)->isExpanded())
            closedGroups.append(m_list->topLevelItem(i)->data(0, GroupRole).toInt());
    }
    clear();
    m_showsComparison = true;
    m_fileName = fileName;
    const QString name = QFileInfo(fileName).fileName();
    setWindowTitle(tr("Comparison with %1").arg(name));
    m_summary->setText(tr("Changes from %1 to this table: %2").arg(name, summaryText(c, fileName)));

    // In this direction a row only in the table is an Added entry, a row only in the file a
    // Removed one, and a changed cell goes from the file's text to the table's.
    auto makeGroup = [this](int kind, const QString &text) {
        // Giving m_list as parent appends the group at once, so groups appear in the order they
        // are made. The kind is stored because the caption holds a count and cannot identify the
        // group from one list to the next.
        auto *group = new QTreeWidgetItem(m_list, { text });
        group->setData(0, GroupRole, kind);
        return group;
    };
    // These three groups are made even when their count is zero; the further ones only when they
    // have something to show.
    auto *onlyInTable = makeGroup(Entry::Added, tr("Only in this table (%1)").arg(c.added));
    auto *onlyInFile = makeGroup(Entry::Removed, tr("Only in %1 (%2)").arg(name).arg(c.removed));
    auto *changed = makeGroup(Entry::Changed, tr("Changed: file -> table (%1)").arg(c.changed));
    QTreeWidgetItem *moved = c.moved > 0 ? makeGroup(Entry::Moved, tr("Moved (%1)").arg(c.moved)) : nullptr;
    QTreeWidgetItem *duplicates = c.duplicateKeys > 0
        ? makeGroup(Entry::DuplicateKey, tr("Duplicate keys (%1)").arg(c.duplicateKeys))
        : nullptr;
    QTreeWidgetItem *respelled = c.respelled > 0
        ? makeGroup(Entry::Respelled, tr("Same value, other spelling (%1)").arg(c.respelled))
        : nullptr;

    QList<QTreeWidgetItem *> tableItems, fileItems, changedItems, movedItems, duplicateItems, respelledItems;
    // The file is the first side of the comparison and the table the second, so e.a is a row of
    // the file and e.b a row of the table. Items are gathered per group first and then added in
    // one call each.
    for (const Entry &e : c.entries) {
        QList<QTreeWidgetItem *> *group = nullptr;
        int row = e.b;
        bool inTable = true;
        switch (e.kind) {
        case Entry::Added:
            group = &tableItems;
            break;
        case Entry::Removed:
            group = &fileItems;
            // A removed row exists in the file alone, so its item names the file's row and says so
            // through InTableRole.
            row = e.a;
            inTable = false;
            break;
        case Entry::Changed:
            group = &changedItems;
            break;
        case Entry::DuplicateKey:
            group = &duplicateItems;
            // A duplicate key with no table row was found in the file, and its item points there
            // instead.
            if (e.b < 0) {
                row = e.a;
                inTable = false;
            }
            break;
        case Entry::Moved:
            group = &movedItems;
            break;
        case Entry::Respelled:
            group = &respelledItems;
            break;
        }
        // One entry may print as several lines. Each becomes an item with the same row, so
        // activating any of them leads to that row.
        for (const QString &line : ChipDiff::entryLines(e, file, table)) {
            auto *item = new QTreeWidgetItem({ line });
            item->setData(0, RowRole, row);
            item->setData(0, InTableRole, inTable);
            group->append(item);
        }
    }
    onlyInTable->addChildren(tableItems);
    onlyInFile->addChildren(fileItems);
    changed->addChildren(changedItems);
    // The pointer is null when the group was not made because its count was zero.
    if (moved)
        moved->addChildren(movedItems);
    if (duplicates)
        duplicates->addChildren(duplicateItems);
    if (respelled)
        respelled->addChildren(respelledItems);
    // Short lists open; a long one stays closed until asked, so the dock opens at once.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        // The children must be in place by now, as childCount() decides. It counts lines, not
        // entries: a group of 500 opens, one of 501 stays closed, and so does one noted in
        // closedGroups.
        QTreeWidgetItem *group = m_list->topLevelItem(i);
        group->setExpanded(group->childCount() <= 500
                           && !closedGroups.contains(group->data(0, GroupRole).toInt()));
    }
}

QString CompareDock::summaryText(const ChipDiff::Comparison &c, const QString &fileName)
{
    QString counts = tr("%1 only in this table, %2 only in %3, %4 changed, %5 unchanged")
                         .arg(c.added)
                         .arg(c.removed)
                         .arg(QFileInfo(fileName).fileName())
                         .arg(c.changed)
                         .arg(c.unchanged);
    // Moves are mentioned whenever the order was compared, even if none were found, giving for
    // example "3 only in this table, 1 only in old.Dat, 2 changed, 40 unchanged, 0 moved". Other
    // spellings appear only when there are some.
    if (c.orderChecked)
        counts = tr("%1, %2 moved").arg(counts).arg(c.moved);
    if (c.respelled > 0)
        counts = tr("%1, %2 in other spellings").arg(counts).arg(c.respelled);
    return c.sameButOrder()
        ? tr("%1; the table and the file differ only in the order of their rows").arg(counts)
        : counts;
}

// Group headings have no parent and name no row, so activating one emits nothing. The row passed
// on can be -1, for a conflict that names none.
void CompareDock::onItemActivated(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return;
    emit rowActivated(item->data(0, RowRole).toInt(), item->data(0, InTableRole).toBool(), item->text(0));
}
