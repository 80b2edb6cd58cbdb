// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's run from start to end: the shown window, a database named at start, the event loop
// and the way out. main() and the benchmark's fresh processes share it, so that both time the same
// start and the same Exit.
#pragma once

#include <QStringList>

#include <functional>

class MainWindow;

// Shows the window, opens the first of files when there is one, runs the event loop and returns
// its exit code. shown, when given, is called with the window once it is shown and filled.
int runEditor(const QStringList &files, const std::function<void(MainWindow &)> &shown = {});
