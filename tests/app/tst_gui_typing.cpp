// SPDX-License-Identifier: GPL-3.0-or-later
// Editing cells through the real table view as a person does: F2, typing, Enter and Escape, in the
// drop-down columns and the typed ones, with what the cell then holds, the undo steps and the status
// bar's word on a typed text stored in its field's form.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace TestData;
using namespace ChipFormat;
using ViewHelper::ActiveTable;
using ViewHelper::open;
using ViewHelper::pressF2;
using ViewHelper::status;
using ViewHelper::statusBar;

namespace {

// Two DataFlash and EEPROM rows whose block sizes are none of the list's (264 and 0), among rows
// whose cells are all in the list.
QVector<chip_data> chips()
{
    QVector<chip_data> rows = generatedChips(4);
    rows[0].blockSize = QStringLiteral("256");
    rows[1].chipTypeTxt = QStringLiteral("SPI_FLASH");
    rows[1].chipManuf = QStringLiteral("Atmel");
    rows[1].chipName = QStringLiteral("AT45DB041");
    rows[1].blockSize = QStringLiteral("264");
    rows[2].chipTypeTxt = QStringLiteral("93_EEPROM");
    rows[2].blockSize = QStringLiteral("0");
    return rows;
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ActiveTable> t;

    static ChipTableModel *model(MainWindow &w) { return w.chipModel(); }

    // Replaces the editor's text by typing, as a person does after F2.
    static void type(QWidget *editor, const QString &text)
    {
        // Typing replaces the whole text, which F2 leaves selected.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            QVERIFY(combo->lineEdit()->selectedText() == combo->currentText());
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            QVERIFY(line->selectedText() == line->text());
        QTest::keyClicks(editor, text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        path = writeFile(dir, QStringLiteral("chips.Dat"), encodeDatabase(chips()));
        QVERIFY(!path.isEmpty());
    }

    // Every test starts with the chips open in a shown, active window.
    void init()
    {
        t = std::make_unique<ActiveTable>();
        QVERIFY(t->open(path));
    }
    void cleanup() { t.reset(); }

    // The block sizes of a DataFlash part and of a 93-series EEPROM survive F2 and Enter.
    void f2AndEnterKeepABlockSizeThatIsNotInTheList_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("blockSize");
        QTest::newRow("DataFlash 264") << 1 << "264";
        QTest::newRow("93-series 0") << 2 << "0";
    }
    void f2AndEnterKeepABlockSizeThatIsNotInTheList()
    {
        QFETCH(int, row);
        QFETCH(QString, blockSize);
        QCOMPARE(t->m->text(row, ColBlockSize), blockSize);
        QPointer<QWidget> editor = pressF2(t->w, row, ColBlockSize);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
        QCOMPARE(t->m->text(row, ColBlockSize), blockSize);
        QVERIFY(!t->m->cellHasProblem(row, ColBlockSize));
        QVERIFY(!t->w.isModified());
    }

    // Each drop-down column with a text from its list, one from outside it and an empty cell:
    // Enter without a choice and Escape keep the cell, a typed value is taken in its field's form.
    void dropDownEditorKeepsTheCellOrTakesWhatIsTyped_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QString>("action"); // "enter", "escape" or "type"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        struct Case {
            int column;
            const char *listed;
            const char *unlisted;
            const char *typed;
            const char *stored;
        };
        const Case cases[] = { { ColType, "SPI_FLASH", "spi_nand", "24_eeprom", "24_EEPROM" },
                               { ColBlockSize, "256", "264", "1056", "1056" },
                               { ColEepromPages, "0x01", "0x10", "3", "0x03" },
                               { ColVcc, "5.0 V", "5V", "1v8", "1.8 V" } };
        for (const Case &c : cases) {
            const QString name = columnName(c.column);
            const QList<QPair<QString, QString>> cells
                = { { "in the list", c.listed }, { "not in the list", c.unlisted }, { "empty", "" } };
            for (const auto &cell : cells) {
                const QString prefix = name + QLatin1String(", ") + cell.first + QLatin1String(": ");
                QTest::newRow(qPrintable(prefix + "F2 and Enter keep it"))
                    << c.column << cell.second << "enter" << QString() << cell.second;
                QTest::newRow(qPrintable(prefix + "Escape keeps it"))
                    << c.column << cell.second << "escape" << QString(c.typed) << cell.second;
                QTest::newRow(qPrintable(prefix + "a typed value is taken"))
                    << c.column << cell.second << "type" << QString(c.typed) << QString(c.stored);
            }
        }
    }
    void dropDownEditorKeepsTheCellOrTakesWhatIsTyped()
    {
        QFETCH(int, column);
        QFETCH(QString, cellText);
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const int row = 3;
        t->m->setTextDirect(row, column, cellText);
        const chip_data before = t->m->rowData(row);
        const int steps = t->w.undoStack()->count();

        QPointer<QWidget> editor = pressF2(t->w, row, column);
        QVERIFY(editor);
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), cellText);
        if (!typed.isEmpty())
            type(editor, typed);
        QTest::keyClick(editor, action == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);

        QCOMPARE(t->m->text(row, column), stored);
        if (action == QLatin1String("type")) {
            QCOMPARE(t->w.undoStack()->count(), steps + 1);
            t->w.undoStack()->undo();
            QCOMPARE(t->m->text(row, column), cellText);
        } else {
            QCOMPARE(t->w.undoStack()->count(), steps);
        }
        QVERIFY(t->m->rowData(row) == before);
    }

    // What people type, stored in the form the file uses, as one step, with a word in the status
    // bar; what is not understood is stored as typed and marked.
    void typedFormsAreStoredInTheFilesForm_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("problem");
        QTest::newRow("JEDEC ID ef4018") << int(ColJedec) << "ef4018"
                                         << "0xEF4018" << false;
        QTest::newRow("JEDEC ID EF 40 18") << int(ColJedec) << "EF 40 18"
                                           << "0xEF4018" << false;
        QTest::newRow("JEDEC ID 0xef4018") << int(ColJedec) << "0xef4018"
                                           << "0xEF4018" << false;
        QTest::newRow("JEDEC ID EF40") << int(ColJedec) << "EF40"
                                       << "EF40" << true;
        QTest::newRow("Size 2097152") << int(ColSize) << "2097152"
                                      << "2 M" << false;
        QTest::newRow("Size 2048K") << int(ColSize) << "2048K"
                                    << "2 M" << false;
        QTest::newRow("Size 2 MB") << int(ColSize) << "2 MB"
                                   << "2 M" << false;
        QTest::newRow("Size 16 Mbit") << int(ColSize) << "16 Mbit"
                                      << "2 M" << false;
        QTest::newRow("Size 512 kbit") << int(ColSize) << "512 kbit"
                                       << "64 K" << false;
        QTest::newRow("Size 16 Mb") << int(ColSize) << "16 Mb"
                                    << "16 Mb" << true;
        QTest::newRow("VCC 3.3") << int(ColVcc) << "3.3"
                                 << "3.3 V" << false;
        QTest::newRow("VCC 3V3") << int(ColVcc) << "3V3"
                                 << "3.3 V" << false;
        QTest::newRow("VCC 1.8") << int(ColVcc) << "1.8"
                                 << "1.8 V" << false;
        QTest::newRow("VCC 5") << int(ColVcc) << "5"
                               << "5.0 V" << false;
        QTest::newRow("VCC 12") << int(ColVcc) << "12"
                                << "12" << true;
        QTest::newRow("Type HEX F") << int(ColTypeHex) << "F"
                                    << "0x0F" << false;
        QTest::newRow("Algorithm 0xf") << int(ColAlgorithm) << "0xf"
                                       << "0x0F" << false;
        QTest::newRow("Extend 0F") << int(ColExtend) << "0F"
                                   << "0x0F" << false;
        QTest::newRow("EEPROM 0x0f") << int(ColEeprom) << "0x0f"
                                     << "0x0F" << false;
        QTest::newRow("EEPROM pages f") << int(ColEepromPages) << "f"
                                        << "0x0F" << false;
        QTest::newRow("Type HEX 0xZZ") << int(ColTypeHex) << "0xZZ"
                                       << "0xZZ" << true;
        QTest::newRow("Block size 264") << int(ColBlockSize) << "264"
                                        << "264" << false;
        QTest::newRow("Block size 70000") << int(ColBlockSize) << "70000"
                                          << "70000" << true;
        QTest::newRow("Delay -5") << int(ColDelay) << "-5"
                                  << "-5" << true;
    }
    void typedFormsAreStoredInTheFilesForm()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, problem);
        const int row = 0;
        // A text that no typed form gives, so that every edit here changes the cell.
        const QString before = QStringLiteral("?");
        t->m->setTextDirect(row, column, before);
        statusBar(t->w)->showMessage(QStringLiteral("Ready"));

        QPointer<QWidget> editor = pressF2(t->w, row, column);
        QVERIFY(editor);
        type(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);

        QCOMPARE(t->m->text(row, column), stored);
        QCOMPARE(t->m->cellHasProblem(row, column), problem);
        // The status bar says what became of this text: stored in another form, or kept as typed
        // and marked, with what the field expects; a text kept as typed that is fine leaves no
        // word of an earlier edit.
        if (stored != typed)
            QCOMPARE(status(t->w),
                     QStringLiteral("%1: %2 stored as %3").arg(columnName(column), typed, stored));
        else if (problem)
            QCOMPARE(status(t->w),
                     QStringLiteral("%1: \"%2\" kept as typed and marked: %3")
                         .arg(columnName(column), typed, cellProblem(t->m->rowData(row), column)));
        else
            QCOMPARE(status(t->w), QString());
        // One step: undo gives back the text from before the edit, not the typed one.
        QCOMPARE(t->w.undoStack()->count(), 1);
        t->w.undoStack()->undo();
        QCOMPARE(t->m->text(row, column), before);
        t->w.undoStack()->redo();
        QCOMPARE(t->m->text(row, column), stored);
    }

    // After an edit that stored a text in another form, typing texts that are kept as typed does
    // not leave that word standing as if it were about them.
    void statusBarSaysWhatBecameOfEachTypedText()
    {
        QVERIFY(ViewHelper::typeIntoCell(t->w, 0, ColSize, QStringLiteral("2097152")));
        QCOMPARE(status(t->w), QStringLiteral("Size: 2097152 stored as 2 M"));
        const struct {
            int column;
            const char *typed;
            const char *said;
        } kept[] = {
            { ColSize, "16 Mb",
              "Size: \"16 Mb\" kept as typed and marked: a whole number, a blank and B, K or M" },
            { ColDelay, "-5", "Delay: \"-5\" kept as typed and marked: a whole number from 0 to 65535" },
            { ColJedec, "EF40",
              "JEDEC ID: \"EF40\" kept as typed and marked: 0x followed by six hexadecimal digits" },
            { ColVcc, "2.5", "VCC: \"2.5\" kept as typed and marked: 3.3 V, 1.8 V or 5.0 V" },
        };
        for (const auto &k : kept) {
            QVERIFY(ViewHelper::typeIntoCell(t->w, 1, k.column, QLatin1String(k.typed)));
            QCOMPARE(t->m->text(1, k.column), QLatin1String(k.typed));
            QCOMPARE(status(t->w), QLatin1String(k.said));
        }
        // A text kept as typed that is fine clears the word.
        QVERIFY(ViewHelper::typeIntoCell(t->w, 1, ColBlockSize, QStringLiteral("128")));
        QCOMPARE(status(t->w), QString());
    }

    // A text wider than its column widens the column, so that it is not shown cut short.
    void editedCellsAreNotShownCutShort()
    {
        QTableView *v = t->v;
        const QString wide = QStringLiteral("W25Q64JVSSIQ-ALSO-SOLD-AS-W25Q64FVSSIG");
        QVERIFY(ViewHelper::typeIntoCell(t->w, 0, ColName, wide));
        QCOMPARE(t->m->text(0, ColName), wide);
        // What the view's own fit to contents measures, the widest cell of the column as its
        // delegate draws it.
        const QAbstractItemView *measured = v;
        QVERIFY2(v->columnWidth(ColName) >= measured->sizeHintForColumn(ColName),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(v->columnWidth(ColName))
                                .arg(measured->sizeHintForColumn(ColName))));
        QVERIFY(ViewHelper::typeIntoCell(t->w, 1, ColSize, QStringLiteral("16 Mb")));
        QVERIFY(v->columnWidth(ColSize) >= measured->sizeHintForColumn(ColSize));
    }

    // The Type list's editor is wide enough to show the longest type whole.
    void typeEditorShowsItsTextWhole()
    {
        t->m->setTextDirect(0, ColType, QStringLiteral("SPI_FLASH"));
        QPointer<QWidget> editor = pressF2(t->w, 0, ColType);
        auto *combo = qobject_cast<QComboBox *>(editor.data());
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("SPI_FLASH"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            combo->width() >= combo->sizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2").arg(combo->width()).arg(combo->sizeHint().width())),
            WaitGuard::Ms);
        QVERIFY(combo->lineEdit()->width()
                > combo->fontMetrics().horizontalAdvance(QStringLiteral("SPI_FLASH")));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
    }

    // Open shows exactly what the file holds, however the typed forms would store it.
    void openShowsTheFilesTextsUnchanged()
    {
        QVector<chip_data> rows = chips();
        rows[0].chipManuf = QStringLiteral(" winbond ");
        rows[0].chipTypeTxt = QStringLiteral("spi_flash");
        const QString odd = writeFile(dir, QStringLiteral("odd.Dat"), encodeDatabase(rows));
        // Over the table open in the window, which differs from it in row 0.
        QVERIFY(open(t->w, t->d, odd));
        const QVector<chip_data> decoded = decodeDatabase(readFile(odd));
        QCOMPARE(model(t->w)->rowCount(), decoded.size());
        for (int r = 0; r < decoded.size(); ++r)
            QVERIFY(model(t->w)->rowData(r) == decoded.at(r));
        QCOMPARE(model(t->w)->text(0, ColType), QStringLiteral("spi_flash"));
        QCOMPARE(model(t->w)->text(0, ColManuf), QStringLiteral(" winbond "));
    }
};

QTEST_MAIN(TestTyping)
#include "tst_gui_typing.moc"
