// SPDX-License-Identifier: GPL-3.0-or-later
// The row commands (Delete lines, Add line, Move up, Move down) on a real window: the table's texts,
// order, Type colours, row numbers and selection after each, with rows picked through the selection
// model and with the mouse on the row header, and commands run from their actions and their keys.
#include "dialog_helper.h"
#include "model_mirror.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

// Checks the table against index lists: each data row names the rows to pick and, for each row the
// table should then have, the old row now there. A test opens a fixture file in a window of its
// own, keeps the texts as opened, picks rows, runs a command, and compares the new texts with the
// kept ones put in the expected order by arranged(). Helpers that return a QString give an empty
// one for "no problem" and otherwise the message to print. The list of recorded dialogs is part of
// most checks: it holds one entry for each Open, so a larger count means that a message box came
// up.
const QString kUnknownType = QStringLiteral("XX_UNKNOWN");
// The row of the fixture whose Type is none of the five chip types.
constexpr int kUnknownRow = 3;

// The rows of the table before a command, rearranged: order[i] is the old row now at row i.
QVector<QStringList> arranged(const QVector<QStringList> &before, const QVector<int> &order)
{
    // An old row may appear twice or not at all, which is how one helper serves all commands: { 0,
    // 0, 1 } is row 0 with a copy under it, and { 1, 2 } is a table that lost row 0. Each entry
    // must be a valid index into before.
    QVector<QStringList> rows;
    for (int i : order)
        rows.append(before.at(i));
    return rows;
}

// The order of a table that nothing rearranged, and also the list of all rows when a case picks
// every one: identity(8) is 0 to 7.
QVector<int> identity(int n)
{
    QVector<int> order;
    for (int i = 0; i < n; ++i)
        order.append(i);
    return order;
}

// A model that returns nothing for the role gives a default QBrush, whose style is Qt::NoBrush but
// whose colour still reads as black. Callers therefore have to look at the style as well as the
// colour.
QBrush typeBrush(const QAbstractItemModel *m, int row)
{
    return m->index(row, ChipFormat::ColType).data(Qt::BackgroundRole).value<QBrush>();
}

// A Type cell of one of the five chip types shows its colour; any other text shows no type colour.
QString typeColourProblem(const QAbstractItemModel *m, int row)
{
    const QString type = m->index(row, ChipFormat::ColType).data().toString();
    // For a text that is no chip type both no brush and a white one are accepted, because either
    // looks uncoloured. This makes the check looser than editedColourProblem(), which wants one
    // exact solid colour.
    const QBrush b = typeBrush(m, row);
    ChipFormat::Rgb colour = 0;
    if (ChipFormat::typeColour(type, &colour)) {
        // The style is tested too, since a patterned or absent brush could carry the right colour
        // value and still not fill the cell with it.
        if (b.style() != Qt::SolidPattern || b.color() != QColor(colour))
            return QStringLiteral("row %1 (%2) shows %3").arg(row).arg(type, b.color().name());
    } else if (b.style() != Qt::NoBrush && b.color() != QColor(Qt::white)) {
        return QStringLiteral("row %1 (%2) shows %3").arg(row).arg(type, b.color().name());
    }
    return QString();
}

// A Type cell written by a command: exactly the colour its text takes after an edit.
QString editedColourProblem(const QAbstractItemModel *m, int row)
{
    const QString type = m->index(row, ChipFormat::ColType).data().toString();
    const QBrush b = typeBrush(m, row);
    // colourAfterEdit() gives a colour for any text, so here a cell of unknown type must have a
    // solid brush as well; having none is a failure.
    const QColor expected(ChipFormat::colourAfterEdit(type));
    // The message says "no colour" for a missing brush, as the name of its default colour would
    // read as black and mislead.
    if (b.style() != Qt::SolidPattern || b.color() != expected)
        return QStringLiteral("row %1 (%2) shows %3, not %4")
            .arg(row)
            .arg(type, b.style() == Qt::NoBrush ? QStringLiteral("no colour") : b.color().name(),
                 expected.name());
    return QString();
}

// One data row for each of the four row commands.
void rowCommandRows()
{
    // Shared by the tests whose expectation hardly depends on the command. The column is a
    // QString, and QTest converts the C strings streamed into it, so QFETCH(QString, name)
    // matches.
    QTest::addColumn<QString>("name");
    for (const char *n : { "actionDelete_string", "actionAdd_string", "actionMove_up", "actionMove_down" })
        QTest::newRow(n) << n;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots, and before each test the slot of the
// same name ending in _data. The only state shared between tests is the set of file paths filled
// in by initTestCase(); no test saves to those files, so the tests can run singly or in any order.
class TestRows : public QObject {
    Q_OBJECT

private:
    // Removes the directory and the files in it when destroyed, so as a member it keeps the
    // fixtures available to every test.
    QTemporaryDir dir;
    // Eight rows, with kUnknownType at kUnknownRow.
    QString dbPath;
    QString longPath; // 2,400 rows
    QString markedPath; // 600 rows, with repeated keys and empty names
    QString otherPath; // 600 other rows, with line breaks and other marks

    // Only rows selected across all columns are returned; a row with one cell missing is left out.
    // The selection model lists rows by selection range, in the order the ranges were made, so
    // they are sorted to make the result independent of how they were picked.
    static QVector<int> selectedRows(QTableView *v)
    {
        QVector<int> rows;
        for (const QModelIndex &i : v->selectionModel()->selectedRows(0))
            rows.append(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Gives -1 when there is no current cell.
    static int currentRow(QTableView *v) { return v->selectionModel()->currentIndex().row(); }

    // The row header as the view shows it.
    static QString headerProblem(QTableView *v)
    {
        // The section count is compared first. The header keeps its own count, updated from the
        // model's insert and remove signals, so a change that was not announced shows up here as a
        // mismatch.
        const QAbstractItemModel *m = v->model();
        if (v->verticalHeader()->count() != m->rowCount())
            return QStringLiteral("header has %1 sections for %2 rows")
                .arg(v->verticalHeader()->count())
                .arg(m->rowCount());
        for (int r = 0; r < m->rowCount(); ++r) {
            // The labels have to start at 0, whereas Qt's default header data would number the
            // first row 1.
            const QString label = v->verticalHeader()->model()->headerData(r, Qt::Vertical).toString();
            if (label != QString::number(r))
                return QStringLiteral("row %1 is labelled \"%2\"").arg(r).arg(label);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVector<chip_data> chips = generatedChips(8);
        chips[kUnknownRow].chipTypeTxt = kUnknownType;
        dbPath = writeFile(dir, QStringLiteral("rows.Dat"), ChipFormat::encodeDatabase(chips));
        QVERIFY(!dbPath.isEmpty());
        longPath
            = writeFile(dir, QStringLiteral("long.Dat"), ChipFormat::encodeDatabase(generatedChips(2400)));
        QVERIFY(!longPath.isEmpty());

        // Long enough for rows of many pieces, short enough for the sanitizers' builds.
        QVector<chip_data> marked = generatedChips(600);
        // Repeats a row far from the original, so the two equal keys are not neighbours.
        marked[40] = marked.at(3); // the same chip as row 3
        marked[577] = marked.at(200);
        // An empty manufacturer in the middle and an empty name in the very last row add problems
        // of another kind than the repeated keys.
        marked[300].chipManuf.clear();
        marked[599].chipName.clear();
        markedPath = writeFile(dir, QStringLiteral("marked.Dat"), ChipFormat::encodeDatabase(marked));
        QVERIFY(!markedPath.isEmpty());
        QVector<chip_data> other = generatedChips(600);
        for (int r = 0; r < other.size(); ++r) {
            other[r].chipName.insert(2, QStringLiteral("\r\n"));
            // The types cycle with a shift of two: row 0 takes entry 2, row 3 takes entry 0.
            other[r].chipTypeTxt = ChipFormat::chipTypes().at((r + 2) % 5);
        }
        // Copied after the loop, so that row 10 also has the line break of row 5 and the two stay
        // equal.
        other[10] = other.at(5);
        other[500].chipManuf.clear();
        otherPath = writeFile(dir, QStringLiteral("other.Dat"), ChipFormat::encodeDatabase(other));
        QVERIFY(!otherPath.isEmpty());
    }

    // Checks the fixture itself. The other tests compare texts by position, so with two equal rows
    // a wrong order could pass unnoticed.
    void fixtureRowsAreDistinct()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        const QVector<QStringList> rows = tableTexts(view(w)->model());
        QCOMPARE(rows.size(), 8);
        // Distinct names make every order checkable; neighbours of different types make every
        // exchange show in the colours.
        QSet<QString> names;
        for (int i = 0; i < rows.size(); ++i) {
            names.insert(rows.at(i).at(ChipFormat::ColName));
            if (i > 0)
                QVERIFY(rows.at(i).at(ChipFormat::ColType) != rows.at(i - 1).at(ChipFormat::ColType));
        }
        QCOMPARE(names.size(), rows.size());
        QCOMPARE(rows.at(kUnknownRow).at(0), kUnknownType);
        // The loop compares direct neighbours only. This adds rows 2 and 4, which come to lie side
        // by side once row 3 is deleted.
        QVERIFY(rows.at(kUnknownRow - 1).at(0) != rows.at(kUnknownRow + 1).at(0));
    }

    void commandsDoNothingBeforeOpen_data() { rowCommandRows(); }
    void commandsDoNothingBeforeOpen()
    {
        QFETCH(QString, name);
        MainWindow w;
        Dialogs d;
        QAction *a = action(w, name);
        QVERIFY2(a, qPrintable(name));
        // A modal box would hold trigger() until the helper closes it, and be recorded.
        a->trigger();
        // No file was opened here, so not even an Open dialog may be recorded.
        QVERIFY(d.seen.isEmpty());
        QVERIFY(!view(w)->model());
    }

    void cellsWithoutWholeRowGiveWarning_data() { rowCommandRows(); }
    void cellsWithoutWholeRowGiveWarning()
    {
        QFETCH(QString, name);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        const QVector<QStringList> before = tableTexts(m);
        // The brushes are kept beside the texts because tableTexts() does not tell whether a Type
        // cell changed its colour.
        QVector<QBrush> brushes;
        for (int r = 0; r < m->rowCount(); ++r)
            brushes.append(typeBrush(m, r));
        // Rows 1 to 3 short of their last cell, and one cell of row 5.
        QItemSelectionModel *sm = v->selectionModel();
        // Columns 0 to 11 are 12 of the 13 columns, so rows 1 to 3 look almost fully selected but
        // none of them counts as a whole row.
        sm->select(QItemSelection(m->index(1, 0), m->index(3, 11)), QItemSelectionModel::ClearAndSelect);
        sm->select(m->index(5, 12), QItemSelectionModel::Select);
        // NoUpdate moves the current cell and leaves the selection as it is. The current row then
        // lies among the selected cells, and the command must not fall back on it as its target.
        sm->setCurrentIndex(m->index(2, 3), QItemSelectionModel::NoUpdate);
        QVERIFY(w.wholeSelectedRows().isEmpty());

        // The answer has to be arranged before trigger(), which does not return while the modal
        // warning is open.
        d.press(QMessageBox::Ok);
        action(w, name)->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.seen.size(), 2); // the Open dialog, then the warning
        QCOMPARE(d.seen.last().kind, QStringLiteral("message"));
        QCOMPARE(d.seen.last().title, QStringLiteral("Warning"));
        // Delete lines, which Del on a cell reaches, says how to pick the rows it deletes.
        QCOMPARE(d.seen.last().text,
                 name == QLatin1String("actionDelete_string")
                     ? QStringLiteral("Select whole rows to delete them (click the row numbers).")
                     : QStringLiteral("No string selected."));
        QCOMPARE(tableTexts(m), before);
        for (int r = 0; r < m->rowCount(); ++r)
            QCOMPARE(typeBrush(m, r), brushes.at(r));
        // Three rows of 12 cells and the single cell in row 5 make 37: the warning must leave the
        // user's selection untouched.
        QCOMPARE(sm->selectedIndexes().size(), 3 * 12 + 1);
        QCOMPARE(currentRow(v), 2);
    }

    // Add line, Delete lines, Move up and Move down on the rows picked in this order (the last one
    // current): the table ends in this order of the rows it had, every changed row reported to the
    // view, with this selection and current row after the step. Rows written by the step (copies,
    // moved rows) take exactly the colour of their type; every other Type cell keeps its colour.
    void rowCommandRearrangesTheRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVector<int>>("select");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("selectedAfter"); // { -1 }: not checked (Delete lines)
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<QVector<int>>("written");
        const QVector<int> unchecked { -1 };
        const QString add = QStringLiteral("actionAdd_string");
        const QString remove = QStringLiteral("actionDelete_string");
        const QString up = QStringLiteral("actionMove_up");
        const QString down = QStringLiteral("actionMove_down");
        // The rows whose texts a move changed.
        auto movedRows = [](const QVector<int> &order) {
            // Fits moves only, where the row count stays the same: { 0, 1, 2, 3, 5, 4, 6, 7 }
            // gives { 4, 5 } and the identity gives an empty list. For Add line it would also list
            // the rows that were merely pushed down, so those cases name their copies by hand.
            QVector<int> rows;
            for (int r = 0; r < order.size(); ++r) {
                if (order.at(r) != r)
                    rows.append(r);
            }
            return rows;
        };
        // The copy goes directly under its original. The original stays selected at row 0 while
        // the copy at row 1 becomes current, so the current row lies outside the selection.
        QTest::newRow("add line, row 0")
            << add << QVector<int> { 0 } << QVector<int> { 0, 0, 1, 2, 3, 4, 5, 6, 7 } << QVector<int> { 0 }
            << 1 << QVector<int> { 1 };
        QTest::newRow("add line, row 5")
            << add << QVector<int> { 5 } << QVector<int> { 0, 1, 2, 3, 4, 5, 5, 6, 7 } << QVector<int> { 5 }
            << 6 << QVector<int> { 6 };
        QTest::newRow("add line, last row")
            << add << QVector<int> { 7 } << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 7 } << QVector<int> { 7 }
            << 8 << QVector<int> { 8 };
        QTest::newRow("add line, row of no chip type")
            << add << QVector<int> { kUnknownRow } << QVector<int> { 0, 1, 2, 3, 3, 4, 5, 6, 7 }
            << QVector<int> { 3 } << 4 << QVector<int> { 4 };
        // Each row gets its own copy under it; the pair is not copied as a block. Row 2 stays at 2
        // with its copy at 3, and row 3 moves to 4 with its copy at 5.
        QTest::newRow("add line, rows 2 and 3")
            << add << QVector<int> { 2, 3 } << QVector<int> { 0, 1, 2, 2, 3, 3, 4, 5, 6, 7 }
            << QVector<int> { 2, 4 } << 5 << QVector<int> { 3, 5 };
        // Picking in the opposite order changes nothing, not even the current row: it is the
        // lowest copy, not the copy of the row picked last.
        QTest::newRow("add line, rows 3 and 2")
            << add << QVector<int> { 3, 2 } << QVector<int> { 0, 1, 2, 2, 3, 3, 4, 5, 6, 7 }
            << QVector<int> { 2, 4 } << 5 << QVector<int> { 3, 5 };
        // Copies above push later rows down: row 1 stays at 1, row 4 goes to 5 after one copy, and
        // row 6 goes to 8 after two. Their copies are at 2, 6 and 9.
        QTest::newRow("add line, rows 6, 1 and 4")
            << add << QVector<int> { 6, 1, 4 } << QVector<int> { 0, 1, 1, 2, 3, 4, 4, 5, 6, 6, 7 }
            << QVector<int> { 1, 5, 8 } << 9 << QVector<int> { 2, 6, 9 };
        // Old row r ends at 2r with its copy at 2r + 1, so the last copy is at 15.
        QTest::newRow("add line, every row")
            << add << identity(8) << QVector<int> { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7 }
            << QVector<int> { 0, 2, 4, 6, 8, 10, 12, 14 } << 15 << QVector<int> { 1, 3, 5, 7, 9, 11, 13, 15 };
        QTest::newRow("delete, rows 2 and 5")
            << remove << QVector<int> { 2, 5 } << QVector<int> { 0, 1, 3, 4, 6, 7 } << unchecked << -1
            << QVector<int> {};
        // Row numbers shift as rows go. If row 2 were removed first and then whatever is at 5, old
        // row 6 would be lost instead of row 5; both picking orders have to end in the same table.
        QTest::newRow("delete, rows 5 and 2")
            << remove << QVector<int> { 5, 2 } << QVector<int> { 0, 1, 3, 4, 6, 7 } << unchecked << -1
            << QVector<int> {};
        QTest::newRow("delete, first row")
            << remove << QVector<int> { 0 } << QVector<int> { 1, 2, 3, 4, 5, 6, 7 } << unchecked << -1
            << QVector<int> {};
        QTest::newRow("delete, last row")
            << remove << QVector<int> { 7 } << QVector<int> { 0, 1, 2, 3, 4, 5, 6 } << unchecked << -1
            << QVector<int> {};
        QTest::newRow("delete, rows 4, 3 and 2")
            << remove << QVector<int> { 4, 3, 2 } << QVector<int> { 0, 1, 5, 6, 7 } << unchecked << -1
            << QVector<int> {};
        QTest::newRow("delete, rows 7, 0 and 4")
            << remove << QVector<int> { 7, 0, 4 } << QVector<int> { 1, 2, 3, 5, 6 } << unchecked << -1
            << QVector<int> {};
        // Leaves no rows at all, which is the case the column header checks at the end of the test
        // are meant for.
        QTest::newRow("delete, every row")
            << remove << identity(8) << QVector<int> {} << unchecked << -1 << QVector<int> {};
        // At the edge the command changes nothing: the order is the identity, no row counts as
        // written, and the row stays selected and current.
        QTest::newRow("move up, row 0 up stays")
            << up << QVector<int> { 0 } << identity(8) << QVector<int> { 0 } << 0 << movedRows(identity(8));
        QTest::newRow("move down, last row down stays")
            << down << QVector<int> { 7 } << identity(8) << QVector<int> { 7 } << 7 << movedRows(identity(8));
        QTest::newRow("move up, row 5 up")
            << up << QVector<int> { 5 } << QVector<int> { 0, 1, 2, 3, 5, 4, 6, 7 } << QVector<int> { 4 } << 4
            << movedRows(QVector<int> { 0, 1, 2, 3, 5, 4, 6, 7 });
        QTest::newRow("move down, row 5 down")
            << down << QVector<int> { 5 } << QVector<int> { 0, 1, 2, 3, 4, 6, 5, 7 } << QVector<int> { 6 }
            << 6 << movedRows(QVector<int> { 0, 1, 2, 3, 4, 6, 5, 7 });
        // The moved row has a type outside the five, so both exchanged rows must take the colour
        // for their text: the unknown one at row 2 and its former neighbour at row 3.
        QTest::newRow("move up, row of no chip type up")
            << up << QVector<int> { kUnknownRow } << QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 }
            << QVector<int> { 2 } << 2 << movedRows(QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 });
        QTest::newRow("move down, row of no chip type down")
            << down << QVector<int> { kUnknownRow } << QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 }
            << QVector<int> { 4 } << 4 << movedRows(QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 });
        QTest::newRow("move down, row above no chip type down")
            << down << QVector<int> { kUnknownRow - 1 } << QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 }
            << QVector<int> { 3 } << 3 << movedRows(QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 });
        QTest::newRow("move up, row below no chip type up")
            << up << QVector<int> { kUnknownRow + 1 } << QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 }
            << QVector<int> { 3 } << 3 << movedRows(QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 });
        QTest::newRow("move up, row 1 up to the top")
            << up << QVector<int> { 1 } << QVector<int> { 1, 0, 2, 3, 4, 5, 6, 7 } << QVector<int> { 0 } << 0
            << movedRows(QVector<int> { 1, 0, 2, 3, 4, 5, 6, 7 });
        QTest::newRow("move down, row 6 down to the bottom")
            << down << QVector<int> { 6 } << QVector<int> { 0, 1, 2, 3, 4, 5, 7, 6 } << QVector<int> { 7 }
            << 7 << movedRows(QVector<int> { 0, 1, 2, 3, 4, 5, 7, 6 });
        // A block moves by letting the row above it jump below: old row 1 goes from 1 to 4, and
        // rows 2 to 4 each go up by one. That makes rows 1 to 4 the written ones.
        QTest::newRow("move up, block of three up")
            << up << QVector<int> { 2, 3, 4 } << QVector<int> { 0, 2, 3, 4, 1, 5, 6, 7 }
            << QVector<int> { 1, 2, 3 } << 3 << movedRows(QVector<int> { 0, 2, 3, 4, 1, 5, 6, 7 });
        QTest::newRow("move down, block of three down")
            << down << QVector<int> { 2, 3, 4 } << QVector<int> { 0, 1, 5, 2, 3, 4, 6, 7 }
            << QVector<int> { 3, 4, 5 } << 5 << movedRows(QVector<int> { 0, 1, 5, 2, 3, 4, 6, 7 });
        // Same table and selection as when picked top down, but the current row differs. Row 2 was
        // picked last, so the current row follows it to 1 instead of following row 4 to 3.
        QTest::newRow("move up, block picked bottom up, up")
            << up << QVector<int> { 4, 3, 2 } << QVector<int> { 0, 2, 3, 4, 1, 5, 6, 7 }
            << QVector<int> { 1, 2, 3 } << 1 << movedRows(QVector<int> { 0, 2, 3, 4, 1, 5, 6, 7 });
        QTest::newRow("move down, block picked bottom up, down")
            << down << QVector<int> { 4, 3, 2 } << QVector<int> { 0, 1, 5, 2, 3, 4, 6, 7 }
            << QVector<int> { 3, 4, 5 } << 3 << movedRows(QVector<int> { 0, 1, 5, 2, 3, 4, 6, 7 });
        // Each block trades places with its own neighbour: row 0 goes under 1 and 2, row 4 goes
        // under 5 and 6. Row 3 lies between them and does not move.
        QTest::newRow("move up, two blocks up")
            << up << QVector<int> { 1, 2, 5, 6 } << QVector<int> { 1, 2, 0, 3, 5, 6, 4, 7 }
            << QVector<int> { 0, 1, 4, 5 } << 5 << movedRows(QVector<int> { 1, 2, 0, 3, 5, 6, 4, 7 });
        // The blocks are picked lower one first, which leaves row 2 current; it is followed to row
        // 3.
        QTest::newRow("move down, two blocks down")
            << down << QVector<int> { 5, 6, 1, 2 } << QVector<int> { 0, 3, 1, 2, 4, 7, 5, 6 }
            << QVector<int> { 2, 3, 6, 7 } << 3 << movedRows(QVector<int> { 0, 3, 1, 2, 4, 7, 5, 6 });
        // Only row 3 separates the blocks. Row 0 drops to row 2 and row 3 drops to row 4, so each
        // passes just the block below it, and the blocks stay one row apart.
        QTest::newRow("move up, blocks one row apart up")
            << up << QVector<int> { 1, 2, 4 } << QVector<int> { 1, 2, 0, 4, 3, 5, 6, 7 }
            << QVector<int> { 0, 1, 3 } << 3 << movedRows(QVector<int> { 1, 2, 0, 4, 3, 5, 6, 7 });
        // The mirror image: row 2 rises above row 1, and row 5 rises above rows 3 and 4.
        QTest::newRow("move down, blocks one row apart down")
            << down << QVector<int> { 1, 3, 4 } << QVector<int> { 0, 2, 1, 5, 3, 4, 6, 7 }
            << QVector<int> { 2, 4, 5 } << 5 << movedRows(QVector<int> { 0, 2, 1, 5, 3, 4, 6, 7 });
        // Rows 0 and 1 have nowhere to go and stay, yet this does not stop row 4 from moving to 3.
        // The gap between the blocks shrinks from two rows to one.
        QTest::newRow("move up, top block stays, other up")
            << up << QVector<int> { 0, 1, 4 } << QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 }
            << QVector<int> { 0, 1, 3 } << 3 << movedRows(QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 });
        QTest::newRow("move up, top block stays, current in it")
            << up << QVector<int> { 4, 1, 0 } << QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 }
            << QVector<int> { 0, 1, 3 } << 0 << movedRows(QVector<int> { 0, 1, 2, 4, 3, 5, 6, 7 });
        // Row 7 is current and belongs to the block that stays, so the current row stays too while
        // row 2 moves to 3.
        QTest::newRow("move down, bottom block stays, other down")
            << down << QVector<int> { 2, 6, 7 } << QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 }
            << QVector<int> { 3, 6, 7 } << 7 << movedRows(QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 });
        // The whole table is one block touching both edges, so neither direction can move it.
        QTest::newRow("move up, every row up")
            << up << identity(8) << identity(8) << identity(8) << 7 << movedRows(identity(8));
        QTest::newRow("move down, every row down")
            << down << identity(8) << identity(8) << identity(8) << 7 << movedRows(identity(8));
    }
    // Runs one case: select, trigger, then compare texts, reported changes, header, selection and
    // colours.
    void rowCommandRearrangesTheRows()
    {
        QFETCH(QString, command);
        QFETCH(QVector<int>, select);
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, selectedAfter);
        QFETCH(int, currentAfter);
        QFETCH(QVector<int>, written);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        const QVector<QStringList> before = tableTexts(m);
        QVector<QBrush> brushes;
        for (int r = 0; r < m->rowCount(); ++r)
            brushes.append(typeBrush(m, r));
        selectRows(v, select);
        // Made after the rows are selected and before the command, so that its difference() covers
        // just what the command did to the model.
        const ModelMirror mirror(m);

        action(w, command)->trigger();
        QCOMPARE(d.seen.size(), 1); // nothing after the Open dialog, not even at the edge
        QCOMPARE(tableTexts(m), arranged(before, order));
        QCOMPARE(m->rowCount(), order.size());
        QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
        QVERIFY2(headerProblem(v).isEmpty(), qPrintable(headerProblem(v)));
        // The single entry -1 means that the case makes no claim about the selection. It is no row
        // number, so it cannot be confused with an empty list, which would mean that nothing is
        // selected.
        if (selectedAfter != QVector<int> { -1 }) {
            QCOMPARE(selectedRows(v), selectedAfter);
            QCOMPARE(currentRow(v), currentAfter);
        }
        // The rows the command wrote get the strict colour check. The loop below applies the
        // looser one to all rows, because a row of unknown type that was only loaded may show no
        // brush.
        for (int r : written)
            QVERIFY2(editedColourProblem(m, r).isEmpty(), qPrintable(editedColourProblem(m, r)));
        for (int r = 0; r < m->rowCount(); ++r) {
            // Where nothing moved, every brush must be the one seen before. An Add line or Delete
            // lines order never matches here, because its length differs from the old row count.
            if (order == identity(before.size()))
                QCOMPARE(typeBrush(m, r), brushes.at(r));
            QVERIFY2(typeColourProblem(m, r).isEmpty(), qPrintable(typeColourProblem(m, r)));
        }
        // Column headers stay, even over an empty table.
        QCOMPARE(m->columnCount(), 13);
        QCOMPARE(v->horizontalHeader()->count(), 13);
        for (int c = 0; c < 13; ++c)
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), ChipFormat::columnLabels().at(c));
    }

    // A row counts when all of its cells are selected, in one piece or several; cells of other rows
    // beside it do not count.
    void deleteTakesOnlyWholeRowsOfAMixedSelection_data()
    {
        // The rectangles are built from two corner points, so right() and bottom() give back
        // exactly the last column and row, both included.
        QTest::addColumn<QVector<QRect>>("pieces"); // columns x, rows y
        QTest::addColumn<QVector<int>>("order");
        // Columns 0 to 6 and 7 to 12 together cover all 13 columns of row 2, so it counts as whole
        // although no single range holds it.
        QTest::newRow("row in two pieces")
            << QVector<QRect> { QRect(QPoint(0, 2), QPoint(6, 2)), QRect(QPoint(7, 2), QPoint(12, 2)) }
            << QVector<int> { 0, 1, 3, 4, 5, 6, 7 };
        // Rows 4 to 6 have columns 0 to 9, but columns 10 to 12 are added for rows 4 and 5 only.
        // Row 6 is three cells short and must survive.
        QTest::newRow("rows in column pieces, one short")
            << QVector<QRect> { QRect(QPoint(0, 4), QPoint(9, 6)), QRect(QPoint(10, 4), QPoint(12, 5)) }
            << QVector<int> { 0, 1, 2, 3, 6, 7 };
        // Only row 5 is whole. Rows 1, 6 and 7 have one selected cell each and must be kept.
        QTest::newRow("whole row beside single cells")
            << QVector<QRect> { QRect(QPoint(3, 1), QPoint(3, 1)), QRect(QPoint(0, 5), QPoint(12, 5)),
                                QRect(QPoint(12, 6), QPoint(12, 7)) }
            << QVector<int> { 0, 1, 2, 3, 4, 6, 7 };
    }
    void deleteTakesOnlyWholeRowsOfAMixedSelection()
    {
        QFETCH(QVector<QRect>, pieces);
        QFETCH(QVector<int>, order);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        const QVector<QStringList> before = tableTexts(m);
        // Select without Clear adds each piece to those before it; with ClearAndSelect only the
        // last one would remain.
        for (const QRect &p : pieces)
            v->selectionModel()->select(
                QItemSelection(m->index(p.top(), p.left()), m->index(p.bottom(), p.right())),
                QItemSelectionModel::Select);

        action(w, QStringLiteral("actionDelete_string"))->trigger();
        // One whole row is enough to go ahead: the loose cells beside it bring up no warning.
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(tableTexts(m), arranged(before, order));
        QVERIFY2(headerProblem(v).isEmpty(), qPrintable(headerProblem(v)));
    }

    void rowsPickedWithMouseKeepMovingWithKeys()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));

        // The plain click starts the selection at row 5, Shift extends it to row 6, and Ctrl adds
        // row 2 and makes it current.
        clickRowHeader(t.v, 5);
        clickRowHeader(t.v, 6, Qt::ShiftModifier);
        clickRowHeader(t.v, 2, Qt::ControlModifier);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE(selectedRows(t.v), (QVector<int> { 2, 5, 6 }));
        QCOMPARE(currentRow(t.v), 2);

        // The order is given against the table as opened, not against the step before, so each
        // entry can be checked on its own.
        struct Step {
            Qt::Key key;
            QVector<int> order;
            QVector<int> selected;
            int current;
        };
        // The downs do not simply undo the ups. The third Ctrl+Up moves only rows 5 and 6, since
        // row 2 is already at the top. After two downs row 2 is back at 2, but rows 5 and 6 are at
        // 4 and 5, one above where they began.
        const QVector<Step> steps = {
            { Qt::Key_Up, { 0, 2, 1, 3, 5, 6, 4, 7 }, { 1, 4, 5 }, 1 },
            { Qt::Key_Up, { 2, 0, 1, 5, 6, 3, 4, 7 }, { 0, 3, 4 }, 0 },
            // The top row stays; the other block goes on.
            { Qt::Key_Up, { 2, 0, 5, 6, 1, 3, 4, 7 }, { 0, 2, 3 }, 0 },
            { Qt::Key_Down, { 0, 2, 1, 5, 6, 3, 4, 7 }, { 1, 3, 4 }, 1 },
            { Qt::Key_Down, { 0, 1, 2, 3, 5, 6, 4, 7 }, { 2, 4, 5 }, 2 },
        };
        for (int i = 0; i < steps.size(); ++i) {
            const Step &s = steps.at(i);
            QTest::keyClick(t.v, s.key, Qt::ControlModifier);
            const QByteArray what = "after key press " + QByteArray::number(i + 1);
            // A plain comparison with a message is used because it can name the key press that
            // failed, which QCOMPARE would not.
            QVERIFY2(tableTexts(t.m) == arranged(t.opened, s.order), what.constData());
            QVERIFY2(selectedRows(t.v) == s.selected, what.constData());
            QVERIFY2(currentRow(t.v) == s.current, what.constData());
            QVERIFY2(headerProblem(t.v).isEmpty(), qPrintable(headerProblem(t.v)));
            for (int r = 0; r < t.m->rowCount(); ++r)
                QVERIFY2(typeColourProblem(t.m, r).isEmpty(), qPrintable(typeColourProblem(t.m, r)));
        }
        QCOMPARE(t.d.seen.size(), 1);
    }

    void shortcutsRunRowCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("selectedAfter");
        // Rows 3 and 4 picked with a click and a Shift-click on the row header.
        QTest::newRow("Del") << int(Qt::Key_Delete) << int(Qt::NoModifier)
                             << QVector<int> { 0, 1, 2, 5, 6, 7 } << QVector<int> {};
        // Both copies go under their own rows, which puts the originals at 3 and 5.
        QTest::newRow("Ins") << int(Qt::Key_Insert) << int(Qt::NoModifier)
                             << QVector<int> { 0, 1, 2, 3, 3, 4, 4, 5, 6, 7 } << QVector<int> { 3, 5 };
        // Row 2 jumps below the pair, which ends at 2 and 3.
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier)
                                 << QVector<int> { 0, 1, 3, 4, 2, 5, 6, 7 } << QVector<int> { 2, 3 };
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier)
                                   << QVector<int> { 0, 1, 2, 5, 3, 4, 6, 7 } << QVector<int> { 4, 5 };
    }
    void shortcutsRunRowCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, selectedAfter);
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        clickRowHeader(t.v, 3);
        clickRowHeader(t.v, 4, Qt::ShiftModifier);
        QCOMPARE(selectedRows(t.v), (QVector<int> { 3, 4 }));

        // Nothing here calls an action directly, so the command can only have run through the key
        // sent to the table.
        QTest::keyClick(t.v, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(t.d.seen.size(), 1);
        QCOMPARE(tableTexts(t.m), arranged(t.opened, order));
        QCOMPARE(selectedRows(t.v), selectedAfter);
        QVERIFY2(headerProblem(t.v).isEmpty(), qPrintable(headerProblem(t.v)));
    }

    // After Add line the current cell is the IC Name of the last copy, so that typing renames the
    // copy; the copied rows stay selected. Redo makes it current again.
    void addLineMakesTheCopysNameCurrent_data()
    {
        QTest::addColumn<QVector<int>>("clicked"); // row header clicks, Ctrl held after the first
        QTest::addColumn<int>("copy");
        QTest::addColumn<QVector<int>>("selectedAfter");
        // The row at 2 gets its copy at 3 and stays selected.
        QTest::newRow("one row") << QVector<int> { 2 } << 3 << QVector<int> { 2 };
        // Row 4 is pushed to 5 by the copy of row 1, so its own copy, the last one, is at 6.
        QTest::newRow("two rows") << QVector<int> { 1, 4 } << 6 << QVector<int> { 1, 5 };
        QTest::newRow("three rows, picked out of order")
            << QVector<int> { 6, 1, 4 } << 9 << QVector<int> { 1, 5, 8 };
    }
    void addLineMakesTheCopysNameCurrent()
    {
        QFETCH(QVector<int>, clicked);
        QFETCH(int, copy);
        QFETCH(QVector<int>, selectedAfter);
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        // The first click has no modifier and replaces any selection; the later ones add to it.
        for (int k = 0; k < clicked.size(); ++k)
            clickRowHeader(t.v, clicked.at(k), k == 0 ? Qt::NoModifier : Qt::ControlModifier);
        QTest::keyClick(t.v, Qt::Key_Insert);
        const QModelIndex name = t.m->index(copy, ChipFormat::ColName);
        QCOMPARE(t.v->currentIndex(), name);
        QCOMPARE(selectedRows(t.v), selectedAfter);
        // Redo inserts the copies anew, so the current cell has to be set again. The index kept in
        // name still compares equal, since the copy returns to the same row and column.
        t.w.undoStack()->undo();
        t.w.undoStack()->redo();
        QCOMPARE(t.v->currentIndex(), name);
        QCOMPARE(selectedRows(t.v), selectedAfter);
        // Typing starts the current cell's editor with the first key.
        QTest::keyClick(t.v, 'R');
        // A QPointer becomes null when the editor is destroyed, which is what the wait below looks
        // for.
        QPointer<QWidget> editor = openEditor(t.v);
        QVERIFY(editor);
        // The "R" that opened the editor is already in it, so only the rest is typed.
        QTest::keyClicks(editor, QStringLiteral("enamed"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view deletes a closed editor later, from the event loop, so this waits instead of
        // checking at once.
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
        QCOMPARE(t.m->text(copy, ChipFormat::ColName), QStringLiteral("Renamed"));
        // The last copy belongs to the lowest picked row, whatever the click order: for { 6, 1, 4
        // } that is row 6, found at row 8 with its copy at 9. Its name must not have changed along
        // with the copy's.
        const int original = *std::max_element(clicked.begin(), clicked.end());
        QCOMPARE(t.m->text(copy - 1, ChipFormat::ColName), t.opened.at(original).at(ChipFormat::ColName));
    }

    // Del with the current cell alone selected deletes nothing and says how to pick rows.
    void delOnACellSaysHowToSelectRows()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        t.v->selectionModel()->setCurrentIndex(t.m->index(2, ChipFormat::ColName),
                                               QItemSelectionModel::ClearAndSelect);
        // Arranged before the key press, since the warning blocks keyClick() until it is answered.
        t.d.press(QMessageBox::Ok);
        QTest::keyClick(t.v, Qt::Key_Delete);
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        QCOMPARE(t.d.seen.size(), 2);
        QCOMPARE(t.d.seen.last().title, QStringLiteral("Warning"));
        QCOMPARE(t.d.seen.last().text,
                 QStringLiteral("Select whole rows to delete them (click the row numbers)."));
        QCOMPARE(tableTexts(t.m), t.opened);
    }

    // The row numbers count from 0 through a run of different commands on the same table.
    // Add line keeps the rows it copied selected. When those would be more than 1,000 pieces, each
    // selected block is selected with its copies, so the selection stays in the pieces it had; its
    // undo selects the copied rows again.
    void addLineOfManyRowsKeepsTheSelectionInItsPieces_data()
    {
        QTest::addColumn<int>("step"); // every step-th row of the 2,400 is selected; 1: all at once
        QTest::addColumn<bool>("withCopies");
        // With a copy between each two originals, the originals alone would be 2,400 separate
        // pieces. Selecting them with their copies leaves one unbroken block.
        QTest::newRow("every row, one piece") << 1 << true;
        // 1,200 originals are over the limit of 1,000, so each is selected together with its copy
        // and the count stays at 1,200.
        QTest::newRow("every second row, 1,200 pieces") << 2 << true;
        // 800 pieces are within the limit, so the copies stay unselected.
        QTest::newRow("every third row, 800 pieces") << 3 << false;
    }
    void addLineOfManyRowsKeepsTheSelectionInItsPieces()
    {
        QFETCH(int, step);
        QFETCH(bool, withCopies);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, longPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        const QVector<QStringList> before = tableTexts(m);
        QVector<int> picked;
        QItemSelection pieces;
        // Each picked row becomes a range of its own; they are never adjacent here, as step is at
        // least 2 when ranges are built. For step 1 selectAll() makes the selection in place of
        // this loop.
        for (int r = 0; r < before.size(); r += step) {
            picked.append(r);
            if (step > 1)
                pieces.select(m->index(r, 0), m->index(r, m->columnCount() - 1));
        }
        if (step == 1)
            v->selectAll();
        else
            v->selectionModel()->select(pieces, QItemSelectionModel::ClearAndSelect);
        const int piecesBefore = v->selectionModel()->selection().size();
        const ModelMirror mirror(m);

        action(w, QStringLiteral("actionAdd_string"))->trigger();
        QCOMPARE(d.seen.size(), 1);
        QVector<int> order; // the old row at each row now
        QVector<int> originals;
        QVector<int> copies;
        // Walks the old rows and builds the expected table, with next pointing at the next picked
        // row. The size of order less one is the new row of what was just added. For step 3, row 0
        // gives original 0 and copy 1, rows 1 and 2 go to 2 and 3, and row 3 gives original 4 and
        // copy 5.
        for (int r = 0, next = 0; r < before.size(); ++r) {
            order.append(r);
            if (next < picked.size() && picked.at(next) == r) {
                originals.append(order.size() - 1);
                order.append(r);
                copies.append(order.size() - 1);
                ++next;
            }
        }
        QCOMPARE(tableTexts(m), arranged(before, order));
        QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
        QVector<int> expected = originals;
        if (withCopies) {
            expected += copies;
            // The copies were appended after all the originals, while selectedRows() returns rows
            // in ascending order.
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(selectedRows(v), expected);
        // Counts ranges, not rows: this is what tells a compact selection from one that has the
        // same rows in many more pieces.
        QCOMPARE(v->selectionModel()->selection().size(), withCopies ? piecesBefore : originals.size());
        QCOMPARE(v->currentIndex(), m->index(copies.last(), ChipFormat::ColName));

        action(w, QStringLiteral("actionUndo"))->trigger();
        QCOMPARE(tableTexts(m), before);
        QCOMPARE(selectedRows(v), picked);
        // Undo has to bring back the pieces as well as the rows.
        QCOMPARE(v->selectionModel()->selection().size(), piecesBefore);
        QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
    }

    // A window that showed one long table and then opened another file into the same model runs
    // every row command as a fresh window does: the same texts, Type colours, marks, problem count,
    // row heights and row numbers after the command, its Undo and its Redo, and announced so.
    void rowCommandsAfterASecondOpenDoAsInAFreshWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("step"); // every step-th row is selected
        QTest::newRow("Add line of every row") << "actionAdd_string" << 1;
        QTest::newRow("Add line of every 20th row") << "actionAdd_string" << 20;
        QTest::newRow("Delete lines of every row") << "actionDelete_string" << 1;
        QTest::newRow("Delete lines of every 20th row") << "actionDelete_string" << 20;
        QTest::newRow("Move up every 3rd row") << "actionMove_up" << 3;
    }
    void rowCommandsAfterASecondOpenDoAsInAFreshWindow()
    {
        QFETCH(QString, command);
        QFETCH(int, step);
        Dialogs d;
        MainWindow fresh;
        QVERIFY(open(fresh, d, markedPath));
        MainWindow again;
        QVERIFY(open(again, d, otherPath));
        // The first table must have marks of its own, or marks left over from it could not show up
        // in the comparison.
        QVERIFY(again.chipModel()->problemCount() > 0);
        // The first table's rows copied and the copies taken out again: the step is still held.
        view(again)->selectAll();
        action(again, QStringLiteral("actionAdd_string"))->trigger();
        action(again, QStringLiteral("actionUndo"))->trigger();
        // Shows that the undone step really is in the history when the second file is opened;
        // otherwise the test would not cover what becomes of it.
        QVERIFY(action(again, QStringLiteral("actionRedo"))->isEnabled());
        QVERIFY(open(again, d, markedPath));
        // Three Open dialogs, one for the fresh window and two for the other, and no further box.
        QCOMPARE(d.seen.size(), 3);

        // What the window shows of the table: the history, column widths, and for each row its
        // number, height, Type colour, and each cell's text and problem.
        auto shown = [](MainWindow &w) {
            const ChipTableModel *m = w.chipModel();
            const QHeaderView *rows = view(w)->verticalHeader();
            // The undo count and index are part of the comparison, so a step left from the first
            // table would make the two windows differ.
            QStringList cells { QString::number(m->problemCount()) + QLatin1Char(' ')
                                + QString::number(w.undoStack()->count()) + QLatin1Char(' ')
                                + QString::number(w.undoStack()->index()) };
            // The widths go into the first entry, which describes the whole table; the entries
            // after it stand for one row each.
            for (int c = 0; c < m->columnCount(); ++c)
                cells.first() += QLatin1Char(' ') + QString::number(view(w)->columnWidth(c));
            for (int r = 0; r < m->rowCount(); ++r) {
                QString line = rows->model()->headerData(r, Qt::Vertical).toString() + QLatin1Char(' ')
                    + QString::number(rows->sectionSize(r)) + QLatin1Char(' ')
                    + typeBrush(m, r).color().name() + QLatin1Char(' ');
                for (int c = 0; c < m->columnCount(); ++c)
                    line += m->text(r, c) + QLatin1Char('|') + m->cellProblemText(r, c) + QLatin1Char(';');
                cells.append(line);
            }
            return cells;
        };
        const QStringList opened = shown(fresh);
        QVERIFY(fresh.chipModel()->problemCount() > 0);
        // The windows must match before any command runs, or a later difference could not be put
        // down to the command.
        QCOMPARE(shown(again), opened);

        const ModelMirror freshMirror(fresh.chipModel());
        const ModelMirror againMirror(again.chipModel());
        // The order matters: Undo takes back the command just run, and Redo runs it again from the
        // history.
        for (const QString &name : { command, QStringLiteral("actionUndo"), QStringLiteral("actionRedo") }) {
            for (MainWindow *w : { &fresh, &again }) {
                // Rows are picked for the command only. Undo and Redo must work on what the
                // history holds and set the selection themselves, which is compared below.
                if (name == command) {
                    QVector<int> rows;
                    // With step 20, the 600 rows give 30 picked ones, from 0 to 580.
                    for (int r = 0; r < w->chipModel()->rowCount(); r += step)
                        rows.append(r);
                    selectRows(view(*w), rows);
                }
                action(*w, name)->trigger();
            }
            QVERIFY2(shown(again) == shown(fresh), qPrintable(name));
            QVERIFY2(againMirror.difference().isEmpty(), qPrintable(againMirror.difference()));
            QCOMPARE(selectedRows(view(again)), selectedRows(view(fresh)));
            QCOMPARE(currentRow(view(again)), currentRow(view(fresh)));
        }
        // Two windows in which nothing happened would also agree, so the end state has to differ
        // from the opened one.
        QVERIFY(shown(again) != opened);
        QVERIFY2(freshMirror.difference().isEmpty(), qPrintable(freshMirror.difference()));
        QCOMPARE(d.seen.size(), 3);
    }

    void rowNumbersCountFromZeroAfterEveryCommand()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        // Each step works on the table left by the one before, and the row numbers are those of
        // that moment. From 8 rows the counts go 8 + 2 = 10, 10 - 1 = 9, 9 after a move, 9 + 1 =
        // 10, 10 - 3 = 7, and 7 after the last move. Row 8 in the fourth step is the last row
        // then.
        const struct {
            const char *action;
            QVector<int> rows;
            int count;
        } steps[] = {
            { "actionAdd_string", { 1, 6 }, 10 },      { "actionDelete_string", { 0 }, 9 },
            { "actionMove_down", { 0, 4 }, 9 },        { "actionAdd_string", { 8 }, 10 },
            { "actionDelete_string", { 2, 3, 9 }, 7 }, { "actionMove_up", { 6 }, 7 },
        };
        for (const auto &s : steps) {
            selectRows(v, s.rows);
            action(w, QLatin1String(s.action))->trigger();
            QVERIFY2(m->rowCount() == s.count, s.action);
            QVERIFY2(headerProblem(v).isEmpty(),
                     qPrintable(QLatin1String(s.action) + QLatin1String(": ") + headerProblem(v)));
        }
        QCOMPARE(d.seen.size(), 1);
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestRows)
#include "tst_gui_rows.moc"
