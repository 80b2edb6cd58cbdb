// SPDX-License-Identifier: GPL-3.0-or-later
// Hints in the table: a code unlike those of every other row of its Type is marked with a look of
// its own, told in its tool tip and to a screen reader, reached by its own keys, never counted as a
// problem and never in the way of Save; the JEDEC ID's tip names the makers of its code.
#include "accessibility_helper.h"
#include "dialog_helper.h"
#include "table/cell_marks.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAccessible>
#include <QLabel>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace TestData;
using namespace ViewHelper;

namespace {

// Four 24_EEPROM rows of Atmel, three of Type HEX 0x01 and, at row 3, one of 0x00, between two
// SPI flash rows of Winbond and of Spansion.
QVector<chip_data> eeproms()
{
    QVector<chip_data> rows { TestData::chip(QStringLiteral("W25Q32")) };
    for (const char *name : { "AT24C02", "AT24C04", "AT24C08", "AT24C16" }) {
        chip_data c = TestData::chip(QStringLiteral("24_EEPROM/") + QLatin1String(name));
        c.chipManuf = QStringLiteral("Atmel");
        c.chipJedecID = QStringLiteral("0x000000");
        c.chipTypeHex = QStringLiteral("0x01");
        rows.append(c);
    }
    rows[3].chipTypeHex = QStringLiteral("0x00");
    chip_data spansion = TestData::chip(QStringLiteral("S25FL128S=16 M"));
    spansion.chipManuf = QStringLiteral("Spansion");
    spansion.chipJedecID = QStringLiteral("0x012018");
    rows.append(spansion);
    return rows;
}

// "ROW:COLUMN" of every hinted cell, as the model marks it.
QStringList hintedCells(const QAbstractItemModel *m)
{
    QStringList cells;
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->index(r, c).data(CellMarks::HintRole).toBool())
                cells << QStringLiteral("%1:%2").arg(r).arg(c);
        }
    }
    return cells;
}

// How many pixels of a colour (within a small distance) a part of an image holds.
int pixelsLike(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - colour.red()) + qAbs(p.green() - colour.green())
                    + qAbs(p.blue() - colour.blue())
                < 40)
                ++n;
        }
    }
    return n;
}

} // namespace

class TestHints : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    bool openRows(ActiveTable &t, const QVector<chip_data> &rows)
    {
        return t.open(writeFile(dir, QStringLiteral("hints.Dat"), encodeDatabase(rows)));
    }

private slots:
    void aCodeUnlikeThreeSiblingsIsAHintNotAProblem()
    {
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        QCOMPARE(hintedCells(t.m), QStringList { "3:6" });
        QCOMPARE(t.m->problemCount(), 0);
        QCOMPARE(t.w.findChild<QLabel *>(QStringLiteral("countLabel"))->text(),
                 QStringLiteral("6 rows, 0 problems"));
        const QModelIndex hinted = t.m->index(3, ColTypeHex);
        QCOMPARE(hinted.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Type HEX: every other 24_EEPROM row has 0x01"));
        QVERIFY(!hinted.data(CellMarks::ProblemRole).toBool());
        // The text keeps the table's colour: a hint is no problem.
        QCOMPARE(hinted.data(Qt::ForegroundRole), t.m->index(2, ColTypeHex).data(Qt::ForegroundRole));

        // A screen reader reads the hint with the cell.
        QVERIFY(AccessibilityHelper::switchOn());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(t.v);
        QVERIFY(iface && iface->tableInterface());
        QAccessibleInterface *cell = iface->tableInterface()->cellAt(3, ColTypeHex);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Description),
                 QStringLiteral("Hint: Type HEX: every other 24_EEPROM row has 0x01"));
        QCOMPARE(iface->tableInterface()->cellAt(2, ColTypeHex)->text(QAccessible::Description), QString());

        // Save asks nothing: only for the file's name.
        const QString saved = dir.filePath(QStringLiteral("saved.Dat"));
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, saved));
        QCOMPARE(t.d.messages().size(), 0);
        QCOMPARE(readFile(saved), encodeDatabase(eeproms()));
    }

    void theHintMarkLooksUnlikeAProblemMark_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("unselected") << false;
        QTest::newRow("selected") << true;
    }
    void theHintMarkLooksUnlikeAProblemMark()
    {
        QFETCH(bool, selected);
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        // A problem in a column that is no code, so that it is no hint too.
        t.m->setTextDirect(1, ColSize, QStringLiteral("big"));
        QVERIFY(t.m->cellHasProblem(1, ColSize));
        t.v->setCurrentIndex(QModelIndex());
        t.v->clearSelection();
        if (selected) {
            t.v->selectionModel()->select(t.m->index(3, ColTypeHex), QItemSelectionModel::Select);
            t.v->selectionModel()->select(t.m->index(1, ColSize), QItemSelectionModel::Select);
        }
        const QRect hint = t.v->visualRect(t.m->index(3, ColTypeHex));
        const QRect problem = t.v->visualRect(t.m->index(1, ColSize));
        const QRect plain = t.v->visualRect(t.m->index(2, ColTypeHex));
        const QImage shot = t.v->viewport()->grab().toImage();
        const auto bottomRight = [](const QRect &cell) {
            return QRect(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
        };
        const auto topRight = [](const QRect &cell) {
            return QRect(cell.right() - cell.height() / 4, cell.top(), cell.height() / 4, cell.height() / 4);
        };
        const QColor blue = CellMarks::hintMark();
        const QColor red = CellMarks::problemText();
        // The hint: a blue dot at the bottom right, nothing at the top right where a problem shows.
        QVERIFY(pixelsLike(shot, bottomRight(hint), blue) >= 6);
        QCOMPARE(pixelsLike(shot, topRight(hint), red), 0);
        // The problem: its red corner, and no dot.
        QVERIFY(pixelsLike(shot, topRight(problem), red) >= 6);
        QCOMPARE(pixelsLike(shot, bottomRight(problem), blue), 0);
        // A cell of neither has neither.
        QCOMPARE(pixelsLike(shot, bottomRight(plain), blue), 0);
        QCOMPARE(pixelsLike(shot, topRight(plain), red), 0);
    }

    void hintsFollowTheCodes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hints");
        QTest::newRow("the code mended") << 3 << int(ColTypeHex) << "0x01" << QStringList();
        QTest::newRow("a second row unlike the others") << 1 << int(ColTypeHex) << "0x00" << QStringList();
        QTest::newRow("a code of another column")
            << 4 << int(ColVcc) << "5.0 V" << QStringList { "3:6", "4:12" };
        QTest::newRow("the row of another type now") << 3 << int(ColType) << "93_EEPROM" << QStringList();
        QTest::newRow("another row of the type now, of the same code")
            << 0 << int(ColType) << "24_EEPROM" << QStringList();
        QTest::newRow("a column that is no code") << 3 << int(ColBlockSize) << "16" << QStringList { "3:6" };
    }
    void hintsFollowTheCodes()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        t.m->setData(t.m->index(row, column), text);
        QCOMPARE(t.m->text(row, column), text);
        QTEST(hintedCells(t.m), "hints");
        QCOMPARE(t.m->problemCount(), 0);
        t.w.undoStack()->undo();
        QCOMPARE(hintedCells(t.m), QStringList { "3:6" });
    }

    // A hint that comes or goes while the table shows is announced, so that a view draws it.
    void aHintThatComesIsAnnounced()
    {
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        QSignalSpy changed(t.m, &QAbstractItemModel::dataChanged);
        t.m->setData(t.m->index(3, ColTypeHex), QStringLiteral("0x01"));
        t.m->setData(t.m->index(2, ColAlgorithm), QStringLiteral("0x07"));
        const auto announced = [&changed](int row, int column) {
            for (const QList<QVariant> &args : changed) {
                const QModelIndex from = args.at(0).toModelIndex();
                const QModelIndex to = args.at(1).toModelIndex();
                const QVector<int> roles = args.at(2).value<QVector<int>>();
                if (roles.contains(CellMarks::HintRole) && from.row() <= row && row <= to.row()
                    && from.column() <= column && column <= to.column())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(announced(3, ColTypeHex), WaitGuard::Ms);
        QTRY_VERIFY_WITH_TIMEOUT(announced(2, ColAlgorithm), WaitGuard::Ms);
        QCOMPARE(hintedCells(t.m), QStringList { "2:7" });
    }

    void nextAndPreviousHintGoToTheHintsAndSayThem()
    {
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        t.m->setData(t.m->index(4, ColVcc), QStringLiteral("5.0 V"));
        QCOMPARE(hintedCells(t.m), (QStringList { "3:6", "4:12" }));
        t.v->setCurrentIndex(t.m->index(0, 0));
        QTest::keyClick(t.v, Qt::Key_F7);
        QCOMPARE(t.v->currentIndex(), t.m->index(3, ColTypeHex));
        QCOMPARE(status(t.w), QStringLiteral("Type HEX: every other 24_EEPROM row has 0x01"));
        QTest::keyClick(t.v, Qt::Key_F7);
        QCOMPARE(t.v->currentIndex(), t.m->index(4, ColVcc));
        QCOMPARE(status(t.w), QStringLiteral("VCC: every other 24_EEPROM row has 3.3 V"));
        // Round again from the last.
        QTest::keyClick(t.v, Qt::Key_F7);
        QCOMPARE(t.v->currentIndex(), t.m->index(3, ColTypeHex));
        QTest::keyClick(t.v, Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(t.v->currentIndex(), t.m->index(4, ColVcc));
        QTest::keyClick(t.v, Qt::Key_F7, Qt::ShiftModifier);
        QCOMPARE(t.v->currentIndex(), t.m->index(3, ColTypeHex));
        // Next problem is not drawn to a hint.
        QTest::keyClick(t.v, Qt::Key_F8);
        QCOMPARE(t.v->currentIndex(), t.m->index(3, ColTypeHex));
    }

    void theJedecIdsTipNamesTheMakersOfItsCode_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tip");
        QTest::newRow("one maker") << 0 << "0xEF: Winbond";
        QTest::newRow("a code of four names") << 5 << "0x01: AMD, Spansion, Cypress, Infineon";
        QTest::newRow("no ID") << 1 << "";
    }
    void theJedecIdsTipNamesTheMakersOfItsCode()
    {
        QFETCH(int, row);
        QFETCH(QString, tip);
        ActiveTable t;
        QVERIFY(openRows(t, eeproms()));
        QCOMPARE(t.m->index(row, ColJedec).data(Qt::ToolTipRole).toString(), tip);
        // A second row of an ID is noted before the makers.
        if (row == 0) {
            t.m->setTextDirect(5, ColJedec, QStringLiteral("0xEF4016"));
            QCOMPARE(t.m->index(5, ColJedec).data(Qt::ToolTipRole).toString(),
                     QStringLiteral("Same JEDEC ID as row 0\n0xEF: Winbond"));
        }
        // Information, never a problem.
        QCOMPARE(t.m->problemCount(), 0);
    }
};

QTEST_MAIN(TestHints)
#include "tst_gui_hints.moc"
