// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar. It reads cell texts only and never changes the table.
#include "edit/find_bar.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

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
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match (F3)"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("findCount"));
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

void FindBar::findNext()
{
    search(+1, false);
}

void FindBar::findPrevious()
{
    search(-1, false);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->matches(QKeySequence::FindNext) || key->matches(QKeySequence::FindPrevious)) {
            search(key->matches(QKeySequence::FindPrevious) ? -1 : +1, false);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            search(shift ? -1 : +1, false);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Walks the cells row by row from the current cell, forward or back, wrapping around; counts every
// match on the way so the bar can say which one was found.
void FindBar::search(int step, bool includeCurrent)
{
    QAbstractItemModel *model = m_view->model();
    const QString needle = m_edit->text();
    if (!model || needle.isEmpty()) {
        m_count->clear();
        return;
    }
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    const qint64 cells = qint64(rows) * columns;
    if (cells == 0) {
        m_count->setText(tr("no match"));
        return;
    }
    const QModelIndex current = m_view->currentIndex();
    qint64 start = step > 0 ? 0 : cells - 1;
    if (current.isValid())
        start = qint64(current.row()) * columns + current.column() + (includeCurrent ? 0 : step);
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 cell = ((start + i * step) % cells + cells) % cells;
        const QModelIndex index = model->index(int(cell / columns), int(cell % columns));
        if (index.data().toString().contains(needle, Qt::CaseInsensitive)) {
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_view->scrollTo(index);
            showCount(index);
            return;
        }
    }
    m_count->setText(tr("no match"));
}

void FindBar::showCount(const QModelIndex &found)
{
    QAbstractItemModel *model = m_view->model();
    const QString needle = m_edit->text();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    int total = 0;
    int position = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (model->index(r, c).data().toString().contains(needle, Qt::CaseInsensitive)) {
                ++total;
                if (r < found.row() || (r == found.row() && c <= found.column()))
                    ++position;
            }
        }
    }
    m_count->setText(tr("%L1 of %L2").arg(position).arg(total));
}
