// SPDX-License-Identifier: GPL-3.0-or-later
// The filter bar under the table: only the rows that contain a text, in any column or in one,
// show. The others are hidden in the view alone: the table keeps every row, so Save and the
// exports write them all, and the row labels keep their record numbers.
#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QTableView *view, QWidget *parent = nullptr);

    // Shows the bar with the focus in its text field.
    void open();
    // Hides the bar, shows every row again and gives the focus back to the table.
    void close();
    QString text() const;
    void setText(const QString &text);
    // The column searched, -1 for any.
    int column() const;
    void setColumn(int column);
    // A text is given, so rows may be hidden.
    bool isFiltering() const;
    int shownRows() const { return m_shown; }
    // Shows a row the filter hides, until the filter is applied again, and counts it.
    void showRow(int row);

signals:
    // The rows that show, of all the table's rows, after the filter changed or the rows did.
    void filtered(int shown, int total);

public slots:
    // Hides every row without the text and shows every row with it. Rows added since, or edited so
    // that they no longer hold the text, show until the filter is applied again.
    void apply();

private:
    void watchModel();
    void recount();

    QTableView *m_view;
    QLineEdit *m_edit;
    QComboBox *m_column;
    QToolButton *m_close;
    QPointer<QAbstractItemModel> m_watched;
    int m_shown = 0;
};
