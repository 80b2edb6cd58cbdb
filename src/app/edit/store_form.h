// SPDX-License-Identifier: GPL-3.0-or-later
// Store in the file's form: every marked cell of a selection, or of the whole table, put through the
// rules that typing uses (JEDEC ID "ef4016" becomes "0xEF4016", Size "32 Mbit" becomes "4 M", VCC
// "3.3" becomes "3.3 V"), as pasted and imported short forms need.
#pragma once

#include "commands/cell_texts_command.h"

#include <QVector>

class ChipTableModel;
class QItemSelection;

namespace StoreForm {

// The marked cells among these (every cell of the table when the selection holds at most one cell)
// whose typed form differs from their text, with that form; *marked counts the marked cells looked
// at.
QVector<CellTextsCommand::Cell> changes(const ChipTableModel &model, const QItemSelection &selection,
                                        int *marked);

} // namespace StoreForm
