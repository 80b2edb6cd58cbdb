// SPDX-License-Identifier: GPL-3.0-or-later
// The row commands keep every cell alive, on the real window: after Delete lines, Add line, Move
// up, Move down, Import from CSV and Paste, and after their undo and redo, a screen reader reads
// every cell, the current cell sits on a sensible cell, indexes held on cells follow their data,
// a cell editor that was open has written its text into its own cell, and the arrow keys go on
// from the current cell.
#include "accessibility_helper.h"
#include "dialog_helper.h"
#include "held_cells.h"
#include "model_mirror.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

constexpr int kRows = 8;
const QString kTyped = QStringLiteral("TYPED-NAME");

// Two chips of their own, for the import and the paste.
QVector<chip_data> newChips()
{
    QVector<chip_data> rows = generatedChips(2);
    rows[0].chipName = QStringLiteral("NEW-A");
    rows[1].chipName = QStringLiteral("NEW-B");
    return rows;
}

QString pasteText(const QVector<chip_data> &rows)
{
    QString text;
    for (const chip_data &c : rows)
        text += c.toColumns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

// Empty when the current cell is at this row in this column.
QString currentProblem(const QTableView *v, int row, int column)
{
    const QModelIndex current = v->currentIndex();
    if (!current.isValid())
        return QStringLiteral("no current cell");
    if (current.row() != row || current.column() != column)
        return QStringLiteral("the current cell is %1:%2, not %3:%4")
            .arg(current.row())
            .arg(current.column())
            .arg(row)
            .arg(column);
    return QString();
}

} // namespace

class TestRowCells : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString dbPath;
    QString csvPath;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(AccessibilityHelper::switchOn(), "accessibility cannot be switched on");
        dbPath
            = writeFile(dir, QStringLiteral("eight.Dat"), ChipFormat::encodeDatabase(generatedChips(kRows)));
        csvPath = writeFile(dir, QStringLiteral("two.csv"), csvBytes(newChips()));
    }

    // select: the rows selected before the command; edited: the row of the current cell (in the
    // IC Name column), whose editor is open when typing is set; order: the old row at each row
    // after the command, -1 for a new one; editedAfter: where the edited row's text ends (-1: its
    // row is gone); currentAfter and currentUndone: the current row after the command and after
    // its undo.
    void everyRowCommandKeepsCellsReadableAndTypedTextInItsCell_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVector<int>>("select");
        QTest::addColumn<int>("edited");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<int>("editedAfter");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<int>("currentUndone");
        for (const bool typing : { false, true }) {
            const char *const how = typing ? ", editor open" : "";
            QTest::addRow("delete rows 2 and 5%s", how)
                << "actionDelete_string" << QVector<int> { 2, 5 } << 4 << typing
                << QVector<int> { 0, 1, 3, 4, 6, 7 } << 3 << 2 << 5;
            QTest::addRow("delete the row being edited%s", how)
                << "actionDelete_string" << QVector<int> { 4 } << 4 << typing
                << QVector<int> { 0, 1, 2, 3, 5, 6, 7 } << -1 << 4 << 4;
            QTest::addRow("add line below row 4%s", how)
                << "actionAdd_string" << QVector<int> { 4 } << 4 << typing
                << QVector<int> { 0, 1, 2, 3, 4, -1, 5, 6, 7 } << 4 << 5 << 4;
            QTest::addRow("move rows 4 and 5 up%s", how)
                << "actionMove_up" << QVector<int> { 4, 5 } << 4 << typing
                << QVector<int> { 0, 1, 2, 4, 5, 3, 6, 7 } << 3 << 3 << 4;
            QTest::addRow("move rows 2 and 3 down%s", how)
                << "actionMove_down" << QVector<int> { 2, 3 } << 3 << typing
                << QVector<int> { 0, 1, 4, 2, 3, 5, 6, 7 } << 4 << 4 << 3;
            QTest::addRow("import two rows%s", how)
                << "actionImport_from_CSV" << QVector<int> {} << 6 << typing
                << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7, -1, -1 } << 6 << 6 << 6;
            QTest::addRow("paste two rows below row 3%s", how)
                << "actionPaste" << QVector<int> {} << 3 << typing
                << QVector<int> { 0, 1, 2, 3, -1, -1, 4, 5, 6, 7 } << 3 << 5 << 3;
        }
    }
    void everyRowCommandKeepsCellsReadableAndTypedTextInItsCell()
    {
        QFETCH(QString, command);
        QFETCH(QVector<int>, select);
        QFETCH(int, edited);
        QFETCH(bool, typing);
        QFETCH(QVector<int>, order);
        QFETCH(int, editedAfter);
        QFETCH(int, currentAfter);
        QFETCH(int, currentUndone);
        const int column = ChipFormat::ColName;

        ActiveTable t;
        QVERIFY(t.open(dbPath));
        const ModelMirror mirror(t.m);
        QGuiApplication::clipboard()->setText(pasteText(newChips()));

        // The rows selected, then the cell current without changing the selection.
        selectRows(t.v, select);
        t.v->selectionModel()->setCurrentIndex(t.m->index(edited, column), QItemSelectionModel::NoUpdate);
        // A screen reader has read every cell before.
        QVERIFY2(AccessibilityHelper::unreadableCell(t.v).isEmpty(),
                 qPrintable(AccessibilityHelper::unreadableCell(t.v)));

        QVector<QStringList> before = tableTexts(t.m);
        QPointer<QWidget> editor;
        if (typing) {
            QTest::keyClick(t.v, Qt::Key_F2);
            editor = openEditor(t.v);
            QVERIFY(qobject_cast<QLineEdit *>(editor));
            QTest::keyClicks(editor, kTyped);
            // The text goes into the cell before the command runs.
            before[edited][column] = kTyped;
        }
        QVector<HeldCell> held = holdEveryCell(*t.m);
        if (typing)
            held[edited * t.m->columnCount() + column].text = kTyped;

        // The table after the command: new rows are a copy of the row above (Add line) or the
        // two new chips.
        QVector<QStringList> after;
        int next = 0;
        for (int old : order) {
            if (old >= 0)
                after.append(before.at(old));
            else if (command == QLatin1String("actionAdd_string"))
                after.append(after.last());
            else
                after.append(newChips().at(next++).toColumns());
        }
        QVector<int> rowAfter;
        QVector<int> rowBack;
        rowMoves(order, kRows, &rowAfter, &rowBack);

        if (command == QLatin1String("actionImport_from_CSV"))
            t.d.acceptFile(csvPath);
        action(t.w, command)->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
        QVERIFY(!openEditor(t.v));
        QCOMPARE(t.w.undoStack()->count(), typing ? 2 : 1);

        for (int round = 0; round < 3; ++round) {
            if (round > 0) {
                held = holdEveryCell(*t.m);
                action(t.w, round == 1 ? QStringLiteral("actionUndo") : QStringLiteral("actionRedo"))
                    ->trigger();
            }
            const bool undone = round == 1;
            QCOMPARE(tableTexts(t.m), undone ? before : after);
            if (typing && (undone || editedAfter >= 0))
                QCOMPARE(t.m->index(undone ? edited : editedAfter, column).data().toString(), kTyped);
            QVERIFY2(AccessibilityHelper::unreadableCell(t.v).isEmpty(),
                     qPrintable(AccessibilityHelper::unreadableCell(t.v)));
            const QString current = currentProblem(t.v, undone ? currentUndone : currentAfter, column);
            QVERIFY2(current.isEmpty(), qPrintable(current));
            const QString moved = heldCellProblem(held, undone ? rowBack : rowAfter);
            QVERIFY2(moved.isEmpty(), qPrintable(moved));
            QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
        }

        // The keys go on from the current cell: Down to the next row, Shift+Down takes the one
        // after it into the selection.
        t.v->setFocus();
        QTest::keyClick(t.v, Qt::Key_Down);
        QVERIFY2(currentProblem(t.v, currentAfter + 1, column).isEmpty(),
                 qPrintable(currentProblem(t.v, currentAfter + 1, column)));
        QTest::keyClick(t.v, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY2(currentProblem(t.v, currentAfter + 2, column).isEmpty(),
                 qPrintable(currentProblem(t.v, currentAfter + 2, column)));
        const QItemSelectionModel *sm = t.v->selectionModel();
        QVERIFY(sm->isSelected(t.m->index(currentAfter + 1, column)));
        QVERIFY(sm->isSelected(t.m->index(currentAfter + 2, column)));
        QCOMPARE(sm->selectedIndexes().size(), 2);
    }

    // With the last rows shown, a command that leaves the table shorter than the scrolled-to place
    // shows rows of the table at once, before any event is handled: no paint goes through every row
    // header first. Undo of Add line leaves the current cell where it was, so only the layout after
    // each step holds it; Delete moves the current cell to where the rows were, which scrolls there
    // and lays the view out as well, so it holds with either of the two.
    void aTableThatGotShorterShowsItsLastRowsAtOnce_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("delete of scattered rows") << false;
        QTest::newRow("undo of add line") << true;
    }
    void aTableThatGotShorterShowsItsLastRowsAtOnce()
    {
        QFETCH(bool, undo);
        const QString path
            = writeFile(dir, QStringLiteral("many.Dat"), ChipFormat::encodeDatabase(generatedChips(300)));
        ActiveTable t;
        QVERIFY(t.open(path));
        QVector<int> rows;
        for (int r = 100; r < 300; r += 2)
            rows.append(r);
        selectRows(t.v, rows);
        if (undo) {
            action(t.w, QStringLiteral("actionAdd_string"))->trigger();
            QCOMPARE(t.v->model()->rowCount(), 400);
        }
        t.v->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(t.v->rowAt(0) > 0);
        if (undo)
            action(t.w, QStringLiteral("actionUndo"))->trigger();
        else
            action(t.w, QStringLiteral("actionDelete_string"))->trigger();
        QCOMPARE(t.v->model()->rowCount(), undo ? 300 : 200);
        // The top of the view shows a row, and the view reaches no further than the last row.
        QVERIFY(t.v->rowAt(0) >= 0);
        QVERIFY(t.v->verticalHeader()->offset() + t.v->viewport()->height()
                <= t.v->verticalHeader()->length());
    }

    // Rows 4 and 5 selected, F2 on a cell of row 4, a name typed, and Move up chosen from the Edit
    // menu with the mouse: the name lands in that cell, now in row 3, and no editor is left.
    void textTypedBeforeMoveUpFromTheMenuLandsInItsCell()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        clickRowHeader(t.v, 5);
        clickRowHeader(t.v, 4, Qt::ShiftModifier);
        // Ctrl+Right moves the current cell along row 4 and leaves the selected rows alone.
        for (int c = t.v->currentIndex().column(); c < ChipFormat::ColName; ++c)
            QTest::keyClick(t.v, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(t.v->currentIndex(), t.m->index(4, ChipFormat::ColName));
        QCOMPARE(t.w.wholeSelectedRows().size(), 2);
        QTest::keyClick(t.v, Qt::Key_F2);
        QPointer<QWidget> editor = openEditor(t.v);
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QTest::keyClicks(editor, kTyped);

        QMenu *edit = t.w.findChild<QMenu *>(QStringLiteral("menuEdit"));
        QMenuBar *bar = t.w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(edit->menuAction()).center());
        QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), WaitGuard::Ms);
        QAction *moveUp = action(t.w, QStringLiteral("actionMove_up"));
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->actionGeometry(moveUp).center());
        QTRY_VERIFY_WITH_TIMEOUT(!edit->isVisible(), WaitGuard::Ms);

        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
        QVERIFY(!openEditor(t.v));
        QCOMPARE(t.m->index(3, ChipFormat::ColName).data().toString(), kTyped);
        QCOMPARE(t.m->index(4, ChipFormat::ColName).data().toString(),
                 t.opened.at(5).at(ChipFormat::ColName));
        QCOMPARE(t.m->index(5, ChipFormat::ColName).data().toString(),
                 t.opened.at(3).at(ChipFormat::ColName));
        QCOMPARE(t.v->currentIndex(), t.m->index(3, ChipFormat::ColName));
        QCOMPARE(t.w.undoStack()->count(), 2);
        QVERIFY2(AccessibilityHelper::unreadableCell(t.v).isEmpty(),
                 qPrintable(AccessibilityHelper::unreadableCell(t.v)));
    }

    // Undo chosen while an editor is open undoes the typing, which Redo brings back: the text
    // becomes a step of its own first.
    void undoWhileEditingTakesBackTheTypingAsAStepRedoCanRepeat()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        // An earlier edit, so that there is a step to undo.
        QVERIFY(typeIntoCell(t.w, 6, ChipFormat::ColName, QStringLiteral("EARLIER")));
        const QString name = t.m->index(2, ChipFormat::ColName).data().toString();
        QPointer<QWidget> editor = pressF2(t.w, 2, ChipFormat::ColName);
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QTest::keyClicks(editor, kTyped);
        action(t.w, QStringLiteral("actionUndo"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
        QCOMPARE(t.m->index(2, ChipFormat::ColName).data().toString(), name);
        QCOMPARE(t.m->index(6, ChipFormat::ColName).data().toString(), QStringLiteral("EARLIER"));
        QCOMPARE(t.w.undoStack()->count(), 2);
        QVERIFY(action(t.w, QStringLiteral("actionRedo"))->isEnabled());
        action(t.w, QStringLiteral("actionRedo"))->trigger();
        QCOMPARE(t.m->index(2, ChipFormat::ColName).data().toString(), kTyped);
    }
};

QTEST_MAIN(TestRowCells)
#include "tst_gui_row_cells.moc"
