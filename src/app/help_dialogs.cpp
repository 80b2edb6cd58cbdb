// The About text and the keyboard shortcut list. Their texts belong to the window's translation
// context, as when they were the window's own.
#include "help_dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

#ifndef CHIP_EDITOR_VERSION
// Lets this file compile when the build passes no version. The value has to be a string literal,
// since aboutText() puts it into QStringLiteral.
#define CHIP_EDITOR_VERSION ""
#endif

namespace {

// A menu text without its mnemonic markers ("&&" stands for one ampersand).
QString plainText(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    // "&Save && Close" becomes "Save & Close": a single marker is dropped, and of a pair the
    // second is kept and stepped over. A lone marker at the end is dropped too.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            plain += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            plain += text.at(++i);
    }
    return plain;
}

// Gives all key sequences of the action in the platform's notation, joined by commas. An empty
// result means no shortcut, and listShortcuts() leaves such an action out.
QString shortcutText(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        if (!key.isEmpty())
            keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

// The two Qt versions can differ: one is fixed when the program is compiled, the other is asked of
// the library loaded at run time.
QString aboutText()
{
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

// Builds the dialog with an empty list; listShortcuts() fills it. The window is its parent and
// deletes it at the latest when it goes itself.
QDialog *makeShortcutsDialog(QMainWindow *window)
{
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
    list->setSelectionMode(QAbstractItemView::NoSelection);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close is a button of the reject role, so pressing it emits rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog->resize(560, 520);
    return dialog;
}

// Expects a dialog from makeShortcutsDialog(), since the list looked up by name is used without a
// null test. It may be called again for the same dialog: the old entries go first and the
// shortcuts are read afresh.
void listShortcuts(QDialog *dialog, const QMenuBar *menuBar, const QMainWindow *window)
{
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("shortcutList"));
    list->clear();
    // An action is listed once, at the first place it is met, though it may sit in several menus
    // and is met again among the window's children.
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
    // A std::function, because the lambda calls itself for submenus and so needs a name it can
    // capture. The path grows on the way down, as in "File > Export".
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
    // Picks up shortcuts that are in no menu, with an empty menu column. It has to follow the menu
    // walk, or actions would be listed here first and lose their menu path.
    for (const QAction *action : window->findChildren<QAction *>())
        add(QString(), action);
    // Done last, as the widths depend on the entries.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}
