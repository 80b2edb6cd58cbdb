// SPDX-License-Identifier: GPL-3.0-or-later
// Compare with... and Merge from... through the real window: the dock's groups, counts and lines,
// a double click selecting the row, the tint of changed cells, the merge question answered each
// way, and Undo giving the table back as it was.
#include "chip_diff.h"
#include "chip_format.h"
#include "csv_format.h"
#include "dialog_helper.h"
#include "file_reader.h"
#include "table/cell_marks.h"
#include "table/change_tint.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace ViewHelper;

using TestData::csvBytes;
using TestData::csvLine;

namespace {

// SAMPLES_DIR has to be a string literal from the build, because it is joined to the file name at
// compile time. The tests that go on to Save, or that check the file's bytes, work on a copy in
// m_dir, not on this path.
const QString kSample = QStringLiteral(SAMPLES_DIR "/chips.Dat");

// Reads the sample through FileReader with a default Request, so the rows the tests expect come
// from the reader and not from a list kept by hand. Row numbers in the tests count from 0 in this
// vector.
QVector<chip_data> sampleRows()
{
    return FileReader::readBytes(TestData::readFile(kSample), FileReader::Request()).rows;
}

// Keeps all the texts of the given chip but the name. The comparison and the merge then treat the
// row as another chip, since a changed name is enough for a row to find no partner on the other
// side.
chip_data newChip(const chip_data &like, const QString &name)
{
    chip_data c = like;
    c.chipName = name;
    return c;
}

// The sample as another list holds it: row 2 gone, rows 5 and 10 with other texts, a chip of its
// own after row 7 and one at its top, which has no earlier row and so goes to the end on a merge.
QVector<chip_data> otherList(const QVector<chip_data> &sample)
{
    // The order of these steps fixes the numbers the tests expect. Inserting at 8 moves row 10 to
    // 11, removing row 2 moves it back to 10, and the prepend makes it 11 again. Row 5 goes to 4
    // and back to 5, and MY-OWN-1 goes from 8 to 7 and back to 8. The edits come first, while the
    // indexes are still those of the sample.
    QVector<chip_data> rows = sample;
    rows[5].chipSize = QStringLiteral("64 M");
    rows[5].chipVCC = QStringLiteral("1.8 V");
    rows[10].delay = QStringLiteral("77");
    rows.insert(8, newChip(sample.at(7), QStringLiteral("MY-OWN-1")));
    rows.remove(2);
    rows.prepend(newChip(sample.at(0), QStringLiteral("MY-OWN-0")));
    return rows;
}

// Reads the rows back from the model, so that one QCOMPARE against a vector covers the number of
// rows, their order and their contents.
QVector<chip_data> tableOf(MainWindow &w)
{
    QVector<chip_data> rows;
    for (int r = 0; r < w.chipModel()->rowCount(); ++r)
        rows.append(w.chipModel()->rowData(r));
    return rows;
}

// Gives null when the list is missing or has no group at that index, which lets a test check that
// a group is absent. Groups 0 to 2 are there even with a count of 0. Index 3 is the first optional
// group, so what it holds depends on the comparison: other spellings in one test, moved rows in
// another.
QTreeWidgetItem *group(MainWindow &w, int index)
{
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    return list && index < list->topLevelItemCount() ? list->topLevelItem(index) : nullptr;
}

// A null item gives an empty list, so a missing group fails the comparison of texts instead of
// crashing the test.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Sends real mouse events to the viewport, so the path from the click to the selection is the one
// a user takes.
void doubleClick(QTreeWidget *list, QTreeWidgetItem *item)
{
    // Scrolling comes before asking for the rectangle, because visualItemRect is in viewport
    // coordinates: an entry outside the view would put the click where no item is.
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    // A person's double click: the first click, then the second, which the system reports as a
    // double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The pixel in the middle of a cell's top edge, where the tint draws its border.
QColor topEdge(QTableView *v, int row, int column)
{
    const QRect cell = v->visualRect(v->model()->index(row, column));
    const QImage image = v->viewport()->grab().toImage();
    return image.pixelColor(cell.center().x(), cell.top() + 1);
}

// Allows a difference of up to 23 in each of red, green and blue, so slight blending of the border
// still counts. All three have to match.
bool isTintBorder(const QColor &c)
{
    const QColor b = CellMarks::frameColour();
    return qAbs(c.red() - b.red()) < 24 && qAbs(c.green() - b.green()) < 24 && qAbs(c.blue() - b.blue()) < 24;
}

// The inside of a cell as drawn, within the frame the tint draws.
QImage cellInside(QTableView *v, int row, int column)
{
    // Cutting 4 pixels off each side leaves the frame out, so the same cell can be compared with
    // and without its tint and any difference is in the text or background.
    const QRect cell = v->visualRect(v->model()->index(row, column)).adjusted(4, 4, -4, -4);
    return v->viewport()->grab().toImage().copy(cell);
}

} // namespace

// The slots run in the order of their declaration, and a slot with a _data partner runs once for
// each row of that partner's table. Each test opens its own window, so what the tests share is the
// temporary directory and the two fields filled in initTestCase.
class TestGuiCompare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void compareListsTheDifferencesGroupedWithCounts();
    void doubleClickOnAnEntrySelectsItsRow_data();
    void doubleClickOnAnEntrySelectsItsRow();
    void changedCellsAreTintedWhileTheComparisonShows();
    void theTintFollowsItsRowThroughRowCommands();
    void mergeKeepsTheChosenVersionsAndUndoGivesTheTableBack_data();
    void mergeKeepsTheChosenVersionsAndUndoGivesTheTableBack();
    void mergeWithoutChangedRowsAsksNothing();
    void oneValueInAnotherSpellingIsNoChangeToCompareOrMerge();
    void cancelledMergeChangesNothing();
    void compareListsMovedRowsAndSaysWhenOnlyTheOrderDiffers();
    void mergeEndsTheComparisonShownBeforeIt();
    void aRowOfAKeyTheTableHoldsIsShownWhereTheMergePutsIt();
    void mergeAsksBeforeBringingInProblemCells_data();
    void mergeAsksBeforeBringingInProblemCells();
    void changesSinceTheFileListWhatSaveWouldChangeWithoutADialog();
    void changesSinceTheFileNeedTheTablesOwnFile();
    void theListFollowsEditsUndoSaveAndReload();
    void aLongListIsMarkedOutOfDateAndMadeAnewOnRefresh();

private:
    // Gives false as soon as opening fails, without starting the comparison. Callers wrap it in
    // QVERIFY so the test stops there.
    bool openAndCompare(MainWindow &w, Dialogs &d);
    // Holds the files the tests write and is removed with the test object. Tests that write here
    // use file names of their own, because the names also appear in the texts they check.
    QTemporaryDir m_dir;
    // The rows of the sample as read once at the start. Tests copy it before changing rows, so it
    // stays the measure of an untouched table.
    QVector<chip_data> m_sample;
    // Path of other.csv, which holds otherList(m_sample). Its file name shows up in the group
    // titles, the dock's title and the status texts.
    QString m_other;
};

// Runs once before the other slots. When a check fails here, Qt Test skips the rest, so the tests
// can rely on the sample and the other file being there.
void TestGuiCompare::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sample = sampleRows();
    // The tests use fixed rows up to 10 of the sample and row 11 of the other list, so a shorter
    // sample would be read out of range.
    QVERIFY(m_sample.size() > 12);
    m_other = TestData::writeFile(m_dir, QStringLiteral("other.csv"), csvBytes(otherList(m_sample)));
    QVERIFY(!m_other.isEmpty());
}

// The file of the table is opened first and compared second, which leaves two entries in d.seen:
// index 0 for Open and index 1 for Compare with.
bool TestGuiCompare::openAndCompare(MainWindow &w, Dialogs &d)
{
    return open(w, d, kSample) && run(w, QStringLiteral("actionCompare_with"), d, m_other);
}

// Checks one comparison in all the places that report it: the dock's title, the groups, their
// lines, the status bar and the summary label. The expected numbers follow from the steps of
// otherList.
void TestGuiCompare::compareListsTheDifferencesGroupedWithCounts()
{
    MainWindow w;
    w.show();
    Dialogs d;
    QVERIFY(openAndCompare(w, d));
    QCOMPARE(d.seen.size(), 2);
    QCOMPARE(d.seen.at(1).title, QStringLiteral("Compare with"));

    auto *dock = w.findChild<QDockWidget *>(QStringLiteral("compareDock"));
    QVERIFY(dock);
    QVERIFY(dock->isVisible());
    // The two sides are named, and the changes go from the file to the table, as git diff shows
    // what changed since a commit: a row the table has and the file lacks is one the user added.
    QCOMPARE(dock->windowTitle(), QStringLiteral("Comparison with other.csv"));
    // The number in a title counts rows, not lines. Row 5 differs in two cells and row 10 in one,
    // so the third group says 2 but has three children.
    QCOMPARE(group(w, 0)->text(0), QStringLiteral("Only in this table (1)"));
    QCOMPARE(group(w, 1)->text(0), QStringLiteral("Only in other.csv (2)"));
    QCOMPARE(group(w, 2)->text(0), QStringLiteral("Changed: file -> table (2)"));
    // No row is moved and none is merely spelled otherwise here, so no fourth group is made. The
    // rows after the removed and inserted ones have other numbers in the file, but such a shift is
    // not counted as a move.
    QVERIFY(!group(w, 3));
    const chip_data &r5 = m_sample.at(5);
    QCOMPARE(childTexts(group(w, 0)), QStringList { QStringLiteral("+ ROW 2: ") + csvLine(m_sample.at(2)) });
    // The row numbers of this group are those of the file: MY-OWN-0 was prepended and is row 0,
    // and MY-OWN-1 ends up as row 8.
    QCOMPARE(
        childTexts(group(w, 1)),
        QStringList(
            { QStringLiteral("- ROW 0: ") + csvLine(newChip(m_sample.at(0), QStringLiteral("MY-OWN-0"))),
              QStringLiteral("- ROW 8: ") + csvLine(newChip(m_sample.at(7), QStringLiteral("MY-OWN-1"))) }));
    // The first number is the row in the file and the second the row in the table, and the texts
    // go the same way. The table's row 10 is row 11 of the file, hence "11 -> 10".
    QCOMPARE(childTexts(group(w, 2)),
             QStringList(
                 { QStringLiteral("~ ROW 5 -> 5: Size: \"64 M\" -> \"%1\"").arg(r5.chipSize),
                   QStringLiteral("~ ROW 5 -> 5: VCC: \"1.8 V\" -> \"%1\"").arg(r5.chipVCC),
                   QStringLiteral("~ ROW 11 -> 10: Delay: \"77\" -> \"%1\"").arg(m_sample.at(10).delay) }));
    // Three of the table's rows are not unchanged: row 2, which the file lacks, and rows 5 and 10,
    // which differ. A table of 100 rows would thus report 97 unchanged.
    const int rows = m_sample.size();
    const QString summary
        = QStringLiteral("1 only in this table, 2 only in other.csv, 2 changed, %1 unchanged, 0 moved")
              .arg(rows - 3);
    QCOMPARE(status(w), QStringLiteral("Compared with other.csv: ") + summary);
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("compareSummary"))->text(),
             QStringLiteral("Changes from other.csv to this table: ") + summary);
    // Comparing changes nothing in the table.
    QCOMPARE(tableOf(w), m_sample);
    QVERIFY(!w.isModified());
}

// The columns group and child pick the entry, and row is the table row it has to select. An empty
// message stands for the entry's own text in the status bar.
void TestGuiCompare::doubleClickOnAnEntrySelectsItsRow_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("child");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");

    const int last = sampleRows().size() - 1;
    // Child 2 of the changed group is the third changed cell, the Delay of row 10, after the Size
    // and VCC of row 5. The row to select is that of the table, 10, not the file's 11.
    QTest::newRow("a changed cell selects its row") << 2 << 2 << 10 << QString();
    QTest::newRow("a row only in the table selects itself") << 0 << 0 << 2 << QString();
    // MY-OWN-1 is not in the table, so its neighbour is selected: in the file it comes right after
    // the sample's row 7.
    QTest::newRow("a row only in the file selects the row it would follow")
        << 1 << 1 << 7 << QStringLiteral("Only in other.csv: a merge puts it after row 7.");
    QTest::newRow("a row only in the file with no earlier row selects the last row")
        << 1 << 0 << last << QStringLiteral("Only in other.csv: a merge puts it at the end.");
}

// Follows a double click from the dock to the table and checks the selection, the current row and
// the status text, for entries the table holds and for those it lacks.
void TestGuiCompare::doubleClickOnAnEntrySelectsItsRow()
{
    QFETCH(int, group);
    QFETCH(int, child);
    QFETCH(int, row);
    QFETCH(QString, message);
    MainWindow w;
    w.show();
    Dialogs d;
    QVERIFY(openAndCompare(w, d));
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    // The fetched int named group hides the helper of the same name, so the helper is called with
    // a leading "::".
    QTreeWidgetItem *entry = ::group(w, group)->child(child);
    QVERIFY(entry);
    doubleClick(list, entry);
    QCOMPARE(w.wholeSelectedRows(), QVector<int> { row });
    // The current cell has to move along with the selection, since keyboard commands start from
    // it.
    QCOMPARE(view(w)->currentIndex().row(), row);
    QCOMPARE(status(w), message.isEmpty() ? entry->text(0) : message);
}

// Checks the tint at three levels: the columns ChangeTint reports, the frame role the model gives,
// and the pixels drawn. Then it closes the dock and checks the same cells without it.
void TestGuiCompare::changedCellsAreTintedWhileTheComparisonShows()
{
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    // The pixels are read at the places visualRect reports, so the window has to be shown and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Dialogs d;
    QVERIFY(open(w, d, kSample));
    // A changed cell that is also a problem keeps its corner mark under the tint.
    w.chipModel()->setData(w.chipModel()->index(5, ColSize), QStringLiteral("32 Q"));
    // Guards the later check of the corner mark: it would mean nothing if the edit had not made
    // the cell a problem. The edit also leaves the cell changed, as the file says "64 M" there.
    QVERIFY(w.chipModel()->cellHasProblem(5, ColSize));
    QVERIFY(run(w, QStringLiteral("actionCompare_with"), d, m_other));
    auto *tint = view(w)->findChild<ChangeTint *>();
    QVERIFY(tint);
    // tintedColumns gives a mask with one bit per column, bit n for column n. Row 5 differs in
    // Size and VCC, so two bits are set; row 4 is alike on both sides and gives 0. The shifts
    // yield an unsigned int, so they are cast to the 16-bit type of the mask.
    QCOMPARE(tint->tintedColumns(5), quint16((1u << ColSize) | (1u << ColVcc)));
    QCOMPARE(tint->tintedColumns(10), quint16(1u << ColDelay));
    QCOMPARE(tint->tintedColumns(4), quint16(0));
    // The cells say so as their frame role, which the cell editors draw.
    ChipTableModel *m = w.chipModel();
    QVERIFY(m->index(5, ColSize).data(CellMarks::FrameRole).toBool());
    QVERIFY(m->index(10, ColDelay).data(CellMarks::FrameRole).toBool());
    QVERIFY(!m->index(5, ColName).data(CellMarks::FrameRole).toBool());
    QVERIFY(!m->index(10, ColSize).data(CellMarks::FrameRole).toBool());
    // The rows looked at are among the first, so scrolling to the top brings them into the picture
    // that is grabbed.
    view(w)->scrollToTop();
    QVERIFY2(isTintBorder(topEdge(view(w), 5, ColSize)), qPrintable(topEdge(view(w), 5, ColSize).name()));
    QVERIFY(isTintBorder(topEdge(view(w), 5, ColVcc)));
    QVERIFY(!isTintBorder(topEdge(view(w), 5, ColName)));
    QVERIFY(!isTintBorder(topEdge(view(w), 4, ColSize)));
    // This pixel is one in from the cell's right edge and one below its top, on the same line
    // where topEdge finds the border. Finding strong red there shows that the mark is drawn over
    // the frame and not hidden by it.
    const QRect problemCell = view(w)->visualRect(w.chipModel()->index(5, ColSize));
    const QColor corner
        = view(w)->viewport()->grab().toImage().pixelColor(problemCell.right() - 1, problemCell.top() + 1);
    QVERIFY2(corner.red() > 120 && corner.green() < 60 && corner.blue() < 60, qPrintable(corner.name()));
    // The text and background inside a tinted cell stay as the view drew them, so their contrast
    // is the one the table has everywhere.
    const QImage sizeTinted = cellInside(view(w), 5, ColSize);
    const QImage vccTinted = cellInside(view(w), 5, ColVcc);

    // Closing the dock ends the comparison and its tint.
    w.findChild<QDockWidget *>(QStringLiteral("compareDock"))->close();
    // Checked straight after close(), without waiting: the tint and the frame role have to go
    // together with the dock, or the frames would stay with no list to explain them.
    QVERIFY(tint->isEmpty());
    QVERIFY(!m->index(5, ColSize).data(CellMarks::FrameRole).toBool());
    QVERIFY(!isTintBorder(topEdge(view(w), 5, ColSize)));
    QCOMPARE(cellInside(view(w), 5, ColSize), sizeTinted);
    QCOMPARE(cellInside(view(w), 5, ColVcc), vccTinted);
}

// The tint belongs to rows, not to row numbers, so commands that shift the rows have to shift it
// too.
void TestGuiCompare::theTintFollowsItsRowThroughRowCommands()
{
    MainWindow w;
    w.show();
    Dialogs d;
    QVERIFY(openAndCompare(w, d));
    auto *tint = view(w)->findChild<ChangeTint *>();
    const quint16 row5 = quint16((1u << ColSize) | (1u << ColVcc));
    QCOMPARE(tint->tintedColumns(5), row5);
    // Deleting rows 0 and 1 moves what was row 5 to 3 and row 10 to 8. The new row 5 is the
    // sample's row 7, which has no change, so its mask has to be 0. The checks come right after
    // the command, with no wait.
    selectRows(view(w), { 0, 1 });
    action(w, QStringLiteral("actionDelete_string"))->trigger();
    QCOMPARE(tint->tintedColumns(3), row5);
    QCOMPARE(tint->tintedColumns(8), quint16(1u << ColDelay));
    QCOMPARE(tint->tintedColumns(5), quint16(0));
    QVERIFY(w.chipModel()->index(3, ColSize).data(CellMarks::FrameRole).toBool());
    QVERIFY(!w.chipModel()->index(5, ColSize).data(CellMarks::FrameRole).toBool());
    // Undo puts the two rows back, so the masks return to rows 5 and 10.
    action(w, QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(tint->tintedColumns(5), row5);
    QCOMPARE(tint->tintedColumns(10), quint16(1u << ColDelay));
}

// The choice is the object name of a button in the merge dialog, the word for ticking a single
// row, or empty for leaving the dialog as it opens. The two flags say whose version of rows 5 and
// 10 the merged table then holds.
void TestGuiCompare::mergeKeepsTheChosenVersionsAndUndoGivesTheTableBack_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("take5");
    QTest::addColumn<bool>("take10");
    QTest::newRow("keep all of this table") << "keepAllButton" << false << false;
    QTest::newRow("take all of the file") << "takeAllButton" << true << true;
    QTest::newRow("the file's version of one row") << "row 10" << false << true;
    // Same outcome as keeping all of this table: unless the user chooses otherwise, the table's
    // own texts win.
    QTest::newRow("as the dialog proposes") << QString() << false << false;
}

// Answers the merge question in four ways and checks the merged table, its status text, the
// selection and a round of Undo and Redo. The two new rows are added whatever the choice; the
// question concerns the changed rows alone.
void TestGuiCompare::mergeKeepsTheChosenVersionsAndUndoGivesTheTableBack()
{
    QFETCH(QString, choice);
    QFETCH(bool, take5);
    QFETCH(bool, take10);
    ActiveTable t;
    QVERIFY(t.open(kSample));
    const QVector<chip_data> other = otherList(m_sample);
    QStringList shownRows;
    // The answers are set before the action is triggered, because the dialogs are modal and
    // trigger() does not return until they are closed. The lambda runs while the merge dialog is
    // open and captures locals by reference, which outlive that call.
    t.d.acceptFile(m_other).answer(QStringLiteral("mergeDialog"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("mergeChoices"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            shownRows << list->topLevelItem(i)->text(0) + QLatin1Char('|')
                    + childTexts(list->topLevelItem(i)).join(QLatin1Char('|'));
        if (choice == QLatin1String("row 10")) {
            // Ticking the file's side of the second row, as a click on its check box does.
            list->topLevelItem(1)->setCheckState(3, Qt::Checked);
        } else if (!choice.isEmpty()) {
            dialog->findChild<QPushButton *>(choice)->click();
        }
        // Queued, so that the dialog closes after this lambda has returned and not while its
        // widgets are still in use here.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    action(t.w, QStringLiteral("actionMerge_from"))->trigger();
    QVERIFY(t.d.allAnswered());
    QCOMPARE(t.d.unexpected, 0);
    // The dialog has one top-level entry per changed row, so rows 5 and 10 give two. The added
    // rows are not offered as choices.
    QCOMPARE(shownRows.size(), 2);

    // Built in the sample's numbering: the versions taken are put in first, and the insert at 8
    // comes after them, as it moves row 10 to 11. The file's version of row 10 is at index 11 of
    // the other list.
    QVector<chip_data> expected = m_sample;
    if (take5)
        expected[5] = other.at(5);
    if (take10)
        expected[10] = other.at(11);
    expected.insert(8, newChip(m_sample.at(7), QStringLiteral("MY-OWN-1")));
    expected.append(newChip(m_sample.at(0), QStringLiteral("MY-OWN-0")));
    QCOMPARE(tableOf(t.w), expected);
    // Counts the changed rows that took the file's version: 0, 1 or 2, with the remainder of the
    // two kept. For "row 10" the status reads "1 changed row took" and "1 kept"; for 0 and 2 the
    // plural is used.
    const int taken = int(take5) + int(take10);
    const QString took
        = taken == 1 ? QStringLiteral("1 changed row") : QStringLiteral("%1 changed rows").arg(taken);
    QCOMPARE(status(t.w),
             QStringLiteral("Merged from other.csv: 2 rows added, %1 took the file's texts, %2 kept this "
                            "table's.")
                 .arg(took)
                 .arg(2 - taken));
    // The whole merge, two added rows and any changed ones, is a single undo step, so one Undo is
    // enough below.
    QCOMPARE(t.w.undoStack()->count(), 1);
    QVERIFY(t.w.isModified());
    // The selection shows the added rows: MY-OWN-1 at 8 and MY-OWN-0 at the end. Changed rows that
    // took the file's texts are not selected.
    QCOMPARE(t.w.wholeSelectedRows(), QVector<int>({ 8, int(expected.size()) - 1 }));

    action(t.w, QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(tableOf(t.w), m_sample);
    QVERIFY(!t.w.isModified());
    action(t.w, QStringLiteral("actionRedo"))->trigger();
    QCOMPARE(tableOf(t.w), expected);
}

// The file holds the sample and one more row, with nothing changed, so there is no version to
// choose and the merge finishes on the file name alone.
void TestGuiCompare::mergeWithoutChangedRowsAsksNothing()
{
    ActiveTable t;
    QVERIFY(t.open(kSample));
    QVector<chip_data> other = m_sample;
    other.insert(3, newChip(m_sample.at(2), QStringLiteral("MY-OWN-2")));
    const QString file = TestData::writeFile(m_dir, QStringLiteral("plus-one.Dat"), encodeDatabase(other));
    QVERIFY(run(t.w, QStringLiteral("actionMerge_from"), t.d, file));
    QCOMPARE(tableOf(t.w), other);
    QCOMPARE(status(t.w),
             QStringLiteral("Merged from plus-one.Dat: 1 row added, 0 changed rows took the file's texts, 0 "
                            "kept this table's."));
    // The added row is a copy of row 2 but for its name, so their Type cells hold the same text
    // and have to be coloured alike.
    QCOMPARE(t.m->item(3, ColType)->background(), t.m->item(2, ColType)->background());
    action(t.w, QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(tableOf(t.w), m_sample);
}

// A colleague's CSV file spells a JEDEC ID as typed ("ef4016"): the same value as the table's
// 0xEF4016. Compare lists it apart, as no change, and Merge from offers no choice of it.
void TestGuiCompare::oneValueInAnotherSpellingIsNoChangeToCompareOrMerge()
{
    ActiveTable t;
    QVERIFY(t.open(kSample));
    // Looks for the first row whose ID is not all zeros. The test needs hex letters or digits of a
    // real value, and it stops at once if the sample has no such row.
    int row = -1;
    for (int r = 0; r < m_sample.size() && row < 0; ++r) {
        if (m_sample.at(r).chipJedecID != QLatin1String("0x000000"))
            row = r;
    }
    QVERIFY(row >= 0);
    QVector<chip_data> other = m_sample;
    // Drops the leading "0x" and turns the letters to lower case: "0xEF4016" becomes "ef4016".
    const QString spelled = m_sample.at(row).chipJedecID.mid(2).toLower();
    other[row].chipJedecID = spelled;
    const QString file = TestData::writeFile(m_dir, QStringLiteral("spelled.csv"), TestData::csvBytes(other));

    QVERIFY(run(t.w, QStringLiteral("actionCompare_with"), t.d, file));
    QCOMPARE(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"));
    // The optional group takes index 3 here because nothing has moved. The row counts as unchanged
    // in value, which is why the changed group above says 0.
    QTreeWidgetItem *respelled = group(t.w, 3);
    QVERIFY(respelled);
    QCOMPARE(respelled->text(0), QStringLiteral("Same value, other spelling (1)"));
    // The row number stands on both sides, as %1 occurs twice and one arg() fills both. The two
    // spellings go in with a single call, so neither can be taken for a place marker of the other.
    QCOMPARE(childTexts(respelled),
             QStringList { QStringLiteral("= ROW %1 -> %1: JEDEC ID: \"%2\" -> \"%3\": same "
                                          "value, other spelling")
                               .arg(row)
                               .arg(spelled, m_sample.at(row).chipJedecID) });

    QVERIFY(run(t.w, QStringLiteral("actionMerge_from"), t.d, file));
    // No message box came up, and the table keeps its own spelling: a merge does not rewrite a
    // cell whose value is the same.
    QCOMPARE(t.d.messages().size(), 0);
    QCOMPARE(tableOf(t.w), m_sample);
    QCOMPARE(status(t.w),
             QStringLiteral("Nothing to merge from spelled.csv: 0 rows added, 0 changed rows took the file's "
                            "texts, 0 kept this table's."));
}

// Rejecting the dialog has to leave no trace, not even an empty undo step that the user would have
// to step through. The two new rows are dropped as well, although the dialog asks about changed
// rows alone.
void TestGuiCompare::cancelledMergeChangesNothing()
{
    ActiveTable t;
    QVERIFY(t.open(kSample));
    t.d.acceptFile(m_other).answer(QStringLiteral("mergeDialog"), [](QDialog *dialog) {
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    action(t.w, QStringLiteral("actionMerge_from"))->trigger();
    QVERIFY(t.d.allAnswered());
    QCOMPARE(tableOf(t.w), m_sample);
    QCOMPARE(t.w.undoStack()->count(), 0);
    QCOMPARE(status(t.w), QStringLiteral("Nothing was merged."));
}

// A pure change of order has to be reported as such, without rows showing up as missing on one
// side and new on the other.
void TestGuiCompare::compareListsMovedRowsAndSaysWhenOnlyTheOrderDiffers()
{
    MainWindow w;
    w.show();
    Dialogs d;
    QVERIFY(open(w, d, kSample));
    // Row 3 moved down to below row 8: the same rows, another order.
    QVector<chip_data> moved = m_sample;
    // After takeAt(3) the old rows 4 to 8 are at 3 to 7, so inserting at 8 puts the row just below
    // old row 8. It is row 8 in the file and still row 3 in the table, hence "8 -> 3".
    const chip_data row3 = moved.takeAt(3);
    moved.insert(8, row3);
    const QString file = TestData::writeFile(m_dir, QStringLiteral("moved.Dat"), encodeDatabase(moved));
    QVERIFY(run(w, QStringLiteral("actionCompare_with"), d, file));

    QCOMPARE(group(w, 0)->text(0), QStringLiteral("Only in this table (0)"));
    QCOMPARE(group(w, 1)->text(0), QStringLiteral("Only in moved.Dat (0)"));
    QCOMPARE(group(w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"));
    QVERIFY(group(w, 3));
    // One row is listed, although rows 4 to 8 have other numbers in the file too: they keep their
    // order among themselves, so they do not count as moved.
    QCOMPARE(group(w, 3)->text(0), QStringLiteral("Moved (1)"));
    QCOMPARE(childTexts(group(w, 3)), QStringList { QStringLiteral("> ROW 8 -> 3: moved") });
    // The number of unchanged rows is that of the whole sample, so the moved row counts both as
    // unchanged and as moved. The closing words appear because the three other counts are 0.
    const QString counts
        = QStringLiteral("0 only in this table, 0 only in moved.Dat, 0 changed, %1 unchanged, 1 moved; the "
                         "table and the file differ only in the order of their rows")
              .arg(m_sample.size());
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("compareSummary"))->text(),
             QStringLiteral("Changes from moved.Dat to this table: ") + counts);
    QCOMPARE(status(w), QStringLiteral("Compared with moved.Dat: ") + counts);

    // A double click on the moved row selects it in the table.
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    doubleClick(list, group(w, 3)->child(0));
    QCOMPARE(w.wholeSelectedRows(), QVector<int> { 3 });
    QCOMPARE(status(w), QStringLiteral("> ROW 8 -> 3: moved"));
}

// The comparison shown is with another file than the one merged, and it still has to end, since it
// described the table's rows as they were before.
void TestGuiCompare::mergeEndsTheComparisonShownBeforeIt()
{
    MainWindow w;
    w.show();
    Dialogs d;
    QVERIFY(openAndCompare(w, d));
    auto *dock = w.findChild<QDockWidget *>(QStringLiteral("compareDock"));
    auto *tint = view(w)->findChild<ChangeTint *>();
    QVERIFY(dock->isVisible());
    QVERIFY(!tint->isEmpty());
    // A merge that asks nothing: one new row, no changed row.
    QVector<chip_data> other = m_sample;
    other.insert(3, newChip(m_sample.at(2), QStringLiteral("MY-OWN-2")));
    const QString file
        = TestData::writeFile(m_dir, QStringLiteral("plus-one-more.Dat"), encodeDatabase(other));
    // The merge succeeds without a choice to make, so the comparison ends through the merge itself
    // and not through a dialog.
    QVERIFY(run(w, QStringLiteral("actionMerge_from"), d, file));
    QCOMPARE(tableOf(w), other);
    // The list and the frames spoke of the table before the merge: they are gone.
    QVERIFY(!dock->isVisible());
    QVERIFY(tint->isEmpty());
    QCOMPARE(w.findChild<QTreeWidget *>(QStringLiteral("compareList"))->topLevelItemCount(), 0);
}

// Checks that the place named in the dock is the place where the merge then puts the row, in the
// case where the order of the file would suggest another one.
void TestGuiCompare::aRowOfAKeyTheTableHoldsIsShownWhereTheMergePutsIt()
{
    ActiveTable t;
    QVERIFY(t.open(kSample));
    // The file holds row 5's key twice, a changed copy first: the copy is matched with row 5, and
    // the file's own row 5 is new. It comes after row 4 in the file, but a merge keeps the table's
    // row of the key first and puts it after row 5.
    QVector<chip_data> other = m_sample;
    // Changing the Size leaves the row's key as it was, so the copy pairs with the table's row 5.
    // Inserted at 2, it pushes the file's own row 5 to 6, the number shown for it below.
    chip_data copy = m_sample.at(5);
    copy.chipSize = QStringLiteral("64 M");
    other.insert(2, copy);
    const QString file = TestData::writeFile(m_dir, QStringLiteral("twice.Dat"), encodeDatabase(other));
    QVERIFY(run(t.w, QStringLiteral("actionCompare_with"), t.d, file));
    QCOMPARE(group(t.w, 1)->text(0), QStringLiteral("Only in twice.Dat (1)"));
    QCOMPARE(childTexts(group(t.w, 1)),
             QStringList { QStringLiteral("- ROW 6: ") + csvLine(m_sample.at(5)) });
    auto *list = t.w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    doubleClick(list, group(t.w, 1)->child(0));
    QCOMPARE(t.w.wholeSelectedRows(), QVector<int> { 5 });
    QCOMPARE(status(t.w), QStringLiteral("Only in twice.Dat: a merge puts it after row 5."));

    // And the merge puts it there, keeping the table's texts of row 5.
    t.d.acceptFile(file).answer(QStringLiteral("mergeDialog"), [](QDialog *dialog) {
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    action(t.w, QStringLiteral("actionMerge_from"))->trigger();
    QVERIFY(t.d.allAnswered());
    QCOMPARE(t.d.unexpected, 0);
    // The row added is equal to the table's row 5, so the merged table holds the same row twice,
    // at 5 and 6.
    QVector<chip_data> expected = m_sample;
    expected.insert(6, m_sample.at(5));
    QCOMPARE(tableOf(t.w), expected);
}

// The flag picks the button pressed in the warning that comes after the merge dialog.
void TestGuiCompare::mergeAsksBeforeBringingInProblemCells_data()
{
    QTest::addColumn<bool>("mergeAnyway");
    QTest::newRow("Merge anyway brings them in, marked") << true;
    QTest::newRow("Cancel merges nothing") << false;
}

// The warning is the second question of this merge: first the versions are chosen, then the cells
// that would come in with a problem are listed. Cancelling at this point has to leave the table as
// untouched as cancelling the first dialog does.
void TestGuiCompare::mergeAsksBeforeBringingInProblemCells()
{
    QFETCH(bool, mergeAnyway);
    ActiveTable t;
    QVERIFY(t.open(kSample));
    // A new chip with two cells a database cannot hold as they say, and a changed row whose new
    // Delay is one more.
    QVector<chip_data> other = m_sample;
    // The new chip goes in at 5, so the row edited as 10 of this list is the sample's row 9. Two
    // problem cells are in the added row and one in a changed row, as both kinds can bring them
    // in.
    chip_data mine = newChip(m_sample.at(4), QStringLiteral("MY-OWN-3"));
    mine.chipVCC = QStringLiteral("1.8V");
    mine.chipJedecID = QStringLiteral("C22535");
    other.insert(5, mine);
    other[10].delay = QStringLiteral("-5");
    const QString file = TestData::writeFile(m_dir, QStringLiteral("problem-cells.csv"), csvBytes(other));
    // The answers stand in the order the dialogs come up: the file, the merge choices, then the
    // warning. Taking all of the file matters, because the cell "-5" comes in only with the file's
    // version of its row.
    t.d.acceptFile(file)
        .answer(QStringLiteral("mergeDialog"),
                [](QDialog *dialog) {
                    dialog->findChild<QPushButton *>(QStringLiteral("takeAllButton"))->click();
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                })
        .pressText(mergeAnyway ? QStringLiteral("Merge anyway") : QStringLiteral("Cancel"));
    action(t.w, QStringLiteral("actionMerge_from"))->trigger();
    QVERIFY(t.d.allAnswered());
    QCOMPARE(t.d.unexpected, 0);
    const QVector<SeenDialog> boxes = t.d.messages();
    // One box covers all three cells, instead of one question for each.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(boxes.at(0).text,
             QStringLiteral("3 cells from problem-cells.csv are not in their column's form."));
    // Named by the rows they take in the table: the changed row 9 becomes row 10 below the new row 5.
    const QString info = boxes.at(0).informative;
    QVERIFY2(info.contains(QStringLiteral("Row 5, JEDEC ID: \"C22535\"")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Row 5, VCC: \"1.8V\"")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Row 10, Delay: \"-5\"")), qPrintable(info));
    // Cancel is the default, so pressing Enter without reading brings nothing in.
    QCOMPARE(boxes.at(0).defaultButton, QStringLiteral("Cancel"));
    // The way of Cancel ends here; the checks further down belong to the merge that went ahead.
    if (!mergeAnyway) {
        QCOMPARE(tableOf(t.w), m_sample);
        QCOMPARE(t.w.undoStack()->count(), 0);
        QCOMPARE(status(t.w), QStringLiteral("Nothing was merged."));
        return;
    }
    // The file has all rows of the table in the same order plus the new one, and its versions were
    // taken, so the merged table equals the file's list with the problem cells as written.
    QCOMPARE(tableOf(t.w), other);
    QVERIFY(t.m->cellHasProblem(5, ColVcc));
    QVERIFY(t.m->cellHasProblem(5, ColJedec));
    QVERIFY(t.m->cellHasProblem(10, ColDelay));
    QCOMPARE(t.w.undoStack()->count(), 1);
}

// Ctrl+D lists what Save would change, from the file on disk to the table, in the same dock as
// Compare with, without a dialog.
void TestGuiCompare::changesSinceTheFileListWhatSaveWouldChangeWithoutADialog()
{
    // A copy in the temporary directory, since this table is edited and the file's bytes are
    // checked at the end.
    const QString mine = TestData::writeFile(m_dir, QStringLiteral("chips.Dat"), TestData::readFile(kSample));
    ActiveTable t;
    QVERIFY(t.open(mine));
    QVERIFY(t.m->setData(t.m->index(5, ColDelay), QStringLiteral("55")));
    // Row 10 is below the edited row 5, so deleting it leaves the number 5 valid on both sides.
    selectRows(t.v, { 10 });
    action(t.w, QStringLiteral("actionDelete_string"))->trigger();
    // The shortcut is sent as a key press and not by triggering the action, so the binding of
    // Ctrl+D is tested too. The table needs the focus, as the keys go to it.
    t.v->setFocus();
    QTest::keyClick(t.v, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(t.d.seen.size(), 1); // the Open dialog, and nothing since
    auto *dock = t.w.findChild<QDockWidget *>(QStringLiteral("compareDock"));
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Comparison with chips.Dat"));
    QCOMPARE(group(t.w, 0)->text(0), QStringLiteral("Only in this table (0)"));
    QCOMPARE(group(t.w, 1)->text(0), QStringLiteral("Only in chips.Dat (1)"));
    // The table lacks the deleted row and the file still has it, so it is listed with a minus
    // under the file's row number.
    QCOMPARE(childTexts(group(t.w, 1)),
             QStringList { QStringLiteral("- ROW 10: ") + csvLine(m_sample.at(10)) });
    QCOMPARE(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"));
    QCOMPARE(
        childTexts(group(t.w, 2)),
        QStringList { QStringLiteral("~ ROW 5 -> 5: Delay: \"%1\" -> \"55\"").arg(m_sample.at(5).delay) });
    // Two of the sample's rows are not unchanged: the edited row 5 and the deleted row 10.
    QCOMPARE(status(t.w),
             QStringLiteral("Compared with chips.Dat: 0 only in this table, 1 only in chips.Dat, 1 changed, "
                            "%1 unchanged, 0 moved")
                 .arg(m_sample.size() - 2));
    // Comparing changes nothing.
    QVERIFY(t.w.isModified());
    QCOMPARE(TestData::readFile(mine), TestData::readFile(kSample));
}

// The command compares with the file the table was opened from, so it is enabled just while there
// is such a file: not in a fresh window, and not after New.
void TestGuiCompare::changesSinceTheFileNeedTheTablesOwnFile()
{
    MainWindow w;
    w.show();
    QAction *changes = action(w, QStringLiteral("actionChanges_since_the_file"));
    QVERIFY(changes);
    QVERIFY(!changes->isEnabled());
    QVERIFY(w.openDatabase(kSample));
    QVERIFY(changes->isEnabled());
    // A new table belongs to no file yet.
    Dialogs d;
    // The opened table was not edited, so New has nothing to ask about and no dialog may appear.
    action(w, QStringLiteral("actionNew"))->trigger();
    QVERIFY(d.seen.isEmpty());
    QVERIFY(!changes->isEnabled());
    // Triggering the disabled command has to do nothing, so the dock stays hidden.
    changes->trigger();
    QVERIFY(w.findChild<QDockWidget *>(QStringLiteral("compareDock"))->isHidden());
}

// The list is made anew after every change of the table, Undo included, and after a Save or a
// Reload of the file it compares with, which then holds what the table holds.
void TestGuiCompare::theListFollowsEditsUndoSaveAndReload()
{
    // A file of its own, because this test saves to it.
    const QString mine
        = TestData::writeFile(m_dir, QStringLiteral("follow.Dat"), TestData::readFile(kSample));
    ActiveTable t;
    QVERIFY(t.open(mine));
    QVERIFY(t.m->setData(t.m->index(5, ColDelay), QStringLiteral("55")));
    action(t.w, QStringLiteral("actionChanges_since_the_file"))->trigger();
    QCOMPARE(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"));
    auto *tint = t.v->findChild<ChangeTint *>();
    // Row 7 has no change yet, which gives the later check of its tint a starting point.
    QCOMPARE(tint->tintedColumns(7), quint16(0));

    // A new name breaks the pairing of row 7, so it is listed as one row only in the table and one
    // only in the file, while the changed group keeps row 5 alone. The list may be made anew a
    // little after the edit, so the test waits for the text instead of reading it at once.
    QVERIFY(t.m->setData(t.m->index(7, ColName), QStringLiteral("RENAMED")));
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 0)->text(0), QStringLiteral("Only in this table (1)"),
                              WaitGuard::Ms);
    QCOMPARE(group(t.w, 1)->text(0), QStringLiteral("Only in follow.Dat (1)"));
    QCOMPARE(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"));
    // A second edit of row 7, so that two undo steps lie above the edit of row 5. The two undos
    // take back the Delay and then the name, and row 5 stays the one changed row.
    QVERIFY(t.m->setData(t.m->index(7, ColDelay), t.m->text(7, ColDelay) + QStringLiteral("0")));
    t.w.undoStack()->undo();
    t.w.undoStack()->undo();
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 0)->text(0), QStringLiteral("Only in this table (0)"),
                              WaitGuard::Ms);
    QCOMPARE(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"));
    // With its name back, row 7 pairs with the file again, so a new Delay makes it the second
    // changed row and gives it a tint.
    QVERIFY(t.m->setData(t.m->index(7, ColDelay), QStringLiteral("77")));
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (2)"),
                              WaitGuard::Ms);
    QCOMPARE(tint->tintedColumns(7), quint16(1u << ColDelay));

    // Saved, the file holds the table: nothing is left to list.
    QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, mine));
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"),
                              WaitGuard::Ms);
    QVERIFY(tint->isEmpty());

    // An edit, then Reload: the table is the file again.
    QVERIFY(t.m->setData(t.m->index(3, ColDelay), QStringLiteral("33")));
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"),
                              WaitGuard::Ms);
    // Called on the document directly, so no dialog is involved. The edit of row 3 is dropped, and
    // the list has to follow although no cell was edited by hand.
    QVERIFY(t.w.document()->reload());
    QTRY_COMPARE_WITH_TIMEOUT(group(t.w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"),
                              WaitGuard::Ms);
    QCOMPARE(group(t.w, 0)->text(0), QStringLiteral("Only in this table (0)"));
    QCOMPARE(group(t.w, 1)->text(0), QStringLiteral("Only in follow.Dat (0)"));
    // A short list is made anew by itself, so the mark that asks for a Refresh stays away.
    QVERIFY(!t.w.findChild<QWidget *>(QStringLiteral("compareOutOfDate"))->isVisible());
}

// Past a hundred thousand rows the list is not made anew at every change: it says it is out of date,
// and Refresh makes it anew.
void TestGuiCompare::aLongListIsMarkedOutOfDateAndMadeAnewOnRefresh()
{
    // The table and the file hold 50001 rows each, 100002 together, which is just past a hundred
    // thousand.
    const QString big = TestData::writeFile(m_dir, QStringLiteral("big.Dat"),
                                            encodeDatabase(TestData::generatedChips(50001)));
    MainWindow w;
    w.show();
    QVERIFY(w.openDatabase(big));
    action(w, QStringLiteral("actionChanges_since_the_file"))->trigger();
    QCOMPARE(group(w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"));
    auto *mark = w.findChild<QWidget *>(QStringLiteral("compareOutOfDate"));
    QVERIFY(!mark->isVisible());
    QVERIFY(w.chipModel()->setData(w.chipModel()->index(9, ColDelay), QStringLiteral("777")));
    // The mark has to be there right after the edit, while the list still shows the old count.
    QVERIFY(mark->isVisible());
    // Lets the event loop run, so a list made anew with a delay would show up here. The count
    // still being 0 proves that the edit alone did not start one.
    QTest::qWait(50);
    QCOMPARE(group(w, 2)->text(0), QStringLiteral("Changed: file -> table (0)"));
    // Refresh does its work within the click, so the new count is read without waiting, and the
    // mark goes away with it.
    w.findChild<QPushButton *>(QStringLiteral("compareRefreshButton"))->click();
    QCOMPARE(group(w, 2)->text(0), QStringLiteral("Changed: file -> table (1)"));
    QVERIFY(!mark->isVisible());
}

// Makes the application object the widgets need and runs the slots. The moc file is included
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestGuiCompare)
#include "tst_gui_compare.moc"
