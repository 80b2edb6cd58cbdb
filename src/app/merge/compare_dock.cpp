// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison dock.
#include "merge/compare_dock.h"

#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Role { RowRole = Qt::UserRole + 1, InTableRole, ConflictRole };

} // namespace

CompareDock::CompareDock(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("compareDock"));
    setWindowTitle(tr("Comparison"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("compareSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("compareList"));
    m_list->setHeaderHidden(true);
    m_list->setUniformRowHeights(true);
    m_list->setToolTip(tr("Double-click an entry to select its row in the table"));
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QTreeWidget::itemActivated, this, &CompareDock::onItemActivated);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent() && item->parent() == m_conflicts)
            emit conflictChosen(item->data(0, ConflictRole).toInt());
    });
}

void CompareDock::showConflicts(const QString &title, const QString &summary, const QStringList &lines,
                                const QVector<int> &rows)
{
    clear();
    setWindowTitle(title);
    m_summary->setText(summary);
    m_conflicts = new QTreeWidgetItem(m_list, { tr("Conflicts (%1)").arg(lines.size()) });
    QList<QTreeWidgetItem *> items;
    for (int k = 0; k < lines.size(); ++k) {
        auto *item = new QTreeWidgetItem({ lines.at(k) });
        item->setData(0, RowRole, rows.value(k, -1));
        item->setData(0, InTableRole, true);
        item->setData(0, ConflictRole, k);
        items.append(item);
    }
    m_conflicts->addChildren(items);
    m_conflicts->setExpanded(true);
}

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

void CompareDock::addPanel(QWidget *panel)
{
    widget()->layout()->addWidget(panel);
}

void CompareDock::clear()
{
    m_conflicts = nullptr;
    m_list->clear();
    m_summary->clear();
}

void CompareDock::showComparison(const QString &fileName, const ChipDiff::Comparison &c,
                                 const QVector<chip_data> &table, const QVector<chip_data> &other)
{
    using ChipDiff::Entry;
    clear();
    const QString name = QFileInfo(fileName).fileName();
    setWindowTitle(tr("Comparison with %1").arg(name));
    m_summary->setText(tr("This table against %1: %2").arg(name, summaryText(c)));

    // The row of the table a row only in the file would follow after a merge (-1: the end).
    QVector<int> anchorOf(other.size(), -1);
    const ChipDiff::MergePlan plan = ChipDiff::planMerge(c);
    for (int k = 0; k < plan.otherRows.size(); ++k)
        anchorOf[plan.otherRows.at(k)] = plan.after.at(k);

    auto *added = new QTreeWidgetItem(m_list, { tr("Added (%1)").arg(c.added) });
    auto *removed = new QTreeWidgetItem(m_list, { tr("Removed (%1)").arg(c.removed) });
    auto *changed = new QTreeWidgetItem(m_list, { tr("Changed (%1)").arg(c.changed) });
    QTreeWidgetItem *moved = nullptr;
    if (c.moved > 0)
        moved = new QTreeWidgetItem(m_list, { tr("Moved (%1)").arg(c.moved) });
    QTreeWidgetItem *duplicates = nullptr;
    if (c.duplicateKeys > 0)
        duplicates = new QTreeWidgetItem(m_list, { tr("Duplicate keys (%1)").arg(c.duplicateKeys) });

    QTreeWidgetItem *respelled = nullptr;
    if (c.respelled > 0)
        respelled = new QTreeWidgetItem(m_list, { tr("Same value, other spelling (%1)").arg(c.respelled) });

    QList<QTreeWidgetItem *> addedItems, removedItems, changedItems, movedItems, duplicateItems,
        respelledItems;
    for (const Entry &e : c.entries) {
        QList<QTreeWidgetItem *> *group = nullptr;
        int row = e.a;
        bool inTable = true;
        switch (e.kind) {
        case Entry::Added:
            group = &addedItems;
            row = anchorOf.at(e.b);
            inTable = false;
            break;
        case Entry::Removed:
            group = &removedItems;
            break;
        case Entry::Changed:
            group = &changedItems;
            break;
        case Entry::DuplicateKey:
            group = &duplicateItems;
            if (e.a < 0) {
                row = anchorOf.at(e.b);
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
        for (const QString &line : ChipDiff::entryLines(e, table, other)) {
            auto *item = new QTreeWidgetItem({ line });
            item->setData(0, RowRole, row);
            item->setData(0, InTableRole, inTable);
            group->append(item);
        }
    }
    added->addChildren(addedItems);
    removed->addChildren(removedItems);
    changed->addChildren(changedItems);
    if (moved)
        moved->addChildren(movedItems);
    if (duplicates)
        duplicates->addChildren(duplicateItems);
    if (respelled)
        respelled->addChildren(respelledItems);
    // Short lists open; a long one stays closed until asked, so the dock opens at once.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = m_list->topLevelItem(i);
        group->setExpanded(group->childCount() <= 500);
    }
}

QString CompareDock::summaryText(const ChipDiff::Comparison &c)
{
    const QString counts = ChipDiff::summary(c);
    return c.sameButOrder() ? tr("%1; the files differ only in the order of their rows").arg(counts) : counts;
}

void CompareDock::onItemActivated(QTreeWidgetItem *item)
{
    if (!item || !item->parent())
        return;
    emit rowActivated(item->data(0, RowRole).toInt(), item->data(0, InTableRole).toBool(), item->text(0));
}
