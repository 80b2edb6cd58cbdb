// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as git's merge tool: the three-way merge of BASE, LOCAL (ours) and REMOTE (theirs)
// shown as a table that belongs to MERGED, its conflicts listed in the comparison dock with their
// cells framed, each resolved by taking base, ours or theirs, or by a typed text, as one undo step.
#pragma once

#include "chip_merge3.h"
#include "merge/merge_choice.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVector>

class ChangeTint;
class ChipTableModel;
class CompareDock;
class ConflictPanel;
class MainWindow;
class QUndoStack;

class MergeTool : public QObject {
    Q_OBJECT
public:
    // One conflict of the merge and how it stands in the table.
    struct Item {
        ChipMerge3::Conflict conflict; // as the merge found it; its rows are those of the inputs
        QPersistentModelIndex row; // column 0 of its row in the table; invalid while the table lacks it
        QPersistentModelIndex after; // a row the table lacks: the row it goes after when taken
        MergeChoice choice = MergeChoice::Unresolved;
        QString typed; // the text typed for a Typed choice
    };

    explicit MergeTool(MainWindow *window);
    ~MergeTool() override;

    // Reads the three files, merges them and shows the result as a table of merged, unsaved.
    // False, after a warning, when a file cannot be read.
    bool start(const QString &base, const QString &local, const QString &remote, const QString &merged);

    const QVector<Item> &items() const { return m_items; }
    // The line of a conflict as chipdb merge3 prints it, its row as the table now numbers it, and
    // how it was resolved.
    QString line(int item) const;
    // The choices a conflict offers: a row both sides added has no base.
    bool offers(int item, MergeChoice choice) const;
    // Resolves a conflict as one undo step; typed is the text of a Typed choice.
    void resolve(int item, MergeChoice choice, const QString &typed = QString());
    int unresolvedCount() const;
    // True once the table was saved to MERGED: what the exit status tells git.
    bool saved() const { return m_saved; }
    int exitStatus() const { return m_saved ? 0 : 1; }

    // The texts a conflict's side holds, one for each column (empty for a side without the row).
    QStringList sideTexts(int item, MergeChoice side) const;

signals:
    // A conflict was resolved, or its resolution taken back.
    void itemsChanged();

private:
    // What a conflict's undo step records when it is done or undone: the choice and its typed text,
    // and the table row the step put the conflict's row in (-1: none, its row stays as it is).
    struct Resolution {
        MergeChoice choice;
        QString typed;
        int row;
    };
    // Records a resolution, or takes it back, as the undo step of the resolution says.
    void settle(int item, const Resolution &resolution);
    void showConflicts();
    void refresh();
    void showItem(int item);
    int tableRow(int item) const;

    MainWindow *m_window;
    ChipTableModel *m_model;
    QUndoStack *m_undo;
    CompareDock *m_dock;
    ChangeTint *m_tint;
    ConflictPanel *m_panel = nullptr;
    QVector<chip_data> m_base;
    QVector<chip_data> m_ours;
    QVector<chip_data> m_theirs;
    QVector<Item> m_items;
    int m_current = -1;
    QString m_merged;
    bool m_shown = false; // the merged table is shown
    bool m_saved = false;
};
