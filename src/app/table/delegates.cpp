// SPDX-License-Identifier: GPL-3.0-or-later
// The cell editors.
#include "table/delegates.h"

#include "chip_format.h"
#include "table/cell_marks.h"
#include "table/column_help.h"
#include "table/maker_names.h"

#include <QComboBox>
#include <QLineEdit>

// Both delegates' setModelData end up here. The typed text is brought into its field's form,
// written with a single setData, and only then described for the status bar.
QString storeTypedText(QAbstractItemModel *model, const QModelIndex &index, const QString &typed)
{
    // Enter on an editor nobody changed leaves the cell exactly as it was: no write, no step.
    if (typed == model->data(index, Qt::EditRole).toString())
        return QString();
    const QString stored = ChipFormat::typedCellText(index.column(), typed);
    model->setData(index, stored, Qt::EditRole);
    // The problem is read after the write, so that it belongs to the text the cell holds now and
    // not to the one it replaced.
    return typedTextMessage(index.column(), typed, stored,
                            model->data(index, CellMarks::ProblemTextRole).toString());
}

// A changed text takes precedence: when stored differs from typed, only the change is told and the
// problem is left out of the message.
QString typedTextMessage(int column, const QString &typed, const QString &stored, const QString &problem)
{
    const QString name = shownColumnName(column);
    // All three texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a typed "%3" would itself be taken for a place to fill.
    if (stored != typed)
        return chComboDelegate::tr("%1: %2 stored as %3").arg(name, typed, stored);
    // A text kept as typed is said to be so when it is marked, with why.
    if (problem.isEmpty())
        return QString();
    return chComboDelegate::tr("%1: \"%2\" kept as typed and marked: %3").arg(name, typed, problem);
}

chComboDelegate::chComboDelegate(const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent), m_items(items)
{
}

QWidget *chComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    editor->setEditable(true);
    // Completion would turn a typed "25" into "256" behind the user's back.
    editor->setCompleter(nullptr);
    // Without this, Return would add the typed text to the editor's list as a new item.
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->addItems(m_items);
    return editor;
}

void chComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.model()->data(index, Qt::EditRole).toString();
    // findText gives -1 for a text outside the list, which clears the edit field; the comparison
    // below then sees the difference and puts the cell's text in.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // A text that is not in the list is shown as it is, not as an empty editor.
    if (combo->currentText() != text)
        combo->setEditText(text);
    // Typing replaces the text, as in the line edit of the other columns.
    combo->lineEdit()->selectAll();
}

void chComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // The same comparison as in storeTypedText, made here to hold back the signal: closing an
    // unchanged editor emits nothing, while a changed text emits even an empty message. The cell
    // is already written when the signal goes out.
    if (combo->currentText() != model->data(index, Qt::EditRole).toString())
        emit typedTextStored(storeTypedText(model, index, combo->currentText()));
}

void chComboDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    // The editor covers the whole cell, not just the part the style gives to the text.
    editor->setGeometry(option.rect);
}

void chComboDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    // The order matters: frame and marks are drawn after the base's painting, which would
    // otherwise cover them. Only the base gets the option without the focus fill; the other two
    // get it as the view passed it.
    QStyledItemDelegate::paint(painter, CellMarks::withoutFocusFill(option), index);
    CellMarks::paintCurrentFrame(painter, option);
    CellMarks::paintMarks(painter, option, index);
}

int chComboDelegate::editorWidth(const QWidget *view) const
{
    // A combo box that has not been shown yet asks for less room than it takes once it shows its
    // items; the probe measures them as a shown editor does.
    QComboBox probe;
    // The probe has no parent to take a font from, so the view's is set by hand; otherwise the
    // width would be that of another font.
    probe.setFont(view->font());
    probe.setEditable(true);
    probe.addItems(m_items);
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return probe.sizeHint().width();
}

// The choices are read once, at construction, and kept by the base; its editors and editorWidth
// both work from that list.
chTypeDelegate::chTypeDelegate(QObject *parent)
    : chComboDelegate(ChipFormat::columnChoices(ChipFormat::ColType), parent)
{
}

chBlSizeDelegate::chBlSizeDelegate(QObject *parent)
    : chComboDelegate(ChipFormat::columnChoices(ChipFormat::ColBlockSize), parent)
{
}

chPagesDelegate::chPagesDelegate(QObject *parent)
    : chComboDelegate(ChipFormat::columnChoices(ChipFormat::ColEepromPages), parent)
{
}

chVCCDelegate::chVCCDelegate(QObject *parent)
    : chComboDelegate(ChipFormat::columnChoices(ChipFormat::ColVcc), parent)
{
}

chTextDelegate::chTextDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QWidget *chTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    // The cast gives null when the base made some other kind of editor, which then goes without a
    // completer.
    if (line && index.column() == ChipFormat::ColManuf)
        line->setCompleter(manufacturerCompleter(index.model(), line));
    return editor;
}

void chTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, CellMarks::withoutFocusFill(option), index);
    CellMarks::paintCurrentFrame(painter, option);
    CellMarks::paintMarks(painter, option, index);
}

void chTextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // An editor that is not a line edit is stored by the base class, without the field's form and
    // without a message.
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (line->text() != model->data(index, Qt::EditRole).toString())
        emit typedTextStored(storeTypedText(model, index, line->text()));
}

void installColumnEditors(QAbstractItemView *view, QObject *owner,
                          const std::function<void(const QString &)> &showStored)
{
    // One delegate of each kind serves all columns that name it. They are held as base class
    // pointers so that the braced list in the loop below has a single element type.
    chComboDelegate *const type = new chTypeDelegate(owner);
    chComboDelegate *const blockSize = new chBlSizeDelegate(owner);
    chComboDelegate *const pages = new chPagesDelegate(owner);
    chComboDelegate *const vcc = new chVCCDelegate(owner);
    auto *text = new chTextDelegate(owner);
    for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
        chComboDelegate *combo = nullptr;
        switch (ChipFormat::columnTable[c].editor) {
        case ChipFormat::Editor::TypeList:
            combo = type;
            break;
        case ChipFormat::Editor::BlockSizeList:
            combo = blockSize;
            break;
        case ChipFormat::Editor::PagesList:
            combo = pages;
            break;
        case ChipFormat::Editor::VccList:
            combo = vcc;
            break;
        case ChipFormat::Editor::Text:
            // This continues the column loop, not just the switch: a text column gets no delegate
            // of its own and falls back to the view's, set below.
            continue;
        }
        view->setItemDelegateForColumn(c, combo);
    }
    // The view does not take ownership of its delegates; the owner, as their parent, deletes them.
    view->setItemDelegate(text);
    // Connected once per delegate and not once per column, as a delegate shared by two columns
    // would otherwise report each text twice. With the owner as context, the connections end when
    // it is destroyed.
    for (chComboDelegate *combo : { type, blockSize, pages, vcc })
        QObject::connect(combo, &chComboDelegate::typedTextStored, owner, showStored);
    QObject::connect(text, &chTextDelegate::typedTextStored, owner, showStored);
}
