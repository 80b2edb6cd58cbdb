// The dock that lists how the open table differs from another database, grouped as Added, Removed
// and Changed (and Moved and Duplicate keys when there are any), each line as chipdb diff prints it.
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

signals:
    // A double click on an entry: the table row it names, or for a row only in the file, the row
    // a merge would put it after (-1: at the end); inTable tells the two apart.
    void rowActivated(int row, bool inTable, const QString &entry);

private:
    void onItemActivated(QTreeWidgetItem *item);

    QLabel *m_summary;
    QTreeWidget *m_list;
};
