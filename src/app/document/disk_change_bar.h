// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the table that says when another program changed, replaced or deleted the open
// file, in the manner of KDE's message widget: it asks nothing, and only says which answer the
// user picked (Reload, Show what changed, Keep this table). What a change on disk means is the
// document's to decide; the bar shows what it is told.
#pragma once

#include <QFrame>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

// The questions of a file that changed on disk: before Save replaces it, and before Reload
// replaces unsaved changes.
namespace DiskChanges {
enum class SaveOver { Save, CompareFirst, Cancel };
SaveOver askSaveOver(QWidget *parent, const QString &fileName);
bool askReload(QWidget *parent, const QString &fileName);
} // namespace DiskChanges

class DiskChangeBar : public QFrame {
    Q_OBJECT

public:
    explicit DiskChangeBar(QWidget *parent = nullptr);

    // Puts the bar in the grid's top row, across it, moving everything in the grid one row down.
    void placeAbove(QGridLayout *grid);

    // Tells that another program changed the file, or deleted it (then there is nothing to reload
    // or to compare with).
    void showChanged(const QString &fileName);
    void showDeleted(const QString &fileName);
    // What the bar says, empty while it is hidden; whether it tells of a deleted file.
    QString text() const;
    bool saysDeleted() const { return m_deleted; }

signals:
    void reloadRequested();
    void showChangesRequested();
    void keepRequested();

private:
    void showText(const QString &text, bool deleted);

    QLabel *m_text;
    QPushButton *m_reload;
    QPushButton *m_showChanges;
    QPushButton *m_keep;
    QToolButton *m_close;
    bool m_deleted = false;
};
