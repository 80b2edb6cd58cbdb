// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar. It reads cell texts only and never changes the table.
#include "edit/find_bar.h"

#include "edit/bar_keys.h"
#include "table/cell_walk.h"
#include "table/chip_table_model.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Finds cells that contain the typed text and shows which match of how many the current one is.
// Typing, the arrow buttons, the keys and setText all lead to search, which differs by direction
// and by whether the current cell may match itself. A hit becomes the view's current cell, and the
// next search starts from there, so the view's current index is the only search position kept.
FindBar::FindBar(QAbstractItemView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("findBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(tr("Find:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("findText"));
    m_edit->setPlaceholderText(tr("Part name, JEDEC ID, manufacturer..."));
    m_edit->setClearButtonEnabled(true);
    label->setBuddy(m_edit);
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match (F3)"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("findCount"));
    // Room for two six-digit numbers, so the text field beside it keeps its width as the count
    // changes.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("000000 of 000000")));
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close (Escape)"));
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addWidget(m_close);

    // Return goes to the next match, Shift+Return to the one before, as F3 and Shift+F3 do.
    auto *keys = new BarKeys(
        { m_edit },
        [this](Qt::KeyboardModifiers modifiers) { search(modifiers & Qt::ShiftModifier ? -1 : +1, false); },
        [this] { close(); }, this);
    keys->take(QKeySequence::FindNext, [this] { search(+1, false); });
    keys->take(QKeySequence::FindPrevious, [this] { search(-1, false); });
    // textEdited comes from the user's edits and not from QLineEdit::setText, which is why
    // setText() starts its own search. The current cell is included, so a longer text stays on the
    // cell while that still matches.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { search(+1, true); });
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_close, &QToolButton::clicked, this, &FindBar::close);
    hide();
}

void FindBar::open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    // The text of the last use is kept, so its match is looked up again, beginning with the
    // current cell.
    if (!m_edit->text().isEmpty())
        search(+1, true);
}

void FindBar::close()
{
    hide();
    m_view->setFocus(Qt::OtherFocusReason);
}

QString FindBar::text() const
{
    return m_edit->text();
}

void FindBar::setText(const QString &text)
{
    m_edit->setText(text);
    search(+1, true);
}

QString FindBar::countText() const
{
    return m_count->text();
}

// The table's model, whose texts Find reads as the cells hold them; null before a table is shown.
const ChipTableModel *FindBar::table() const
{
    return qobject_cast<const ChipTableModel *>(m_view->model());
}

void FindBar::findNext()
{
    search(+1, false);
}

void FindBar::findPrevious()
{
    search(-1, false);
}

// Walks the cells row by row from the current cell, forward or back, wrapping around, then counts
// every match so that the bar can say which one was found.
void FindBar::search(int step, bool includeCurrent)
{
    const ChipTableModel *model = table();
    const QString needle = m_edit->text();
    // Every text contains an empty one, so without this test an empty field would match the cell
    // it stands on.
    if (!model || needle.isEmpty()) {
        m_count->clear();
        return;
    }
    const QModelIndex found
        = CellWalk::find(*model, m_view->currentIndex(), step, includeCurrent, [&](int row, int column) {
              return model->text(row, column).contains(needle, Qt::CaseInsensitive);
          });
    // Without a match the current cell stays where it was.
    if (!found.isValid()) {
        m_count->setText(tr("no match"));
        return;
    }
    CellWalk::goTo(m_view, found);
    showCount(found);
}

// Reads every cell of the table again for each hit. The caller has checked that the model exists.
void FindBar::showCount(const QModelIndex &found)
{
    const ChipTableModel *model = table();
    const QString needle = m_edit->text();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    int total = 0;
    int position = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (model->text(r, c).contains(needle, Qt::CaseInsensitive)) {
                ++total;
                // The position is the number of matches up to and including the found cell, in row
                // order. With matches at (0,2), (1,0) and (1,3), finding (1,0) shows "2 of 3".
                if (r < found.row() || (r == found.row() && c <= found.column()))
                    ++position;
            }
        }
    }
    // The L groups digits as the locale does, so 12000 can show as 12,000.
    m_count->setText(tr("%L1 of %L2").arg(position).arg(total));
}
