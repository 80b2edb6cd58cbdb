// SPDX-License-Identifier: GPL-3.0-or-later
// The replace bar under the table (Ctrl+H): what to find and what to put instead, in one column or
// all, as the whole cell's text or a part of it, with or without letter case. Replace writes the
// current cell when it matches and goes to the next match; Replace all writes every match at once.
// The bar only works out which cells change; the window makes the step.
#pragma once

#include "commands/cell_texts_command.h"

#include <QWidget>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Replace {

struct Options {
    QString find;
    QString replacement;
    int column = -1; // -1: every column
    bool wholeCell = false;
    bool matchCase = false;
};

// Whether text matches, and the text it becomes (every match in it replaced, or the whole text).
bool matches(const QString &text, int column, const Options &o);
QString replaced(const QString &text, const Options &o);

} // namespace Replace

class ReplaceBar : public QWidget {
    Q_OBJECT
public:
    explicit ReplaceBar(QAbstractItemView *view, QWidget *parent = nullptr);

    // Shows the bar with the focus in its Find field, holding text when it is given.
    void open(const QString &text = QString());
    void close();
    Replace::Options options() const;

public slots:
    void replaceOne();
    void replaceAll();
    // Goes to the next cell that matches, after the current one, wrapping around; false when none.
    bool findNext();

signals:
    // These cells take their new texts as one step; all: it was Replace all.
    void replacing(const QVector<CellTextsCommand::Cell> &cells, bool all);
    // Nothing matched: there is nothing to replace.
    void noMatch(const QString &find);

private:
    QAbstractItemView *m_view;
    QLineEdit *m_find;
    QLineEdit *m_replacement;
    QComboBox *m_column;
    QCheckBox *m_wholeCell;
    QCheckBox *m_matchCase;
    QPushButton *m_replace;
    QPushButton *m_replaceAll;
    QToolButton *m_close;
};
