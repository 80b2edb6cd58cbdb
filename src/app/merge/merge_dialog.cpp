// SPDX-License-Identifier: GPL-3.0-or-later
// The merge question.
#include "merge/merge_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Columns of the list: the row and, for its cells, the column; then the two versions, whose check
// boxes on the row's line say which one is kept.
enum { ColRow, ColColumn, ColTable, ColOther };

// A text wider than those in the measured rows does not widen its column, so it may be cut short:
// the price of a quick fit.
constexpr int kMeasuredRows = 100;

} // namespace

// Builds one top-level line per entry of changed, in the same order, with a child line for each
// cell that differs. That order is what takeOther hands back, so the list must not be sorted. The
// entries' a and b must be valid indexes into table and other.
MergeDialog::MergeDialog(const QString &fileName, const QVector<ChipDiff::Entry> &changed,
                         const QVector<chip_data> &table, const QVector<chip_data> &other, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(tr("Merge from %1").arg(QFileInfo(fileName).fileName()));
    auto *layout = new QVBoxLayout(this);
    const QString name = QFileInfo(fileName).fileName();
    // The count is filled in before the file name, so a "%1" inside a name is not taken for a
    // place to fill.
    const QString question = changed.size() == 1
        ? tr("1 row of this table is also in %1 with other texts.").arg(name)
        : tr("%1 rows of this table are also in %2 with other texts.").arg(changed.size()).arg(name);
    auto *intro
        = new QLabel(question + QLatin1Char(' ') + tr("Tick for each row the version to keep."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("mergeChoices"));
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({ tr("Row"), tr("Column"), tr("This table"), QFileInfo(fileName).fileName() });
    m_list->setUniformRowHeights(true);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(changed.size());
    for (const ChipDiff::Entry &e : changed) {
        const chip_data &mine = table.at(e.a);
        const chip_data &theirs = other.at(e.b);
        auto *row = new QTreeWidgetItem;
        // The indexes are shown as they are: a = 4 and b = 6 give "Row 4 (6 in the file)".
        row->setText(ColRow, tr("Row %1 (%2 in the file)").arg(e.a).arg(e.b));
        row->setText(ColColumn,
                     mine.chipTypeTxt + QLatin1Char(' ') + mine.chipManuf + QLatin1Char(' ') + mine.chipName);
        row->setText(ColTable, tr("Keep this version"));
        row->setText(ColOther, tr("Take this version"));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Each row starts with the table's version ticked, so accepting the dialog untouched takes
        // nothing from the file.
        row->setCheckState(ColTable, Qt::Checked);
        row->setCheckState(ColOther, Qt::Unchecked);
        for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
            // Bit c of columns stands for column c: a value of 5 (binary 101) gives child lines
            // for columns 0 and 2.
            if (!(e.columns & (1u << c)))
                continue;
            auto *cell = new QTreeWidgetItem(row);
            cell->setText(ColColumn, ChipFormat::columnName(c));
            cell->setText(ColTable, mine.column(c));
            cell->setText(ColOther, theirs.column(c));
            // Without the checkable flag, and with no check state set, a cell's line has no box:
            // the choice is made for the whole row.
            cell->setFlags(Qt::ItemIsEnabled);
        }
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
    // Expanding works on items already in the list, so it follows addTopLevelItems. With 201 rows
    // or more the list opens collapsed, and the cells show once a row is opened.
    if (rows.size() <= 200)
        m_list->expandAll();
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each fit of the columns measures this many rows besides those shown, not a thousand: a merge
    // of thousands of changes would spend a tenth of its time measuring texts.
    m_list->header()->setResizeContentsPrecision(kMeasuredRows);
    layout->addWidget(m_list);
    // Connected after the list is filled, so the initial ticks do not reach the handler.
    connect(m_list, &QTreeWidget::itemChanged, this, &MergeDialog::onItemChanged);

    auto *all = new QHBoxLayout;
    auto *keepAll = new QPushButton(tr("Keep all of this table"), this);
    keepAll->setObjectName(QStringLiteral("keepAllButton"));
    // Otherwise this button could become the dialog's default while it has the focus, and Enter
    // would press it in place of Merge.
    keepAll->setAutoDefault(false);
    auto *takeAll = new QPushButton(tr("Take all of the file"), this);
    takeAll->setObjectName(QStringLiteral("takeAllButton"));
    takeAll->setAutoDefault(false);
    connect(keepAll, &QPushButton::clicked, this, [this] { chooseAll(false); });
    connect(takeAll, &QPushButton::clicked, this, [this] { chooseAll(true); });
    all->addWidget(keepAll);
    all->addWidget(takeAll);
    all->addStretch();
    layout->addLayout(all);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("mergeButtons"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Merge"));
    // Accepting changes no table: it closes the dialog, and the choices stay in the list for
    // takeOther to read.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 440);
}

// Reads the ColOther box alone, which is enough because chooseAll and onItemChanged keep the two
// boxes of a row opposite. Element i answers for changed[i].
QVector<bool> MergeDialog::takeOther() const
{
    QVector<bool> choices;
    choices.reserve(m_list->topLevelItemCount());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        choices.append(m_list->topLevelItem(i)->checkState(ColOther) == Qt::Checked);
    return choices;
}

void MergeDialog::chooseAll(bool other)
{
    // setCheckState sends itemChanged at once; the flag keeps onItemChanged from answering while
    // both boxes are written here.
    m_updating = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        row->setCheckState(ColTable, other ? Qt::Unchecked : Qt::Checked);
        row->setCheckState(ColOther, other ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
}

// The two check boxes of a row act as one choice: ticking one clears the other, and clearing one
// ticks the other.
void MergeDialog::onItemChanged(QTreeWidgetItem *item, int column)
{
    // Lines with a parent are cells, which hold no choice. The column test drops changes of the
    // row and column texts, and m_updating drops the handler's own write below.
    if (m_updating || item->parent() || (column != ColTable && column != ColOther))
        return;
    m_updating = true;
    const bool ticked = item->checkState(column) == Qt::Checked;
    item->setCheckState(column == ColTable ? ColOther : ColTable, ticked ? Qt::Unchecked : Qt::Checked);
    m_updating = false;
}
