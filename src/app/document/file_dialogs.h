// SPDX-License-Identifier: GPL-3.0-or-later
// The window's file dialogs: each starts in the folder its kind of dialog was last used in, or at a
// suggested file, remembers the folder of the file picked, and is titled with the action it serves.
#pragma once

#include "document/remembered_places.h"

#include <QString>

class QWidget;

namespace FileDialogs {

// An open dialog titled caption; empty when it was cancelled.
QString askOpenFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, DialogPlace place);
// A save dialog that starts at the suggested file (its folder and name) or else in the folder this
// kind of dialog was last used in; a name typed without a suffix gets the given one. Empty when it
// was cancelled. A file that exists is replaced only once the user said so, except replaceable:
// the table's own file, whose Save asks only when another program changed it, and then itself.
QString askSaveFileName(QWidget *parent, RememberedPlaces *places, const QString &caption,
                        const QString &filter, const QString &suffix, DialogPlace place,
                        const QString &suggested = QString(), const QString &replaceable = QString());

} // namespace FileDialogs
