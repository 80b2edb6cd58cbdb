// SPDX-License-Identifier: GPL-3.0-or-later
// The New chip form: codes taken from the closest row of the Type and named, the maker and the size
// a JEDEC ID gives offered, the rows already holding the chip or its ID listed with Go to row, a
// second confirmation for a known chip, OK as one undo step, and the Manufacture completed from the
// table's makers in the form and in the table.
#include "chip_knowledge.h"
#include "dialog_helper.h"
#include "edit/new_chip_dialog.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace TestData;
using namespace ViewHelper;

namespace {

// Builds one record from the shared helper's chip and overrides the maker, the JEDEC ID and the
// size. Codes are given in the order of codeColumns(); without them the record keeps the codes the
// helper gave it, as the SPI_FLASH rows of table() do.
chip_data row(const QString &type, const QString &maker, const QString &name, const QString &jedec,
              const QString &size, const QStringList &codes = {})
{
    chip_data c = TestData::chip(type + QLatin1Char('/') + name);
    c.chipManuf = maker;
    c.chipJedecID = jedec;
    c.chipSize = size;
    // Type HEX, Algorithm, Delay, Extend, EEPROM, EEPROM pages, VCC.
    const QVector<int> &columns = ChipKnowledge::codeColumns();
    // The loop runs over the codes given, not over the columns, so a short or empty list leaves
    // the remaining columns alone. A list longer than codeColumns() would index past its end.
    for (int i = 0; i < codes.size(); ++i)
        c.column(columns.at(i)) = codes.at(i);
    return c;
}

// SPI flash of three makers, EEPROMs of two types: the 24_EEPROM rows differ in their codes, the
// 93_EEPROM rows share theirs.
QVector<chip_data> table()
{
    // The position here is the row number the tests expect: 0, 1 and 7 are SPI_FLASH, 2 to 4 are
    // 24_EEPROM, 5 and 6 are 93_EEPROM. Inserting or reordering a row changes expected rows,
    // messages and insert places throughout the class, so add new rows with care even at the end.
    return {
        row("SPI_FLASH", "Winbond", "W25Q64FV", "0xEF4017", "8 M"),
        row("SPI_FLASH", "Spansion", "S25FL064P", "0x010216", "8 M"),
        row("24_EEPROM", "Atmel", "AT24C02", "0x000000", "256 B",
            { "0x01", "0x03", "5", "0x00", "0x01", "0x01", "5.0 V" }),
        row("24_EEPROM", "Microchip", "24LC256", "0x000000", "32 K",
            { "0x01", "0x03", "5", "0x00", "0x01", "0x02", "5.0 V" }),
        row("24_EEPROM", "Atmel", "AT24C512", "0x000000", "64 K",
            { "0x01", "0x04", "10", "0x00", "0x01", "0x02", "5.0 V" }),
        row("93_EEPROM", "Atmel", "AT93C46", "0x000000", "128 B",
            { "0x03", "0x05", "10", "0x00", "0x01", "0x01", "5.0 V" }),
        row("93_EEPROM", "Atmel", "AT93C56", "0x000000", "256 B",
            { "0x03", "0x05", "10", "0x00", "0x01", "0x01", "5.0 V" }),
        row("SPI_FLASH", "Winbond", "W25Q128JV", "0xEF4018", "16 M"),
    };
}

// The seven code fields, empty.
QStringList noCodes()
{
    // Lists of different length compare unequal, so the count here must stay that of
    // ChipKnowledge::codeColumns().
    return QStringList { "", "", "", "", "", "", "" };
}

// Both overloads of codesOf walk codeColumns() in the same order, so a form's list and a table
// row's list can be compared entry by entry.
QStringList codesOf(const NewChipDialog &form)
{
    QStringList codes;
    for (int c : ChipKnowledge::codeColumns())
        codes << form.fieldText(c);
    return codes;
}

QStringList codesOf(const ChipTableModel *m, int r)
{
    QStringList codes;
    for (int c : ChipKnowledge::codeColumns())
        codes << m->text(r, c);
    return codes;
}

// A missing label gives a text such as "<no codesSource>", so the comparison in the test fails
// with the name in its output instead of reading through a null pointer.
QString labelText(const QWidget *form, const char *name)
{
    const auto *label = form->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The texts of the buttons of this name that show.
QStringList shownButtons(const QWidget *form, const char *name)
{
    QStringList texts;
    for (const QPushButton *b : form->findChildren<QPushButton *>(QLatin1String(name))) {
        // isVisibleTo(form) asks whether the button would show whenever the form does, so a button
        // the form has hidden is left out whatever the state of the form itself.
        if (b->isVisibleTo(form))
            texts << b->text();
    }
    return texts;
}

// The rows a list of "Already there?" shows, by their Go to row buttons.
QVector<int> listedRows(const QWidget *form, const char *list)
{
    QVector<int> rows;
    const QWidget *box = form->findChild<QWidget *>(QStringLiteral("alreadyThere"));
    for (const QPushButton *b : box->findChildren<QPushButton *>(QStringLiteral("goToRow"))) {
        // The buttons of both lists share one object name. The "list" property on the button's
        // parent tells the lists apart, while the row number sits on the button itself.
        if (b->parentWidget()->property("list").toString() == QLatin1String(list))
            rows << b->property("row").toInt();
    }
    return rows;
}

// Shows a form made in the test as the active window, as the window shows its own: leaving a field
// then takes the focus away from it. (A form parented to the window would leave the window active.)
bool showForm(NewChipDialog &form)
{
    form.show();
    form.activateWindow();
    // Gives false when the form does not become active in time. Callers check it, since focus
    // changes, and with them the effect of typeInto(), depend on an active window.
    return QTest::qWaitForWindowActive(&form);
}

// Types into a field as a person does and leaves it with Tab.
void typeInto(NewChipDialog &form, int column, const QString &text)
{
    // Indexed by column number, so the names must stand in the order of the column constants;
    // typeInto(form, ColJedec, ...) picks "jedecField" at that index.
    static const char *const names[ColumnCount]
        = { "typeField",      "manufactureField", "nameField",      "jedecField", "sizeField",
            "blockSizeField", "typeHexField",     "algorithmField", "delayField", "extendField",
            "eepromField",    "eepromPagesField", "vccField" };
    QWidget *field = form.findChild<QWidget *>(QLatin1String(names[column]));
    // A failed check in this helper returns from the helper and not from the test: the failure is
    // recorded and the caller carries on with its next line.
    QVERIFY2(field, names[column]);
    auto *combo = qobject_cast<QComboBox *>(field);
    // A field may be a combo box or a plain line edit; the keys go to the line edit in both cases.
    // A combo box that is not editable has no line edit and fails the next check.
    QLineEdit *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
    QVERIFY(line);
    line->setFocus();
    // With the old text selected, the first key replaces it, which lets a test type into the same
    // field twice. An empty text sends no key, so the field then keeps what it held.
    line->selectAll();
    QTest::keyClicks(line, text);
    // Losing the focus makes the line edit report that editing is finished. Tests read the form's
    // reaction right after this call, without a further wait.
    QTest::keyClick(line, Qt::Key_Tab);
}

} // namespace

// The tests share one temporary folder, but each opens its own ActiveTable from a freshly written
// file, so edits, undo steps and queued dialog answers do not carry over from one test to the
// next.
class TestNewChip : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    bool openTable(ActiveTable &t)
    {
        // The rows pass through the database's own encoding and are read back by the window, so
        // the form works on a table loaded from a file and not on records set in memory.
        return t.open(writeFile(dir, QStringLiteral("new-chip.Dat"), encodeDatabase(table())));
    }

private slots:
    // "model" is the row whose codes are expected, with -1 for none, and "says" is the line that
    // names it.
    void theFormTakesTheCodesOfTheClosestRowAndNamesIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("says");
        // 48 K lies 16 K from the 64 K of row 4 and nearly 48 K from the 256 B of row 2. Row 3
        // with 32 K is just as near as row 4, but it is Microchip's, and the maker counts before
        // the size.
        QTest::newRow("the type's row of the maker, of the nearest size")
            << "24_EEPROM"
            << "Atmel"
            << "48K" << 4 << "Codes as in AT24C512, row 4";
        // The maker is matched without regard to case: "atmel" finds rows 2 and 4, and 1 K is far
        // closer to 256 B than to 64 K.
        QTest::newRow("of the maker, nearest size below") << "24_EEPROM"
                                                          << "atmel"
                                                          << "1 K" << 2 << "Codes as in AT24C02, row 2";
        QTest::newRow("no row of the maker: the nearest size") << "24_EEPROM"
                                                               << "Catalyst"
                                                               << "32 K" << 3 << "Codes as in 24LC256, row 3";
        // 512 B is nearer to the 256 B of row 6 than to the 128 B of row 5. The choice changes the
        // row named but not the codes, as rows 5 and 6 hold the same ones.
        QTest::newRow("codes every row of the type shares")
            << "93_EEPROM"
            << "Atmel"
            << "512 B" << 6 << "Codes as in AT93C56, row 6, the same in every 93_EEPROM row";
        // With neither maker nor size to go by, the first row of the type is the model. The
        // message spells the type as the table does.
        QTest::newRow("a type typed in small letters")
            << "93_eeprom"
            << ""
            << "" << 5 << "Codes as in AT93C46, row 5, the same in every 93_EEPROM row";
        QTest::newRow("no row of the type")
            << "95_EEPROM"
            << "ST"
            << "1 K" << -1 << "No 95_EEPROM row in the table: the codes stay empty.";
    }
    void theFormTakesTheCodesOfTheClosestRowAndNamesIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, maker);
        QFETCH(QString, size);
        QFETCH(int, model);
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        // Checked before anything is typed, so the codes compared further down must have come from
        // the typing.
        QCOMPARE(codesOf(form), noCodes());
        typeInto(form, ColType, type);
        typeInto(form, ColManuf, maker);
        typeInto(form, ColSize, size);
        QCOMPARE(form.modelRow(), model);
        QCOMPARE(codesOf(form), model >= 0 ? codesOf(t.m, model) : noCodes());
        QTEST(labelText(&form, "codesSource"), "says");
        // What goes into the table is what the fields hold.
        QCOMPARE(form.texts().mid(ColTypeHex),
                 model >= 0 ? t.m->rowData(model).toColumns().mid(ColTypeHex) : noCodes());
    }

    // A code the user typed stays when another row becomes the model; the others follow it.
    void aCodeTypedByHandStays()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColType, QStringLiteral("24_EEPROM"));
        typeInto(form, ColManuf, QStringLiteral("Atmel"));
        typeInto(form, ColSize, QStringLiteral("256 B"));
        QCOMPARE(form.modelRow(), 2);
        typeInto(form, ColDelay, QStringLiteral("7"));
        typeInto(form, ColSize, QStringLiteral("64 K"));
        QCOMPARE(form.modelRow(), 4);
        QStringList expected = codesOf(t.m, 4);
        // Row 4 itself holds a delay of 10, so the 7 can only be the typed one. Algorithm and
        // EEPROM pages also differ between rows 2 and 4, which shows that the untyped codes did
        // move on.
        expected[ChipKnowledge::codeColumns().indexOf(ColDelay)] = QStringLiteral("7");
        QCOMPARE(codesOf(form), expected);
        // Another type: the codes the form filled in go, the typed one stays.
        typeInto(form, ColType, QStringLiteral("95_EEPROM"));
        // Delay is the third of the code columns, hence the 7 in third place.
        QCOMPARE(codesOf(form), (QStringList { "", "", "7", "", "", "", "" }));
    }

    void anotherRowCanBeTheModel()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColType, QStringLiteral("24_EEPROM"));
        typeInto(form, ColManuf, QStringLiteral("Atmel"));
        QCOMPARE(form.modelRow(), 2);
        QStringList offered;
        // The answer is queued before the button is clicked, because the picker is opened and
        // closed within click(); the checks after it already see the result.
        t.d.answer(QStringLiteral("modelRowPicker"), [&offered](QDialog *picker) {
            auto *list = picker->findChild<QAbstractItemView *>(QStringLiteral("modelRowList"));
            // The list is read before the filter is set, so "offered" holds everything the picker
            // starts with.
            for (int r = 0; list && r < list->model()->rowCount(); ++r)
                offered << list->model()->index(r, 0).data().toString();
            auto *filter = picker->findChild<QLineEdit *>(QStringLiteral("modelRowFilter"));
            filter->setText(QStringLiteral("24LC"));
            // After the filter the first entry is 24LC256, row 3. Unfiltered it would be row 2,
            // which is the model already, and the pick would prove nothing.
            list->setCurrentIndex(list->model()->index(0, 0));
            picker->accept();
        });
        auto *pick = form.findChild<QPushButton *>(QStringLiteral("pickModelRow"));
        QVERIFY(pick && pick->isEnabled());
        pick->click();
        QVERIFY(t.d.allAnswered());
        // The picker lists the rows of the type, and the one picked gives every code.
        QCOMPARE(offered, (QStringList { "2", "3", "4" }));
        QCOMPARE(form.modelRow(), 3);
        QCOMPARE(codesOf(form), codesOf(t.m, 3));
        QCOMPARE(labelText(&form, "codesSource"), QStringLiteral("Codes as in 24LC256, row 3"));
        // It stays the model while the rest is filled in.
        typeInto(form, ColSize, QStringLiteral("64 K"));
        // By maker and size the form would now choose row 4, Atmel with 64 K. Staying at 3 shows
        // that a picked row is not replaced by the automatic choice.
        QCOMPARE(form.modelRow(), 3);
    }

    // "makers" lists the offered buttons in order, and "size" is the ID's last byte with the
    // capacity it stands for, or empty where no size may be offered.
    void theFormOffersTheMakerAndTheSizeOfTheJedecId_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("jedec");
        QTest::addColumn<QStringList>("makers");
        QTest::addColumn<QString>("size");
        // The last byte is the power of two of the capacity in bytes: 0x18 is 24, and 2 to the
        // 24th is 16 M; 0x17 in the next row gives 8 M.
        QTest::newRow("Winbond, 16 M") << ""
                                       << "0xEF4018" << QStringList { "Winbond" } << "0x18: 16 M";
        QTest::newRow("typed as people type it") << "SPI_FLASH"
                                                 << "ef 40 17" << QStringList { "Winbond" } << "0x17: 8 M";
        // The table has a Spansion row whose ID starts with 0x01, so that name comes ahead of the
        // other makers known for the code.
        QTest::newRow("the table's name of a code first")
            << "SPI_FLASH"
            << "0x012018" << QStringList { "Spansion", "AMD", "Cypress", "Infineon" } << "";
        QTest::newRow("DataFlash: no size")
            << "SPI_FLASH"
            << "0x1F2600" << QStringList { "Atmel", "Adesto", "Renesas" } << "";
        // The ID ends in 0x18 like the first row's, yet the type is an EEPROM, so the byte is not
        // read as a capacity.
        QTest::newRow("no size for an EEPROM")
            << "95_EEPROM"
            << "0x204018" << QStringList { "ST", "Numonyx", "Micron", "XMC" } << "";
        QTest::newRow("a code not known here") << "SPI_FLASH"
                                               << "0x5E4016" << QStringList() << "";
        QTest::newRow("one byte: a maker, no size") << "SPI_FLASH"
                                                    << "0xC8" << QStringList { "GigaDevice" } << "";
    }
    void theFormOffersTheMakerAndTheSizeOfTheJedecId()
    {
        QFETCH(QString, type);
        QFETCH(QString, jedec);
        QFETCH(QStringList, makers);
        QFETCH(QString, size);
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColType, type);
        typeInto(form, ColJedec, jedec);
        QCOMPARE(shownButtons(&form, "useMaker"), makers);
        QWidget *sizeOffer = form.findChild<QWidget *>(QStringLiteral("sizeOffer"));
        QCOMPARE(sizeOffer->isVisibleTo(&form), !size.isEmpty());
        if (!size.isEmpty()) {
            QVERIFY2(labelText(&form, "sizeFromId").contains(size),
                     qPrintable(labelText(&form, "sizeFromId")));
            // Taken, the Size is the ID's, and the offer goes.
            form.findChild<QPushButton *>(QStringLiteral("useSize"))->click();
            // The expected text is cut after the six characters of a prefix such as "0x18: ",
            // which leaves "16 M". A new data row has to keep that shape.
            QCOMPARE(form.fieldText(ColSize), size.mid(6));
            QVERIFY(!sizeOffer->isVisibleTo(&form));
        }
        if (!makers.isEmpty()) {
            for (QPushButton *b : form.findChildren<QPushButton *>(QStringLiteral("useMaker"))) {
                if (b->text() == makers.first())
                    b->click();
            }
            QCOMPARE(form.fieldText(ColManuf), makers.first());
            // A Manufacture filled in is not offered another.
            QCOMPARE(shownButtons(&form, "useMaker"), QStringList());
        }
    }

    // The same ID brings up a Winbond button when Manufacture is empty, so the text already in the
    // field is what keeps the offer away. The name is in no row of the table, and it still counts.
    void aManufactureOfItsOwnIsNotOfferedAnother()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColManuf, QStringLiteral("Fremont Micro"));
        typeInto(form, ColJedec, QStringLiteral("0xEF4018"));
        QCOMPARE(shownButtons(&form, "useMaker"), QStringList());
        QCOMPARE(form.fieldText(ColManuf), QStringLiteral("Fremont Micro"));
    }

    void theFormListsTheRowsOfAKnownChipAndOfItsJedecId()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        // The current row decides where the new chip goes, which the insertPlace line repeats as
        // "below row 2".
        t.v->setCurrentIndex(t.m->index(2, ColName));
        // The answer stores what it sees here and the checks follow once the dialog is closed. A
        // failing QCOMPARE inside the lambda would return before reject() and leave the dialog
        // open.
        QVector<int> sameChip;
        QVector<int> sameId;
        QVector<int> sharedId;
        QString sameChipLine;
        QString placeBefore;
        QString placeAfter;
        int currentAfterGo = -1;
        bool stayedOpen = false;
        t.d.answer(QStringLiteral("newChipDialog"), [&](QDialog *dialog) {
            auto &form = *static_cast<NewChipDialog *>(dialog);
            typeInto(form, ColType, QStringLiteral("SPI_FLASH"));
            typeInto(form, ColManuf, QStringLiteral("Winbond"));
            typeInto(form, ColName, QStringLiteral("W25Q128JV"));
            typeInto(form, ColJedec, QStringLiteral("0xEF4018"));
            sameChip = listedRows(dialog, "sameChipRows");
            sameId = listedRows(dialog, "sameIdRows");
            for (const QLabel *l : dialog->findChildren<QLabel *>()) {
                if (l->text().startsWith(QLatin1String("Row 7:")))
                    sameChipLine = l->text();
            }
            // Another name of a shared ID: told, with its row.
            typeInto(form, ColName, QStringLiteral("W25Q128FV"));
            typeInto(form, ColJedec, QStringLiteral("0xEF4017"));
            sharedId = listedRows(dialog, "sameIdRows");
            placeBefore = labelText(dialog, "insertPlace");
            for (QPushButton *go : dialog->findChildren<QPushButton *>(QStringLiteral("goToRow"))) {
                // Row 0 holds 0xEF4017, the ID just typed. Its button moves the table's current
                // row from 2 to 0 while the dialog stays open, and the insert place has to follow.
                if (go->property("row").toInt() == 0)
                    go->click();
            }
            currentAfterGo = t.v->currentIndex().row();
            placeAfter = labelText(dialog, "insertPlace");
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        action(t.w, "actionNew_chip")->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        QCOMPARE(sameChip, QVector<int> { 7 });
        QCOMPARE(sameId, QVector<int> { 7 });
        QCOMPARE(sameChipLine, QStringLiteral("Row 7: SPI_FLASH, Winbond, W25Q128JV, 0xEF4018, 16 M"));
        QCOMPARE(sharedId, QVector<int> { 0 });
        QCOMPARE(placeBefore, QStringLiteral("OK puts the new chip below row 2."));
        QCOMPARE(currentAfterGo, 0);
        QCOMPARE(placeAfter, QStringLiteral("OK puts the new chip below row 0."));
        QVERIFY(stayedOpen);
        // Cancel adds nothing.
        QCOMPARE(tableTexts(t.m), t.opened);
        QCOMPARE(t.w.undoStack()->count(), 0);
    }

    // A chip the table holds needs a second yes; a shared JEDEC ID does not.
    void aKnownChipNeedsASecondConfirmation()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColType, QStringLiteral("SPI_FLASH"));
        typeInto(form, ColManuf, QStringLiteral("Winbond"));
        typeInto(form, ColName, QStringLiteral("W25Q256JV"));
        typeInto(form, ColJedec, QStringLiteral("0xEF4018"));
        // The ID is that of row 7 but the name is new, so the form closes at once and no message
        // box appears.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(t.d.messages().size(), 0);

        NewChipDialog again(t.m);
        QVERIFY(showForm(again));
        typeInto(again, ColType, QStringLiteral("SPI_FLASH"));
        // The leading blank must not hide the match: the chip is still recognised as the one in
        // row 7.
        typeInto(again, ColManuf, QStringLiteral(" Winbond"));
        typeInto(again, ColName, QStringLiteral("W25Q128JV"));
        t.d.press(QMessageBox::Cancel);
        again.accept();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.messages().size(), 1);
        QCOMPARE(
            t.d.messages().first().text,
            QStringLiteral(
                "The table holds this chip already: Row 7: SPI_FLASH, Winbond, W25Q128JV, 0xEF4018, 16 M."));
        QCOMPARE(t.d.messages().first().defaultButton, QStringLiteral("Cancel"));
        // Cancel in the question returns to the form: it stays open, its fields can be corrected,
        // and accept() can be called again, as below.
        QVERIFY(again.isVisible());
        QVERIFY(again.result() != QDialog::Accepted);
        t.d.pressText(QStringLiteral("Add it again"));
        again.accept();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(again.result(), int(QDialog::Accepted));
    }

    // "at" is the row after the current one. Without a current row it is the row count, 8, the
    // same place as below the last row, 7.
    void okAddsTheChipAsOneUndoStep_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("at");
        QTest::newRow("below the current row") << 3 << 4;
        QTest::newRow("at the end without a current row") << -1 << 8;
        QTest::newRow("below the last row") << 7 << 8;
    }
    void okAddsTheChipAsOneUndoStep()
    {
        QFETCH(int, current);
        QFETCH(int, at);
        ActiveTable t;
        QVERIFY(openTable(t));
        // An invalid index clears the current row, which gives the case that adds at the end.
        t.v->setCurrentIndex(current >= 0 ? t.m->index(current, ColName) : QModelIndex());
        t.d.answer(QStringLiteral("newChipDialog"), [](QDialog *dialog) {
            auto &form = *static_cast<NewChipDialog *>(dialog);
            typeInto(form, ColType, QStringLiteral("SPI_FLASH"));
            typeInto(form, ColName, QStringLiteral("W25Q256JV"));
            typeInto(form, ColJedec, QStringLiteral("ef 40 19"));
            for (QPushButton *b : form.findChildren<QPushButton *>(QStringLiteral("useMaker")))
                b->click();
            // 0x19 is 25, and 2 to the 25th is 32 M, the size expected in the added row.
            form.findChild<QPushButton *>(QStringLiteral("useSize"))->click();
            typeInto(form, ColBlockSize, QStringLiteral("256"));
            // Queued, so that the form is accepted after this answer has returned and not from
            // within it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        action(t.w, "actionNew_chip")->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        // Type, name, ID and block size were typed, maker and size taken from the offers. The last
        // seven texts come from the SPI_FLASH row serving as model, and the ID is stored in its 0x
        // form.
        const QStringList added { "SPI_FLASH", "Winbond", "W25Q256JV", "0xEF4019", "32 M", "256",  "0x00",
                                  "0x00",      "0",       "0x00",      "0x00",     "0x00", "3.3 V" };
        QVector<QStringList> expected = t.opened;
        expected.insert(at, added);
        QCOMPARE(tableTexts(t.m), expected);
        QCOMPARE(t.m->problemCount(), 0);
        QCOMPARE(t.v->currentIndex().row(), at);
        QCOMPARE(status(t.w), QStringLiteral("New chip W25Q256JV: added as row %1").arg(at));
        QUndoStack *undo = t.w.undoStack();
        // Adding the row and filling its thirteen cells must count as one step, so a single undo
        // brings back the opened table.
        QCOMPARE(undo->count(), 1);
        QCOMPARE(undo->undoText(), QStringLiteral("New chip W25Q256JV"));
        undo->undo();
        QCOMPARE(tableTexts(t.m), t.opened);
        undo->redo();
        QCOMPARE(tableTexts(t.m), expected);
    }

    void theFormStoresTypedTextsInTheirFormsAndSaysSo()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        typeInto(form, ColJedec, QStringLiteral("ef 40 18"));
        QCOMPARE(form.fieldText(ColJedec), QStringLiteral("0xEF4018"));
        QCOMPARE(labelText(&form, "jedecFieldMessage"),
                 QStringLiteral("JEDEC ID: ef 40 18 stored as 0xEF4018"));
        // 70000 is above the largest delay, 65535. The text is kept as typed and marked, neither
        // cut nor replaced, unlike the ID above, which can be read and is rewritten.
        typeInto(form, ColDelay, QStringLiteral("70000"));
        QCOMPARE(form.fieldText(ColDelay), QStringLiteral("70000"));
        QCOMPARE(labelText(&form, "delayFieldMessage"),
                 QStringLiteral("Marked: a whole number from 0 to 65535"));
        // The help line says what the field holds and its form, as the header's tip does.
        QCOMPARE(labelText(&form, "sizeFieldHelp"),
                 QStringLiteral("The chip's capacity. Form: a whole number, a blank and B (bytes), K (1024 "
                                "bytes) or M (1048576 bytes)."));
    }

    void theManufactureIsCompletedFromTheTablesMakers()
    {
        ActiveTable t;
        QVERIFY(openTable(t));
        // The eight rows name four different makers; each is listed once, in alphabetical order.
        const QStringList makers { "Atmel", "Microchip", "Spansion", "Winbond" };
        // In the form.
        NewChipDialog form(t.m);
        QVERIFY(showForm(form));
        auto *field = form.findChild<QLineEdit *>(QStringLiteral("manufactureField"));
        QVERIFY(field && field->completer());
        QCOMPARE(field->completer()->caseSensitivity(), Qt::CaseInsensitive);
        QCOMPARE(field->completer()->model()->rowCount(), makers.size());
        field->setFocus();
        // Mixed case on purpose: "wIN" has to find Winbond.
        QTest::keyClicks(field, QStringLiteral("wIN"));
        QCOMPARE(field->completer()->currentCompletion(), QStringLiteral("Winbond"));
        form.reject();

        // In the table's editor of a Manufacture cell.
        auto *editor = qobject_cast<QLineEdit *>(pressF2(t.w, 2, ColManuf));
        QVERIFY(editor && editor->completer());
        QStringList listed;
        for (int r = 0; r < editor->completer()->model()->rowCount(); ++r)
            listed << editor->completer()->model()->index(r, 0).data().toString();
        QCOMPARE(listed, makers);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("mic"));
        QCOMPARE(editor->completer()->currentCompletion(), QStringLiteral("Microchip"));
        // Return takes what was typed, and a name of its own stays as typed.
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor may be removed later, by the event loop, so the test waits for it to go
        // before it reads the cell.
        QTRY_VERIFY_WITH_TIMEOUT(!openEditor(t.v), WaitGuard::Ms);
        // Microchip was the completion on offer, yet the cell holds "mic": a completion is a
        // suggestion and does not replace the text when Return is pressed.
        QCOMPARE(t.m->text(2, ColManuf), QStringLiteral("mic"));
        // Other columns complete nothing.
        auto *name = qobject_cast<QLineEdit *>(pressF2(t.w, 2, ColName));
        QVERIFY(name);
        QVERIFY(!name->completer());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the .moc include below must stay for its
// meta-object to be built in.
QTEST_MAIN(TestNewChip)
#include "tst_gui_new_chip.moc"
