// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of chip keys and the table checks that read them: which rows are the same chip as an earlier
// one, and which have no manufacturer or name, with the messages the editor and chipdb show.
#include "chip_key.h"

#include "chip_format.h"
#include "test_data.h"

#include <QtTest>

using namespace ChipFormat;

namespace {

// A row written short as "TYPE/MANUFACTURER/NAME", every other cell in its form.
chip_data chip(const QString &shortForm)
{
    const QStringList parts = shortForm.split(QLatin1Char('/'));
    chip_data c = TestData::generatedChips(1).first();
    c.chipTypeTxt = parts.value(0);
    c.chipManuf = parts.value(1);
    c.chipName = parts.value(2);
    return c;
}

// "ROW: COLUMN: message" of every key problem.
QStringList described(const QVector<ChipKey::TableProblem> &problems)
{
    QStringList lines;
    for (const ChipKey::TableProblem &p : problems)
        lines << QStringLiteral("%1: %2: %3").arg(p.row).arg(columnName(p.problem.column), p.problem.message);
    return lines;
}

} // namespace

class TestChipKey : public QObject {
    Q_OBJECT

private slots:
    void keyProblemsOfATable_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVector<int>>("earlier");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("different chips")
            << QStringList { "SPI_FLASH/Winbond/W25Q32", "SPI_FLASH/Winbond/W25Q64" }
            << QVector<int> { -1, -1 } << QStringList();
        QTest::newRow("a second row of one key")
            << QStringList { "SPI_FLASH/Winbond/W25Q32", "SPI_FLASH/Winbond/W25Q64",
                             "SPI_FLASH/Winbond/W25Q32" }
            << QVector<int> { -1, -1, 0 } << QStringList { "2: IC Name: same chip as row 0" };
        QTest::newRow("three rows of one key name the first")
            << QStringList { "24_EEPROM/Atmel/AT24C02", "24_EEPROM/Atmel/AT24C02", "24_EEPROM/Atmel/AT24C02" }
            << QVector<int> { -1, 0, 0 }
            << QStringList { "1: IC Name: same chip as row 0", "2: IC Name: same chip as row 0" };
        QTest::newRow("blanks around a text do not count")
            << QStringList { "SPI_FLASH/Winbond/W25Q32", " SPI_FLASH/Winbond /W25Q32 " }
            << QVector<int> { -1, 0 } << QStringList { "1: IC Name: same chip as row 0" };
        QTest::newRow("letter case counts")
            << QStringList { "SPI_FLASH/Winbond/W25Q32", "SPI_FLASH/Winbond/w25q32" }
            << QVector<int> { -1, -1 } << QStringList();
        QTest::newRow("another type is another chip")
            << QStringList { "24_EEPROM/Atmel/AT24C02", "95_EEPROM/Atmel/AT24C02" } << QVector<int> { -1, -1 }
            << QStringList();
        QTest::newRow("another manufacturer is another chip")
            << QStringList { "SPI_FLASH/Winbond/X1", "SPI_FLASH/Macronix/X1" } << QVector<int> { -1, -1 }
            << QStringList();
        QTest::newRow("an empty manufacturer and an empty name")
            << QStringList { "SPI_FLASH//W25Q32", "SPI_FLASH/Winbond/", "SPI_FLASH/ / " }
            << QVector<int> { -1, -1, -1 }
            << QStringList { "0: Manufacture: a name, not an empty text",
                             "1: IC Name: a name, not an empty text",
                             "2: Manufacture: a name, not an empty text",
                             "2: IC Name: a name, not an empty text" };
        QTest::newRow("two empty rows are the same chip, marked for their empty names")
            << QStringList { "SPI_FLASH//", "SPI_FLASH//" } << QVector<int> { -1, 0 }
            << QStringList { "0: Manufacture: a name, not an empty text",
                             "0: IC Name: a name, not an empty text",
                             "1: Manufacture: a name, not an empty text",
                             "1: IC Name: a name, not an empty text" };
    }
    void keyProblemsOfATable()
    {
        QFETCH(QStringList, rows);
        QFETCH(QVector<int>, earlier);
        QFETCH(QStringList, problems);
        QVector<chip_data> table;
        for (const QString &r : rows)
            table.append(chip(r));
        QCOMPARE(ChipKey::earlierSameKey(table), earlier);
        QCOMPARE(described(ChipKey::keyProblems(table)), problems);
    }

    // A row's problems are its cells' own first: a cell whose text is not in its form keeps that
    // message, and the key problem shows on a cell only when its text is fine.
    void aRowsProblemsAreOneACellInColumnOrder()
    {
        chip_data c = chip(QStringLiteral("SPI_FLASH//W25Q32"));
        c.chipVCC = QStringLiteral("12");
        QCOMPARE(ChipKey::rowProblems(c, -1).size(), 2);
        QCOMPARE(ChipKey::rowProblems(c, -1).at(0).column, int(ColManuf));
        QCOMPARE(ChipKey::rowProblems(c, -1).at(1).column, int(ColVcc));
        // A name too long for the record is that, whichever row holds the key first.
        c.chipManuf = QStringLiteral("Winbond");
        c.chipName = QString(40, QLatin1Char('N'));
        const QVector<CellProblem> problems = ChipKey::rowProblems(c, 3);
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems.at(0), (CellProblem { ColName, cellProblem(c, ColName) }));
        c.chipName = QStringLiteral("W25Q32");
        QCOMPARE(ChipKey::rowProblems(c, 3).first(),
                 (CellProblem { ColName, QStringLiteral("same chip as row 3") }));
    }

    // A long table whose second half repeats its first: each repeated row names the row it repeats.
    void manyRowsOfFewKeys()
    {
        QVector<chip_data> table = TestData::generatedChips(5000);
        for (int r = 2500; r < 5000; ++r)
            table[r] = table.at(r - 2500);
        const QVector<int> earlier = ChipKey::earlierSameKey(table);
        for (int r = 0; r < 5000; ++r)
            QCOMPARE(earlier.at(r), r < 2500 ? -1 : r - 2500);
    }
};

QTEST_MAIN(TestChipKey)
#include "tst_chip_key.moc"
