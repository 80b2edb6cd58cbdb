// SPDX-License-Identifier: GPL-3.0-or-later
// Column fitting on its own: a table view over the chip model, without the window.
#include "table/chip_table_model.h"
#include "table/column_fit.h"
#include "table/delegates.h"
#include "test_data.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using namespace ChipFormat;

namespace {

QVector<chip_data> rowsWith(int count, int at, int column, const QString &text)
{
    // The cell is overwritten in place, so at must be below count; every other cell keeps its
    // generated text.
    QVector<chip_data> rows = TestData::generatedChips(count);
    rows[at].column(column) = text;
    return rows;
}

int textWidth(const QTableView &view, const QString &text)
{
    // This is the bare advance of the text in the view's own font, without cell margins, so the
    // tests use it as a lower bound for a column's width and not as the exact value.
    return view.fontMetrics().horizontalAdvance(text);
}

} // namespace

// All tests share one model and one view. QTest calls init() before each test and each data row to
// detach them, and show() then loads the rows and fits the table. The view itself is never made
// visible.
class TestColumnFit : public QObject {
    Q_OBJECT

private:
    // Declared before the view, the model is destroyed after it, so the view never outlives the
    // model it shows.
    ChipTableModel model;
    QTableView view;

    void show(const QVector<chip_data> &rows)
    {
        model.loadRows(rows);
        model.setHorizontalHeaderLabels(columnLabels());
        view.setModel(&model);
        // Fitting comes last because it measures what the view has by then: rows, header labels
        // and any delegate set before show().
        fitTable(&view, model);
    }

private slots:
    void init()
    {
        view.setModel(nullptr);
        // The view does not own column delegates, so one set by an earlier test has to be taken
        // off here.
        for (int c = 0; c < ColumnCount; ++c)
            view.setItemDelegateForColumn(c, nullptr);
        view.resize(900, 600);
    }

    void theWidestTextSetsItsColumnWhereverItStands_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("column");
        // The long text stands in the first, last (2999 of 3000) and a middle row, so a fit that
        // looked only at part of a long table would fail.
        QTest::newRow("first of ten rows") << 10 << 0 << int(ColName);
        QTest::newRow("last of three thousand rows") << 3000 << 2999 << int(ColManuf);
        QTest::newRow("middle of three thousand rows") << 3000 << 1500 << int(ColJedec);
    }
    void theWidestTextSetsItsColumnWhereverItStands()
    {
        QFETCH(int, count);
        QFETCH(int, at);
        QFETCH(int, column);
        const QString wide = QStringLiteral("A PART NAME MUCH WIDER THAN ANY OTHER TEXT OF THE TABLE");
        show(rowsWith(count, at, column, wide));
        QVERIFY2(
            view.columnWidth(column) >= textWidth(view, wide),
            qPrintable(QStringLiteral("%1 < %2").arg(view.columnWidth(column)).arg(textWidth(view, wide))));
        // The other columns stay narrower than that text.
        QVERIFY(view.columnWidth(ColDelay) < textWidth(view, wide));
    }

    void aHeaderLabelWiderThanEveryTextSetsTheWidth()
    {
        QVector<chip_data> rows = TestData::generatedChips(3);
        for (chip_data &c : rows)
            c.eepromPages = QStringLiteral("1");
        show(rows);
        QCOMPARE(view.columnWidth(ColEepromPages), view.horizontalHeader()->sectionSizeHint(ColEepromPages));
        // Shows that the header really is the wider of the two; otherwise the comparison above
        // could hold without the label deciding anything.
        QVERIFY(view.columnWidth(ColEepromPages) > textWidth(view, QStringLiteral("1")));
    }

    void aDropDownColumnShowsItsItemsWhole()
    {
        chTypeDelegate types(nullptr);
        view.setItemDelegateForColumn(ColType, &types);
        show(rowsWith(3, 0, ColType, QStringLiteral("X")));
        QVERIFY(view.columnWidth(ColType) >= types.editorWidth(&view));
        // The delegate is a local object, so the view must drop it before the function returns.
        view.setItemDelegateForColumn(ColType, nullptr);
    }

    void aLineBreakMakesOnlyItsRowTaller()
    {
        show(rowsWith(4, 2, ColName, QStringLiteral("W25Q64\nsecond line")));
        QVERIFY(view.rowHeight(2) > view.rowHeight(1));
        QCOMPARE(view.rowHeight(0), view.rowHeight(1));
        QCOMPARE(view.rowHeight(3), view.rowHeight(1));
        QCOMPARE(view.verticalHeader()->defaultSectionSize(), view.rowHeight(0));
    }

    // Each number of lines is measured once; every row of as many lines is as tall as measuring it
    // on its own makes it.
    void rowsOfAsManyLinesAreAsTallAsTheirLines()
    {
        QVector<chip_data> rows = TestData::generatedChips(12);
        for (int r : { 1, 4, 5, 9 })
            rows[r].chipName = QStringLiteral("W25Q64\nsecond line");
        rows[7].chipManuf = QStringLiteral("Winbond\nsecond\nthird");
        // Row 9 now has two lines in its name and four in its delay; the tallest cell must decide,
        // which makes it taller than the three lines of row 7.
        rows[9].delay = QStringLiteral("1\n2\n3\n4");
        show(rows);
        const int plain = view.rowHeight(0);
        QVERIFY(view.rowHeight(1) > plain);
        QVERIFY(view.rowHeight(7) > view.rowHeight(1));
        QVERIFY(view.rowHeight(9) > view.rowHeight(7));
        for (int r = 0; r < rows.size(); ++r) {
            // Read first, because resizeRowToContents() replaces the height that fitTable() gave.
            const int fitted = view.rowHeight(r);
            view.resizeRowToContents(r);
            QCOMPARE(fitted, view.rowHeight(r));
        }
        QCOMPARE(view.rowHeight(4), view.rowHeight(1));
        QCOMPARE(view.rowHeight(3), plain);
    }

    // Rows fitted after they were added widen a column that their texts need wider and leave every
    // other column as it was; a row of theirs with a line break gets the height of its lines.
    void fittingAddedRowsOnlyWidens()
    {
        show(TestData::generatedChips(20));
        const int manufacturer = view.columnWidth(ColManuf);
        // The extra 40 pixels make the column wider than its texts need, so a fit that shrank
        // columns would show when row 5 gets the short text "1".
        view.setColumnWidth(ColDelay, view.columnWidth(ColDelay) + 40);
        const int delay = view.columnWidth(ColDelay);
        const QString wide = QStringLiteral("A PART NAME MUCH WIDER THAN ANY OTHER TEXT OF THE TABLE");
        model.setTextDirect(3, ColName, wide);
        model.setTextDirect(5, ColDelay, QStringLiteral("1"));
        model.setTextDirect(5, ColManuf, QStringLiteral("two\nlines"));
        fitRows(&view, model, { 3, 5 });
        QVERIFY(view.columnWidth(ColName) >= textWidth(view, wide));
        QCOMPARE(view.columnWidth(ColDelay), delay);
        QCOMPARE(view.columnWidth(ColManuf), manufacturer);
        QVERIFY(view.rowHeight(5) > view.rowHeight(4));
        // A long text without a line break widens its column but leaves its row as tall as the
        // untouched row 4.
        QCOMPARE(view.rowHeight(3), view.rowHeight(4));
    }
};

QTEST_MAIN(TestColumnFit)
#include "tst_column_fit.moc"
