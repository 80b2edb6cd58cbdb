// SPDX-License-Identifier: GPL-3.0-or-later
// The question before a merge: the rows that both the table and the file hold with other texts,
// both versions side by side, and for each row, or for all at once, which one to keep.
#pragma once

#include "chip_diff.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

class MergeDialog : public QDialog {
    Q_OBJECT
public:
    // changed: the Changed entries of the comparison of the table (A) with the file (B).
    MergeDialog(const QString &fileName, const QVector<ChipDiff::Entry> &changed,
                const QVector<chip_data> &table, const QVector<chip_data> &other, QWidget *parent = nullptr);

    // For each changed row, in the order given: true when the file's version is to be taken.
    QVector<bool> takeOther() const;
    // Picks one version for every row.
    void chooseAll(bool other);

private:
    void onItemChanged(QTreeWidgetItem *item, int column);

    QTreeWidget *m_list;
    bool m_updating = false;
};
