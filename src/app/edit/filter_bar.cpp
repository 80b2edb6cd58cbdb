// SPDX-License-Identifier: GPL-3.0-or-later
// The filter bar. It hides and shows rows of the view and never changes the table.
#include "edit/filter_bar.h"

#include "chip_format.h"
#include "edit/bar_keys.h"
#include "table/chip_table_model.h"
#include "table/column_help.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

FilterBar::FilterBar(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("filterBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(tr("Show only rows &with:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("filterText"));
    m_edit->setPlaceholderText(tr("Part name, JEDEC ID, manufacturer..."));
    m_edit->setClearButtonEnabled(true);
    label->setBuddy(m_edit);
    auto *in = new QLabel(tr("&in"), this);
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("filterColumn"));
    m_column->addItem(tr("any column"), -1);
    for (int c = 0; c < ChipFormat::ColumnCount; ++c)
        m_column->addItem(shownColumnName(c), c);
    in->setBuddy(m_column);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Show every row (Escape)"));
    m_close->setAccessibleName(tr("Close"));
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(in);
    layout->addWidget(m_column);
    layout->addWidget(m_close);

    connect(m_edit, &QLineEdit::textChanged, this, &FilterBar::apply);
    connect(m_column, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &FilterBar::apply);
    connect(m_close, &QToolButton::clicked, this, &FilterBar::close);
    // Return applies the filter again, to the rows edited or added since; Escape closes the bar.
    new BarKeys(
        { m_edit, m_column }, [this](Qt::KeyboardModifiers) { apply(); }, [this] { close(); }, this);
    hide();
}

void FilterBar::open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void FilterBar::close()
{
    m_edit->clear();
    apply();
    hide();
    m_view->setFocus(Qt::OtherFocusReason);
}

QString FilterBar::text() const
{
    return m_edit->text();
}

void FilterBar::setText(const QString &text)
{
    m_edit->setText(text);
}

int FilterBar::column() const
{
    return m_column->currentData().toInt();
}

void FilterBar::setColumn(int column)
{
    const int at = m_column->findData(column);
    if (at >= 0)
        m_column->setCurrentIndex(at);
}

bool FilterBar::isFiltering() const
{
    return !m_edit->text().isEmpty();
}

// The rows of a table added, removed or read anew change what shows: a new table is filtered as
// the old one was, a row added shows, and the count follows.
void FilterBar::watchModel()
{
    QAbstractItemModel *model = m_view->model();
    if (!model || model == m_watched)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = model;
    connect(model, &QAbstractItemModel::modelReset, this, &FilterBar::apply);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FilterBar::recount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FilterBar::recount);
}

void FilterBar::apply()
{
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    watchModel();
    const QString needle = m_edit->text();
    const int only = column();
    const auto *chips = qobject_cast<const ChipTableModel *>(model);
    const auto cellText = [model, chips](int row, int column) {
        return chips ? chips->text(row, column) : model->index(row, column).data().toString();
    };
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // Each row hidden or shown resizes its header section, which then works out the place of every
    // section in view, once per row (12 s for 200,000 rows). With the header's updates off it only
    // records the sizes, and the view lays them out once.
    QHeaderView *header = m_view->verticalHeader();
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    int shown = 0;
    for (int r = 0; r < rows; ++r) {
        bool match = needle.isEmpty();
        for (int c = only < 0 ? 0 : only; !match && c < (only < 0 ? columns : only + 1); ++c)
            match = cellText(r, c).contains(needle, Qt::CaseInsensitive);
        if (m_view->isRowHidden(r) == match)
            m_view->setRowHidden(r, !match);
        shown += match ? 1 : 0;
    }
    header->setUpdatesEnabled(updates);
    m_view->viewport()->update();
    m_shown = shown;
    emit filtered(shown, rows);
}

void FilterBar::showRow(int row)
{
    if (!m_view->isRowHidden(row))
        return;
    m_view->setRowHidden(row, false);
    recount();
}

void FilterBar::recount()
{
    QAbstractItemModel *model = m_view->model();
    if (!model)
        return;
    const int rows = model->rowCount();
    int shown = 0;
    for (int r = 0; r < rows; ++r)
        shown += m_view->isRowHidden(r) ? 0 : 1;
    m_shown = shown;
    emit filtered(shown, rows);
}
