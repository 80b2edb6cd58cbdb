// SPDX-License-Identifier: GPL-3.0-or-later
// One pass over the texts estimates each line's width from a table of character advances and keeps,
// per column, the rows with the widest lines; it also counts the lines of each row. Only the widest
// rows are measured exactly, and one row of each number of lines: every row of that many lines is as
// tall as it. The view's own fit to contents measures up to a thousand rows of every column, and a
// row fitted to its contents costs about 60 us, which for every row of a long table of line breaks
// is a minute.
#include "table/column_fit.h"

#include "table/chip_table_model.h"
#include "table/delegates.h"

#include <QHeaderView>
#include <QMap>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <array>

namespace {

constexpr int kCandidates = 8;

struct Candidate {
    int width = -1;
    int row = -1;
};

using Widest = QVector<std::array<Candidate, kCandidates>>;

// The estimated width of the text's widest line, in the view's font.
class LineWidths {
public:
    explicit LineWidths(const QFontMetrics &metrics) : m_wide(metrics.maxWidth())
    {
        for (int ch = 0; ch < 256; ++ch)
            m_advance[std::size_t(ch)] = metrics.horizontalAdvance(QChar(ch));
    }

    // *breaks is raised to the text's line breaks when it holds more.
    int widest(const QString &text, int *breaks) const
    {
        const QChar *begin = text.constData();
        const QChar *end = begin + text.size();
        int width = 0;
        int count = 0;
        for (const QChar *line = begin;;) {
            const QChar *stop = std::find(line, end, QLatin1Char('\n'));
            width = std::max(width, estimate(line, stop));
            if (stop == end)
                break;
            ++count;
            line = stop + 1;
        }
        *breaks = std::max(*breaks, count);
        return width;
    }

private:
    int estimate(const QChar *p, const QChar *end) const
    {
        int width = 0;
        for (; p != end; ++p)
            width += p->unicode() < 256 ? m_advance[p->unicode()] : m_wide;
        return width;
    }

    std::array<int, 256> m_advance {};
    int m_wide;
};

void keepIfWider(std::array<Candidate, kCandidates> &best, int width, int row)
{
    if (width <= best.back().width)
        return;
    int i = kCandidates - 1;
    for (; i > 0 && best[i - 1].width < width; --i)
        best[i] = best[i - 1];
    best[i] = { width, row };
}

// The delegate that draws and measures a column's cells: its own, or the view's. The table has
// no delegates per row.
QAbstractItemDelegate *columnDelegate(const QTableView *view, int column)
{
    QAbstractItemDelegate *delegate = view->itemDelegateForColumn(column);
    return delegate ? delegate : view->itemDelegate();
}

// The options the view paints its cells with, for the delegates to measure by.
QStyleOptionViewItem viewOptions(const QTableView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~QStyle::State_MouseOver;
    option.font = view->font();
    option.widget = view;
    option.textElideMode = view->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const int iconExtent = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(iconExtent, iconExtent);
    option.showDecorationSelected
        = view->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view) != 0;
    return option;
}

// Fits the columns to the given rows (all of them when rows is null) and sets the rows' heights.
// Columns widen only, unless every row is fitted.
void fit(QTableView *view, const ChipTableModel &model, const QVector<int> *rows)
{
    if (!view->model())
        return;
    view->update();

    const int columns = ChipFormat::ColumnCount;
    const LineWidths widths(QFontMetrics(view->font()));
    Widest widest(columns);
    const int count = rows ? rows->size() : model.rowCount();
    int plainRow = -1;
    // The rows with line breaks, by the most breaks a cell of theirs holds.
    QMap<int, QVector<int>> tallRows;
    for (int i = 0; i < count; ++i) {
        const int r = rows ? rows->at(i) : i;
        int breaks = 0;
        for (int c = 0; c < columns; ++c) {
            if (model.item(r, c))
                keepIfWider(widest[c], widths.widest(model.text(r, c), &breaks), r);
        }
        if (breaks > 0)
            tallRows[breaks].append(r);
        else if (plainRow < 0)
            plainRow = r;
    }

    // A column is as wide as its widest measured cell, as its editor delegate measures it, or its
    // header label, whichever is wider.
    const QStyleOptionViewItem option = viewOptions(view);
    const int grid = view->showGrid() ? 1 : 0;
    QHeaderView *header = view->horizontalHeader();
    for (int c = 0; c < columns; ++c) {
        QAbstractItemDelegate *delegate = columnDelegate(view, c);
        int width = rows ? header->sectionSize(c) : 0;
        for (const Candidate &candidate : widest.at(c)) {
            if (candidate.row < 0)
                break;
            const QModelIndex index = model.index(candidate.row, c);
            width = std::max(width, delegate->sizeHint(option, index).width() + grid);
        }
        // A column edited through a drop-down list is wide enough to show its items whole.
        if (const auto *combo = qobject_cast<const chComboDelegate *>(view->itemDelegateForColumn(c)))
            width = std::max(width, combo->editorWidth(view) + grid);
        header->resizeSection(c, std::max(width, header->sectionSizeHint(c)));
    }

    QHeaderView *vertical = view->verticalHeader();
    if (plainRow >= 0) {
        view->resizeRowToContents(plainRow);
        if (vertical->defaultSectionSize() != view->rowHeight(plainRow))
            vertical->setDefaultSectionSize(view->rowHeight(plainRow));
    }
    // Each resize of a shown header works out where every section starts again; while it shows
    // nothing, a resize costs the same for any row.
    const bool shown = vertical->updatesEnabled();
    for (auto it = tallRows.cbegin(); it != tallRows.cend(); ++it) {
        const QVector<int> &same = it.value();
        view->resizeRowToContents(same.first());
        const int height = view->rowHeight(same.first());
        vertical->setUpdatesEnabled(false);
        for (int r : same)
            vertical->resizeSection(r, height);
        vertical->setUpdatesEnabled(shown);
    }
    if (!tallRows.isEmpty())
        vertical->viewport()->update();
}

} // namespace

void fitTable(QTableView *view, const ChipTableModel &model)
{
    fit(view, model, nullptr);
}

void fitRows(QTableView *view, const ChipTableModel &model, const QVector<int> &rows)
{
    fit(view, model, &rows);
}

void widenToFit(QTableView *view, const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QAbstractItemModel *model = view->model();
    if (!model || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const QStyleOptionViewItem option = viewOptions(view);
    const int grid = view->showGrid() ? 1 : 0;
    QHeaderView *header = view->horizontalHeader();
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        int width = header->sectionSize(c);
        for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
            const QModelIndex index = model->index(r, c);
            width = std::max(width, columnDelegate(view, c)->sizeHint(option, index).width() + grid);
        }
        if (width > header->sectionSize(c))
            header->resizeSection(c, width);
    }
}
