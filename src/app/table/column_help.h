// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads about each table column: its header label and name in the user's language,
// and the header's tool tip (the field, its form and an example).
#pragma once

#include <QString>

// The help text of a table column; empty for a column that does not exist.
QString columnHelp(int column);
// Its first two parts on one line: what the field holds and its form.
QString columnHelpLine(int column);

// A header label ("Block\nsize") or a column's name on one line ("Block size"), as the user reads it.
QString shownColumnLabel(const QString &label);
// ChipFormat::columnName in the user's language, for the window's messages.
QString shownColumnName(int column);
