// SPDX-License-Identifier: GPL-3.0-or-later
// The disk change bar: a watcher on the file and on its folder (a file replaced by rename or
// deleted is seen there), and a compare of the file with its stamp on every signal, so that a
// touch or the editor's own save says nothing.
#include "document/disk_change_bar.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

DiskChangeBar::DiskChangeBar(QWidget *parent) : QFrame(parent)
{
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
    m_keep = new QPushButton(tr("&Keep this table"), this);
    m_keep->setObjectName(QStringLiteral("keepButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(m_keep);
    hide();

    connect(m_reload, &QPushButton::clicked, this, [this] {
        hide();
        emit reloadRequested();
    });
    connect(m_keep, &QPushButton::clicked, this, [this] {
        m_kept = FileIo::Stamp::read(m_fileName);
        m_keptValid = true;
        hide();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskChangeBar::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskChangeBar::check);
}

void DiskChangeBar::placeAbove(QGridLayout *grid, QWidget *table)
{
    Q_UNUSED(table);
    // Every item one row down, the stretch with it.
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QVector<Placed> items;
    while (grid->count() > 0) {
        Placed p {};
        grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
        p.item = grid->takeAt(0);
        items.append(p);
    }
    QVector<int> stretch;
    for (int r = 0; r < grid->rowCount(); ++r)
        stretch.append(grid->rowStretch(r));
    for (int r = 0; r < stretch.size(); ++r)
        grid->setRowStretch(r, 0);
    for (const Placed &p : qAsConst(items))
        grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
    for (int r = 0; r < stretch.size(); ++r)
        grid->setRowStretch(r + 1, stretch.at(r));
    grid->addWidget(this, 0, 0, 1, qMax(1, grid->columnCount()));
}

void DiskChangeBar::watch(const QString &fileName, const FileIo::Stamp &stamp)
{
    m_fileName = fileName;
    m_stamp = stamp;
    m_keptValid = false;
    hide();
    arm();
}

void DiskChangeBar::arm()
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (m_fileName.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(m_fileName).absolutePath());
    if (QFileInfo::exists(m_fileName))
        m_watcher.addPath(m_fileName);
}

void DiskChangeBar::check()
{
    if (m_fileName.isEmpty())
        return;
    // A file replaced by rename is a new file: the watch follows the name again.
    arm();
    const FileIo::Stamp::Change change = FileIo::Stamp::compare(m_fileName, m_stamp);
    if (change == FileIo::Stamp::Change::Same) {
        hide();
        return;
    }
    // What the user chose to keep the table over is not told of again, until it changes once more.
    if (m_keptValid) {
        const FileIo::Stamp now = FileIo::Stamp::read(m_fileName);
        if (now.exists == m_kept.exists && now.hash == m_kept.hash)
            return;
    }
    show(change == FileIo::Stamp::Change::Deleted);
}

void DiskChangeBar::show(bool deleted)
{
    m_deleted = deleted;
    const QString name = QFileInfo(m_fileName).fileName();
    m_text->setText(
        deleted ? tr("%1 was deleted from the disk by another program. Save writes it again.").arg(name)
                : tr("%1 was changed on disk by another program.").arg(name));
    m_reload->setVisible(!deleted);
    QFrame::show();
}

QString DiskChangeBar::text() const
{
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
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveOver::Save;
    if (box.clickedButton() == compare)
        return SaveOver::CompareFirst;
    return SaveOver::Cancel;
}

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
