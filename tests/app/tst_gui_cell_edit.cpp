// SPDX-License-Identifier: GPL-3.0-or-later
// Editing many cells at once through the real window, by its keys and actions: Paste into cells,
// Store in the file's form, Sort rows and Find and Replace, each with what the cells then hold, its one undo
// step, undo and redo, and the status bar's word.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace TestData;
using namespace ChipFormat;
using ViewHelper::action;
using ViewHelper::ActiveTable;
using ViewHelper::status;

namespace {

QVector<chip_data> chips()
{
    return generatedChips(6);
}

} // namespace

class TestCellEdit : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ActiveTable> t;

    void select(const QVector<QPair<int, int>> &cells)
    {
        QItemSelectionModel *sm = t->v->selectionModel();
        sm->clearSelection();
        for (const auto &c : cells)
            sm->setCurrentIndex(t->m->index(c.first, c.second), QItemSelectionModel::Select);
    }
    void pressCtrl(Qt::Key key) { QTest::keyClick(t->v, key, Qt::ControlModifier); }
    void pressCtrlShift(Qt::Key key) { QTest::keyClick(t->v, key, Qt::ControlModifier | Qt::ShiftModifier); }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < t->m->rowCount(); ++r)
            texts << t->m->text(r, c);
        return texts;
    }

    // Texts as a spreadsheet or a paste leaves them: five marked cells, four of a typed form.
    void setShortForms()
    {
        t->m->setTextDirect(0, ColType, QStringLiteral("spi_flash"));
        t->m->setTextDirect(1, ColJedec, QStringLiteral("ef4016"));
        t->m->setTextDirect(2, ColSize, QStringLiteral("32 Mbit"));
        t->m->setTextDirect(3, ColVcc, QStringLiteral("3.3"));
        t->m->setTextDirect(4, ColDelay, QStringLiteral("-5"));
        QCOMPARE(t->m->problemCount(), 5);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        path = writeFile(dir, QStringLiteral("cells.Dat"), encodeDatabase(chips()));
        QVERIFY(!path.isEmpty());
    }
    void init()
    {
        TestSettings::clear();
        t = std::make_unique<ActiveTable>();
        QVERIFY(t->open(path));
    }
    void cleanup() { t.reset(); }

    // ---- Paste into cells ----------------------------------------------------------------

    // One value, as a spreadsheet copies a cell (with a line break after it), goes into every
    // selected cell, as one step; no refusal is shown for it.
    void oneValueGoesIntoEverySelectedCell()
    {
        select({ { 1, ColSize }, { 2, ColSize }, { 3, ColSize }, { 5, ColDelay } });
        QGuiApplication::clipboard()->setText(QStringLiteral("8 M\n"));
        pressCtrl(Qt::Key_V);
        QVERIFY(t->d.seen.size() == 1); // the Open dialog only
        QCOMPARE(t->m->text(1, ColSize), QStringLiteral("8 M"));
        QCOMPARE(t->m->text(2, ColSize), QStringLiteral("8 M"));
        QCOMPARE(t->m->text(3, ColSize), QStringLiteral("8 M"));
        QCOMPARE(t->m->text(5, ColDelay), QStringLiteral("8 M"));
        QVERIFY(t->m->cellHasProblem(5, ColDelay));
        QCOMPARE(t->m->text(0, ColSize), t->opened.at(0).at(ColSize));
        QCOMPARE(t->m->text(4, ColSize), t->opened.at(4).at(ColSize));
        const int changed = 4 - int(t->opened.at(1).at(ColSize) == "8 M")
            - int(t->opened.at(2).at(ColSize) == "8 M") - int(t->opened.at(3).at(ColSize) == "8 M");
        QCOMPARE(status(t->w), QStringLiteral("Pasted into 4 cells, %1 changed").arg(changed));
        QCOMPARE(t->w.undoStack()->count(), 1);
        QCOMPARE(t->w.undoStack()->undoText(), QStringLiteral("Paste into cells"));
        const QVector<QStringList> pasted = ViewHelper::tableTexts(t->m);
        t->w.undoStack()->undo();
        QCOMPARE(ViewHelper::tableTexts(t->m), t->opened);
        QVERIFY(!t->m->cellHasProblem(5, ColDelay));
        t->w.undoStack()->redo();
        QCOMPARE(ViewHelper::tableTexts(t->m), pasted);
        // The pasted cells are selected again, the current one kept.
        QCOMPARE(t->v->currentIndex(), t->m->index(5, ColDelay));
        QVERIFY(t->v->selectionModel()->isSelected(t->m->index(2, ColSize)));
    }

    // A block of cells goes into a block of its shape from the current cell; a quoted field keeps
    // its tab and line break.
    void blockGoesIntoABlockAtTheCurrentCell()
    {
        t->v->setCurrentIndex(t->m->index(2, ColName));
        QGuiApplication::clipboard()->setText(QStringLiteral("N1\tef4018\r\n\"N\t2\nx\"\t0x00\r\n"));
        pressCtrl(Qt::Key_V);
        QCOMPARE(t->m->text(2, ColName), QStringLiteral("N1"));
        QCOMPARE(t->m->text(2, ColJedec), QStringLiteral("ef4018")); // kept as it came, and marked
        QVERIFY(t->m->cellHasProblem(2, ColJedec));
        QCOMPARE(t->m->text(3, ColName), QStringLiteral("N\t2\nx"));
        QCOMPARE(t->m->text(3, ColJedec), QStringLiteral("0x00"));
        QCOMPARE(t->m->text(4, ColName), t->opened.at(4).at(ColName));
        QCOMPARE(t->m->text(2, ColSize), t->opened.at(2).at(ColSize));
        QCOMPARE(status(t->w), QStringLiteral("Pasted into 4 cells, 4 changed"));
        QCOMPARE(t->w.undoStack()->count(), 1);
        const QVector<QStringList> pasted = ViewHelper::tableTexts(t->m);
        pressCtrl(Qt::Key_Z);
        QCOMPARE(ViewHelper::tableTexts(t->m), t->opened);
        pressCtrl(Qt::Key_Y);
        QCOMPARE(ViewHelper::tableTexts(t->m), pasted);
    }

    // A block that would run past the last row or column is refused with a warning, and nothing
    // is pasted.
    void blockThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("past the last row")
            << 5 << int(ColName) << "a\nb\n"
            << "The clipboard's block of 2 x 1 cells (rows by columns) does not fit from row 5, IC Name on, "
               "where the table has 1 x 11.";
        QTest::newRow("past the last column") << 0 << int(ColVcc) << "3.3 V\t5.0 V\n"
                                              << "The clipboard's block of 1 x 2 cells (rows by columns) "
                                                 "does not fit from row 0, VCC on, where "
                                                 "the table has 6 x 1.";
    }
    void blockThatDoesNotFitIsRefused()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        t->v->setCurrentIndex(t->m->index(row, column));
        QGuiApplication::clipboard()->setText(text);
        t->d.press();
        pressCtrl(Qt::Key_V);
        QVERIFY(t->d.allAnswered());
        QCOMPARE(t->d.messages().last().title, QStringLiteral("Warning"));
        QCOMPARE(t->d.messages().last().text, warning);
        QCOMPARE(ViewHelper::tableTexts(t->m), t->opened);
        QCOMPARE(t->w.undoStack()->count(), 0);
    }

    // ---- Store in the file's form -------------------------------------------------------

    // Short forms as paste and import keep them, stored in the file's form by one command over the
    // whole table; a text no rule understands stays marked.
    void storeInFileFormTakesEveryMarkedCellOfTheTable()
    {
        setShortForms();
        const QVector<QStringList> before = ViewHelper::tableTexts(t->m);
        t->v->setCurrentIndex(t->m->index(0, ColSize));
        pressCtrl(Qt::Key_M);
        QCOMPARE(t->m->text(0, ColType), QStringLiteral("SPI_FLASH"));
        QCOMPARE(t->m->text(1, ColJedec), QStringLiteral("0xEF4016"));
        QCOMPARE(t->m->text(2, ColSize), QStringLiteral("4 M"));
        QCOMPARE(t->m->text(3, ColVcc), QStringLiteral("3.3 V"));
        QCOMPARE(t->m->text(4, ColDelay), QStringLiteral("-5"));
        QCOMPARE(t->m->problemCount(), 1);
        QCOMPARE(status(t->w),
                 QStringLiteral("Stored 4 of 5 marked cells in the file's form; 1 stay marked"));
        QCOMPARE(t->w.undoStack()->count(), 1);
        const QVector<QStringList> stored = ViewHelper::tableTexts(t->m);
        t->w.undoStack()->undo();
        QCOMPARE(ViewHelper::tableTexts(t->m), before);
        QCOMPARE(t->m->problemCount(), 5);
        t->w.undoStack()->redo();
        QCOMPARE(ViewHelper::tableTexts(t->m), stored);
    }

    // With cells selected, only those are stored.
    void storeInFileFormTakesTheSelectedCells()
    {
        setShortForms();
        select({ { 1, ColJedec }, { 2, ColSize }, { 2, ColName } });
        action(t->w, QStringLiteral("actionStore_in_file_form"))->trigger();
        QCOMPARE(t->m->text(1, ColJedec), QStringLiteral("0xEF4016"));
        QCOMPARE(t->m->text(2, ColSize), QStringLiteral("4 M"));
        QCOMPARE(t->m->text(0, ColType), QStringLiteral("spi_flash"));
        QCOMPARE(t->m->text(3, ColVcc), QStringLiteral("3.3"));
        QCOMPARE(status(t->w),
                 QStringLiteral("Stored 2 of 2 marked cells in the file's form; 0 stay marked"));
    }

    // ---- Sort rows -----------------------------------------------------------------------

    // By a column, then a second, ascending or descending: numbers by value, names in natural
    // order; rows equal in both keep their order; one step that undo takes back.
    void sortRowsByTwoColumnsIsStableAndOneStep()
    {
        const QStringList manufacturers { "Winbond", "Atmel", "Winbond", "atmel", "Winbond", "Atmel" };
        const QStringList sizes { "512 K", "64 K", "4 M", "64 K", "512 K", "8 K" };
        for (int r = 0; r < 6; ++r) {
            t->m->setTextDirect(r, ColManuf, manufacturers.at(r));
            t->m->setTextDirect(r, ColSize, sizes.at(r));
        }
        const QVector<QStringList> before = ViewHelper::tableTexts(t->m);
        t->v->setCurrentIndex(t->m->index(4, ColManuf));
        t->d.answer(QStringLiteral("sortDialog"), [](QDialog *dialog) {
            auto pick = [dialog](const char *name, int index) {
                auto *box = dialog->findChild<QComboBox *>(QLatin1String(name));
                QVERIFY(box);
                box->setCurrentIndex(index);
            };
            // The current cell's column is offered first.
            QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("sortColumn"))->currentText(),
                     QStringLiteral("Manufacture"));
            pick("thenColumn", 1 + ColSize);
            pick("thenOrder", 1);
            dialog->accept();
        });
        pressCtrlShift(Qt::Key_O);
        QVERIFY(t->d.allAnswered());
        // Atmel 64 K (1), atmel 64 K (3), Atmel 8 K (5), Winbond 4 M (2), 512 K (0), 512 K (4).
        const QVector<int> expected { 1, 3, 5, 2, 0, 4 };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(ViewHelper::rowTexts(t->m, i), before.at(expected.at(i)));
        QCOMPARE(status(t->w),
                 QStringLiteral("Sorted 6 rows by Manufacture, ascending, then Size, descending"));
        // The current cell stays on its chip.
        QCOMPARE(t->v->currentIndex(), t->m->index(5, ColManuf));
        QCOMPARE(t->w.undoStack()->count(), 1);
        QCOMPARE(t->w.undoStack()->undoText(), QStringLiteral("Sort rows"));
        const QVector<QStringList> sorted = ViewHelper::tableTexts(t->m);
        t->w.undoStack()->undo();
        QCOMPARE(ViewHelper::tableTexts(t->m), before);
        t->w.undoStack()->redo();
        QCOMPARE(ViewHelper::tableTexts(t->m), sorted);
    }

    // Names in their natural order, a text out of its form after the numbers; a table already in
    // the order asked for gets no step.
    void sortRowsOrdersNamesNaturallyAndNumbersByValue()
    {
        const QStringList names { "W25Q128", "W25Q16", "w25q32", "W25Q16", "AT24C02", "W25Q8" };
        const QStringList delays { "100", "20", "x", "3", "20", "0" };
        for (int r = 0; r < 6; ++r) {
            t->m->setTextDirect(r, ColName, names.at(r));
            t->m->setTextDirect(r, ColDelay, delays.at(r));
        }
        auto sortBy = [this](int column, bool descending) {
            t->d.answer(QStringLiteral("sortDialog"), [column, descending](QDialog *dialog) {
                dialog->findChild<QComboBox *>(QStringLiteral("sortColumn"))->setCurrentIndex(column);
                dialog->findChild<QComboBox *>(QStringLiteral("sortOrder"))
                    ->setCurrentIndex(descending ? 1 : 0);
                dialog->accept();
            });
            action(t->w, QStringLiteral("actionSort_rows"))->trigger();
        };
        sortBy(ColName, false);
        QCOMPARE(column(ColName),
                 QStringList({ "AT24C02", "W25Q8", "W25Q16", "W25Q16", "w25q32", "W25Q128" }));
        sortBy(ColDelay, true);
        QCOMPARE(column(ColDelay), QStringList({ "100", "20", "20", "3", "0", "x" }));
        QCOMPARE(t->w.undoStack()->count(), 2);
        sortBy(ColDelay, true);
        QCOMPARE(t->w.undoStack()->count(), 2);
        QCOMPARE(status(t->w), QStringLiteral("The rows are in that order already: Delay, descending"));
    }

    // ---- Find and Replace -----------------------------------------------------------------

    // Ctrl+H opens the bar; Replace all in one column, as a part of a cell and letter case aside,
    // is one step with a count; other columns keep their texts.
    void replaceAllInOneColumnIsOneStep()
    {
        const QStringList names { "W25Q32", "w25q64", "MX25L", "W25X10", "AT24", "XW25" };
        for (int r = 0; r < 6; ++r)
            t->m->setTextDirect(r, ColName, names.at(r));
        t->m->setTextDirect(0, ColManuf, QStringLiteral("W25 Co"));
        const QVector<QStringList> before = ViewHelper::tableTexts(t->m);
        pressCtrl(Qt::Key_H);
        auto *bar = t->w.findChild<QWidget *>(QStringLiteral("replaceBar"));
        QVERIFY(bar && bar->isVisible());
        auto *find = bar->findChild<QLineEdit *>(QStringLiteral("replaceFind"));
        QVERIFY(find->hasFocus());
        QTest::keyClicks(find, QStringLiteral("w25"));
        bar->findChild<QLineEdit *>(QStringLiteral("replaceWith"))->setText(QStringLiteral("GD25"));
        bar->findChild<QComboBox *>(QStringLiteral("replaceColumn"))->setCurrentIndex(1 + ColName);
        QTest::keyClick(find, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(column(ColName), QStringList({ "GD25Q32", "GD25q64", "MX25L", "GD25X10", "AT24", "XGD25" }));
        QCOMPARE(t->m->text(0, ColManuf), QStringLiteral("W25 Co"));
        QCOMPARE(status(t->w), QStringLiteral("Replaced in 4 cells"));
        QCOMPARE(t->w.undoStack()->count(), 1);
        QCOMPARE(t->w.undoStack()->undoText(), QStringLiteral("Replace all"));
        const QVector<QStringList> replaced = ViewHelper::tableTexts(t->m);
        t->w.undoStack()->undo();
        QCOMPARE(ViewHelper::tableTexts(t->m), before);
        t->w.undoStack()->redo();
        QCOMPARE(ViewHelper::tableTexts(t->m), replaced);
    }

    // Whole cells with the letter case as given, in every column; Replace (Enter) writes the
    // current match and goes to the next one.
    void replaceWholeCellsWithTheirCaseOneByOne()
    {
        const QStringList manufacturers { "Winbond", "winbond", "Winbond Inc", "Atmel", "Winbond", "ST" };
        for (int r = 0; r < 6; ++r)
            t->m->setTextDirect(r, ColManuf, manufacturers.at(r));
        t->m->setTextDirect(3, ColName, QStringLiteral("Winbond"));
        t->v->setCurrentIndex(t->m->index(0, 0));
        action(t->w, QStringLiteral("actionReplace"))->trigger();
        auto *bar = t->w.findChild<QWidget *>(QStringLiteral("replaceBar"));
        auto *find = bar->findChild<QLineEdit *>(QStringLiteral("replaceFind"));
        find->setText(QStringLiteral("Winbond"));
        bar->findChild<QLineEdit *>(QStringLiteral("replaceWith"))->setText(QStringLiteral("WINBOND"));
        bar->findChild<QCheckBox *>(QStringLiteral("replaceWholeCell"))->setChecked(true);
        bar->findChild<QCheckBox *>(QStringLiteral("replaceMatchCase"))->setChecked(true);
        // The first Enter only goes to the first match, the current cell being none.
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(t->v->currentIndex(), t->m->index(0, ColManuf));
        QCOMPARE(t->w.undoStack()->count(), 0);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(t->m->text(0, ColManuf), QStringLiteral("WINBOND"));
        QCOMPARE(t->v->currentIndex(), t->m->index(3, ColName));
        QCOMPARE(status(t->w), QStringLiteral("Replaced in 1 cell"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(t->m->text(3, ColName), QStringLiteral("WINBOND"));
        QCOMPARE(t->v->currentIndex(), t->m->index(4, ColManuf));
        QCOMPARE(t->w.undoStack()->count(), 2);
        QCOMPARE(column(ColManuf),
                 QStringList({ "WINBOND", "winbond", "Winbond Inc", "Atmel", "Winbond", "ST" }));
        t->w.undoStack()->undo();
        QCOMPARE(t->m->text(3, ColName), QStringLiteral("Winbond"));
        QCOMPARE(t->m->text(0, ColManuf), QStringLiteral("WINBOND"));
        t->w.undoStack()->redo();
        QCOMPARE(t->m->text(3, ColName), QStringLiteral("WINBOND"));
        // A text that is nowhere says so.
        find->setText(QStringLiteral("Macronix"));
        QTest::keyClick(find, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(status(t->w), QStringLiteral("No cell matches \"Macronix\""));
        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
    }

    // ---- Context menus ---------------------------------------------------------------------

    // A right click on a cell offers the cell commands, on the row header the row commands, the
    // row under the click selected first; each entry is the window's own action.
    void contextMenusOfferTheEditCommands()
    {
        QStringList seen;
        QString menuName;
        auto lookAtMenu = [&] {
            QTimer::singleShot(50, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                menuName = menu->objectName();
                for (QAction *a : menu->actions())
                    seen << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
                menu->close();
            });
        };
        const QRect cell = t->v->visualRect(t->m->index(2, ColSize));
        lookAtMenu();
        QContextMenuEvent onCell(QContextMenuEvent::Mouse, cell.center(),
                                 t->v->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(t->v->viewport(), &onCell);
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), WaitGuard::Ms);
        QCOMPARE(menuName, QStringLiteral("cellMenu"));
        QCOMPARE(seen,
                 QStringList({ "actionCopy", "actionPaste", "actionStore_in_file_form", "|", "actionFind",
                               "actionReplace", "|", "actionNext_problem", "actionPrevious_problem" }));
        QCOMPARE(t->v->currentIndex(), t->m->index(2, ColSize));

        seen.clear();
        QHeaderView *header = t->v->verticalHeader();
        const QPoint onRow(header->width() / 2,
                           header->sectionViewportPosition(4) + header->sectionSize(4) / 2);
        lookAtMenu();
        QContextMenuEvent onHeader(QContextMenuEvent::Mouse, onRow, header->viewport()->mapToGlobal(onRow));
        QApplication::sendEvent(header->viewport(), &onHeader);
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), WaitGuard::Ms);
        QCOMPARE(menuName, QStringLiteral("rowMenu"));
        QCOMPARE(seen,
                 QStringList({ "actionDelete_string", "actionAdd_string", "actionInsert_empty_row",
                               "actionNew_chip", "actionMove_up", "actionMove_down", "|", "actionCopy",
                               "actionPaste", "actionExport_to_CSV", "|", "actionSort_rows" }));
        QCOMPARE(t->w.wholeSelectedRows(), QVector<int> { 4 });
    }

    // Whole chip rows on the clipboard are still inserted as rows.
    void chipRowsAreStillInsertedAsRows()
    {
        t->v->setCurrentIndex(t->m->index(0, ColSize));
        QGuiApplication::clipboard()->setText(QStringLiteral(
            "SPI_FLASH\tWinbond\tW25Q32\t0xEF4016\t4 M\t256\t0x00\t0x00\t0\t0x00\t0x00\t0x00\t3.3 V\n"));
        pressCtrl(Qt::Key_V);
        QCOMPARE(t->m->rowCount(), 7);
        QCOMPARE(t->m->text(1, ColName), QStringLiteral("W25Q32"));
    }
};

QTEST_MAIN(TestCellEdit)
#include "tst_gui_cell_edit.moc"
