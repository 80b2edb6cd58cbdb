// SPDX-License-Identifier: GPL-3.0-or-later
// The makers' names the table holds, offered as completions wherever a Manufacture is typed, and
// what the maker code of a JEDEC ID says.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QCompleter;
class QObject;

// Every Manufacture text of the table, trimmed, each once (the first spelling of a name that
// differs only in letter case), in alphabetical order without regard to letter case.
QStringList manufacturerNames(const QAbstractItemModel *model);
// A completer over those names that matches what was typed without regard to letter case, in a
// list under the field; nothing is completed until the user picks a name.
QCompleter *manufacturerCompleter(const QAbstractItemModel *model, QObject *parent);

// "0xEF: Winbond", "0x01: AMD, Spansion, Cypress, Infineon": the maker code of an ID and every
// name it is known by; empty when the ID has no first byte or its code is not known.
QString makersNote(const QString &jedec);
// The makers of an ID's code, those the table's names hold first (in the order of the code's
// names), then the others.
QStringList makersForTable(const QString &jedec, const QStringList &tableNames);
