// SPDX-License-Identifier: GPL-3.0-or-later
// The hint drawn in the middle of a table that shows no rows: what to do first, as the keys of the
// commands that do it.
#pragma once

#include <QLabel>

class QAbstractScrollArea;

class EmptyTableHint : public QLabel {
    Q_OBJECT
public:
    // The hint lies over the view's viewport and follows its size; mouse clicks go through it.
    explicit EmptyTableHint(QAbstractScrollArea *view);

    // Before any table is open (hasTable false) the hint says how to open or start one, over an
    // empty table how to fill it; it hides while the table shows rows. The texts are given the
    // commands' shortcuts as they are now.
    void showFor(bool hasTable, int rows, const QString &openText, const QString &emptyText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QAbstractScrollArea *m_view;
};
