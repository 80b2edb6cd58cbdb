// SPDX-License-Identifier: GPL-3.0-or-later
// The table as a screen reader reads it, through the accessibility interface: its name, its column
// headers in words, and what a marked cell is marked for; and the keys that reach every cell's list.
#include "accessibility_helper.h"
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"
#include "window/translations.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

QAccessibleInterface *cellOf(QTableView *v, int row, int column)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(v);
    return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column) : nullptr;
}

// The column header as a screen reader reads it: the table's column header children come in
// column order.
QString headerRead(QTableView *v, int column)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(v);
    int seen = 0;
    for (int i = 0; table && i < table->childCount(); ++i) {
        QAccessibleInterface *child = table->child(i);
        if (child && child->role() == QAccessible::ColumnHeader && seen++ == column)
            return child->text(QAccessible::Name);
    }
    return QStringLiteral("(no header)");
}

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString dbPath;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(AccessibilityHelper::switchOn(), "accessibility cannot be switched on");
        dbPath = writeFile(dir, QStringLiteral("four.Dat"), ChipFormat::encodeDatabase(generatedChips(4)));
    }
    void cleanup() { installTranslations(QLocale::c()); }

    void theTableIsAnnouncedByItsName_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << false << "Chip table";
        QTest::newRow("Russian") << true << "Таблица микросхем";
    }
    void theTableIsAnnouncedByItsName()
    {
        QFETCH(bool, russian);
        QFETCH(QString, name);
        QCOMPARE(installTranslations(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c()),
                 russian);
        MainWindow w;
        w.show();
        QVERIFY(w.openDatabase(dbPath));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view(w));
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), name);
    }

    // The headers show their labels on two lines where the column is narrow, and read as words.
    void columnHeadersReadAsWords_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Type") << 0 << "Type"
                              << "Type";
        QTest::newRow("IC Name") << 2 << "IC Name"
                                 << "IC Name";
        QTest::newRow("Block size") << 5 << "Block size"
                                    << "Block\nsize";
        QTest::newRow("Type HEX") << 6 << "Type HEX"
                                  << "Type\nHEX";
        QTest::newRow("Algorithm") << 7 << "Algorithm"
                                   << "Algo-\nrithm";
        QTest::newRow("EEPROM pages") << 11 << "EEPROM pages"
                                      << "EEPROM\npages";
    }
    void columnHeadersReadAsWords()
    {
        QFETCH(int, column);
        QFETCH(QString, read);
        QFETCH(QString, shown);
        MainWindow w;
        w.show();
        QVERIFY(w.openDatabase(dbPath));
        QCOMPARE(headerRead(view(w), column), read);
        QCOMPARE(w.chipModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), shown);
    }

    // A marked cell's description says that it is marked and why, as its tool tip shows; a cell
    // with no mark has none.
    void markedCellsSayTheyAreMarkedAndWhy_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // written into the cell first; null: as opened
        QTest::addColumn<QString>("description");
        using namespace ChipFormat;
        QTest::newRow("JEDEC ID out of form") << 1 << int(ColJedec) << "0x12"
                                              << "Marked as a problem: 0x followed by six hexadecimal digits";
        QTest::newRow("Delay out of range") << 2 << int(ColDelay) << "-5"
                                            << "Marked as a problem: a whole number from 0 to 65535";
        QTest::newRow("empty Manufacture")
            << 3 << int(ColManuf) << QStringLiteral("") << "Marked as a problem: a name, not an empty text";
        QTest::newRow("same JEDEC ID as an earlier row") << 2 << int(ColJedec) << "0x074111"
                                                         << "Same JEDEC ID as row 1";
        QTest::newRow("a good cell") << 1 << int(ColJedec) << QString() << "";
        QTest::newRow("a good Type cell") << 0 << int(ColType) << QString() << "";
    }
    void markedCellsSayTheyAreMarkedAndWhy()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, description);
        MainWindow w;
        w.show();
        QVERIFY(w.openDatabase(dbPath));
        ChipTableModel *m = w.chipModel();
        if (!text.isNull())
            m->setTextDirect(row, column, text);
        QAccessibleInterface *cell = cellOf(view(w), row, column);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), m->text(row, column));
        QCOMPARE(cell->text(QAccessible::Description), description);
        // What is read is what the tool tip shows, short of the words that say it is a mark.
        const QString tip = m->index(row, column).data(Qt::ToolTipRole).toString();
        QCOMPARE(description.isEmpty(), tip.isEmpty());
    }

    // Alt+Down on a cell of a list column opens the list at once, with the cell's text picked; the
    // keys of the list then pick and store another item.
    void altDownOpensACellsListFromTheCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("picked"); // the item after the cell's own, stored with Return
        using namespace ChipFormat;
        QTest::newRow("Type") << int(ColType) << "25_EEPROM";
        QTest::newRow("Block size") << int(ColBlockSize) << "16";
        QTest::newRow("EEPROM pages") << int(ColEepromPages) << "0x01";
        QTest::newRow("VCC") << int(ColVcc) << "1.8 V";
    }
    void altDownOpensACellsListFromTheCell()
    {
        QFETCH(int, column);
        QFETCH(QString, picked);
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        // Row 0 holds each list's first item, but for the block size, which is none of the list's.
        const int row = 0;
        const QString first
            = column == ChipFormat::ColBlockSize ? QStringLiteral("8") : t.m->text(row, column);
        t.m->setTextDirect(row, column, first);
        t.v->setCurrentIndex(t.m->index(row, column));
        QVERIFY(!openEditor(t.v));
        QTest::keyClick(t.v, Qt::Key_Down, Qt::AltModifier);
        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(openEditor(t.v));
        QVERIFY2(combo, "no list editor opened");
        QTRY_VERIFY_WITH_TIMEOUT(combo->view()->isVisible(), WaitGuard::Ms);
        QCOMPARE(combo->currentText(), first);
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!combo->view()->isVisible(), WaitGuard::Ms);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
        QCOMPARE(t.m->text(row, column), picked);
        QCOMPARE(t.v->currentIndex(), t.m->index(row, column));
    }

    // On a free-text cell Alt+Down opens nothing.
    void altDownOnATextCellOpensNothing()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        t.v->setCurrentIndex(t.m->index(1, ChipFormat::ColName));
        QTest::keyClick(t.v, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(!openEditor(t.v));
        QCOMPARE(ViewHelper::tableTexts(t.m), t.opened);
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_gui_accessible.moc"
