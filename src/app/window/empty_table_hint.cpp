// SPDX-License-Identifier: GPL-3.0-or-later
// The empty table's hint.
#include "window/empty_table_hint.h"

#include <QAbstractScrollArea>
#include <QEvent>

EmptyTableHint::EmptyTableHint(QAbstractScrollArea *view) : QLabel(view->viewport()), m_view(view)
{
    setObjectName(QStringLiteral("emptyTableHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The hint reads as dimmed text, as in the empty views of desktop programs.
    QPalette dim = palette();
    QColor text = dim.color(QPalette::WindowText);
    text.setAlpha(150);
    dim.setColor(QPalette::WindowText, text);
    setPalette(dim);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.2);
    setFont(large);
    view->viewport()->installEventFilter(this);
    place();
}

void EmptyTableHint::showFor(bool hasTable, int rows, const QString &openText, const QString &emptyText)
{
    setText(hasTable ? emptyText : openText);
    setVisible(!hasTable || rows == 0);
    place();
}

bool EmptyTableHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

// The middle of the viewport, a margin from its sides.
void EmptyTableHint::place()
{
    const QRect area = m_view->viewport()->rect();
    const int margin = fontMetrics().height() * 2;
    setGeometry(area.adjusted(margin, margin, -margin, -margin));
}
