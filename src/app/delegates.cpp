// The drop-down column editors.
#include "delegates.h"

#include "chip_format.h"

#include <QComboBox>

// Edits a cell through a combo box whose items are fixed when the delegate is made. The view has
// createEditor build the box, setEditorData pick the item equal to the cell's text, and
// setModelData write the chosen text back to the model. The derived classes differ only in the
// list they pass up.
chComboDelegate::chComboDelegate(const QStringList &items, QObject *parent)
    : QItemDelegate(parent), m_items(items)
{
}

QWidget *chComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    editor->addItems(m_items);
    return editor;
}

void chComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cast is unchecked, so the editor must be the QComboBox that createEditor made.
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.model()->data(index, Qt::EditRole).toString();
    // An unlisted text shows no item: committing then writes the empty text.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void chComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void chComboDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

int chComboDelegate::editorWidth(const QWidget *view) const
{
    // Measuring a throwaway box, never shown, counts the style's frame and arrow as well as the
    // text.
    QComboBox probe;
    probe.setFont(view->font());
    probe.addItems(m_items);
    return probe.sizeHint().width();
}

chTypeDelegate::chTypeDelegate(QObject *parent) : chComboDelegate(ChipFormat::chipTypes(), parent)
{
}

chBlSizeDelegate::chBlSizeDelegate(QObject *parent)
    : chComboDelegate({ "8", "16", "32", "64", "128", "256" }, parent)
{
}

// Cells are matched to these as whole texts, so "0x1" would not select "0x01".
chPagesDelegate::chPagesDelegate(QObject *parent)
    : chComboDelegate({ "0x00", "0x01", "0x02", "0x04" }, parent)
{
}

chVCCDelegate::chVCCDelegate(QObject *parent) : chComboDelegate({ "5.0 V", "3.3 V", "1.8 V" }, parent)
{
}
