// SPDX-License-Identifier: GPL-3.0-or-later
// How the table's cells look.
#include "table/cell_marks.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace CellMarks {

namespace {

const QColor kTableText(0x00, 0x80, 0x00); // the style sheet's "green"
const QColor kDarkText(0x00, 0x64, 0x00); // "darkgreen"
const QColor kProblemText(0xB0, 0x00, 0x00);
const QColor kHintMark(0x1A, 0x5F, 0xD0);
// A dark amber frame: at least 3:1 against white, every type colour and the selection. The inside
// of the cell is left as it was drawn, because any wash over the text would take the green text on
// the lighter type colours below a readable contrast.
const QColor kFrame(160, 80, 0);
constexpr double kReadable = 4.5;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

QString tableStyleSheet()
{
    return QStringLiteral("QTableView { border: none;selection-background-color: #8EDE21;color: green;"
                          "selection-color: black}");
}

QColor tableText()
{
    return kTableText;
}

QColor problemText()
{
    return kProblemText;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(const QColor &background)
{
    // Asked for every Type cell each time it is drawn, with only a handful of colours: the choice is
    // worked out once per colour. The window is single-threaded.
    static QHash<QRgb, QColor> chosen;
    const QRgb key = background.rgba();
    const auto found = chosen.constFind(key);
    if (found != chosen.constEnd())
        return found.value();
    QColor text = Qt::black;
    for (const QColor &c : { kTableText, kDarkText }) {
        if (contrastRatio(c, background) >= kReadable) {
            text = c;
            break;
        }
    }
    chosen.insert(key, text);
    return text;
}

QStyleOptionViewItem withoutFocusFill(const QStyleOptionViewItem &option)
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    return plain;
}

QColor currentFrame()
{
    return kDarkText;
}

void paintCurrentFrame(QPainter *painter, const QStyleOptionViewItem &option)
{
    // As the style does: the current cell of the focused table, once the keyboard was used.
    if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange))
        return;
    painter->save();
    QPen pen(kDarkText);
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

int problemMarkSide(const QRect &cell)
{
    // About a third of a one-line row high, so it shows at every font size and stays clear of the
    // text, which starts at the left.
    return std::max(6, std::min(cell.height(), cell.width()) * 2 / 5);
}

void paintProblemMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.data(ProblemRole).toBool())
        return;
    const QRect r = option.rect;
    const int side = problemMarkSide(r);
    QPainterPath triangle;
    triangle.moveTo(r.right() + 1 - side, r.top());
    triangle.lineTo(r.right() + 1, r.top());
    triangle.lineTo(r.right() + 1, r.top() + side);
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(triangle, kProblemText);
    painter->restore();
}

QColor hintMark()
{
    return kHintMark;
}

int hintMarkSide(const QRect &cell)
{
    // Smaller than the problem mark, so that the two never meet, and small enough to stay in the
    // corner below the text of a column fitted to its texts.
    return std::max(5, std::min(cell.height(), cell.width()) / 4);
}

void paintHintMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.data(HintRole).toBool())
        return;
    const QRect r = option.rect;
    const int side = hintMarkSide(r);
    const int margin = 1;
    const QRectF dot(r.right() + 1 - margin - side, r.bottom() + 1 - margin - side, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // A white ring keeps the dot apart from any background.
    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(kHintMark);
    painter->drawEllipse(dot);
    painter->restore();
}

QColor frameColour()
{
    return kFrame;
}

void paintFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.data(FrameRole).toBool())
        return;
    // The top right corner stays clear, where a problem cell carries its mark: the same triangle,
    // whether or not the cell has one.
    const QRect cell = option.rect;
    const int side = problemMarkSide(cell);
    const QRect in = cell.adjusted(1, 1, -2, -2);
    QPolygon outline;
    outline << QPoint(in.right() + 1 - side, in.top()) << in.topLeft() << in.bottomLeft() << in.bottomRight()
            << QPoint(in.right(), in.top() + side);
    QPen pen(kFrame);
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(outline);
    painter->restore();
}

void paintMarks(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    paintProblemMark(painter, option, index);
    paintHintMark(painter, option, index);
    paintFrame(painter, option, index);
}

} // namespace CellMarks
