// Column fitting on its own: a table view over the chip model, without the window.
#include "chip_table_model.h"
#include "column_fit.h"
#include "delegates.h"
#include "test_data.h"

#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using namespace ChipFormat;

namespace {

QVector<chip_data> rowsWith(int count, int at, int column, const QString &text)
{
    QVector<chip_data> rows = TestData::generatedChips(count);
    rows[at].column(column) = text;
    return rows;
}

int textWidth(const QTableView &view, const QString &text)
{
    return view.fontMetrics().horizontalAdvance(text);
}

} // namespace

class TestColumnFit : public QObject {
    Q_OBJECT

private:
    ChipTableModel model;
    QTableView view;

    void show(const QVector<chip_data> &rows)
    {
        model.loadRows(rows);
        model.setHorizontalHeaderLabels(columnLabels());
        view.setModel(&model);
        fitTable(&view, model);
    }

private slots:
    void init()
    {
        view.setModel(nullptr);
        for (int c = 0; c < ColumnCount; ++c)
            view.setItemDelegateForColumn(c, nullptr);
        view.resize(900, 600);
    }

    void theWidestTextSetsItsColumnWhereverItStands_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("column");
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
        QVERIFY(view.columnWidth(ColEepromPages) > textWidth(view, QStringLiteral("1")));
    }

    void aDropDownColumnShowsItsItemsWhole()
    {
        chTypeDelegate types(nullptr);
        view.setItemDelegateForColumn(ColType, &types);
        show(rowsWith(3, 0, ColType, QStringLiteral("X")));
        QVERIFY(view.columnWidth(ColType) >= types.editorWidth(&view));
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
};

QTEST_MAIN(TestColumnFit)
#include "tst_column_fit.moc"
