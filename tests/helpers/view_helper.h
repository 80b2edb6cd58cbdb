// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the real window in tests: its table view, model, actions and status bar found by their
// object names, commands run with their dialogs answered, and rows selected through the selection
// model or by clicking the row header as a person does.
#pragma once

#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace ViewHelper {

inline QTableView *view(MainWindow &w)
{
    return w.findChild<QTableView *>(QStringLiteral("tableView"));
}

// The model the view shows: none until the first Open.
inline QStandardItemModel *model(MainWindow &w)
{
    return qobject_cast<QStandardItemModel *>(view(w)->model());
}

inline QAction *action(MainWindow &w, const QString &name)
{
    return w.findChild<QAction *>(name);
}

inline QStatusBar *statusBar(MainWindow &w)
{
    return w.findChild<QStatusBar *>(QStringLiteral("statusBar"));
}

inline QString status(MainWindow &w)
{
    return statusBar(w)->currentMessage();
}

// The texts of a row, and of every row, as the model shows them.
inline QStringList rowTexts(const QAbstractItemModel *m, int row)
{
    QStringList texts;
    for (int c = 0; c < m->columnCount(); ++c)
        texts << m->index(row, c).data().toString();
    return texts;
}

inline QVector<QStringList> tableTexts(const QAbstractItemModel *m)
{
    QVector<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows.append(rowTexts(m, r));
    return rows;
}

// Triggers a command whose file dialog gets this path; true when every dialog came as queued.
inline bool run(MainWindow &w, const QString &actionName, Dialogs &d, const QString &path)
{
    d.acceptFile(path);
    QAction *a = action(w, actionName);
    if (!a)
        return false;
    a->trigger();
    return d.allAnswered() && d.unexpected == 0;
}

// Opens a database through the Open command; true when it came as queued and the table is shown.
inline bool open(MainWindow &w, Dialogs &d, const QString &path)
{
    return run(w, QStringLiteral("actionOpen"), d, path) && view(w)->model();
}

// Shows the window, makes it the active one and gives the table the keyboard focus.
inline bool showActive(MainWindow &w)
{
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    view(w)->setFocus();
    return true;
}

// A window with a database opened through Open, then shown, made the active window and its table
// given the keyboard focus (the closed file dialog was the active window until then, and shortcuts
// reach only the active one): the set-up of the tests that drive the table as a person does.
struct ActiveTable {
    MainWindow w;
    Dialogs d;
    QTableView *v = nullptr;
    ChipTableModel *m = nullptr;
    // The table's texts right after Open.
    QVector<QStringList> opened;

    // True when Open came with its dialogs as queued and the window became the active one.
    bool open(const QString &path)
    {
        if (!ViewHelper::open(w, d, path) || !showActive(w))
            return false;
        v = view(w);
        m = w.chipModel();
        opened = tableTexts(m);
        return true;
    }
};

// Selects whole rows one after another, as separate pieces in this order; the last is current.
inline void selectRows(QTableView *v, const QVector<int> &rows)
{
    QItemSelectionModel *sm = v->selectionModel();
    sm->clearSelection();
    for (int r : rows)
        sm->setCurrentIndex(v->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline void clickRowHeader(QTableView *v, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QHeaderView *header = v->verticalHeader();
    const QPoint at(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
}

// The one cell editor the view shows, or null when it shows none or more than one (which is a
// fault of its own).
inline QWidget *openEditor(QTableView *v)
{
    QWidget *editor = nullptr;
    for (QWidget *child : v->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        if (editor)
            return nullptr;
        editor = child;
    }
    return editor;
}

// Makes the cell current and opens its editor as a double click does; returns that editor.
inline QWidget *startEditing(QTableView *v, int row, int column)
{
    const QModelIndex index = v->model()->index(row, column);
    v->setCurrentIndex(index);
    v->edit(index);
    return openEditor(v);
}

inline QWidget *startEditing(MainWindow &w, int row, int column)
{
    return startEditing(view(w), row, column);
}

// Makes the cell current and presses F2 on the view, as a person starts editing; returns the one
// editor the view put up, or null.
inline QWidget *pressF2(MainWindow &w, int row, int column)
{
    QTableView *v = view(w);
    v->setFocus();
    v->setCurrentIndex(v->model()->index(row, column));
    QTest::keyClick(v, Qt::Key_F2);
    return openEditor(v);
}

// Types text into a cell after F2, over the text F2 leaves selected, and presses Enter; true once
// the editor has closed.
inline bool typeIntoCell(MainWindow &w, int row, int column, const QString &text)
{
    QPointer<QWidget> editor = pressF2(w, row, column);
    if (!editor)
        return false;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 100 && editor; ++i)
        QTest::qWait(10);
    return editor.isNull();
}

} // namespace ViewHelper
