// SPDX-License-Identifier: GPL-3.0-or-later
// The dock that lists how the open table differs from another database, grouped as Added, Removed
// and Changed (and Moved and Duplicate keys when there are any), each line as chipdb diff prints it;
// or the conflicts of a three-way merge, as one Conflicts group of the lines chipdb merge3 prints.
#pragma once

#include "chip_diff.h"

#include <QDockWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CompareDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CompareDock(QWidget *parent = nullptr);

    // Lists the comparison of the table's rows (A) with the rows of the file (B).
    void showComparison(const QString &fileName, const ChipDiff::Comparison &comparison,
                        const QVector<chip_data> &table, const QVector<chip_data> &other);
    void clear();
    // The comparison's counts, and when only the order differs, that it does.
    static QString summaryText(const ChipDiff::Comparison &comparison);

    // Lists the conflicts of a merge, one line each; rows: the table row each names (-1: none).
    void showConflicts(const QString &title, const QString &summary, const QStringList &lines,
                       const QVector<int> &rows);
    // Another text and row for a listed conflict, and another summary.
    void updateConflict(int conflict, const QString &line, int row);
    void setSummary(const QString &summary);
    // A widget under the list, such as the panel that resolves the chosen conflict.
    void addPanel(QWidget *panel);

signals:
    // A double click on an entry: the table row it names, or for a row only in the file, the row
    // a merge would put it after (-1: at the end); inTable tells the two apart.
    void rowActivated(int row, bool inTable, const QString &entry);
    // A listed conflict became the current entry.
    void conflictChosen(int conflict);

private:
    void onItemActivated(QTreeWidgetItem *item);

    QLabel *m_summary;
    QTreeWidget *m_list;
    QTreeWidgetItem *m_conflicts = nullptr;
};
