// SPDX-License-Identifier: GPL-3.0-or-later
// How the table's cells look: its text and selection colours, text that stays readable on the type
// colours, the corner marks that show a problem cell and a hint by their shapes as well as by
// their colours, and the frame of a changed cell.
#pragma once

#include <QColor>
#include <QStyleOptionViewItem>

class QPainter;

namespace CellMarks {

// The model's role that is true for a cell whose text is not in its field's form.
constexpr int ProblemRole = Qt::UserRole + 20;
// The model's role that gives what a marked cell's field expects (or why it is marked), without the
// column's name; empty for a cell without a problem.
constexpr int ProblemTextRole = Qt::UserRole + 21;

// The model's role that is true for a code cell unlike those of every other row of its Type: a
// hint, which is information and never a problem.
constexpr int HintRole = Qt::UserRole + 22;
// The model's role that is true for a cell that a comparison found changed, or that holds a
// conflict of a merge: the cell is framed.
constexpr int FrameRole = Qt::UserRole + 23;

// The table's style sheet: green text, dark text on the lime selection.
QString tableStyleSheet();
// The table's own text colour, as its style sheet sets it.
QColor tableText();
// The text colour of a problem cell, readable on every type colour.
QColor problemText();
// The colour of text on this background: the table's green where it reads well enough (a contrast
// of 4.5:1), a darker green where it does not, black where even that does not.
QColor textOn(const QColor &background);
// The contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The length of the problem mark's two sides along the cell's top and right edges.
int problemMarkSide(const QRect &cell);
// The style draws the current cell's focus as a translucent fill over the cell, text and all, which
// takes the text below a contrast of 4.5:1; cells are drawn without it, and with a frame of their
// own that stays clear of the text.
QStyleOptionViewItem withoutFocusFill(const QStyleOptionViewItem &option);
// The frame of the current cell: a line of the table's dark green inside the cell's edges, which
// stands out at 3:1 or more from white, the type colours and the selection.
QColor currentFrame();
void paintCurrentFrame(QPainter *painter, const QStyleOptionViewItem &option);

// Draws the problem mark, a triangle in the cell's top right corner, when the index has a problem.
void paintProblemMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);

// The colour of the hint mark: a blue that stands out from the problem's red, the type colours and
// the selection.
QColor hintMark();
// The diameter of the hint mark.
int hintMarkSide(const QRect &cell);
// Draws the hint mark, a round dot in the cell's bottom right corner (where no problem mark goes),
// when the index has a hint.
void paintHintMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
// The colour of the frame around a framed cell.
QColor frameColour();
// Draws the frame along the cell's edges, open at the top right corner where a problem cell carries
// its mark, when the index is framed.
void paintFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
// Every mark an index has: the problem and hint marks and the frame.
void paintMarks(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);

} // namespace CellMarks
