// SPDX-License-Identifier: GPL-3.0-or-later
// The disk change bar: a warning's look, the text, and one button for each answer; the close
// button only hides the bar.
#include "document/disk_change_bar.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Builds the bar hidden and wires three of its buttons straight to the request signals, so a click
// on one of them only emits and leaves the bar open until it is hidden from outside. showChanged()
// and showDeleted() both go through showText(), which sets the text, the deleted flag and the
// visible buttons together before it shows the bar. placeAbove() fits the bar into a grid that is
// already filled. The two questions in DiskChanges are modal boxes that share no state with the
// bar; they return the answer and leave acting on it to the caller.
DiskChangeBar::DiskChangeBar(QWidget *parent) : QFrame(parent)
{
    // The style sheet's selectors match this object name, so the two must change together or the
    // bar loses its colours.
    setObjectName(QStringLiteral("diskChangeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // A warning's colours, as a message bar has them, kept readable on any theme.
    setStyleSheet(QStringLiteral("#diskChangeBar { background: #fbe7b4; border: 1px solid #c9a13b; "
                                 "border-radius: 3px; } #diskChangeBar QLabel { color: #3b2a00; }"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(22, 22));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("diskChangeText"));
    m_text->setWordWrap(true);
    m_reload = new QPushButton(tr("&Reload"), this);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    m_showChanges = new QPushButton(tr("Show &what changed"), this);
    m_showChanges->setObjectName(QStringLiteral("showChangesButton"));
    m_showChanges->setToolTip(tr("Compare the table with the file on disk"));
    m_keep = new QPushButton(tr("&Keep this table"), this);
    m_keep->setObjectName(QStringLiteral("keepButton"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    // A screen reader would otherwise have only the cross character to announce.
    m_close->setAccessibleName(tr("Close"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(icon);
    // The text alone has a stretch, so it takes the spare width and the buttons keep their size at
    // the right end.
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(m_showChanges);
    row->addWidget(m_keep);
    row->addWidget(m_close);
    // An explicit hide keeps the bar from appearing along with its parent, and makes text() return
    // an empty string until the first message.
    hide();

    connect(m_reload, &QPushButton::clicked, this, &DiskChangeBar::reloadRequested);
    connect(m_showChanges, &QPushButton::clicked, this, &DiskChangeBar::showChangesRequested);
    connect(m_keep, &QPushButton::clicked, this, &DiskChangeBar::keepRequested);
    // Closing leaves m_text and m_deleted as they were, so saysDeleted() still answers for the
    // last message.
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
}

// QGridLayout cannot insert a row, so all items are taken out and put back one row lower. Each
// call moves the rows down once more.
void DiskChangeBar::placeAbove(QGridLayout *grid)
{
    // Every item one row down, the stretch with it.
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QVector<Placed> items;
    while (grid->count() > 0) {
        Placed p {};
        // The position is asked for before takeAt(), because the item's index is gone afterwards.
        // The remaining items move up, so index 0 is the next one each time.
        grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
        p.item = grid->takeAt(0);
        items.append(p);
    }
    // Taking items out does not shrink rowCount(), so the stretches can still be read here.
    // Stretches 0, 1 end up as 0, 0, 1 with the bar's row on top.
    QVector<int> stretch;
    for (int r = 0; r < grid->rowCount(); ++r)
        stretch.append(grid->rowStretch(r));
    // The loop that sets the stretches again starts at row 1. Without this reset the bar's row
    // would keep the old first row's stretch and take height from the table.
    for (int r = 0; r < stretch.size(); ++r)
        grid->setRowStretch(r, 0);
    // addItem() hands each item back to the grid, which owns it again; the spans stay as they
    // were.
    for (const Placed &p : qAsConst(items))
        grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
    for (int r = 0; r < stretch.size(); ++r)
        grid->setRowStretch(r + 1, stretch.at(r));
    grid->addWidget(this, 0, 0, 1, qMax(1, grid->columnCount()));
}

void DiskChangeBar::showChanged(const QString &fileName)
{
    showText(tr("%1 was changed on disk by another program.").arg(QFileInfo(fileName).fileName()), false);
}

void DiskChangeBar::showDeleted(const QString &fileName)
{
    showText(tr("%1 was deleted from the disk by another program. Save writes it again.")
                 .arg(QFileInfo(fileName).fileName()),
             true);
}

// Both buttons are set on every call, so a bar that told of a deleted file offers them again when
// the file is next reported as changed. show() also brings back a bar that the user closed.
void DiskChangeBar::showText(const QString &text, bool deleted)
{
    m_deleted = deleted;
    m_text->setText(text);
    m_reload->setVisible(!deleted);
    m_showChanges->setVisible(!deleted);
    show();
}

QString DiskChangeBar::text() const
{
    // isHidden() is false for a bar that was shown inside a window not yet on screen, so the text
    // is reported there too, which isVisible() would not allow.
    return isHidden() ? QString() : m_text->text();
}

namespace DiskChanges {

SaveOver askSaveOver(QWidget *parent, const QString &fileName)
{
    QMessageBox box(
        QMessageBox::Warning, QObject::tr("Warning"),
        QObject::tr("%1 was changed on disk since you opened it.").arg(QFileInfo(fileName).fileName()),
        QMessageBox::NoButton, parent);
    box.setInformativeText(QObject::tr("Saving over it replaces what the other program wrote."));
    QPushButton *save = box.addButton(QObject::tr("&Save over it"), QMessageBox::DestructiveRole);
    QPushButton *compare = box.addButton(QObject::tr("C&ompare first"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    save->setObjectName(QStringLiteral("saveOverButton"));
    compare->setObjectName(QStringLiteral("compareFirstButton"));
    // Enter and Escape both land on Cancel, so replacing the other program's work takes a
    // deliberate choice.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // These buttons were added with a text and a role and have no standard value, so the answer is
    // told by comparing pointers. Whatever is neither of the two counts as Cancel.
    if (box.clickedButton() == save)
        return SaveOver::Save;
    if (box.clickedButton() == compare)
        return SaveOver::CompareFirst;
    return SaveOver::Cancel;
}

// True only when Reload itself was clicked; Escape and closing the box give false. The reading is
// left to the caller.
bool askReload(QWidget *parent, const QString &fileName)
{
    QMessageBox box(QMessageBox::Question, QObject::tr("Reload"),
                    QObject::tr("Reload %1 from the disk?").arg(QFileInfo(fileName).fileName()),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QObject::tr("The table's unsaved changes are replaced by the file; Undo brings them back."));
    QPushButton *reload = box.addButton(QObject::tr("&Reload"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    reload->setObjectName(QStringLiteral("reloadButton"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == reload;
}

} // namespace DiskChanges
