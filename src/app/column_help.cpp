// The column header tool tips, made of the column table's texts in the user's language.
#include "column_help.h"

#include "chip_format.h"

#include <QCoreApplication>

namespace {

QString help(const char *what, const char *form, const char *example)
{
    return QCoreApplication::translate("ColumnHelp", what) + QLatin1Char('\n')
        + QCoreApplication::translate("ColumnHelp", "Form: %1")
              .arg(QCoreApplication::translate("ColumnHelp", form))
        + QLatin1Char('\n')
        + QCoreApplication::translate("ColumnHelp", "Example: %1").arg(QLatin1String(example));
}

} // namespace

QString columnHelp(int column)
{
    if (column < 0 || column >= ChipFormat::ColumnCount)
        return QString();
    const ChipFormat::ColumnInfo &info = ChipFormat::columnTable[column];
    return help(info.what, info.form, info.example);
}

QString shownColumnLabel(const QString &label)
{
    return QCoreApplication::translate("ColumnLabel", label.toUtf8().constData());
}

QString shownColumnName(int column)
{
    return shownColumnLabel(ChipFormat::columnName(column));
}
