// SPDX-License-Identifier: GPL-3.0-or-later
// How chipdb prints a cell in its messages, for the tests that read them: the cell's column and text
// in quotes, what check says of it with its file form, and what a refusal says with the way out.
#pragma once

#include "chip_format.h"

#include <QString>

namespace ChipdbLines {

// COLUMN "text", a double quote inside doubled.
inline QString cell(int column, QString text)
{
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return ChipFormat::columnName(column) + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// What check prints after FILE:LINE: for a problem of a cell.
inline QString checked(const chip_data &row, const ChipFormat::CellProblem &p)
{
    const QString &text = row.column(p.column);
    const QString typed = ChipFormat::typedCellText(p.column, text);
    return cell(p.column, text) + QStringLiteral(": ") + p.message
        + (typed == text ? QString() : QStringLiteral(" (its file form is %1)").arg(typed));
}

// What a writer's refusal of a row that would not read back prints after FILE:LINE: for a cell.
inline QString refused(const chip_data &row, const ChipFormat::CellProblem &p)
{
    const QString &text = row.column(p.column);
    const QString typed = ChipFormat::typedCellText(p.column, text);
    return cell(p.column, text) + QStringLiteral(": ") + p.message
        + (typed == text ? QString() : QStringLiteral("; --normalise stores it as %1").arg(typed));
}

// What a writer prints after FILE:LINE: for a cell a database would hold as another text.
inline QString writtenAs(const chip_data &row, int column)
{
    const QString &text = row.column(column);
    const QString typed = ChipFormat::typedCellText(column, text);
    return cell(column, text) + QStringLiteral(" would be written as ")
        + ChipFormat::savedForm(row).column(column)
        + (typed == text ? QString() : QStringLiteral("; --normalise stores it as %1").arg(typed));
}

} // namespace ChipdbLines
