// SPDX-License-Identifier: GPL-3.0-or-later
// The dock that lists how the open table differs from a database, as the changes from the file to
// the table, the way git diff shows what changed since a commit: the rows only in this table, the
// rows only in the file and the cells changed from the file's text to the table's (then Moved and
// Duplicate keys when there are any), each line as chipdb diff prints it; or the conflicts of a
// three-way merge, as one Conflicts group of the lines chipdb merge3 prints.
#pragma once

#include "chip_diff.h"

#include <QDockWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CompareDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CompareDock(QWidget *parent = nullptr);

    // Lists the changes from the file's rows to the table's; fileToTable is
    // ChipDiff::compare(file, table, true). Clears the out-of-date mark.
    void showComparison(const QString &fileName, const ChipDiff::Comparison &fileToTable,
                        const QVector<chip_data> &file, const QVector<chip_data> &table);
    // True while the dock lists a comparison (not a merge's conflicts, not nothing).
    bool showsComparison() const { return m_showsComparison; }
    void clear();
    // The comparison's counts with the two sides named, and when only the order differs, that it
    // does.
    static QString summaryText(const ChipDiff::Comparison &fileToTable, const QString &fileName);
    // Says that the table changed since the list was made, with a Refresh button; a new list clears
    // it.
    void setOutOfDate(bool outOfDate);
    bool isOutOfDate() const;

    // Lists the conflicts of a merge, one line each; rows: the table row each names (-1: none).
    void showConflicts(const QString &title, const QString &summary, const QStringList &lines,
                       const QVector<int> &rows);
    // Another text and row for a listed conflict, and another summary.
    void updateConflict(int conflict, const QString &line, int row);
    void setSummary(const QString &summary);
    // A widget under the list, such as the panel that resolves the chosen conflict.
    void addPanel(QWidget *panel);

signals:
    // A double click on an entry: the table row it names, or for a row only in the file, its row
    // in the file; inTable tells the two apart.
    void rowActivated(int row, bool inTable, const QString &entry);
    // Refresh was pressed on an out-of-date list.
    void refreshRequested();
    // A listed conflict became the current entry.
    void conflictChosen(int conflict);

private:
    void onItemActivated(QTreeWidgetItem *item);

    QLabel *m_summary;
    QWidget *m_outOfDate;
    QTreeWidget *m_list;
    QTreeWidgetItem *m_conflicts = nullptr;
    bool m_showsComparison = false;
    QString m_fileName; // of the comparison shown
};
