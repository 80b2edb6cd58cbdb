// SPDX-License-Identifier: GPL-3.0-or-later
// A row's Type changed in the table: the status bar offers the codes of the new Type's rows (those
// they share, or the closest row's), taken as one undo step, and never changes them unasked.
#include "chip_knowledge.h"
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace TestData;
using namespace ViewHelper;

namespace {

// Builds on the fixture chip named by type and name, then overwrites maker, ID, size and codes.
// The EEPROM rows differ in type, maker, name, size and codes but share one ID, so the ID cannot
// tell them apart.
chip_data eeprom(const QString &type, const QString &maker, const QString &name, const QString &size,
                 const QStringList &codes)
{
    chip_data c = TestData::chip(type + QLatin1Char('/') + name);
    c.chipManuf = maker;
    c.chipJedecID = QStringLiteral("0x000000");
    c.chipSize = size;
    // codes.at(i) lands in columns.at(i), so a caller lists its codes in the order of
    // codeColumns() and passes no more of them than there are columns. A shorter list leaves the
    // later code columns as the fixture chip had them.
    const QVector<int> &columns = ChipKnowledge::codeColumns();
    for (int i = 0; i < codes.size(); ++i)
        c.column(columns.at(i)) = codes.at(i);
    return c;
}

// Two SPI flash rows; three 24_EEPROM rows that share their codes; two 93_EEPROM rows that do not.
QVector<chip_data> table()
{
    // The order of the rows below is part of the fixture, because the tests name rows by index: 0
    // and 1 are flash, 2 to 4 share this list, and 5 and 6 differ from each other in their second
    // and sixth codes.
    const QStringList shared { "0x01", "0x03", "5", "0x00", "0x01", "0x02", "5.0 V" };
    return {
        TestData::chip(QStringLiteral("W25Q32")),
        TestData::chip(QStringLiteral("W25Q64=8 M")),
        eeprom("24_EEPROM", "Atmel", "AT24C02", "256 B", shared),
        eeprom("24_EEPROM", "Atmel", "AT24C256", "32 K", shared),
        eeprom("24_EEPROM", "Microchip", "24LC512", "64 K", shared),
        eeprom("93_EEPROM", "Atmel", "AT93C46", "128 B",
               { "0x03", "0x05", "10", "0x00", "0x01", "0x01", "5.0 V" }),
        eeprom("93_EEPROM", "Winbond", "W93C66", "512 B",
               { "0x03", "0x06", "10", "0x00", "0x01", "0x02", "5.0 V" }),
    };
}

// Reads the codes through the model, in the order of codeColumns(), so two rows hold the same
// codes exactly when their lists are equal.
QStringList codesOf(const ChipTableModel *m, int r)
{
    QStringList codes;
    for (int c : ChipKnowledge::codeColumns())
        codes << m->text(r, c);
    return codes;
}

} // namespace

class TestTypeCodes : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    bool openTable(ActiveTable &t)
    {
        return t.open(writeFile(dir, QStringLiteral("types.Dat"), encodeDatabase(table())));
    }

private slots:
    // The model column is the row whose codes the edited row must hold once the offer is taken.
    // For 24_EEPROM it is 2, though 3 or 4 would do as well, since the three share their codes.
    void aTypeChangeOffersTheCodesOfTheTypesRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("says");
        QTest::newRow("codes every row of the type shares")
            << 0 << "24_EEPROM" << 2
            << "Row 0 is now 24_EEPROM: take the codes every other 24_EEPROM row has?";
        // Rows 5 and 6 disagree, so there is no common set to offer and one row has to be picked.
        // Row 6 is expected for row 1, and the text names that row so the user can see where the
        // codes come from.
        QTest::newRow("the closest row: same maker")
            << 1 << "93_EEPROM" << 6 << "Row 1 is now 93_EEPROM: take the codes of W93C66, row 6?";
        QTest::newRow("typed in small letters")
            << 0 << "24_eeprom" << 2
            << "Row 0 is now 24_EEPROM: take the codes every other 24_EEPROM row has?";
    }
    void aTypeChangeOffersTheCodesOfTheTypesRows()
    {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(int, model);
        ActiveTable t;
        QVERIFY(openTable(t));
        // Taken before the Type is typed, since this list serves twice: to show that typing alone
        // leaves the codes, and that undo brings them back.
        const QStringList before = codesOf(t.m, row);
        QVERIFY(typeIntoCell(t.w, row, ColType, type));
        QCOMPARE(t.m->text(row, ColType), type.toUpper());
        // Nothing changes unasked.
        QCOMPARE(codesOf(t.m, row), before);
        auto *offer = t.w.findChild<QWidget *>(QStringLiteral("typeCodesOffer"));
        QVERIFY(offer && offer->isVisible());
        QTEST(offer->findChild<QLabel *>(QStringLiteral("typeCodesText"))->text(), "says");
        QUndoStack *undo = t.w.undoStack();
        // The Type edit is a step of its own, so taking the codes makes the count 2 and the two
        // can be undone separately.
        QCOMPARE(undo->count(), 1);
        // Taken, as one step.
        offer->findChild<QPushButton *>(QStringLiteral("takeTypeCodes"))->click();
        QVERIFY(!offer->isVisible());
        QCOMPARE(codesOf(t.m, row), codesOf(t.m, model));
        QCOMPARE(undo->count(), 2);
        QCOMPARE(undo->undoText(), QStringLiteral("Take the %1 codes").arg(type.toUpper()));
        // The first undo returns the codes and leaves the new Type standing; the second returns
        // the Type, which makes the whole table read as it did when opened.
        undo->undo();
        QCOMPARE(codesOf(t.m, row), before);
        QCOMPARE(t.m->text(row, ColType), type.toUpper());
        undo->undo();
        QCOMPARE(tableTexts(t.m), t.opened);
    }

    void noOfferWhenThereIsNothingToTake_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        // The fixture has no 95_EEPROM row, so there is no row to copy from. The second case uses
        // a type that no row of the table has either.
        QTest::newRow("no other row of the type") << 0 << "95_EEPROM";
        QTest::newRow("a type of the user's own") << 0 << "I2C_FRAM";
    }
    void noOfferWhenThereIsNothingToTake()
    {
        QFETCH(int, row);
        QFETCH(QString, type);
        ActiveTable t;
        QVERIFY(openTable(t));
        QVERIFY(typeIntoCell(t.w, row, ColType, type));
        QCOMPARE(t.w.undoStack()->count(), 1);
        auto *offer = t.w.findChild<QWidget *>(QStringLiteral("typeCodesOffer"));
        // The widget is found even when nothing is offered. Checking the pointer first keeps a
        // renamed or missing widget from passing as a hidden one.
        QVERIFY(offer);
        QVERIFY(!offer->isVisible());
    }

    void theOfferGoesWithTheNextStepOrWhenDeclined()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        auto *offer = t.w.findChild<QWidget *>(QStringLiteral("typeCodesOffer"));
        QVERIFY(typeIntoCell(t.w, 0, ColType, QStringLiteral("24_EEPROM")));
        QVERIFY(offer->isVisible());
        // An edit in another row, unrelated to the Type change, is enough to withdraw the offer.
        QVERIFY(typeIntoCell(t.w, 3, ColName, QStringLiteral("AT24C256B")));
        QVERIFY(!offer->isVisible());
        // Row 0 kept its codes; as the row of its maker it is now the closest 24_EEPROM row of row 1,
        // which holds those codes already: nothing to offer there. The 93_EEPROM rows have others.
        QVERIFY(typeIntoCell(t.w, 1, ColType, QStringLiteral("24_EEPROM")));
        QVERIFY(!offer->isVisible());
        QVERIFY(typeIntoCell(t.w, 1, ColType, QStringLiteral("93_EEPROM")));
        QVERIFY(offer->isVisible());
        // Undo takes back the Type change the offer was about, so the offer has to go with it.
        // Typing the Type again brings it back.
        t.w.undoStack()->undo();
        QVERIFY(!offer->isVisible());
        QVERIFY(typeIntoCell(t.w, 1, ColType, QStringLiteral("93_EEPROM")));
        QVERIFY(offer->isVisible());
        offer->findChild<QToolButton *>(QStringLiteral("keepCodes"))->click();
        QVERIFY(!offer->isVisible());
        // The four steps are row 0's Type, row 3's name, and row 1's two Type changes. The undone
        // change was replaced when it was typed again, and declining adds no step.
        QCOMPARE(t.w.undoStack()->count(), 4);
        // Row 1 went through two types and still has the codes it was built with. The comparison
        // relies on the code columns running from ColTypeHex to the last column.
        QCOMPARE(codesOf(t.m, 1), TestData::chip(QStringLiteral("W25Q64=8 M")).toColumns().mid(ColTypeHex));
    }
};

QTEST_MAIN(TestTypeCodes)
#include "tst_gui_type_codes.moc"
