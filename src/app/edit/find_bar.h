// SPDX-License-Identifier: GPL-3.0-or-later
// The slim find bar under the table: typing moves the current cell to the next cell whose text
// contains the typed text, in any column, case-insensitive, wrapping around.
#pragma once

#include <QModelIndex>
#include <QWidget>

class ChipTableModel;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QToolButton;

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QAbstractItemView *view, QWidget *parent = nullptr);

    // Shows the bar with the focus in its text field.
    void open();
    // Hides the bar and gives the focus back to the table.
    void close();
    QString text() const;
    void setText(const QString &text);
    // The "n of m" label's text.
    QString countText() const;

public slots:
    void findNext();
    void findPrevious();

private:
    const ChipTableModel *table() const;
    void search(int step, bool includeCurrent);
    void showCount(const QModelIndex &found);

    QAbstractItemView *m_view;
    QLineEdit *m_edit;
    QLabel *m_count;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
};
