// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy's timing and threads. The GUI thread only takes the table's texts (shared,
// not copied, strings), in steps of a few thousand rows; encoding them and the safe write run on
// one writer thread, so a copy of a long table costs a keystroke no more than one step. A copy that lands
// after the table stopped needing one (a Save while it was written) is removed again when the write reports
// back.
#include "document/recovery.h"

#include "file_reader.h"
#include "write_check.h"

#include "table/chip_table_model.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QStandardPaths>
#include <QUndoStack>

RecoveryKeeper::RecoveryKeeper(ChipTableModel *model, QUndoStack *undo, QObject *parent)
    : QObject(parent), m_model(model), m_undo(undo), m_folder(folderPath())
{
    m_writer.setMaxThreadCount(1);
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleMs);
    m_longest.setSingleShot(true);
    m_longest.setInterval(LongestWaitMs);
    connect(&m_idle, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &RecoveryKeeper::snapshotStep);
    connect(m_undo, &QUndoStack::indexChanged, this, &RecoveryKeeper::tableChanged);
    connect(m_undo, &QUndoStack::cleanChanged, this, &RecoveryKeeper::tableChanged);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &RecoveryKeeper::keepForSession,
                Qt::DirectConnection);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_writer.waitForDone();
    // A copy still here was not ended cleanly: it is offered at the next start.
    RecoveryFolder::keep(m_owner);
}

QString RecoveryKeeper::folderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/recovery");
}

QString RecoveryKeeper::copyPath() const
{
    return m_owner.id.isEmpty() ? QString() : m_folder.copyPath(m_owner.id);
}

void RecoveryKeeper::setFile(const QString &fileName, const FileIo::Stamp &opened)
{
    m_fileName = fileName;
    m_opened = opened;
}

// The table differs from its file while its history is not at the state last read or written.
bool RecoveryKeeper::isModified() const
{
    return !m_undo->isClean();
}

void RecoveryKeeper::tableChanged()
{
    if (!isModified()) {
        removeCopy();
        return;
    }
    m_changed = QDateTime::currentDateTime();
    m_idle.start();
    if (!m_longest.isActive())
        m_longest.start();
}

bool RecoveryKeeper::ensureOwner()
{
    if (!m_owner.id.isEmpty())
        return true;
    QString reason;
    QString notice;
    m_owner = m_folder.claim(&reason, &notice);
    if (m_owner.id.isEmpty())
        emit copyWritten(reason);
    else if (!notice.isEmpty())
        emit folderNotPrivate(notice);
    return !m_owner.id.isEmpty();
}

QStringList RecoveryKeeper::rowTexts(const ChipTableModel *model, int row)
{
    QStringList texts;
    texts.reserve(ChipFormat::ColumnCount);
    for (int c = 0; c < ChipFormat::ColumnCount; ++c)
        texts.append(model->text(row, c));
    return texts;
}

QVector<QStringList> RecoveryKeeper::snapshotRows(const ChipTableModel *model)
{
    const int rows = model->rowCount();
    QVector<QStringList> texts(rows);
    for (int r = 0; r < rows; ++r)
        texts[r] = rowTexts(model, r);
    return texts;
}

QByteArray RecoveryKeeper::snapshotBytes(const ChipTableModel *model, const RecoveryCopy &header)
{
    RecoveryCopy copy = header;
    copy.rows = snapshotRows(model);
    return copy.encode();
}

void RecoveryKeeper::writeNow()
{
    m_idle.stop();
    m_longest.stop();
    if (!isModified())
        return;
    if (m_writing || m_snapRow >= 0) {
        m_again = true;
        return;
    }
    if (!ensureOwner())
        return;
    startSnapshot();
}

// The snapshot is taken a few thousand rows at a time, one step per turn of the event loop, so
// that a keystroke never waits for a whole long table. An edit of a row already taken is taken
// again; rows added, removed or moved start the snapshot over.
void RecoveryKeeper::startSnapshot()
{
    if (m_snapRow < 0) {
        m_watch << connect(m_model, &QAbstractItemModel::dataChanged, this,
                           [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                               const int last = qMin(bottomRight.row(), m_snapRow - 1);
                               for (int r = topLeft.row(); r <= last; ++r)
                                   m_snap[r] = rowTexts(m_model, r);
                           });
        for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            m_watch << connect(m_model, signal, this, &RecoveryKeeper::startSnapshot);
        m_watch << connect(m_model, &QAbstractItemModel::layoutChanged, this, &RecoveryKeeper::startSnapshot);
        m_watch << connect(m_model, &QAbstractItemModel::modelReset, this, &RecoveryKeeper::startSnapshot);
    }
    m_snap = QVector<QStringList>(m_model->rowCount());
    m_snapRow = 0;
    m_step.start();
}

void RecoveryKeeper::stopSnapshot()
{
    m_step.stop();
    for (const QMetaObject::Connection &c : qAsConst(m_watch))
        disconnect(c);
    m_watch.clear();
    m_snap.clear();
    m_snapRow = -1;
}

void RecoveryKeeper::snapshotStep()
{
    const int rows = m_snap.size();
    const int end = qMin(rows, m_snapRow + SnapshotStepRows);
    for (int r = m_snapRow; r < end; ++r)
        m_snap[r] = rowTexts(m_model, r);
    m_snapRow = end;
    if (end < rows)
        return;
    RecoveryCopy copy;
    copy.fileName = m_fileName;
    copy.opened = m_opened;
    copy.changed = m_changed.isValid() ? m_changed : QDateTime::currentDateTime();
    copy.rows = m_snap;
    stopSnapshot();
    m_writing = true;
    const quint64 generation = m_generation;
    const RecoveryFolder folder = m_folder;
    const RecoveryFolder::Owned owner = m_owner;
    m_writer.start([this, copy, folder, owner, generation] {
        const QString reason = folder.write(owner, copy.encode());
        QMetaObject::invokeMethod(
            this, [this, generation, reason] { finished(generation, reason); }, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::finished(quint64 generation, const QString &reason)
{
    m_writing = false;
    if (generation != m_generation)
        m_folder.removeCopy(m_owner);
    emit copyWritten(reason);
    if (m_again) {
        m_again = false;
        writeNow();
    }
}

void RecoveryKeeper::removeCopy()
{
    stopSnapshot();
    m_idle.stop();
    m_longest.stop();
    m_again = false;
    ++m_generation;
    m_folder.removeCopy(m_owner);
}

void RecoveryKeeper::keepForSession()
{
    if (!isModified())
        return;
    stopSnapshot();
    m_writer.waitForDone();
    if (!ensureOwner())
        return;
    RecoveryCopy copy;
    copy.fileName = m_fileName;
    copy.opened = m_opened;
    copy.changed = m_changed.isValid() ? m_changed : QDateTime::currentDateTime();
    copy.rows = snapshotRows(m_model);
    emit copyWritten(m_folder.write(m_owner, copy.encode()));
}

void RecoveryKeeper::endCleanly()
{
    removeCopy();
    m_writer.waitForDone();
    m_folder.letGo(m_owner);
}

void RecoveryKeeper::offerLeftCopies(QWidget *parent, const std::function<bool()> &maySwitch,
                                     const std::function<void(const RecoveryCopy &)> &takeCopy)
{
    QVector<RecoveryFolder::Left> left = m_folder.takeLeftCopies();
    bool recovered = false;
    for (RecoveryFolder::Left &l : left) {
        if (recovered) {
            RecoveryFolder::release(l);
            continue;
        }
        const QString name = l.copy.fileName.isEmpty() ? tr("A table of no file")
                                                       : QDir::toNativeSeparators(l.copy.fileName);
        QMessageBox box(QMessageBox::Question, tr("Recover unsaved changes"),
                        tr("%1 has unsaved changes from an editor that did not end cleanly.").arg(name),
                        QMessageBox::NoButton, parent);
        box.setInformativeText(
            tr("Last changed %1. %n row(s).", nullptr, l.copy.rows.size())
                .arg(QLocale().toString(l.copy.changed.toLocalTime(), QLocale::LongFormat)));
        QPushButton *recover = box.addButton(tr("&Recover"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
        QPushButton *later = box.addButton(tr("&Later"), QMessageBox::RejectRole);
        recover->setObjectName(QStringLiteral("recoverButton"));
        discard->setObjectName(QStringLiteral("discardButton"));
        later->setObjectName(QStringLiteral("laterButton"));
        box.setDefaultButton(recover);
        box.setEscapeButton(later);
        box.exec();
        // A copy of more rows than the readers take would make a table that no Save may write
        // (the writers' table refuses it for Recover): it stays in the folder, where nothing is lost.
        const QString tooMany
            = WriteCheck::answer(WriteCheck::Writer::Recover, WriteCheck::Finding::OverLimit)
                == WriteCheck::Answer::Refuse
            ? FileReader::rowLimitProblem(l.copy.rows.size())
            : QString();
        if (box.clickedButton() == recover && !tooMany.isEmpty()) {
            QMessageBox refusal(
                QMessageBox::Warning, tr("Warning"),
                tr("The copy was not recovered: its %L1 rows are more than the editor and chipdb "
                   "read.")
                    .arg(l.copy.rows.size()),
                QMessageBox::Ok, parent);
            refusal.setInformativeText(tooMany + QLatin1Char(' ')
                                       + tr("It is kept in %1.").arg(QDir::toNativeSeparators(folderPath())));
            refusal.exec();
            RecoveryFolder::release(l);
        } else if (box.clickedButton() == recover && maySwitch()) {
            takeCopy(l.copy);
            m_changed = l.copy.changed;
            recovered = true;
            // The table is this window's now: its own copy is written before the old one goes.
            keepForSession();
            m_folder.remove(l);
        } else if (box.clickedButton() == discard) {
            m_folder.remove(l);
        } else {
            RecoveryFolder::release(l);
        }
    }
}
