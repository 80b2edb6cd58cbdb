// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's run from start to end.
#include "window/editor_main.h"

#include "window/chip_editor.h"

#include <QApplication>

int runEditor(const QStringList &files, const std::function<void(MainWindow &)> &shown)
{
    MainWindow w;
    w.show();
    if (!files.isEmpty())
        w.openDatabase(files.first());
    // What an editor that did not end cleanly left is offered back.
    w.offerRecovery();
    if (shown)
        shown(w);
    const int code = QApplication::exec();
    w.hide();
    w.leaveTableAtExit();
    return code;
}
