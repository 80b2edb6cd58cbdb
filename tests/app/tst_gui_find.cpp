// SPDX-License-Identifier: GPL-3.0-or-later
// Finding chips in the table, and the marks on cells whose text is not in its field's form.
#include "dialog_helper.h"
#include "edit/find_bar.h"
#include "table/cell_marks.h"
#include "table/cell_walk.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

// Runs a fresh MainWindow in nearly every test: the rows are written to a database file, opened
// through the Open action, and then changed through the model, the actions or key presses.
// Expected marks and counts are read back from the model's roles, the count label and the undo
// stack. The find tests go through openFindBar(), since keys need an active window and a focused
// field. The cell walk is the exception: it is tested on a bare item model, with no window at all.
class TestFind : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class. openRows() uses one file name in it, so a test should rely
    // only on the rows it has just opened.
    QTemporaryDir dir;

    // The result of the search is used at once, so the window must own a label with exactly this
    // object name.
    QString countLabel(MainWindow &w) { return w.findChild<QLabel *>(QStringLiteral("countLabel"))->text(); }

    // Opens rows through the real Open dialog.
    void openRows(MainWindow &w, const QVector<chip_data> &rows)
    {
        const QString path = writeFile(dir, QStringLiteral("find.Dat"), ChipFormat::encodeDatabase(rows));
        // The answer is set up before the action is triggered, because the check right after the
        // trigger expects the dialog to have been dealt with already.
        Dialogs d;
        d.acceptFile(path);
        action(w, "actionOpen")->trigger();
        // QVERIFY returns only from the function it stands in. A failure here is recorded, but the
        // calling test goes on with whatever the window then holds.
        QVERIFY(d.allAnswered());
    }

    // Shows the rows in an active window with the first cell current and opens the find bar: its
    // field, once it has the focus; null when it does not get it.
    QLineEdit *openFindBar(MainWindow &w, const QVector<chip_data> &rows)
    {
        // The order matters: the window is shown before it is activated, and it must be active
        // before a child field can get the keyboard focus.
        w.show();
        openRows(w, rows);
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        // The search tests count on this starting point: from the top left cell, the first match
        // forward is the one with the lowest row.
        view(w)->setCurrentIndex(w.chipModel()->index(0, 0));
        action(w, "actionFind")->trigger();
        auto *edit = w.findChild<QLineEdit *>(QStringLiteral("findText"));
        // Focus may arrive only after events are processed, so this polls for it. A missing field
        // skips the wait and gives null as well, so one QVERIFY in the caller covers both cases.
        return edit && QTest::qWaitFor([edit] { return edit->hasFocus(); }) ? edit : nullptr;
    }

    // Six rows without any problem. "w25q128" is found in just two of them, in the IC Name of rows
    // 1 and 4, and "ef4018" leads to the JEDEC ID of row 1. The tests' row numbers and counts such
    // as "1 of 2" depend on this, so a new name here must not add a match.
    QVector<chip_data> chips()
    {
        QVector<chip_data> rows = generatedChips(6);
        rows[1].chipJedecID = QStringLiteral("0xEF4018");
        rows[1].chipName = QStringLiteral("W25Q128");
        rows[4].chipName = QStringLiteral("W25Q128JV");
        return rows;
    }

private slots:
    // Columns are given by number; the tips show which field is meant, such as 3 for JEDEC ID and
    // 12 for VCC. The tip is only the beginning of the expected text and stays empty for a good
    // text, where it is not compared.
    void fieldTextsAreCheckedInTheirForm_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<QString>("tip");
        QTest::newRow("type ok") << 0 << "24_EEPROM" << false << "";
        QTest::newRow("type lower case") << 0 << "24_eeprom" << true << "Type: ";
        QTest::newRow("jedec ok lower") << 3 << "0xef4018" << false << "";
        QTest::newRow("jedec short") << 3 << "0xEF40" << true
                                     << "JEDEC ID: 0x followed by six hexadecimal digits";
        // The blank before the unit may be left out in a size, while the VCC row below shows that
        // "5.0V" without its blank is a problem.
        QTest::newRow("size ok no blank") << 4 << "16M" << false << "";
        QTest::newRow("size unit word")
            << 4 << "16 MB" << true << "Size: a whole number, a blank and B, K or M";
        QTest::newRow("block size too big") << 5 << "70000" << true << "Block size: ";
        QTest::newRow("type hex no prefix") << 6 << "05" << true << "Type HEX: ";
        QTest::newRow("vcc no blank") << 12 << "5.0V" << true << "VCC: 3.3 V, 1.8 V or 5.0 V";
        QTest::newRow("manufacturer comma") << 1 << "A,B" << true << "Manufacture: ";
    }
    void fieldTextsAreCheckedInTheirForm()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, problem);
        QFETCH(QString, tip);
        MainWindow w;
        openRows(w, chips());
        ChipTableModel *m = w.chipModel();
        // The rows must start without problems, so that a count of 1 after the edit can come only
        // from the edited cell.
        QCOMPARE(m->problemCount(), 0);
        // The index stays usable to the end of the test, because the edit and its undo change a
        // cell's text and neither add nor remove rows.
        const QModelIndex index = m->index(2, column);
        // Taken before the edit, to compare with afterwards.
        const QBrush typeBackground = m->index(2, 0).data(Qt::BackgroundRole).value<QBrush>();
        m->setData(index, text);
        QCOMPARE(m->cellHasProblem(2, column), problem);
        QCOMPARE(m->problemCount(), problem ? 1 : 0);
        // A good cell gives no foreground at all, rather than a normal colour, so the view's own
        // text colour applies.
        QCOMPARE(index.data(Qt::ForegroundRole).isValid(), problem);
        if (problem) {
            QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xb0, 0, 0));
            QVERIFY2(index.data(Qt::ToolTipRole).toString().startsWith(tip),
                     qPrintable(index.data(Qt::ToolTipRole).toString()));
        }
        // Marks change neither the text nor the type colour.
        QCOMPARE(index.data().toString(), text);
        // Column 0 is left out because there the edit changes the type itself, and its colour may
        // rightly change with it.
        if (column != 0)
            QCOMPARE(m->index(2, 0).data(Qt::BackgroundRole).value<QBrush>(), typeBackground);
        // The mark goes as soon as the text is put right.
        w.undoStack()->undo();
        // setData() on the model goes through the undo stack, so a single undo brings back the
        // good text, and the mark has to be worked out again from it.
        QVERIFY(!m->cellHasProblem(2, column));
        QCOMPARE(m->problemCount(), 0);
    }

    void joinedLengthProblemSitsOnTheName()
    {
        MainWindow w;
        openRows(w, chips());
        ChipTableModel *m = w.chipModel();
        // The 35 letters are too many only together with another field: the same name passes below
        // once the manufacturer is a single letter. The mark belongs on the name alone, not on the
        // type or the manufacturer.
        m->setData(m->index(3, 2), QString(35, QLatin1Char('N')));
        QVERIFY(m->cellHasProblem(3, 2));
        QVERIFY(!m->cellHasProblem(3, 0));
        QVERIFY(!m->cellHasProblem(3, 1));
        // Shortening the manufacturer mends the row's name cell too.
        m->setData(m->index(3, 1), QStringLiteral("X"));
        // Column 1 was edited, yet the mark of column 2 must go. An edit therefore has to recheck
        // the whole row, not just its own cell.
        QVERIFY(!m->cellHasProblem(3, 2));
    }

    void repeatedJedecIdIsANoteNotAProblem()
    {
        QVector<chip_data> rows = chips();
        rows[5].chipJedecID = rows[1].chipJedecID;
        // Rows 0 and 3 share this ID too, but row 3, the later one, must get no tip: 0x000000 does
        // not count as a repeated ID.
        rows[3].chipJedecID = QStringLiteral("0x000000");
        rows[0].chipJedecID = QStringLiteral("0x000000");
        MainWindow w;
        openRows(w, rows);
        ChipTableModel *m = w.chipModel();
        // The tip also names the makers of the ID's code, on a line of its own.
        QCOMPARE(m->index(5, 3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Same JEDEC ID as row 1\n0xEF: Winbond"));
        // Of two rows with the same ID only the later one names the other; the earlier keeps just
        // the line with the maker.
        QCOMPARE(m->index(1, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("0xEF: Winbond"));
        QVERIFY(!m->index(3, 3).data(Qt::ToolTipRole).isValid());
        QVERIFY(!m->index(5, 3).data(Qt::ForegroundRole).isValid());
        QCOMPARE(m->problemCount(), 0);
    }

    void statusLabelCountsRowsAndProblems()
    {
        MainWindow w;
        // More than a thousand rows, so that the label's thousands separator is tested too.
        openRows(w, generatedChips(2143));
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 0 problems"));
        ChipTableModel *m = w.chipModel();
        m->setData(m->index(0, 12), QStringLiteral("3V"));
        m->setData(m->index(7, 4), QStringLiteral("big"));
        m->setData(m->index(7, 5), QStringLiteral("x"));
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 3 problems"));
        // Deleting a marked row takes its marks with it.
        view(w)->selectRow(7);
        action(w, "actionDelete_string")->trigger();
        // Two of the three problems were in row 7, so 3 - 2 leaves the VCC of row 0, and the word
        // turns to the singular.
        QCOMPARE(countLabel(w), QStringLiteral("2,142 rows, 1 problem"));
        // Row 7 is now the former row 8, which had no marks. A mark kept by row number would
        // wrongly show up here.
        QVERIFY(!m->cellHasProblem(7, 4));
        // Undo puts the row back with its marks, on the same cells; redo takes them away again.
        w.undoStack()->undo();
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 3 problems"));
        QVERIFY(m->cellHasProblem(7, 4) && m->cellHasProblem(7, 5) && m->cellHasProblem(0, 12));
        // The neighbours are checked as well, to catch marks that come back one row off.
        QVERIFY(!m->cellHasProblem(6, 4) && !m->cellHasProblem(8, 4));
        w.undoStack()->redo();
        QCOMPARE(countLabel(w), QStringLiteral("2,142 rows, 1 problem"));
        QVERIFY(!m->cellHasProblem(7, 4) && !m->cellHasProblem(7, 5));
        // A copy made by Add line carries the marks of its row, and is the same chip as that row
        // until it is renamed; undoing it takes them away.
        view(w)->selectRow(0);
        action(w, "actionAdd_string")->trigger();
        // One problem before, plus two on the copy in row 1: the VCC text it took over and its
        // being the same chip as row 0. That makes 3.
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 3 problems"));
        QVERIFY(m->cellHasProblem(1, 12));
        QCOMPARE(m->cellProblemText(1, 2), QStringLiteral("IC Name: same chip as row 0"));
        QVERIFY(!m->cellHasProblem(0, 2));
        w.undoStack()->undo();
        QCOMPARE(countLabel(w), QStringLiteral("2,142 rows, 1 problem"));
        w.undoStack()->redo();
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 3 problems"));
        // Row 2 is the former row 1, pushed down by the copy; it must not pick up a mark from the
        // shift.
        QVERIFY(m->cellHasProblem(0, 12) && m->cellHasProblem(1, 12) && !m->cellHasProblem(2, 12));
        m->setData(m->index(1, 2), QStringLiteral("RENAMED"));
        // The new name ends the repetition, and the bad VCC texts of rows 0 and 1 remain: 2.
        QCOMPARE(countLabel(w), QStringLiteral("2,143 rows, 2 problems"));
    }

    void nextProblemWalksTheMarksInOrderAndWraps()
    {
        MainWindow w;
        openRows(w, chips());
        ChipTableModel *m = w.chipModel();
        // The bad texts are entered from the bottom up, so the expected order can come only from
        // the cells' positions and not from the order of the edits.
        m->setData(m->index(4, 12), QStringLiteral("9 V"));
        m->setData(m->index(1, 6), QStringLiteral("zz"));
        m->setData(m->index(1, 3), QStringLiteral("nope"));
        view(w)->setCurrentIndex(m->index(0, 0));
        QList<QPair<int, int>> visited;
        // Four steps for three problems: the last one must come round to row 1, column 3 again.
        for (int i = 0; i < 4; ++i) {
            action(w, "actionNext_problem")->trigger();
            const QModelIndex c = view(w)->currentIndex();
            visited << qMakePair(c.row(), c.column());
        }
        QCOMPARE(visited, (QList<QPair<int, int>> { { 1, 3 }, { 1, 6 }, { 4, 12 }, { 1, 3 } }));
    }

    // A second row of an earlier row's key is marked on its IC Name cell, counted, and reached
    // by F8 and Shift+F8 as every other problem; renaming it clears the mark.
    void duplicateKeyIsAProblemReachedByF8()
    {
        QVector<chip_data> rows = chips();
        // Type, manufacturer and name together make two rows the same chip. The three are copied
        // from row 1, and the rest of row 4 stays its own.
        rows[4].chipTypeTxt = rows.at(1).chipTypeTxt;
        rows[4].chipManuf = rows.at(1).chipManuf;
        rows[4].chipName = rows.at(1).chipName;
        MainWindow w;
        openRows(w, rows);
        // The F8 presses below are sent as real keys, which need a shown and active window.
        QVERIFY(showActive(w));
        ChipTableModel *m = w.chipModel();
        QCOMPARE(countLabel(w), QStringLiteral("6 rows, 1 problem"));
        QVERIFY(m->cellHasProblem(4, ChipFormat::ColName));
        QVERIFY(!m->cellHasProblem(1, ChipFormat::ColName));
        QCOMPARE(m->index(4, ChipFormat::ColName).data(CellMarks::ProblemRole).toBool(), true);
        QCOMPARE(m->index(4, ChipFormat::ColName).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("IC Name: same chip as row 1"));
        // Lies between the start cell and the repeated chip, so F8 from the top must reach row 2
        // first and row 4 second.
        m->setData(m->index(2, ChipFormat::ColVcc), QStringLiteral("9 V"));
        QCOMPARE(countLabel(w), QStringLiteral("6 rows, 2 problems"));

        QTableView *v = view(w);
        v->setCurrentIndex(m->index(0, 0));
        QTest::keyClick(v, Qt::Key_F8);
        QCOMPARE(v->currentIndex(), m->index(2, ChipFormat::ColVcc));
        QTest::keyClick(v, Qt::Key_F8);
        QCOMPARE(v->currentIndex(), m->index(4, ChipFormat::ColName));
        // Jumping to a problem also puts its text in the status bar.
        QCOMPARE(status(w), QStringLiteral("IC Name: same chip as row 1"));
        QTest::keyClick(v, Qt::Key_F8);
        QCOMPARE(v->currentIndex(), m->index(2, ChipFormat::ColVcc));
        QTest::keyClick(v, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(v->currentIndex(), m->index(4, ChipFormat::ColName));
        QTest::keyClick(v, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(v->currentIndex(), m->index(2, ChipFormat::ColVcc));
        // Back from the first problem wraps to the last.
        QTest::keyClick(v, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(v->currentIndex(), m->index(4, ChipFormat::ColName));

        // Moving the later row above the first makes the other one the second of the key.
        selectRows(v, { 4 });
        // Row 4 goes to 3, 2 and then 1. The former row 1 ends up in row 2 and the bad VCC in row
        // 3, so the count stays at 2 while the mark changes from one chip to the other.
        for (int i = 0; i < 3; ++i)
            action(w, "actionMove_up")->trigger();
        QVERIFY(m->cellHasProblem(2, ChipFormat::ColName));
        QCOMPARE(m->cellProblemText(2, ChipFormat::ColName), QStringLiteral("IC Name: same chip as row 1"));
        QVERIFY(m->cellHasProblem(1, ChipFormat::ColName) == false);
        // The name is free to use: row 4 was called W25Q128JV in chips(), but this test gave it
        // another name at the start. Only the VCC problem is left.
        QVERIFY(ViewHelper::typeIntoCell(w, 2, ChipFormat::ColName, QStringLiteral("W25Q128JV")));
        QCOMPARE(countLabel(w), QStringLiteral("6 rows, 1 problem"));
        w.undoStack()->undo();
        QCOMPARE(countLabel(w), QStringLiteral("6 rows, 2 problems"));
    }

    // The walk of Find and Next problem over a table of 4 columns: the cells are looked at row by
    // row, each once, from a cell (none: an end) forward or back, round the ends.
    void cellWalkFindsTheNextMatchFromACellAndWrapsAround_data()
    {
        // Points are (column, row), the reverse of the (row, column) order of model.index(), so x
        // and y are swapped wherever one becomes an index.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVector<QPoint>>("matches"); // (column, row) of each cell that matches
        QTest::addColumn<QPoint>("from"); // (-1, -1): no cell
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("includeFrom");
        QTest::addColumn<QPoint>("found"); // (-1, -1): none

        // Counted row by row with 4 columns, these are cells 2 and 9 of 0 to 11. Forward from cell
        // 9 the walk goes 10, 11, 0, 1 and finds 2; back from cell 0 it goes 11, 10 and finds 9.
        const QVector<QPoint> two { { 2, 0 }, { 1, 2 } };
        const QVector<QPoint> ends { { 0, 0 }, { 3, 2 } }; // the first cell and the last
        const QPoint none(-1, -1);
        QTest::newRow("forward from a cell: the next match after it")
            << 3 << two << QPoint(0, 0) << +1 << false << QPoint(2, 0);
        QTest::newRow("forward from a match left out: the next one")
            << 3 << two << QPoint(2, 0) << +1 << false << QPoint(1, 2);
        QTest::newRow("forward from a match included: that match")
            << 3 << two << QPoint(2, 0) << +1 << true << QPoint(2, 0);
        QTest::newRow("forward past the last match: round to the first")
            << 3 << two << QPoint(1, 2) << +1 << false << QPoint(2, 0);
        QTest::newRow("back from a cell: the match before it")
            << 3 << two << QPoint(3, 2) << -1 << false << QPoint(1, 2);
        QTest::newRow("back from the first match: round to the last")
            << 3 << two << QPoint(2, 0) << -1 << false << QPoint(1, 2);
        QTest::newRow("back from the first cell: round to the last match")
            << 3 << two << QPoint(0, 0) << -1 << false << QPoint(1, 2);
        QTest::newRow("no cell, forward: the first cell is looked at first")
            << 3 << ends << none << +1 << false << QPoint(0, 0);
        QTest::newRow("no cell, back: the last cell is looked at first")
            << 3 << ends << none << -1 << false << QPoint(3, 2);
        // Leaving out the start cell only moves it to the end of the round. It is still looked at
        // last, so a lone match is found again from itself.
        QTest::newRow("the only match, left out: found again at the end of the round")
            << 3 << QVector<QPoint> { { 1, 1 } } << QPoint(1, 1) << +1 << false << QPoint(1, 1);
        QTest::newRow("no match: nothing, after every cell")
            << 3 << QVector<QPoint>() << QPoint(1, 1) << -1 << false << none;
        QTest::newRow("a table without rows: nothing")
            << 0 << QVector<QPoint>() << none << +1 << false << none;
    }

    void cellWalkFindsTheNextMatchFromACellAndWrapsAround()
    {
        QFETCH(int, rows);
        QFETCH(QVector<QPoint>, matches);
        QFETCH(QPoint, from);
        QFETCH(int, step);
        QFETCH(bool, includeFrom);
        QFETCH(QPoint, found);
        // The model supplies only the size and the indexes. Its cells hold no text, as the
        // function passed to the walk decides what matches.
        QStandardItemModel model(rows, 4);
        QVector<QPoint> looked;
        // A point of (-1, -1) gives an invalid index, which is how the walk is told to start from
        // an end.
        const QModelIndex cell = CellWalk::find(model, model.index(from.y(), from.x()), step, includeFrom,
                                                [&](int row, int column) {
                                                    looked.append(QPoint(column, row));
                                                    return matches.contains(QPoint(column, row));
                                                });
        // Two invalid indexes compare equal, so this also covers the rows where nothing is to be
        // found.
        QCOMPARE(cell, model.index(found.y(), found.x()));
        // Each cell is looked at once at the most; a walk that finds nothing looks at them all.
        for (const QPoint &p : looked)
            QCOMPARE(looked.count(p), 1);
        // Together with the check for repeats this proves a full round: 3 rows give 12 looks at 12
        // different cells, and an empty table gives none.
        if (!cell.isValid())
            QCOMPARE(looked.size(), rows * 4);
    }

    // Of three matches, Return in the field goes on to the next and Shift+Return back to the one
    // before, round the ends.
    void returnGoesToTheNextMatchAndShiftReturnToTheOneBefore()
    {
        QVector<chip_data> rows = chips();
        // Adds a third match between the other two, so the matches are rows 1, 2 and 4. With only
        // two, next and previous would lead to the same cell.
        rows[2].chipName = QStringLiteral("W25Q128FV");
        MainWindow w;
        QLineEdit *edit = openFindBar(w, rows);
        QVERIFY(edit);
        ChipTableModel *m = w.chipModel();
        auto *bar = w.findChild<FindBar *>(QStringLiteral("findBar"));
        QTest::keyClicks(edit, QStringLiteral("w25q128"));
        QCOMPARE(view(w)->currentIndex(), m->index(1, 2));
        // Each step starts where the one before it ended, beginning at row 1. The third step wraps
        // forward from row 4 to 1, and the fourth wraps back from 1 to 4.
        const struct {
            Qt::KeyboardModifiers modifiers;
            int row;
            const char *count;
        } steps[] = { { Qt::NoModifier, 2, "2 of 3" },    { Qt::NoModifier, 4, "3 of 3" },
                      { Qt::NoModifier, 1, "1 of 3" },    { Qt::ShiftModifier, 4, "3 of 3" },
                      { Qt::ShiftModifier, 2, "2 of 3" }, { Qt::ShiftModifier, 1, "1 of 3" } };
        for (const auto &step : steps) {
            QTest::keyClick(edit, Qt::Key_Return, step.modifiers);
            QCOMPARE(view(w)->currentIndex(), m->index(step.row, 2));
            QCOMPARE(bar->countText(), QLatin1String(step.count));
        }
    }

    void findWalksMatchesForwardAndBackAndWraps()
    {
        MainWindow w;
        QLineEdit *edit = openFindBar(w, chips());
        QVERIFY(edit);
        ChipTableModel *m = w.chipModel();
        auto *bar = w.findChild<FindBar *>(QStringLiteral("findBar"));
        QVERIFY(bar->isVisible());
        QTest::keyClicks(edit, QStringLiteral("w25q128"));
        QCOMPARE(view(w)->currentIndex(), m->index(1, 2));
        QCOMPARE(bar->countText(), QStringLiteral("1 of 2"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(view(w)->currentIndex(), m->index(4, 2));
        QCOMPARE(bar->countText(), QStringLiteral("2 of 2"));
        // F3 must do the same as Return while the field has the focus; from the second of two
        // matches it wraps to the first.
        QTest::keyClick(edit, Qt::Key_F3);
        QCOMPARE(view(w)->currentIndex(), m->index(1, 2));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(view(w)->currentIndex(), m->index(4, 2));
        QTest::keyClick(edit, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(view(w)->currentIndex(), m->index(1, 2));

        // From the table, while the bar is open, the same keys walk the matches.
        view(w)->setFocus();
        // The focus has to be in the table before the key is sent, or the test would not show that
        // F3 works from there.
        QTRY_VERIFY_WITH_TIMEOUT(view(w)->hasFocus(), WaitGuard::Ms);
        QTest::keyClick(view(w), Qt::Key_F3);
        QCOMPARE(view(w)->currentIndex(), m->index(4, 2));
        QTest::keyClick(view(w), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(view(w)->currentIndex(), m->index(1, 2));
        edit->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), WaitGuard::Ms);

        // A JEDEC ID is found without its prefix, in any letter case.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("ef4018"));
        // The current cell was the name in row 1, so the match is the very next cell. The stored
        // text is "0xEF4018", while the text typed has no prefix and small letters.
        QCOMPARE(view(w)->currentIndex(), m->index(1, 3));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("no such chip"));
        QCOMPARE(bar->countText(), QStringLiteral("no match"));

        QCOMPARE(m->rowData(1).chipName, QStringLiteral("W25Q128"));
        // Searching must leave the data alone: nothing may have reached the undo stack through all
        // the steps above.
        QVERIFY(w.undoStack()->count() == 0);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        // Closing the bar hands the keyboard back to the table, so the user can go on from the
        // cell found.
        QTRY_VERIFY_WITH_TIMEOUT(view(w)->hasFocus(), WaitGuard::Ms);
    }
};

// Supplies main() with the application object that the windows need. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFind)
#include "tst_gui_find.moc"
