// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's run from start to end.
#include "window/editor_main.h"

#include "window/chip_editor.h"

#include <QApplication>
#include <QFileInfo>

int runEditor(const QStringList &files, const std::function<void(MainWindow &)> &shown)
{
    MainWindow w;
    w.show();
    // A file named relative to the current folder is the table's file by its whole path, so that
    // the title, Save, the recent files and a recovery copy (which a later start in another folder
    // offers back) all mean that one file: three chips.Dat of three clones stay apart.
    if (!files.isEmpty())
        w.openDatabase(QFileInfo(files.first()).absoluteFilePath());
    // What an editor that did not end cleanly left is offered back.
    w.offerRecovery();
    if (shown)
        shown(w);
    const int code = QApplication::exec();
    w.hide();
    w.leaveTableAtExit();
    return code;
}
