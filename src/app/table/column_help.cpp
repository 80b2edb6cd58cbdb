// SPDX-License-Identifier: GPL-3.0-or-later
// The column header tool tips, made of the column table's texts in the user's language.
#include "table/column_help.h"

#include "chip_format.h"

#include <QCoreApplication>

namespace {

// The literals serve as lookup keys in the ColumnHelp context, and a text without a translation
// comes back as it is. The result reads one part per line: what the field holds, its form, the
// choices when there are some, and the example, with no line break after the last.
QString help(const char *what, const char *form, const char *example, const QStringList &choices)
{
    QString text = QCoreApplication::translate("ColumnHelp", what) + QLatin1Char('\n')
        + QCoreApplication::translate("ColumnHelp", "Form: %1")
              .arg(QCoreApplication::translate("ColumnHelp", form))
        + QLatin1Char('\n');
    // The list is the one the column's drop-down editor offers, read from the same place.
    if (!choices.isEmpty())
        text += QCoreApplication::translate("ColumnHelp", "List: %1").arg(choices.join(QLatin1String(", ")))
            + QLatin1Char('\n');
    // The example alone goes in untranslated, and as Latin-1, so its characters must stay within
    // that set.
    return text + QCoreApplication::translate("ColumnHelp", "Example: %1").arg(QLatin1String(example));
}

} // namespace

QString columnHelp(int column)
{
    // This check must come before the table is indexed; a column of -1 or ColumnCount would read
    // outside it.
    if (column < 0 || column >= ChipFormat::ColumnCount)
        return QString();
    const ChipFormat::ColumnInfo &info = ChipFormat::columnTable[column];
    return help(info.what, info.form, info.example, ChipFormat::columnChoices(column));
}

QString columnHelpLine(int column)
{
    if (column < 0 || column >= ChipFormat::ColumnCount)
        return QString();
    const ChipFormat::ColumnInfo &info = ChipFormat::columnTable[column];
    return QCoreApplication::translate("ColumnHelp", info.what) + QLatin1Char(' ')
        + QCoreApplication::translate("ColumnHelp", "Form: %1")
              .arg(QCoreApplication::translate("ColumnHelp", info.form));
}

QString shownColumnLabel(const QString &label)
{
    // The whole label is the key, line break included, so "Block\nsize" and "Block size" need a
    // translation each. The UTF-8 bytes live until the call returns.
    return QCoreApplication::translate("ColumnLabel", label.toUtf8().constData());
}

QString shownColumnName(int column)
{
    return shownColumnLabel(ChipFormat::columnName(column));
}
