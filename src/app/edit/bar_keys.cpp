// SPDX-License-Identifier: GPL-3.0-or-later
// The key filter of the bars' text fields.
#include "edit/bar_keys.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

// Turns key presses in a bar's fields into calls of the functions the bar hands over. The
// constructor installs this object as event filter on each field; eventFilter then tries the keys
// added with take, in the order they were added, before Return, Enter and Escape.
BarKeys::BarKeys(const QVector<QWidget *> &fields, Enter enter, std::function<void()> escape, QObject *bar)
    : QObject(bar), m_fields(fields), m_enter(std::move(enter)), m_escape(std::move(escape))
{
    for (QWidget *field : fields)
        field->installEventFilter(this);
}

void BarKeys::take(QKeySequence::StandardKey key, std::function<void()> run)
{
    m_keys.append({ key, std::move(run) });
}

bool BarKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_fields.contains(static_cast<QWidget *>(watched)))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    for (const auto &taken : qAsConst(m_keys)) {
        if (key->matches(taken.first)) {
            taken.second();
            // True ends the event here, so the field does not act on the key as well.
            return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_enter(key->modifiers());
        return true;
    case Qt::Key_Escape:
        m_escape();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
