// SPDX-License-Identifier: GPL-3.0-or-later
// The panel of one conflict.
#include "merge/conflict_panel.h"

#include "chip_format.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column numbers of the view, in the order of its header labels. showConflict walks from ColColumn
// to ColTheirs to make a line bold, so these two must stay first and last.
enum { ColColumn, ColBase, ColOurs, ColTheirs };

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog an auto-default button may answer an Enter pressed elsewhere; here Enter in the
    // text field is tied to one button alone.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ConflictPanel::ConflictPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("conflictPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("conflictLine"));
    m_line->setWordWrap(true);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("conflictView"));
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setColumnCount(4);
    m_view->setHeaderLabels({ tr("Column"), tr("Base"), tr("Ours"), tr("Theirs") });
    m_view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *choices = new QHBoxLayout;
    m_base = button(tr("Take base"), "takeBaseButton", this);
    m_ours = button(tr("Take ours"), "takeOursButton", this);
    m_theirs = button(tr("Take theirs"), "takeTheirsButton", this);
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("typedText"));
    m_typed->setPlaceholderText(tr("or type the text"));
    m_useTyped = button(tr("Use this text"), "useTypedButton", this);
    // The casts give the braced list one element type, which the loop needs because it mixes
    // buttons and a line edit.
    for (QWidget *w :
         { static_cast<QWidget *>(m_base), static_cast<QWidget *>(m_ours), static_cast<QWidget *>(m_theirs),
           static_cast<QWidget *>(m_typed), static_cast<QWidget *>(m_useTyped) })
        choices->addWidget(w);
    // The panel resolves nothing itself: a click only emits chosen, and the receiver decides. The
    // three sides send an empty text, since a text has meaning for Typed alone.
    connect(m_base, &QPushButton::clicked, this, [this] { emit chosen(MergeChoice::Base, QString()); });
    connect(m_ours, &QPushButton::clicked, this, [this] { emit chosen(MergeChoice::Ours, QString()); });
    connect(m_theirs, &QPushButton::clicked, this, [this] { emit chosen(MergeChoice::Theirs, QString()); });
    connect(m_useTyped, &QPushButton::clicked, this,
            [this] { emit chosen(MergeChoice::Typed, m_typed->text()); });
    // Enter goes through click(), which does nothing on a disabled button, so it obeys the same
    // offersTyped rule as the mouse.
    connect(m_typed, &QLineEdit::returnPressed, m_useTyped, &QPushButton::click);

    layout->addWidget(m_line);
    layout->addWidget(m_view);
    layout->addLayout(choices);
    // Must come last, as it uses the widgets made above.
    showNothing();
}

// Disables the choices as well as emptying the view, so no chosen signal can come from a click
// while no conflict is shown.
void ConflictPanel::showNothing()
{
    m_line->setText(tr("Choose a conflict in the list above to resolve it."));
    m_view->clear();
    for (QWidget *w :
         { static_cast<QWidget *>(m_base), static_cast<QWidget *>(m_ours), static_cast<QWidget *>(m_theirs),
           static_cast<QWidget *>(m_typed), static_cast<QWidget *>(m_useTyped) })
        w->setEnabled(false);
    m_typed->clear();
}

// The numbers in columns and marked are table columns, and they index the three text lists
// directly: with columns {4, 0}, the first line shows element 4 of each list, not element 0.
void ConflictPanel::showConflict(const QString &line, const QVector<int> &columns, const QVector<int> &marked,
                                 const QStringList &base, const QStringList &ours, const QStringList &theirs,
                                 MergeChoice deleted, bool offersBase, bool offersTyped, const QString &typed)
{
    // The labels are set on each call, so a "(deleted)" from the conflict shown before does not
    // stay.
    m_view->setHeaderLabels({ tr("Column"), tr("Base"),
                              deleted == MergeChoice::Ours ? tr("Ours (deleted)") : tr("Ours"),
                              deleted == MergeChoice::Theirs ? tr("Theirs (deleted)") : tr("Theirs") });
    m_line->setText(line);
    m_view->clear();
    QList<QTreeWidgetItem *> lines;
    for (int c : columns) {
        auto *item = new QTreeWidgetItem;
        item->setText(ColColumn, ChipFormat::columnName(c));
        // value() gives an empty text where a list is too short, so a side without texts needs no
        // special case.
        item->setText(ColBase, base.value(c));
        item->setText(ColOurs, ours.value(c));
        item->setText(ColTheirs, theirs.value(c));
        // A marked column that is not also in columns gets no line, so its mark has no effect.
        if (marked.contains(c)) {
            QFont bold = item->font(ColColumn);
            bold.setBold(true);
            for (int k = ColColumn; k <= ColTheirs; ++k)
                item->setFont(k, bold);
        }
        lines.append(item);
    }
    // The items were made without a parent; the view owns them from here, and its clear() deletes
    // them.
    m_view->addTopLevelItems(lines);
    m_base->setEnabled(offersBase);
    m_ours->setEnabled(true);
    m_theirs->setEnabled(true);
    m_typed->setEnabled(offersTyped);
    m_useTyped->setEnabled(offersTyped);
    // Replaces whatever stood in the field, including a text typed but not yet used.
    m_typed->setText(typed);
}
