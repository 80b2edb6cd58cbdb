// SPDX-License-Identifier: GPL-3.0-or-later
// The cell editors: a combo box of fixed items for the Type, Block size, EEPROM pages and VCC
// columns, and the line edit of every other column. Both keep what a cell holds and store what a
// user types in its field's form. One shared base holds the item list; the named classes only give
// their items.
#pragma once

#include <QAbstractItemView>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

// Stores text a user typed into a cell: nothing when it is the cell's own text, otherwise the text
// in its field's form, as one write. Returns the status message that says how a typed text was
// stored ("Size: 2097152 stored as 2 M"), or that it was kept as typed and why it is marked; empty
// when it was stored as typed and is fine, or not stored at all.
QString storeTypedText(QAbstractItemModel *model, const QModelIndex &index, const QString &typed);
// The status message of a typed text: how it was stored (stored differs from typed), or that it
// was kept as typed and why it is marked (problem, without the column's name); empty otherwise.
QString typedTextMessage(int column, const QString &typed, const QString &stored, const QString &problem);

// The editor is an editable combo box: it opens showing the cell's text whatever it is, the list
// offers quick picks, and a typed value is taken as it is typed, without completion.
class chComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    chComboDelegate(const QStringList &items, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // The base's painting, then the cell's marks: problem, hint and frame.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    const QStringList &items() const { return m_items; }
    // The width the editor needs to show its longest item whole, in the view's font.
    int editorWidth(const QWidget *view) const;

signals:
    // A typed text was taken; the message says how it was stored, empty when there is nothing to say
    // (the status bar is then cleared, so that no earlier word stays as if it were about this one).
    void typedTextStored(const QString &message) const;

private:
    QStringList m_items;
};

// The four list editors keep the program's established class names, the ch prefix included; each
// only gives its items.
class chTypeDelegate : public chComboDelegate {
    Q_OBJECT
public:
    explicit chTypeDelegate(QObject *parent);
};

class chBlSizeDelegate : public chComboDelegate {
    Q_OBJECT
public:
    explicit chBlSizeDelegate(QObject *parent);
};

class chPagesDelegate : public chComboDelegate {
    Q_OBJECT
public:
    explicit chPagesDelegate(QObject *parent);
};

class chVCCDelegate : public chComboDelegate {
    Q_OBJECT
public:
    explicit chVCCDelegate(QObject *parent);
};

// The view's own line edit for the free-text columns; what is typed is stored in the field's form.
// The Manufacture editor completes the makers' names the table holds.
class chTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit chTextDelegate(QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // The view's own painting, then the cell's marks: problem, hint and frame.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

signals:
    void typedTextStored(const QString &message) const;
};

// Installs the editors of a view's columns, children of their owner: the list editor the column
// table names for each list column, and the typed-text editor for every other. Each tells
// showStored how it stored a typed text.
void installColumnEditors(QAbstractItemView *view, QObject *owner,
                          const std::function<void(const QString &)> &showStored);
