// The column header tool tips. Codes whose meaning the editor does not know are said to go to the
// programmer as they are, which is all the editor does with them.
#include "column_help.h"

#include "chip_format.h"

#include <QCoreApplication>

namespace {

// The header labels and the one-line column names, for the translation tools.
[[maybe_unused]] const char *const kLabels[] = {
    QT_TRANSLATE_NOOP("ColumnLabel", "Type"),          QT_TRANSLATE_NOOP("ColumnLabel", "Manufacture"),
    QT_TRANSLATE_NOOP("ColumnLabel", "IC Name"),       QT_TRANSLATE_NOOP("ColumnLabel", "JEDEC ID"),
    QT_TRANSLATE_NOOP("ColumnLabel", "Size"),          QT_TRANSLATE_NOOP("ColumnLabel", "Block\nsize"),
    QT_TRANSLATE_NOOP("ColumnLabel", "Block size"),    QT_TRANSLATE_NOOP("ColumnLabel", "Type\nHEX"),
    QT_TRANSLATE_NOOP("ColumnLabel", "Type HEX"),      QT_TRANSLATE_NOOP("ColumnLabel", "Algo-\nrithm"),
    QT_TRANSLATE_NOOP("ColumnLabel", "Algorithm"),     QT_TRANSLATE_NOOP("ColumnLabel", "Delay"),
    QT_TRANSLATE_NOOP("ColumnLabel", "Extend"),        QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM"),
    QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM\npages"), QT_TRANSLATE_NOOP("ColumnLabel", "EEPROM pages"),
    QT_TRANSLATE_NOOP("ColumnLabel", "VCC"),
};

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
    using namespace ChipFormat;
    switch (column) {
    case ColType:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp",
                              "The chip type: how the programmer talks to the chip. The Type "
                              "cell takes the colour of its type."),
            QT_TRANSLATE_NOOP("ColumnHelp", "SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM or 95_EEPROM."),
            "SPI_FLASH");
    case ColManuf:
        return help(QT_TRANSLATE_NOOP("ColumnHelp", "The chip's manufacturer."),
                    QT_TRANSLATE_NOOP("ColumnHelp", "free text of at most 32 bytes, without a comma."),
                    "Winbond");
    case ColName:
        return help(QT_TRANSLATE_NOOP("ColumnHelp", "The chip's part name."),
                    QT_TRANSLATE_NOOP("ColumnHelp",
                                      "free text; commas are allowed. Type, manufacturer and name "
                                      "together take at most 47 bytes."),
                    "W25Q64FV");
    case ColJedec:
        return help(QT_TRANSLATE_NOOP("ColumnHelp", "The JEDEC identification the chip answers with."),
                    QT_TRANSLATE_NOOP("ColumnHelp",
                                      "0x followed by six hexadecimal digits: manufacturer code, "
                                      "memory type and capacity code."),
                    "0xEF4017");
    case ColSize:
        return help(QT_TRANSLATE_NOOP("ColumnHelp", "The chip's capacity."),
                    QT_TRANSLATE_NOOP("ColumnHelp",
                                      "a whole number, a blank and B (bytes), K (1024 bytes) or M "
                                      "(1048576 bytes)."),
                    "8 M");
    case ColBlockSize:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp", "The block size in bytes, passed to the programmer as it is."),
            QT_TRANSLATE_NOOP("ColumnHelp", "a whole number from 0 to 65535; the list offers 8 to 256."),
            "256");
    case ColTypeHex:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp", "The type code, one byte passed to the programmer as it is."),
            QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00");
    case ColAlgorithm:
        return help(QT_TRANSLATE_NOOP("ColumnHelp",
                                      "The algorithm code, one byte passed to the programmer as it is."),
                    QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00");
    case ColDelay:
        return help(QT_TRANSLATE_NOOP("ColumnHelp", "The delay, passed to the programmer as it is."),
                    QT_TRANSLATE_NOOP("ColumnHelp", "a whole number from 0 to 65535."), "0");
    case ColExtend:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp", "The extend code, one byte passed to the programmer as it is."),
            QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00");
    case ColEeprom:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp", "The EEPROM code, one byte passed to the programmer as it is."),
            QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00");
    case ColEepromPages:
        return help(
            QT_TRANSLATE_NOOP("ColumnHelp",
                              "The EEPROM pages code: it stands for the number of EEPROM pages. The list "
                              "offers the codes 0x00, 0x01, 0x02 and 0x04; what number each of them stands "
                              "for is not known here, and every code is passed to the programmer as it is."),
            QT_TRANSLATE_NOOP("ColumnHelp", "0x followed by two hexadecimal digits."), "0x00");
    case ColVcc:
        return help(QT_TRANSLATE_NOOP("ColumnHelp",
                                      "The chip's supply voltage, saved as code 0 (3.3 V), 1 (1.8 V) "
                                      "or 2 (5.0 V)."),
                    QT_TRANSLATE_NOOP("ColumnHelp", "3.3 V, 1.8 V or 5.0 V."), "3.3 V");
    default:
        return QString();
    }
}

QString shownColumnLabel(const QString &label)
{
    return QCoreApplication::translate("ColumnLabel", label.toUtf8().constData());
}

QString shownColumnName(int column)
{
    return shownColumnLabel(ChipFormat::columnName(column));
}
