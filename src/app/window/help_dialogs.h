// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu's contents: the About text and the list of keyboard shortcuts, read from a window's
// menus and actions each time it is shown, so that a command added anywhere shows up in it.
#pragma once

#include <QString>

class QDialog;
class QMainWindow;
class QMenuBar;

// The About box's text: the program, what it does, the Qt it runs on, the licence.
QString aboutText();

// A dialog (object name "shortcutsDialog") with an empty list ("shortcutList") and a Close button.
QDialog *makeShortcutsDialog(QMainWindow *window);
// Fills the dialog's list with every action of the window that has a shortcut: the menus' entries in
// menu order first, then the window's other actions.
void listShortcuts(QDialog *dialog, const QMenuBar *menuBar, const QMainWindow *window);
