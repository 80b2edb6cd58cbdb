// SPDX-License-Identifier: GPL-3.0-or-later
// The background of a Type cell: the one place where a row's chip type becomes a brush.
#pragma once

class QBrush;
class QStandardItem;
class QString;

// What a Type text that is none of the five chip types gets: no background (a loaded row) or white
// (a row after an edit, a new row).
enum class OtherTypeText { NoBackground, White };

// The solid brush of the type colour of this text; white or none for any other text.
const QBrush *typeBrush(const QString &type, OtherTypeText other);
// Gives the Type cell the background of type, its own text. Setting a brush equal to the one the
// cell has is skipped, so that it reports no change.
void colourTypeCell(QStandardItem *typeItem, const QString &type, OtherTypeText other);
