// The drop-down column editors: a combo box of fixed items for the Type, Block size, EEPROM pages
// and VCC columns. One shared base holds the item list; the named classes only give their items.
#pragma once

#include <QItemDelegate>
#include <QStringList>

class chComboDelegate : public QItemDelegate {
    Q_OBJECT
public:
    chComboDelegate(const QStringList &items, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    const QStringList &items() const { return m_items; }
    // The width the editor needs to show its longest item whole, in the view's font.
    int editorWidth(const QWidget *view) const;

private:
    QStringList m_items;
};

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
