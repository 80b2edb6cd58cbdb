// The main window's Undo and Redo tool bar buttons and the Help menu: About, and the list of
// keyboard shortcuts, which is read from the window's actions each time it is shown.
#include "chip_editor.h"

#include "ui_chip_editor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

#ifndef CHIP_EDITOR_VERSION
#define CHIP_EDITOR_VERSION ""
#endif

namespace {

// A menu text without its mnemonic markers ("&&" stands for one ampersand).
QString plainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            plain += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            plain += text.at(++i);
    }
    return plain;
}

QString shortcutText(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        if (!key.isEmpty())
            keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

// Undo and Redo get tool bar buttons with the desktop's own icons, or drawn ones where the desktop
// theme has none, as a group between Exit and the row commands.
void MainWindow::setUpToolBarSteps()
{
    m_undoAction->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-undo"), QIcon(QStringLiteral(":/img/edit-undo.png"))));
    m_redoAction->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-redo"), QIcon(QStringLiteral(":/img/edit-redo.png"))));
    m_undoAction->setToolTip(tr("Undo the last change"));
    m_redoAction->setToolTip(tr("Redo the change last undone"));
    ui->mainToolBar->insertAction(ui->actionDelete_string, m_undoAction);
    ui->mainToolBar->insertAction(ui->actionDelete_string, m_redoAction);
    ui->mainToolBar->insertSeparator(ui->actionDelete_string);
}

void MainWindow::on_actionAbout_triggered()
{
    const QString text = tr("<h3>Chip Editor %1</h3>"
                            "<p>Edits the chip database (.Dat) of a serial-flash and EEPROM device "
                            "programmer, and trades its rows with spreadsheets through CSV files.</p>"
                            "<p>Built with Qt %2, running on Qt %3.</p>"
                            "<p>Licence: GNU General Public License, version 3 or later.</p>")
                             .arg(QStringLiteral(CHIP_EDITOR_VERSION), QStringLiteral(QT_VERSION_STR),
                                  QString::fromLatin1(qVersion()));
    QMessageBox::about(this, tr("About Chip Editor"), text);
}

// Every action of the window that has a shortcut: the menus' entries in menu order first, then the
// window's other actions, so that a command added anywhere shows up without editing this list.
void MainWindow::on_actionKeyboard_shortcuts_triggered()
{
    if (!m_shortcutsDialog) {
        m_shortcutsDialog = new QDialog(this);
        m_shortcutsDialog->setObjectName(QStringLiteral("shortcutsDialog"));
        m_shortcutsDialog->setWindowTitle(tr("Keyboard shortcuts"));
        auto *list = new QTreeWidget(m_shortcutsDialog);
        list->setObjectName(QStringLiteral("shortcutList"));
        list->setHeaderLabels({ tr("Menu"), tr("Command"), tr("Shortcut") });
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_shortcutsDialog);
        connect(buttons, &QDialogButtonBox::rejected, m_shortcutsDialog, &QDialog::reject);
        auto *layout = new QVBoxLayout(m_shortcutsDialog);
        layout->addWidget(list);
        layout->addWidget(buttons);
        m_shortcutsDialog->resize(560, 520);
    }
    auto *list = m_shortcutsDialog->findChild<QTreeWidget *>(QStringLiteral("shortcutList"));
    list->clear();
    QSet<const QAction *> listed;
    auto add = [&](const QString &menu, const QAction *action) {
        if (listed.contains(action) || action->isSeparator() || action->menu())
            return;
        const QString keys = shortcutText(action);
        if (keys.isEmpty())
            return;
        listed.insert(action);
        list->addTopLevelItem(new QTreeWidgetItem({ menu, plainText(action->text()), keys }));
    };
    std::function<void(const QMenu *, const QString &)> walk = [&](const QMenu *menu, const QString &path) {
        for (const QAction *action : menu->actions()) {
            if (action->menu())
                walk(action->menu(), path + QStringLiteral(" > ") + plainText(action->menu()->title()));
            else
                add(path, action);
        }
    };
    for (const QAction *top : ui->menuBar->actions())
        if (top->menu())
            walk(top->menu(), plainText(top->menu()->title()));
    for (const QAction *action : findChildren<QAction *>())
        add(QString(), action);
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    m_shortcutsDialog->show();
    m_shortcutsDialog->raise();
    m_shortcutsDialog->activateWindow();
}
