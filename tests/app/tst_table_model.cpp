// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table model's row steps under Qt's model tester: each step, its undo and its redo keep
// every persistent index on its cell's data, announce every change so that a copy following the
// signals alone stays equal to the model, and carry the cells' check marks with their rows.
#include "chip_diff.h"
#include "chip_key.h"
#include "commands/table_commands.h"
#include "held_cells.h"
#include "model_mirror.h"
#include "table/chip_table_model.h"
#include "table/type_colour.h"
#include "test_data.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;

namespace {

constexpr int kRows = 8;

// Eight chips (or more), rows 2 and 5 with cells not in their field's form, so that marks have to
// travel.
QVector<chip_data> fixture(int count = kRows)
{
    QVector<chip_data> rows = TestData::generatedChips(count);
    rows[2].chipJedecID = QStringLiteral("0xZZ");
    rows[5].chipSize = QStringLiteral("lots");
    rows[5].delay = QStringLiteral("-3");
    // No manufacturer, no name: marks of the key that move and go with their rows.
    rows[3].chipManuf = QString();
    rows[6].chipName = QStringLiteral(" ");
    return rows;
}

QVector<QStringList> tableTexts(const ChipTableModel &m)
{
    QVector<QStringList> rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows.append(m.rowData(r).toColumns());
    return rows;
}

// Empty when every cell's mark and the problem count are what a fresh check of the texts gives.
QString markProblem(const ChipTableModel &m)
{
    int count = 0;
    QVector<chip_data> rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows.append(m.rowData(r));
    const QVector<ChipKey::TableProblem> keyProblems = ChipKey::keyProblems(rows);
    for (int r = 0; r < m.rowCount(); ++r) {
        QVector<bool> expected(m.columnCount(), false);
        for (const CellProblem &p : checkProblems(m.rowData(r)))
            expected[p.column] = true;
        // A copy of a row, or a row taken from it, is the same chip as the row it came from.
        for (const ChipKey::TableProblem &p : keyProblems)
            if (p.row == r)
                expected[p.problem.column] = true;
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.cellHasProblem(r, c) != expected.at(c))
                return QStringLiteral("cell %1:%2 is %3marked")
                    .arg(r)
                    .arg(c)
                    .arg(expected.at(c) ? "not " : "");
            count += expected.at(c) ? 1 : 0;
        }
    }
    if (m.problemCount() != count)
        return QStringLiteral("%1 problems counted, %2 marked").arg(m.problemCount()).arg(count);
    return QString();
}

QStringList newRowTexts(int i)
{
    chip_data c = TestData::generatedChips(i + 1).at(i);
    c.chipName = QStringLiteral("NEW%1").arg(i);
    if (i == 1)
        c.chipJedecID = QStringLiteral("bad"); // a new row with a problem
    return c.toColumns();
}

// AddLine copies the rows as a step made of new items does; CopiesBelow as Add line does, the
// copies taking their rows' marks along.
enum Kind { Delete, AddLine, MoveUp, MoveDown, Insert, CopiesBelow };

// Pushes the step of this kind as the window builds it: rows are the selected rows, or for
// Insert the final places of the given new rows.
void pushStep(int kind, const QVector<int> &rows, const QVector<RowItems> &newRows, ChipTableModel *model,
              QItemSelectionModel *selection, QUndoStack *stack)
{
    switch (kind) {
    case Delete:
        stack->push(new RemoveRowsCommand(QStringLiteral("Delete lines"), model, selection, rows));
        break;
    case AddLine: {
        QVector<int> positions;
        QVector<int> originals;
        QVector<RowItems> copies;
        for (int i = 0; i < rows.size(); ++i) {
            positions.append(rows.at(i) + i + 1);
            originals.append(rows.at(i) + i);
            copies.append(model->cloneRow(rows.at(i)));
        }
        stack->push(new InsertRowsCommand(QStringLiteral("Add line"), model, selection, positions, copies,
                                          originals, rows));
        break;
    }
    case MoveUp:
    case MoveDown: {
        // Blocks of adjacent rows; one already at the edge it moves to stays.
        const int delta = kind == MoveUp ? -1 : +1;
        QVector<QPair<int, int>> blocks;
        for (int i = 0; i < rows.size();) {
            int j = i;
            while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
                ++j;
            if ((delta < 0 && rows.at(i) > 0) || (delta > 0 && rows.at(j) < model->rowCount() - 1))
                blocks.append(qMakePair(rows.at(i), rows.at(j)));
            i = j + 1;
        }
        stack->push(
            new MoveRowsCommand(QStringLiteral("Move"), model, selection, blocks, delta, rows, rows.last()));
        break;
    }
    case Insert:
        stack->push(
            new InsertRowsCommand(QStringLiteral("Paste"), model, selection, rows, newRows, rows, {}));
        break;
    case CopiesBelow:
        stack->push(InsertRowsCommand::copiesBelow(QStringLiteral("Add line"), model, selection, rows));
        break;
    }
}

// One step of a run on the table: a row step (rows as pushStep takes them), an edit of one
// cell's text, Undo, or a new table of other rows.
struct Op {
    enum What { Step, Edit, Undo, Redo, NewTable } what;
    int kind = 0;
    QVector<int> rows;
    int column = 0;
    QString text;
};
using Ops = QVector<Op>;
Op step(int kind, const QVector<int> &rows)
{
    return { Op::Step, kind, rows, 0, QString() };
}
Op edit(int row, int column, const QString &text)
{
    return { Op::Edit, 0, { row }, column, text };
}
const Op undo { Op::Undo, 0, {}, 0, QString() };
const Op redo { Op::Redo, 0, {}, 0, QString() };
const Op newTable { Op::NewTable, 0, {}, 0, QString() };

} // namespace

Q_DECLARE_METATYPE(Ops)

class TestTableModel : public QObject {
    Q_OBJECT

private:
    // The step of this kind on a fixture of tableRows rows, its undo and its redo.
    void checkStep(int tableRows, int kind, const QVector<int> &rows, const QVector<int> &order,
                   const QVector<int> &selected)
    {
        ChipTableModel model;
        model.loadRows(fixture(tableRows));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const ModelMirror mirror(&model);
        QItemSelectionModel selection(&model);
        QUndoStack stack;
        const QVector<QStringList> before = tableTexts(model);
        QVERIFY2(markProblem(model).isEmpty(), qPrintable(markProblem(model)));
        QVERIFY(model.problemCount() > 0);

        // The table the step gives: old rows rearranged; a new row is the copy of the row above it
        // (Add line) or the next of the given rows.
        QVector<QStringList> after;
        QVector<RowItems> newRows;
        for (int i = 0; i < order.size(); ++i) {
            if (order.at(i) >= 0) {
                after.append(before.at(order.at(i)));
            } else if (kind == AddLine || kind == CopiesBelow) {
                after.append(after.last());
            } else {
                after.append(newRowTexts(newRows.size()));
                newRows.append(ChipTableModel::makeRow(after.last()));
            }
        }
        // Where each old row goes, and where each row of the stepped table goes back on undo.
        QVector<int> rowAfter;
        QVector<int> rowBack;
        rowMoves(order, tableRows, &rowAfter, &rowBack);

        // The step, its undo and its redo, each with an index held on every cell before it.
        for (int round = 0; round < 3; ++round) {
            const QVector<HeldCell> held = holdEveryCell(model);
            if (round == 0)
                pushStep(kind, rows, newRows, &model, &selection, &stack);
            else if (round == 1)
                stack.undo();
            else
                stack.redo();
            const bool undone = round == 1;
            QCOMPARE(tableTexts(model), undone ? before : after);
            QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
            QVERIFY2(markProblem(model).isEmpty(), qPrintable(markProblem(model)));
            const QString problem = heldCellProblem(held, undone ? rowBack : rowAfter);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVector<int> selectedNow;
            for (const QModelIndex &i : selection.selectedRows())
                selectedNow.append(i.row());
            std::sort(selectedNow.begin(), selectedNow.end());
            if (!undone)
                QCOMPARE(selectedNow, selected);
            if (model.rowCount() > 0)
                QVERIFY(selection.currentIndex().isValid());
        }
    }

private slots:
    // rows: the selected rows (Delete, Add line, moves) or the final places of new rows (Insert,
    // as import and paste make them); order: the old row at each row after the step, -1 for a new
    // row; selected: the rows selected after the step.
    void everyRowStepKeepsEachCellsIndexOnItsData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("rows");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("selected");
        QTest::newRow("delete rows 2 and 5")
            << int(Delete) << QVector<int> { 2, 5 } << QVector<int> { 0, 1, 3, 4, 6, 7 } << QVector<int> {};
        QTest::newRow("delete the first row")
            << int(Delete) << QVector<int> { 0 } << QVector<int> { 1, 2, 3, 4, 5, 6, 7 } << QVector<int> {};
        QTest::newRow("delete the last two rows")
            << int(Delete) << QVector<int> { 6, 7 } << QVector<int> { 0, 1, 2, 3, 4, 5 } << QVector<int> {};
        QTest::newRow("delete every row")
            << int(Delete) << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7 } << QVector<int> {} << QVector<int> {};
        QTest::newRow("add line below rows 1 and 5")
            << int(AddLine) << QVector<int> { 1, 5 } << QVector<int> { 0, 1, -1, 2, 3, 4, 5, -1, 6, 7 }
            << QVector<int> { 1, 6 };
        QTest::newRow("add line below the last row")
            << int(AddLine) << QVector<int> { 7 } << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7, -1 }
            << QVector<int> { 7 };
        QTest::newRow("add line below every row")
            << int(AddLine) << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }
            << QVector<int> { 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1 }
            << QVector<int> { 0, 2, 4, 6, 8, 10, 12, 14 };
        QTest::newRow("copies below rows 1 and 5, marks along")
            << int(CopiesBelow) << QVector<int> { 1, 5 } << QVector<int> { 0, 1, -1, 2, 3, 4, 5, -1, 6, 7 }
            << QVector<int> { 1, 6 };
        QTest::newRow("copies below rows 2, 3 and 6, marks along")
            << int(CopiesBelow) << QVector<int> { 2, 3, 6 }
            << QVector<int> { 0, 1, 2, -1, 3, -1, 4, 5, 6, -1, 7 } << QVector<int> { 2, 4, 8 };
        QTest::newRow("move rows 2 to 4 up")
            << int(MoveUp) << QVector<int> { 2, 3, 4 } << QVector<int> { 0, 2, 3, 4, 1, 5, 6, 7 }
            << QVector<int> { 1, 2, 3 };
        QTest::newRow("move two blocks up")
            << int(MoveUp) << QVector<int> { 1, 4, 5 } << QVector<int> { 1, 0, 2, 4, 5, 3, 6, 7 }
            << QVector<int> { 0, 3, 4 };
        QTest::newRow("move the top block up, which stays, and row 3 up")
            << int(MoveUp) << QVector<int> { 0, 1, 3 } << QVector<int> { 0, 1, 3, 2, 4, 5, 6, 7 }
            << QVector<int> { 0, 1, 2 };
        QTest::newRow("move row 5 down") << int(MoveDown) << QVector<int> { 5 }
                                         << QVector<int> { 0, 1, 2, 3, 4, 6, 5, 7 } << QVector<int> { 6 };
        QTest::newRow("move rows 0 and 3 to 4 down")
            << int(MoveDown) << QVector<int> { 0, 3, 4 } << QVector<int> { 1, 0, 2, 5, 3, 4, 6, 7 }
            << QVector<int> { 1, 4, 5 };
        QTest::newRow("import appends three rows")
            << int(Insert) << QVector<int> { 8, 9, 10 } << QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1 }
            << QVector<int> { 8, 9, 10 };
        QTest::newRow("paste two rows below row 3")
            << int(Insert) << QVector<int> { 4, 5 } << QVector<int> { 0, 1, 2, 3, -1, -1, 4, 5, 6, 7 }
            << QVector<int> { 4, 5 };
        QTest::newRow("paste one row at the top")
            << int(Insert) << QVector<int> { 0 } << QVector<int> { -1, 0, 1, 2, 3, 4, 5, 6, 7 }
            << QVector<int> { 0 };
    }
    void everyRowStepKeepsEachCellsIndexOnItsData()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, rows);
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, selected);
        checkStep(kRows, kind, rows, order, selected);
    }

    // Rows that go in or out as a few blocks go where they are; as many pieces, through one
    // rearrangement of the table. Both keep every promise of the steps above.
    void stepsOfManyPiecesKeepEachCellsIndexOnItsData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("rows");
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QVector<int>>("selected");
        const int n = 24;
        QVector<int> all;
        QVector<int> copied;
        QVector<int> originals;
        QVector<int> everyOther;
        QVector<int> kept;
        for (int r = 0; r < n; ++r) {
            all.append(r);
            copied << r << -1;
            originals.append(2 * r);
            if (r % 2)
                everyOther.append(r);
            else
                kept.append(r);
        }
        QTest::newRow("add line below every one of 24 rows") << int(AddLine) << all << copied << originals;
        QTest::newRow("copies below every one of 24 rows, marks along")
            << int(CopiesBelow) << all << copied << originals;
        QTest::newRow("delete every other of 24 rows")
            << int(Delete) << everyOther << kept << QVector<int> {};
        QVector<int> places;
        QVector<int> pasted;
        for (int r = 0, next = 0; r < n; ++r) {
            if (r % 2 == 0) {
                places.append(pasted.size());
                pasted.append(-1);
            }
            pasted.append(next++);
        }
        QTest::newRow("new rows at twelve places among 24") << int(Insert) << places << pasted << places;
    }
    void stepsOfManyPiecesKeepEachCellsIndexOnItsData()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, rows);
        QFETCH(QVector<int>, order);
        QFETCH(QVector<int>, selected);
        checkStep(24, kind, rows, order, selected);
    }

    // The rows that come in with a key the table holds are counted as the comparison of the table
    // with them pairs them: a key the table holds once pairs one row of it, blanks around a text
    // are no part of the key, and rows of no name are of one key.
    void rowsOfKnownKeysAreThoseTheComparisonPairs_data()
    {
        QTest::addColumn<QVector<int>>("from"); // each incoming row: the table's row it copies, or -1
        QTest::addColumn<bool>("blanks"); // blanks around the copies' names
        QTest::newRow("none known") << QVector<int> { -1, -1 } << false;
        QTest::newRow("two known, one new") << QVector<int> { 3, -1, 7 } << false;
        QTest::newRow("a row twice, held once") << QVector<int> { 4, 4, 4 } << false;
        QTest::newRow("a chip the table holds twice, three times") << QVector<int> { 8, 8, 8 } << false;
        QTest::newRow("names with blanks around") << QVector<int> { 0, 1 } << true;
        QTest::newRow("a row of a blank name") << QVector<int> { 6, 6 } << false;
    }
    void rowsOfKnownKeysAreThoseTheComparisonPairs()
    {
        QFETCH(QVector<int>, from);
        QFETCH(bool, blanks);
        QVector<chip_data> table = fixture(10);
        table[9] = table.at(8); // one chip twice
        ChipTableModel model;
        model.loadRows(table);
        QVector<chip_data> incoming;
        QVector<QStringList> texts;
        for (int i = 0; i < from.size(); ++i) {
            chip_data c = from.at(i) >= 0 ? table.at(from.at(i)) : TestData::generatedChips(40 + i).last();
            if (blanks)
                c.chipName = QStringLiteral("  ") + c.chipName + QLatin1Char(' ');
            incoming.append(c);
            texts.append(c.toColumns());
        }
        const ChipDiff::Comparison c = ChipDiff::compare(table, incoming);
        QCOMPARE(model.rowsOfKnownKeys(texts), incoming.size() - c.added);
    }

    // A long table is built in blocks by several threads: every row holds its own texts, Type
    // colour and marks, whichever block it was in, and chips twice are found across the blocks.
    void aLongTableComesInWithEveryTextColourAndMark()
    {
        QVector<chip_data> rows = TestData::generatedChips(10000);
        rows[5].chipJedecID = QStringLiteral("0xZZ");
        rows[4100].chipSize = QStringLiteral("lots");
        rows[9998].delay = QStringLiteral("-3");
        rows[6000].chipManuf.clear();
        rows[9999] = rows.at(2);
        rows[8200] = rows.at(4097);
        rows[7000].chipTypeTxt = QStringLiteral("XX_UNKNOWN");
        ChipTableModel model;
        model.loadRows(TestData::generatedChips(3));
        model.loadRows(rows);
        QCOMPARE(model.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QVERIFY2(model.rowData(r) == rows.at(r), qPrintable(QString::number(r)));
            const QBrush *brush = typeBrush(rows.at(r).chipTypeTxt, OtherTypeText::NoBackground);
            const QVariant shown = model.index(r, ColType).data(Qt::BackgroundRole);
            QVERIFY2(brush ? shown.value<QBrush>() == *brush : !shown.isValid(),
                     qPrintable(QString::number(r)));
        }
        QVERIFY2(markProblem(model).isEmpty(), qPrintable(markProblem(model)));
        QCOMPARE(model.sameChipRow(9999), 2);
        QCOMPARE(model.sameChipRow(8200), 4097);
        QVERIFY(model.cellHasProblem(4100, ColSize));
    }

    // Which rows are the same chip, and which have no manufacturer or name, follows every change
    // of a key cell and every row that moves, is copied, goes or comes back, also into another
    // table: after each step the marks are what a fresh check of the texts gives.
    void keyMarksFollowEveryChange_data()
    {
        QTest::addColumn<Ops>("ops");
        QTest::newRow("a copy renamed apart, then back")
            << Ops { step(CopiesBelow, { 2 }), edit(3, ColName, QStringLiteral("OTHER")), undo };
        QTest::newRow("a copy moved above its row")
            << Ops { step(CopiesBelow, { 4 }), step(MoveUp, { 5 }), undo, step(MoveUp, { 4, 5 }) };
        QTest::newRow("the earlier of two same chips deleted")
            << Ops { step(CopiesBelow, { 0, 7 }), step(Delete, { 0 }), step(Delete, { 7 }), undo, undo };
        QTest::newRow("a name edited to another row's, then its type")
            << Ops { edit(6, ColName, QStringLiteral("PART1-")),
                     edit(6, ColManuf, QStringLiteral("Macronix")), edit(6, ColType, chipTypes().at(0)),
                     edit(1, ColType, chipTypes().at(0)), undo };
        QTest::newRow("rows taken out come back into a new table")
            << Ops { step(Delete, { 1, 4 }), newTable, undo, step(CopiesBelow, { 0 }) };
        QTest::newRow("copies taken out come back into a new table")
            << Ops { step(CopiesBelow, { 1, 3 }), undo, newTable, redo };
    }
    void keyMarksFollowEveryChange()
    {
        QFETCH(Ops, ops);
        ChipTableModel model;
        model.loadRows(fixture());
        const ModelMirror mirror(&model);
        QItemSelectionModel selection(&model);
        QUndoStack stack;
        // The other table holds the chips of rows 1 and 4 of the first one, and none of 0 and 3.
        QVector<chip_data> other = TestData::generatedChips(12).mid(4);
        other[2] = fixture().at(1);
        other[6] = fixture().at(4);
        bool sameChips = false;
        for (const Op &op : ops) {
            switch (op.what) {
            case Op::Step:
                pushStep(op.kind, op.rows, {}, &model, &selection, &stack);
                break;
            case Op::Edit:
                stack.push(new CellEditCommand(&model, &selection, model.index(op.rows.first(), op.column),
                                               model.text(op.rows.first(), op.column), op.text));
                break;
            // A step held across a new table is put back here by hand; the window clears its history.
            case Op::Undo:
                stack.undo();
                break;
            case Op::Redo:
                stack.redo();
                break;
            case Op::NewTable:
                model.loadRows(other);
                break;
            }
            QVERIFY2(markProblem(model).isEmpty(), qPrintable(markProblem(model)));
            QVERIFY2(mirror.difference().isEmpty(), qPrintable(mirror.difference()));
            for (int r = 0; r < model.rowCount(); ++r)
                sameChips = sameChips || model.sameChipRow(r) >= 0;
        }
        // Every run has two rows of one chip at some step.
        QVERIFY(sameChips);
    }
};

#include "tst_table_model.moc"

QTEST_MAIN(TestTableModel)
