// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as git's merge tool: the three-way result shown as a table of MERGED, the Conflicts
// group of the dock and the frames of its cells, each conflict resolved by each kind of choice as
// one undo step, Save writing MERGED, and the exit status that tells git whether it was saved; the
// watch on MERGED, which tells only of another program's change of its bytes; also the real program
// started as git mergetool starts it.
#include "chip_format.h"
#include "chip_merge3.h"
#include "dialog_helper.h"
#include "document/chip_document.h"
#include "document/disk_change_bar.h"
#include "document/file_watch.h"
#include "mergetool/merge_tool.h"
#include "program_driver.h"
#include "table/cell_marks.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

using namespace ChipFormat;
using namespace ViewHelper;

namespace {

// Twelve chips; ours and theirs change one cell of rows 2, 4, 6 and 8 each to another text, ours
// changes row 9 that theirs deletes, theirs changes row 10 that ours deletes, and theirs adds a
// chip after row 0.
struct Sides {
    QVector<chip_data> base = TestData::generatedChips(12);
    QVector<chip_data> ours = base;
    QVector<chip_data> theirs = base;
    chip_data added;

    Sides()
    {
        ours[2].delay = QStringLiteral("10");
        theirs[2].delay = QStringLiteral("20");
        ours[4].chipVCC = QStringLiteral("3.3 V");
        theirs[4].chipVCC = QStringLiteral("5.0 V");
        ours[6].chipJedecID = QStringLiteral("0xEF4099");
        theirs[6].chipJedecID = QStringLiteral("0xEF4098");
        ours[8].blockSize = QStringLiteral("512");
        theirs[8].blockSize = QStringLiteral("1024");
        ours[9].chipSize = QStringLiteral("2 M");
        theirs.remove(9);
        theirs[9].delay = QStringLiteral("99"); // base row 10
        ours.remove(10);
        added = base.at(0);
        added.chipName = QStringLiteral("THEIRS-NEW");
        theirs.insert(1, added);
    }
};

QVector<chip_data> tableOf(MainWindow &w)
{
    QVector<chip_data> rows;
    for (int r = 0; r < w.chipModel()->rowCount(); ++r)
        rows.append(w.chipModel()->rowData(r));
    return rows;
}

QTreeWidgetItem *conflictGroup(MainWindow &w)
{
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    return list && list->topLevelItemCount() > 0 ? list->topLevelItem(0) : nullptr;
}

QStringList conflictLines(MainWindow &w)
{
    QStringList lines;
    QTreeWidgetItem *group = conflictGroup(w);
    for (int i = 0; group && i < group->childCount(); ++i)
        lines << group->child(i)->text(0);
    return lines;
}

// Picks a conflict in the dock's list, as a click on its line does, and presses a button of the
// panel under it; true when both were there to use.
bool choose(MainWindow &w, int conflict, const char *button, const QString &typed = QString())
{
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("compareList"));
    QTreeWidgetItem *group = conflictGroup(w);
    if (!list || !group || conflict >= group->childCount())
        return false;
    list->setCurrentItem(group->child(conflict));
    if (!typed.isEmpty())
        w.findChild<QLineEdit *>(QStringLiteral("typedText"))->setText(typed);
    auto *b = w.findChild<QPushButton *>(QLatin1String(button));
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

// The columns framed in a row, as the table's cells say.
quint16 framed(MainWindow &w, int row)
{
    quint16 columns = 0;
    for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
        if (w.chipModel()->index(row, c).data(CellMarks::FrameRole).toBool())
            columns |= quint16(1u << c);
    }
    return columns;
}

} // namespace

class TestMergeTool : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_base, m_local, m_remote, m_merged;

    void writeSides(const Sides &s)
    {
        m_base = TestData::writeFile(m_dir, QStringLiteral("BASE.Dat"), encodeDatabase(s.base));
        m_local = TestData::writeFile(m_dir, QStringLiteral("LOCAL.Dat"), encodeDatabase(s.ours));
        m_remote = TestData::writeFile(m_dir, QStringLiteral("REMOTE.Dat"), encodeDatabase(s.theirs));
        // What git's merge driver left there: ours' texts.
        m_merged = TestData::writeFile(m_dir, QStringLiteral("chips.Dat"), encodeDatabase(s.ours));
    }

private slots:
    void init() { TestSettings::clear(); }

    void theMergeOpensAsAnUnsavedTableOfMergedWithItsConflictsListedAndFramed()
    {
        const Sides s;
        writeSides(s);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        QVERIFY(tool->start(m_base, m_local, m_remote, m_merged));

        const ChipMerge3::Result expected = ChipMerge3::merge3(s.base, s.ours, s.theirs);
        QCOMPARE(tableOf(w), expected.rows);
        QCOMPARE(w.document()->fileName(), m_merged);
        QVERIFY(w.isModified());
        QVERIFY(w.isWindowModified());
        QCOMPARE(w.undoStack()->count(), 0);
        QCOMPARE(tool->exitStatus(), 1);

        QTreeWidgetItem *group = conflictGroup(w);
        QVERIFY(group);
        QCOMPARE(group->text(0), QStringLiteral("Conflicts (6)"));
        QStringList lines;
        for (const ChipMerge3::Conflict &c : expected.conflicts)
            lines << ChipMerge3::conflictLine(c, s.base, s.ours, s.theirs);
        QCOMPARE(conflictLines(w), lines);
        QCOMPARE(lines.at(0),
                 QStringLiteral("! ROW 3: Delay: base \"%1\", ours \"10\", theirs \"20\"")
                     .arg(s.base.at(2).delay));
        QVERIFY(lines.at(4).startsWith(QLatin1String("! ROW 10: changed in ours, deleted in theirs: ")));
        QVERIFY(lines.at(5).startsWith(QLatin1String("! ROW -: deleted in ours, changed in theirs: ")));
        QVERIFY(w.findChild<QDockWidget *>(QStringLiteral("compareDock"))->isVisible());

        // Each conflicting cell is framed, the rows of a row's conflict whole; nothing else.
        QCOMPARE(framed(w, 3), quint16(1u << ColDelay));
        QCOMPARE(framed(w, 5), quint16(1u << ColVcc));
        QCOMPARE(framed(w, 7), quint16(1u << ColJedec));
        QCOMPARE(framed(w, 9), quint16(1u << ColBlockSize));
        QCOMPARE(framed(w, 10), quint16((1u << ColumnCount) - 1));
        QCOMPARE(framed(w, 0), quint16(0));
        QCOMPARE(framed(w, 1), quint16(0));
    }

    void eachConflictIsResolvedByEachKindOfChoiceAsOneStepAndSaveWritesMerged()
    {
        const Sides s;
        writeSides(s);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        QVERIFY(tool->start(m_base, m_local, m_remote, m_merged));
        const QVector<chip_data> merged = tableOf(w);

        QVERIFY(choose(w, 0, "takeTheirsButton"));
        QCOMPARE(w.undoStack()->count(), 1);
        QCOMPARE(w.chipModel()->text(3, ColDelay), QStringLiteral("20"));
        QCOMPARE(framed(w, 3), quint16(0));
        QVERIFY2(conflictLines(w).at(0).endsWith(QLatin1String(" (resolved: theirs)")),
                 qPrintable(conflictLines(w).at(0)));

        QVERIFY(choose(w, 1, "takeBaseButton"));
        QCOMPARE(w.undoStack()->count(), 2);
        QCOMPARE(w.chipModel()->text(5, ColVcc), s.base.at(4).chipVCC);

        QVERIFY(choose(w, 2, "useTypedButton", QStringLiteral("0xEF4097")));
        QCOMPARE(w.undoStack()->count(), 3);
        QCOMPARE(w.chipModel()->text(7, ColJedec), QStringLiteral("0xEF4097"));

        QVERIFY(choose(w, 3, "takeOursButton"));
        QCOMPARE(w.undoStack()->count(), 4);
        QCOMPARE(w.chipModel()->text(9, ColBlockSize), QStringLiteral("512"));
        QCOMPARE(framed(w, 9), quint16(0));

        // Theirs deleted the row ours changed: taking theirs deletes it.
        QVERIFY(choose(w, 4, "takeTheirsButton"));
        QCOMPARE(w.undoStack()->count(), 5);
        QCOMPARE(w.chipModel()->rowCount(), merged.size() - 1);
        QVERIFY(
            conflictLines(w).at(4).startsWith(QLatin1String("! ROW -: changed in ours, deleted in theirs")));

        // Ours deleted the row theirs changed: taking theirs puts theirs' row after the row that
        // comes before it in theirs.
        QVERIFY(choose(w, 5, "takeTheirsButton"));
        QCOMPARE(w.undoStack()->count(), 6);
        QCOMPARE(w.chipModel()->rowData(10), s.theirs.at(10));
        QVERIFY(
            conflictLines(w).at(5).startsWith(QLatin1String("! ROW 10: deleted in ours, changed in theirs")));
        QCOMPARE(tool->unresolvedCount(), 0);

        QVector<chip_data> expected = merged;
        expected[3].delay = QStringLiteral("20");
        expected[5].chipVCC = s.base.at(4).chipVCC;
        expected[7].chipJedecID = QStringLiteral("0xEF4097");
        expected[10] = s.theirs.at(10);
        QCOMPARE(tableOf(w), expected);

        // Every choice is one step: undone one by one back to the merge's result, and redone.
        for (int i = 0; i < 6; ++i)
            w.undoStack()->undo();
        QCOMPARE(tableOf(w), merged);
        QCOMPARE(tool->unresolvedCount(), 6);
        QCOMPARE(framed(w, 10), quint16((1u << ColumnCount) - 1));
        for (int i = 0; i < 6; ++i)
            w.undoStack()->redo();
        QCOMPARE(tableOf(w), expected);
        QCOMPARE(tool->unresolvedCount(), 0);

        // Save writes MERGED, the file git named, without asking where.
        QCOMPARE(tool->exitStatus(), 1);
        Dialogs d;
        action(w, "actionSave")->trigger();
        QVERIFY2(d.seen.isEmpty(), qPrintable(d.seen.isEmpty() ? QString() : d.seen.first().describe()));
        QCOMPARE(TestData::readFile(m_merged), encodeDatabase(expected));
        QVERIFY(!w.isModified());
        QCOMPARE(tool->exitStatus(), 0);
        // What git waits for, said in the status bar and the dock.
        const QString waiting = QStringLiteral("Saved %1. Close the window to return to git.")
                                    .arg(QFileInfo(m_merged).fileName());
        QTRY_COMPARE_WITH_TIMEOUT(status(w), waiting, WaitGuard::Ms);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("compareSummary"))->text(), waiting);
    }

    // Save never tells git a conflict is resolved that no one resolved: it asks first, and only
    // "Keep the texts shown" writes MERGED and makes the exit status 0.
    void saveAsksBeforeItWritesConflictsNoOneResolved_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("Cancel writes nothing") << false;
        QTest::newRow("Keep the texts shown writes MERGED") << true;
    }
    void saveAsksBeforeItWritesConflictsNoOneResolved()
    {
        QFETCH(bool, keep);
        const Sides s;
        writeSides(s);
        const QByteArray before = TestData::readFile(m_merged);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        QVERIFY(tool->start(m_base, m_local, m_remote, m_merged));
        // One resolved, the rest left.
        QVERIFY(choose(w, 0, "takeTheirsButton"));
        const int left = tool->unresolvedCount();
        QVERIFY(left > 0);
        Dialogs d;
        if (keep)
            d.pressText(QStringLiteral("Keep the texts shown"));
        else
            d.press(QMessageBox::Cancel);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.at(0).title, QStringLiteral("Warning"));
        QCOMPARE(d.seen.at(0).text,
                 QStringLiteral("%1 conflict(s) of the merge are not resolved.").arg(left));
        QCOMPARE(d.seen.at(0).defaultButton, QStringLiteral("Cancel"));
        if (!keep) {
            QCOMPARE(TestData::readFile(m_merged), before);
            QVERIFY(w.isModified());
            QCOMPARE(tool->exitStatus(), 1);
            return;
        }
        QCOMPARE(TestData::readFile(m_merged), encodeDatabase(tableOf(w)));
        QVERIFY(!w.isModified());
        QCOMPARE(tool->exitStatus(), 0);
    }

    // Ours and theirs each add 700,000 chips: the merged table would hold more rows than the readers
    // take, so the merge tool shows no table to save into a file nothing opens, and tells git it
    // was not saved.
    void aMergeOverTheReadersLimitIsNotShown()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Over a million rows through the window take minutes under the sanitizers; the limit is
        // the core's, which they check in tst_write_check.
        QSKIP("a table of over a million rows is left to the build without the sanitizers");
#endif
        auto many = [](const QString &prefix) {
            QVector<chip_data> rows(700000, TestData::chip(QStringLiteral("X")));
            for (int k = 0; k < rows.size(); ++k)
                rows[k].chipName = prefix + QString::number(k);
            return encodeDatabase(rows);
        };
        const QString base = TestData::writeFile(m_dir, QStringLiteral("big-BASE.Dat"), encodeDatabase({}));
        const QString local
            = TestData::writeFile(m_dir, QStringLiteral("big-LOCAL.Dat"), many(QStringLiteral("L")));
        const QString remote
            = TestData::writeFile(m_dir, QStringLiteral("big-REMOTE.Dat"), many(QStringLiteral("R")));
        const QByteArray before = TestData::readFile(local);
        const QString merged = TestData::writeFile(m_dir, QStringLiteral("big.Dat"), before);
        MainWindow w;
        auto *tool = new MergeTool(&w);
        Dialogs d;
        d.press();
        QVERIFY(!tool->start(base, local, remote, merged));
        for (const QString &f : { base, local, remote })
            QFile::remove(f);
        QCOMPARE(d.messageTexts(),
                 QStringList { QStringLiteral("Cannot merge: the merged table would hold "
                                              "1,400,000 rows.") });
        QCOMPARE(w.chipModel()->rowCount(), 0);
        QCOMPARE(tool->exitStatus(), 1);
        QCOMPARE(TestData::readFile(merged), before);
    }

    void aRowBothSidesAddedOffersNoBase()
    {
        Sides s;
        chip_data mine = s.base.at(3);
        mine.chipName = QStringLiteral("BOTH-NEW");
        chip_data yours = mine;
        yours.delay = QStringLiteral("7");
        s.ours.append(mine);
        s.theirs.append(yours);
        writeSides(s);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        QVERIFY(tool->start(m_base, m_local, m_remote, m_merged));
        const int last = conflictLines(w).size() - 2; // before the conflict of a row the table lacks
        QVERIFY2(conflictLines(w).at(last).contains(QLatin1String("Delay: base -, ")),
                 qPrintable(conflictLines(w).at(last)));
        QVERIFY(!choose(w, last, "takeBaseButton"));
        QVERIFY(choose(w, last, "takeTheirsButton"));
        QCOMPARE(w.chipModel()->rowData(w.chipModel()->rowCount() - 1), yours);
    }

    void aFileThatCannotBeReadIsAWarningAndNothingIsShown()
    {
        const Sides s;
        writeSides(s);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        Dialogs d;
        d.press();
        QVERIFY(!tool->start(m_base, m_dir.filePath(QStringLiteral("missing.Dat")), m_remote, m_merged));
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.at(0).title, QStringLiteral("Warning"));
        QVERIFY2(d.seen.at(0).text.contains(QLatin1String("missing.Dat")), qPrintable(d.seen.at(0).text));
        QCOMPARE(tool->exitStatus(), 1);
        QVERIFY(w.document()->fileName().isEmpty());
    }

    // MERGED is watched against its bytes as the tool found them: a file made or changed beside it
    // is no change of MERGED, and reads nothing; another program's change of MERGED is told of, and
    // a Reload of it, though it leaves the history clean, is no Save of the merge.
    void mergedIsWatchedAgainstItsBytesAtTheStart()
    {
        const Sides s;
        writeSides(s);
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        QVERIFY(tool->start(m_base, m_local, m_remote, m_merged));
        FileWatch *watch = w.document()->watch();
        QCOMPARE(watch->fileName(), m_merged);
        const int looks = watch->looks();
        TestData::writeFile(m_dir, QStringLiteral("notes.txt"), "beside MERGED\n");
        QTRY_VERIFY_WITH_TIMEOUT(watch->looks() > looks, WaitGuard::Ms);
        const int looksAfterOne = watch->looks();
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("notes.txt"))));
        QTRY_VERIFY_WITH_TIMEOUT(watch->looks() > looksAfterOne, WaitGuard::Ms);
        QCOMPARE(watch->hashes(), 0);
        QVERIFY(!w.diskChangeBar()->isVisible());
        QCOMPARE(w.document()->onDisk(), ChipDocument::OnDisk::AsRead);

        const QVector<chip_data> other = s.theirs;
        TestData::writeFile(m_dir, QStringLiteral("chips.Dat"), encodeDatabase(other));
        QTRY_VERIFY_WITH_TIMEOUT(w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QVERIFY(watch->hashes() > 0);
        QVERIFY(watch->lastHashThread() != QThread::currentThread());
        Dialogs d;
        d.pressText(QStringLiteral("Reload"));
        w.diskChangeBar()->findChild<QPushButton *>(QStringLiteral("reloadButton"))->click();
        QVERIFY(d.allAnswered());
        QCOMPARE(tableOf(w), other);
        QVERIFY(!w.isModified());
        QVERIFY(!tool->saved());
        QCOMPARE(tool->exitStatus(), 1);
    }

    // Save writes a database, so a CSV list is not opened to be saved over as one.
    void aCsvListIsLeftToChipdb()
    {
        const Sides s;
        writeSides(s);
        const QString local
            = TestData::writeFile(m_dir, QStringLiteral("LOCAL.csv"), TestData::csvBytes(s.ours));
        const QString merged
            = TestData::writeFile(m_dir, QStringLiteral("chips.csv"), TestData::csvBytes(s.ours));
        MainWindow w;
        w.show();
        auto *tool = new MergeTool(&w);
        Dialogs d;
        d.press();
        QVERIFY(!tool->start(m_base, local, m_remote, merged));
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.at(0).title, QStringLiteral("Warning"));
        QVERIFY2(d.seen.at(0).text.contains(QLatin1String("CSV")), qPrintable(d.seen.at(0).text));
        QVERIFY(w.document()->fileName().isEmpty());
        QCOMPARE(TestData::readFile(merged), TestData::csvBytes(s.ours));
        QCOMPARE(tool->exitStatus(), 1);
    }

    // The real program: --help names the option, and git mergetool's command line opens the
    // merge, which Ctrl+S saves into MERGED before Ctrl+Q, and the exit status says so.
    void theRealProgramListsTheOptionAndExitsWithZeroOnceSaved()
    {
        QProcess help;
        help.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { QStringLiteral("--help") });
        QVERIFY(help.waitForFinished(WaitGuard::Ms));
        QCOMPARE(help.exitCode(), 0);
        QVERIFY2(help.readAllStandardOutput().contains("--merge"), "--help does not list --merge");

        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const Sides s;
        writeSides(s);
        {
            ProgramDriver run;
            QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM),
                              { "--merge", m_base, m_local, m_remote, m_merged }, m_dir.path()));
            const QString window = run.waitForWindow(QStringLiteral("^chips\\.Dat\\*? — Chip Editor$"));
            QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            // Its conflicts are left as they are: Save asks, and keeping the texts shown saves.
            run.keys(window, { QStringLiteral("ctrl+s") });
            const QString question = run.waitForWindow(QStringLiteral("^Warning"));
            QVERIFY2(!question.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            run.keys(question, { QStringLiteral("alt+k") });
            QVERIFY2(run.waitForTitle(window, QStringLiteral("^chips\\.Dat — Chip Editor$")),
                     qPrintable(run.windowNames().join(QLatin1String(" | "))));
            run.keys(window, { QStringLiteral("ctrl+q") });
            QCOMPARE(run.waitForExit(), 0);
        }
        QCOMPARE(TestData::readFile(m_merged),
                 encodeDatabase(ChipMerge3::merge3(s.base, s.ours, s.theirs).rows));
        {
            ProgramDriver run;
            QVERIFY(run.start(
                QStringLiteral(CHIP_EDITOR_PROGRAM),
                { "--merge", m_base, m_dir.filePath(QStringLiteral("missing.Dat")), m_remote, m_merged },
                m_dir.path()));
            const QString warning = run.waitForWindow(QStringLiteral("^Warning"));
            QVERIFY2(!warning.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            run.keys(warning, { QStringLiteral("Return") });
            QCOMPARE(run.waitForExit(), 2);
        }
    }

    // The real program as git started it: a file made beside MERGED shows no bar (Alt+R, the bar's
    // Reload, does nothing), and quitting without a Save, after Discard, does not tell git that the
    // merge is done.
    void theRealProgramIgnoresAnotherFileBesideMergedAndExitsWithOneUnsaved()
    {
        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const Sides s;
        writeSides(s);
        const QByteArray mergedBefore = TestData::readFile(m_merged);
        ProgramDriver run;
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM),
                          { "--merge", m_base, m_local, m_remote, m_merged }, m_dir.path()));
        const QString window = run.waitForWindow(QStringLiteral("^chips\\.Dat\\* — Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        for (int i = 0; i < 5; ++i)
            TestData::writeFile(m_dir, QStringLiteral("notes-%1.txt").arg(i), QByteArray::number(i));
        // The question of Quit opens after the program took the changes beside MERGED in; Cancel
        // goes back to the table, where a bar would now show.
        run.keys(window, { QStringLiteral("ctrl+q") });
        QString question = run.waitForWindow(QStringLiteral("^Unsaved changes"));
        QVERIFY2(!question.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(question, { QStringLiteral("Escape") });
        QVERIFY(run.waitForTitle(window, QStringLiteral("^chips\\.Dat\\* — Chip Editor$")));
        run.keys(window, { QStringLiteral("alt+r"), QStringLiteral("ctrl+q") });
        question = run.waitForWindow(QStringLiteral("^Unsaved changes"));
        QVERIFY2(!question.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(question, { QStringLiteral("alt+d") });
        QCOMPARE(run.waitForExit(), 1);
        QCOMPARE(TestData::readFile(m_merged), mergedBefore);
    }

    // Another program changes MERGED: the bar tells of it, and its Reload makes the table MERGED's
    // bytes, with a clean history; Quit then asks nothing, and the exit status is still not 0,
    // since nothing was saved.
    void theRealProgramExitsWithZeroOnlyAfterASaveNotAfterAReload()
    {
        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const Sides s;
        writeSides(s);
        ProgramDriver run;
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM),
                          { "--merge", m_base, m_local, m_remote, m_merged }, m_dir.path()));
        const QString window = run.waitForWindow(QStringLiteral("^chips\\.Dat\\* — Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        const QByteArray theirs = encodeDatabase(s.theirs);
        TestData::writeFile(m_dir, QStringLiteral("chips.Dat"), theirs);
        // Alt+R reaches the bar's Reload once the bar shows; the table has unsaved changes, so
        // Reload asks first.
        QString reload;
        for (int i = 0; i < 50 && reload.isEmpty(); ++i) {
            run.keys(window, { QStringLiteral("alt+r") });
            reload = run.waitForWindow(QStringLiteral("^Reload"), 500);
        }
        QVERIFY2(!reload.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(reload, { QStringLiteral("alt+r") });
        QVERIFY(run.waitForTitle(window, QStringLiteral("^chips\\.Dat — Chip Editor$")));
        run.keys(window, { QStringLiteral("ctrl+q") });
        QCOMPARE(run.waitForExit(), 1);
        QCOMPARE(TestData::readFile(m_merged), theirs);
    }
};

QTEST_MAIN(TestMergeTool)
#include "tst_gui_mergetool.moc"
