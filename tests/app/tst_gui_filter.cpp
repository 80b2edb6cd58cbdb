// SPDX-License-Identifier: GPL-3.0-or-later
// The filter bar: only the rows containing a text, in any column or in one, show, with their record
// numbers; the status bar says how many of how many; Save and the exports still write every row;
// editing works in a filtered table, and row commands act only on the selected rows that show.
#include "dialog_helper.h"
#include "edit/filter_bar.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace TestData;
using namespace ViewHelper;

namespace {

// 534 rows, of which rows 17, 250 and 533 are W25Q128 parts of Winbond; no other row holds
// "w25q128" in any cell, and every Manufacture is Winbond's at rows 17 + 8k too.
QVector<chip_data> chips()
{
    QVector<chip_data> rows = generatedChips(534);
    for (int r : { 17, 250, 533 }) {
        rows[r].chipName = QStringLiteral("W25Q128JV-%1").arg(r);
        rows[r].chipManuf = QStringLiteral("Winbond");
    }
    return rows;
}

QVector<int> shownRows(QTableView *v)
{
    QVector<int> rows;
    for (int r = 0; r < v->model()->rowCount(); ++r) {
        if (!v->isRowHidden(r))
            rows << r;
    }
    return rows;
}

QString countLabel(MainWindow &w)
{
    return w.findChild<QLabel *>(QStringLiteral("countLabel"))->text();
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    bool openChips(ActiveTable &t, const QVector<chip_data> &rows = chips())
    {
        return t.open(writeFile(dir, QStringLiteral("filter.Dat"), encodeDatabase(rows)));
    }

    FilterBar *filterOn(ActiveTable &t, const QString &text)
    {
        QTest::keyClick(t.v, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto *bar = t.w.findChild<FilterBar *>(QStringLiteral("filterBar"));
        if (!bar || !bar->isVisible())
            return nullptr;
        auto *field = bar->findChild<QLineEdit *>(QStringLiteral("filterText"));
        if (!field || !field->hasFocus())
            return nullptr;
        QTest::keyClicks(field, text);
        return bar;
    }

private slots:
    void theFilterShowsTheMatchingRowsWithTheirNumbersAndSaveWritesEveryRow()
    {
        ActiveTable t;
        QVERIFY(openChips(t));
        QCOMPARE(countLabel(t.w), QStringLiteral("534 rows, 0 problems"));
        FilterBar *bar = filterOn(t, QStringLiteral("w25q128"));
        QVERIFY(bar);
        QCOMPARE(shownRows(t.v), (QVector<int> { 17, 250, 533 }));
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing 3 of 534 rows, 0 problems"));
        // Each row shown keeps its record number as its label.
        for (int r : { 17, 250, 533 })
            QCOMPARE(t.m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString(), QString::number(r));
        QHeaderView *header = t.v->verticalHeader();
        QCOMPARE(header->logicalIndexAt(header->sectionViewportPosition(250) + 1), 250);

        // Save and Export to CSV write every row, the hidden ones too.
        const QString saved = dir.filePath(QStringLiteral("saved.Dat"));
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, saved));
        QCOMPARE(readFile(saved), encodeDatabase(chips()));
        const QString csv = dir.filePath(QStringLiteral("all.csv"));
        QVERIFY(run(t.w, QStringLiteral("actionExport_to_CSV_2"), t.d, csv));
        QCOMPARE(readFile(csv), csvBytes(chips()));

        // Escape shows every row again.
        QTest::keyClick(bar->findChild<QLineEdit *>(QStringLiteral("filterText")), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QCOMPARE(shownRows(t.v).size(), 534);
        QCOMPARE(countLabel(t.w), QStringLiteral("534 rows, 0 problems"));
    }

    void theFilterLooksInOneColumnOrInAny_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("shown");
        QTest::newRow("any column, in small letters") << -1 << "w25q128jv-2" << QVector<int> { 250 };
        QTest::newRow("IC Name") << int(ColName) << "W25Q128" << QVector<int> { 17, 250, 533 };
        QTest::newRow("a text of another column") << int(ColManuf) << "W25Q128" << QVector<int>();
        QTest::newRow("no text shows every row") << int(ColName) << "" << QVector<int>();
    }
    void theFilterLooksInOneColumnOrInAny()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QVector<int>, shown);
        ActiveTable t;
        QVERIFY(openChips(t, chips().mid(0, 300)));
        FilterBar *bar = filterOn(t, QString());
        QVERIFY(bar);
        bar->setColumn(column);
        bar->setText(text);
        if (text.isEmpty()) {
            QCOMPARE(shownRows(t.v).size(), 300);
            QCOMPARE(countLabel(t.w), QStringLiteral("300 rows, 0 problems"));
            return;
        }
        shown.erase(std::remove_if(shown.begin(), shown.end(), [](int r) { return r >= 300; }), shown.end());
        QCOMPARE(shownRows(t.v), shown);
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing %1 of 300 rows, 0 problems").arg(shown.size()));
    }

    void editingAndRowCommandsWorkOnTheRowsThatShow()
    {
        ActiveTable t;
        QVERIFY(openChips(t));
        QVERIFY(filterOn(t, QStringLiteral("W25Q128")));
        // A cell edited so that it no longer matches still shows.
        QVERIFY(typeIntoCell(t.w, 250, ColName, QStringLiteral("GD25Q128")));
        QCOMPARE(t.m->text(250, ColName), QStringLiteral("GD25Q128"));
        QCOMPARE(shownRows(t.v), (QVector<int> { 17, 250, 533 }));
        // Select all, then Delete lines: the rows that show go, the hidden ones stay.
        t.v->setFocus();
        QTest::keyClick(t.v, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(t.w.wholeSelectedRows().size(), 3);
        action(t.w, "actionDelete_string")->trigger();
        QCOMPARE(t.m->rowCount(), 531);
        QCOMPARE(t.d.messages().size(), 0);
        for (int r = 0; r < t.m->rowCount(); ++r)
            QVERIFY2(!t.m->text(r, ColName).contains(QLatin1String("25Q128")),
                     qPrintable(t.m->text(r, ColName)));
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing 0 of 531 rows, 0 problems"));
        // Undo brings them back, showing.
        t.w.undoStack()->undo();
        QCOMPARE(t.m->rowCount(), 534);
        QCOMPARE(shownRows(t.v), (QVector<int> { 17, 250, 533 }));
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing 3 of 534 rows, 0 problems"));
        // Add line copies the row that shows, and the copy shows.
        selectRows(t.v, { 17 });
        action(t.w, "actionAdd_string")->trigger();
        QCOMPARE(t.m->rowCount(), 535);
        QCOMPARE(shownRows(t.v), (QVector<int> { 17, 18, 251, 534 }));
        // The copy is the same chip as row 17: a problem, counted.
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing 4 of 535 rows, 1 problem"));
    }

    void nextProblemLooksOnlyAtTheRowsThatShow()
    {
        ActiveTable t;
        QVERIFY(openChips(t));
        // A problem in a row the filter hides, and one in a row it shows.
        t.m->setTextDirect(5, ColSize, QStringLiteral("big"));
        t.m->setTextDirect(250, ColSize, QStringLiteral("huge"));
        QCOMPARE(t.m->problemCount(), 2);
        QVERIFY(filterOn(t, QStringLiteral("W25Q128")));
        t.v->setCurrentIndex(t.m->index(17, 0));
        t.v->setFocus();
        QTest::keyClick(t.v, Qt::Key_F8);
        QCOMPARE(t.v->currentIndex(), t.m->index(250, ColSize));
        QTest::keyClick(t.v, Qt::Key_F8);
        QCOMPARE(t.v->currentIndex(), t.m->index(250, ColSize));
    }

    // Go to row of the New chip form shows a row the filter hides, and the count follows.
    void goToRowShowsAHiddenRow()
    {
        ActiveTable t;
        QVERIFY(openChips(t));
        QVERIFY(filterOn(t, QStringLiteral("W25Q128")));
        QVERIFY(t.v->isRowHidden(5));
        QString counted;
        t.d.answer(QStringLiteral("newChipDialog"), [&](QDialog *dialog) {
            for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
                if (field->objectName() == QLatin1String("jedecField"))
                    field->setText(t.m->text(5, ColJedec));
            }
            for (QPushButton *go : dialog->findChildren<QPushButton *>(QStringLiteral("goToRow"))) {
                if (go->property("row").toInt() == 5)
                    go->click();
            }
            counted = countLabel(t.w);
            dialog->reject();
        });
        action(t.w, "actionNew_chip")->trigger();
        QVERIFY(t.d.allAnswered());
        QVERIFY(!t.v->isRowHidden(5));
        QCOMPARE(t.v->currentIndex().row(), 5);
        QCOMPARE(counted, QStringLiteral("Showing 4 of 534 rows, 0 problems"));
    }

    void aNewTableIsFilteredAsTheOldOne()
    {
        ActiveTable t;
        QVERIFY(openChips(t));
        QVERIFY(filterOn(t, QStringLiteral("W25Q128")));
        QVector<chip_data> other = chips().mid(0, 100);
        const QString path = writeFile(dir, QStringLiteral("other.Dat"), encodeDatabase(other));
        QVERIFY(ViewHelper::open(t.w, t.d, path));
        QCOMPARE(shownRows(t.v), QVector<int> { 17 });
        QCOMPARE(countLabel(t.w), QStringLiteral("Showing 1 of 100 rows, 0 problems"));
    }
};

QTEST_MAIN(TestFilter)
#include "tst_gui_filter.moc"
