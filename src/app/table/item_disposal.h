// SPDX-License-Identifier: GPL-3.0-or-later
// Freeing the items of rows that no step will put back, off the window's thread.
#pragma once

#include "table/chip_table_model.h"

// Frees the items of these detached rows. Many rows go to a worker thread, which may free them
// since they belong to no model: a command that discards another step's rows (a new step after
// Undo drops the undone one) then does not wait for millions of items to be freed.
void freeRowsLater(QVector<RowItems> rows);
