// SPDX-License-Identifier: GPL-3.0-or-later
// The About text and the keyboard shortcut list. Their texts belong to the window's translation
// context, as when they were the window's own.
#include "window/help_dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#ifndef CHIP_EDITOR_VERSION
// Used when the build defines no version, so that QStringLiteral in aboutText() still has a
// literal to wrap.
#define CHIP_EDITOR_VERSION ""
#endif

namespace {

// A menu text without its mnemonic markers ("&&" stands for one ampersand).
QString plainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // "&Find && replace" becomes "Find & replace": the first marker is dropped, and of the
        // pair the second is kept by stepping i onto it, so it is not read again as a marker. A
        // lone ampersand at the end is dropped too.
        if (text.at(i) != QLatin1Char('&'))
            plain += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            plain += text.at(++i);
    }
    return plain;
}

// Joins all of an action's shortcuts in the platform's notation. An empty result means the action
// has no key, which listShortcuts() takes as the sign to leave it out.
QString shortcutText(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        if (!key.isEmpty())
            keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

QString aboutText()
{
    // The three values go in through one arg() call, so a percent sign inside one is not taken for
    // a place marker. The first Qt version is fixed at compile time, the second is asked of the
    // library loaded at run time, and the two can differ.
    return QCoreApplication::translate(
               "MainWindow",
               "<h3>Chip Editor %1</h3>"
               "<p>Edits the chip database (.Dat) of a serial-flash and EEPROM device "
               "programmer, and trades its rows with spreadsheets through CSV files.</p>"
               "<p>Built with Qt %2, running on Qt %3.</p>"
               "<p>Licence: GNU General Public License, version 3 or later.</p>")
        .arg(QStringLiteral(CHIP_EDITOR_VERSION), QStringLiteral(QT_VERSION_STR),
             QString::fromLatin1(qVersion()));
}

QDialog *makeShortcutsDialog(QMainWindow *window)
{
    // The window owns the dialog. Its list has headers but no rows until listShortcuts() fills it.
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("shortcutsDialog"));
    dialog->setWindowTitle(QCoreApplication::translate("MainWindow", "Keyboard shortcuts"));
    auto *list = new QTreeWidget(dialog);
    // listShortcuts() finds the list by this name, so the two must change together.
    list->setObjectName(QStringLiteral("shortcutList"));
    list->setHeaderLabels({ QCoreApplication::translate("MainWindow", "Menu"),
                            QCoreApplication::translate("MainWindow", "Command"),
                            QCoreApplication::translate("MainWindow", "Shortcut") });
    list->setRootIsDecorated(false);
    list->setWordWrap(true);
    QHeaderView *header = list->header();
    // A tree stretches its last column by default; that is turned off so that only the command
    // column takes up spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog->resize(560, 520);
    return dialog;
}

// Expects a dialog from makeShortcutsDialog(), whose list it looks up by name and uses at once. It
// can be called again on the same dialog: the rows are cleared and read afresh, so changed
// shortcuts show.
void listShortcuts(QDialog *dialog, const QMenuBar *menuBar, const QMainWindow *window)
{
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("shortcutList"));
    list->clear();
    // An action can be reached through several menus and again through the window's children. The
    // first place it is met wins, so the menus are walked before the children.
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
    // Held in a std::function because the lambda calls itself for submenus. The path grows on the
    // way down: an action in a submenu "Recent" of "File" is listed under "File > Recent".
    std::function<void(const QMenu *, const QString &)> walk = [&](const QMenu *menu, const QString &path) {
        for (const QAction *action : menu->actions()) {
            if (action->menu())
                walk(action->menu(), path + QStringLiteral(" > ") + plainText(action->menu()->title()));
            else
                add(path, action);
        }
    };
    for (const QAction *top : menuBar->actions())
        if (top->menu())
            walk(top->menu(), plainText(top->menu()->title()));
    // Picks up actions with keys that sit in no menu; their Menu column stays empty.
    for (const QAction *action : window->findChildren<QAction *>())
        add(QString(), action);
    // Keys of the table and the bars that belong to no command.
    const auto tr = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    const auto key = [](const QKeySequence &k) { return k.toString(QKeySequence::NativeText); };
    // The texts are only marked for translation here and are looked up as each row is made, so a
    // refill follows the current language. Select every cell uses the platform's standard key.
    const struct {
        const char *where;
        const char *what;
        QKeySequence keys;
    } keys[] = {
        { QT_TRANSLATE_NOOP("MainWindow", "Table"), QT_TRANSLATE_NOOP("MainWindow", "Edit the current cell"),
          QKeySequence(Qt::Key_F2) },
        { QT_TRANSLATE_NOOP("MainWindow", "Table"),
          QT_TRANSLATE_NOOP("MainWindow", "Store the edited text and edit the next cell"),
          QKeySequence(Qt::Key_Tab) },
        { QT_TRANSLATE_NOOP("MainWindow", "Table"), QT_TRANSLATE_NOOP("MainWindow", "Store the edited text"),
          QKeySequence(Qt::Key_Return) },
        { QT_TRANSLATE_NOOP("MainWindow", "Table"),
          QT_TRANSLATE_NOOP("MainWindow", "Leave the cell as it was"), QKeySequence(Qt::Key_Escape) },
        { QT_TRANSLATE_NOOP("MainWindow", "Table"),
          QT_TRANSLATE_NOOP("MainWindow", "Open the list of a Type, Block size, EEPROM pages or VCC cell"),
          QKeySequence(Qt::ALT | Qt::Key_Down) },
        { QT_TRANSLATE_NOOP("MainWindow", "Table"), QT_TRANSLATE_NOOP("MainWindow", "Select every cell"),
          QKeySequence(QKeySequence::SelectAll) },
        { QT_TRANSLATE_NOOP("MainWindow", "Find bar"), QT_TRANSLATE_NOOP("MainWindow", "Next match"),
          QKeySequence(Qt::Key_Return) },
        { QT_TRANSLATE_NOOP("MainWindow", "Find bar"), QT_TRANSLATE_NOOP("MainWindow", "Previous match"),
          QKeySequence(Qt::SHIFT | Qt::Key_Return) },
        { QT_TRANSLATE_NOOP("MainWindow", "Find bar"), QT_TRANSLATE_NOOP("MainWindow", "Close the bar"),
          QKeySequence(Qt::Key_Escape) },
        { QT_TRANSLATE_NOOP("MainWindow", "Replace bar"),
          QT_TRANSLATE_NOOP("MainWindow", "Replace in the current cell and go to the next match"),
          QKeySequence(Qt::Key_Return) },
        { QT_TRANSLATE_NOOP("MainWindow", "Replace bar"), QT_TRANSLATE_NOOP("MainWindow", "Replace all"),
          QKeySequence(Qt::CTRL | Qt::Key_Return) },
        { QT_TRANSLATE_NOOP("MainWindow", "Replace bar"), QT_TRANSLATE_NOOP("MainWindow", "Close the bar"),
          QKeySequence(Qt::Key_Escape) },
    };
    // These rows bypass the check for duplicates: the same key, such as Return, rightly appears
    // once for each place it works in.
    for (const auto &k : keys)
        list->addTopLevelItem(new QTreeWidgetItem({ tr(k.where), tr(k.what), key(k.keys) }));
    // The keys and where they work show whole, in every language; the commands take the rest of
    // the width and wrap when the screen is too narrow for them on one line. The dialog is as wide
    // as its columns on one line, but no wider than the screen.
    const QAbstractItemView *items = list;
    // Each column counts with the wider of its contents and its header. The sizes are asked
    // through the base class pointer because QTreeView makes sizeHintForColumn() protected.
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c)
        columns += std::max(items->sizeHintForColumn(c), list->header()->sectionSizeHint(c));
    const QMargins margins = dialog->layout()->contentsMargins();
    // Room for the scroll bar is counted even when it is hidden. With columns of 590, a frame of
    // 1, a scroll bar of 16 and margins of 9, this gives 590 + 2 + 16 + 18 = 626.
    int wanted = columns + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width()
        + margins.left() + margins.right();
    if (const QScreen *screen = dialog->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // The dialog only grows: from 560 it goes to a wanted 626, or to 600 on a screen with that
    // much room, while a dialog the user has made wider keeps its width.
    if (dialog->width() < wanted)
        dialog->resize(wanted, dialog->height());
}
