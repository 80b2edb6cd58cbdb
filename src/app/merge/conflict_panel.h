// SPDX-License-Identifier: GPL-3.0-or-later
// The panel under the list of a merge's conflicts: the chosen conflict's texts of base, ours and
// theirs side by side, as the Merge dialog shows two versions, and the buttons that pick one of
// them or a typed text.
#pragma once

#include "merge/merge_choice.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class ConflictPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConflictPanel(QWidget *parent = nullptr);

    // Shows a conflict: its line, the columns with the texts of each side (the marked ones in
    // bold), the side that deleted the row (Unresolved for none), and the choices it offers.
    void showConflict(const QString &line, const QVector<int> &columns, const QVector<int> &marked,
                      const QStringList &base, const QStringList &ours, const QStringList &theirs,
                      MergeChoice deleted, bool offersBase, bool offersTyped, const QString &typed);
    void showNothing();

signals:
    void chosen(MergeChoice choice, const QString &typed);

private:
    QLabel *m_line;
    QTreeWidget *m_view;
    QPushButton *m_base;
    QPushButton *m_ours;
    QPushButton *m_theirs;
    QLineEdit *m_typed;
    QPushButton *m_useTyped;
};
