// SPDX-License-Identifier: GPL-3.0-or-later
// The replace bar. It reads cell texts; the window writes the replaced ones as one step.
#include "edit/replace_bar.h"

#include "chip_format.h"
#include "edit/bar_keys.h"
#include "table/cell_walk.h"
#include "table/column_help.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Replace {

// An empty find text matches no cell. The test is needed because contains() holds for an empty
// string in every text, and a whole-cell compare would pick every empty cell. With find "25", the
// text "W25Q" matches as a part but not as a whole cell.
bool matches(const QString &text, int column, const Options &o)
{
    if (o.find.isEmpty() || (o.column >= 0 && column != o.column))
        return false;
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return o.wholeCell ? text.compare(o.find, cs) == 0 : text.contains(o.find, cs);
}

// Expects a text that matches() has accepted: in whole-cell mode it returns the replacement
// without looking at the text at all.
QString replaced(const QString &text, const Options &o)
{
    if (o.wholeCell)
        return o.replacement;
    // QString::replace() changes the string in place, hence the copy. It does not search again in
    // what it has put in, so "a" to "aa" turns "aba" into "aabaa" and ends there.
    QString out = text;
    return out.replace(o.find, o.replacement, o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace Replace

ReplaceBar::ReplaceBar(QAbstractItemView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("replaceBar"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("replaceFind"));
    m_find->setClearButtonEnabled(true);
    m_replacement = new QLineEdit(this);
    m_replacement->setObjectName(QStringLiteral("replaceWith"));
    m_replacement->setClearButtonEnabled(true);
    auto *findLabel = new QLabel(tr("F&ind:"), this);
    findLabel->setBuddy(m_find);
    auto *withLabel = new QLabel(tr("Replace &with:"), this);
    withLabel->setBuddy(m_replacement);
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("replaceColumn"));
    // The item data, not the item's position, is what options() reads: -1 stands for every column,
    // as in Replace::Options, and the others carry their own column index.
    m_column->addItem(tr("In every column"), -1);
    for (int c = 0; c < ChipFormat::ColumnCount; ++c)
        m_column->addItem(tr("In %1").arg(shownColumnName(c)), c);
    m_wholeCell = new QCheckBox(tr("W&hole cell"), this);
    m_wholeCell->setObjectName(QStringLiteral("replaceWholeCell"));
    m_matchCase = new QCheckBox(tr("Match c&ase"), this);
    m_matchCase->setObjectName(QStringLiteral("replaceMatchCase"));
    m_replace = new QPushButton(tr("&Replace"), this);
    m_replace->setObjectName(QStringLiteral("replaceOne"));
    m_replace->setToolTip(
        tr("Replace in the current cell when it matches, then go to the next match (Enter)"));
    m_replaceAll = new QPushButton(tr("Replace a&ll"), this);
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    m_replaceAll->setToolTip(tr("Replace in every matching cell, as one step (Ctrl+Enter)"));
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close (Escape)"));
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(m_find, 0, 1);
    layout->addWidget(m_column, 0, 2);
    layout->addWidget(m_wholeCell, 0, 3);
    layout->addWidget(m_matchCase, 0, 4);
    layout->addWidget(m_close, 0, 5);
    layout->addWidget(withLabel, 1, 0);
    layout->addWidget(m_replacement, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_replace);
    buttons->addWidget(m_replaceAll);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 2, 1, 3);
    // The column of the two text fields takes the spare width.
    layout->setColumnStretch(1, 1);
    // Tab goes from what to find to what to put instead, then to the options and the buttons.
    setTabOrder(m_find, m_replacement);
    // Each call links on from the widget that ended the one before, so the calls must stay in this
    // order to form one chain.
    setTabOrder(m_replacement, m_column);
    setTabOrder(m_column, m_wholeCell);
    setTabOrder(m_wholeCell, m_matchCase);
    setTabOrder(m_matchCase, m_replace);
    setTabOrder(m_replace, m_replaceAll);
    // Enter replaces in the current cell, Ctrl+Enter in every matching one.
    new BarKeys(
        { m_find, m_replacement },
        [this](Qt::KeyboardModifiers modifiers) {
            if (modifiers & Qt::ControlModifier)
                replaceAll();
            else
                replaceOne();
        },
        [this] { close(); }, this);
    connect(m_replace, &QPushButton::clicked, this, &ReplaceBar::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceBar::replaceAll);
    connect(m_close, &QToolButton::clicked, this, &ReplaceBar::close);
    // An explicitly hidden child stays hidden when its parent is shown, so the bar appears only
    // through a show such as the one in open().
    hide();
}

void ReplaceBar::open(const QString &text)
{
    show();
    // Without a text, the last search stays in the field and is selected below, so typing
    // overwrites it.
    if (!text.isEmpty())
        m_find->setText(text);
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer would run that
// one and leave the focus where it is.
void ReplaceBar::close()
{
    hide();
    m_view->setFocus(Qt::OtherFocusReason);
}

Replace::Options ReplaceBar::options() const
{
    Replace::Options o;
    o.find = m_find->text();
    o.replacement = m_replacement->text();
    o.column = m_column->currentData().toInt();
    o.wholeCell = m_wholeCell->isChecked();
    o.matchCase = m_matchCase->isChecked();
    return o;
}

// An empty find text returns false without a signal; noMatch is emitted only when a real search
// finds nothing.
bool ReplaceBar::findNext()
{
    const QAbstractItemModel *model = m_view->model();
    const Replace::Options o = options();
    if (!model || o.find.isEmpty())
        return false;
    const QModelIndex found
        = CellWalk::find(*model, m_view->currentIndex(), +1, false, [&](int row, int column) {
              // Tests the edit text, as replaceOne() and replaceAll() do, so a cell found here is
              // one they would match too.
              return Replace::matches(model->index(row, column).data(Qt::EditRole).toString(), column, o);
          });
    if (!found.isValid()) {
        emit noMatch(o.find);
        return false;
    }
    CellWalk::goTo(m_view, found);
    return true;
}

// When the current cell does not match, this only moves on: a first Enter may just reach a match
// and the next one replaces it.
void ReplaceBar::replaceOne()
{
    const Replace::Options o = options();
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid()) {
        const QString text = current.data(Qt::EditRole).toString();
        if (Replace::matches(text, current.column(), o)) {
            const QString after = Replace::replaced(text, o);
            // A match can leave the text as it was: finding "spi" without letter case and putting
            // "SPI" into a cell "SPI" changes nothing. No signal goes out then, but the search
            // still moves on.
            if (after != text)
                emit replacing({ { current.row(), current.column(), text, after } }, false);
        }
    }
    findNext();
}

void ReplaceBar::replaceAll()
{
    const QAbstractItemModel *model = m_view->model();
    const Replace::Options o = options();
    if (!model || o.find.isEmpty())
        return;
    // Changes are gathered first and sent in one signal after the loops, so the model is not
    // written from here while it is being walked. Rows and columns are those of the view's model.
    QVector<CellTextsCommand::Cell> cells;
    bool any = false;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->index(r, c).data(Qt::EditRole).toString();
            if (!Replace::matches(text, c, o))
                continue;
            // Kept apart from cells, since matches whose text would not change are not listed. If
            // all are like that, replacing() goes out with an empty list, and noMatch stays for a
            // find text that is nowhere.
            any = true;
            const QString after = Replace::replaced(text, o);
            if (after != text)
                cells.append({ r, c, text, after });
        }
    }
    if (!any)
        emit noMatch(o.find);
    else
        emit replacing(cells, true);
}
