// SPDX-License-Identifier: GPL-3.0-or-later
// Changes that another program makes to the open file: the bar above the table for a file whose
// contents changed, one replaced by rename and one deleted, with Reload, Show what changed and Keep
// this table; and Save over a file changed since it was read (or since the table recovered from a
// copy was opened), with each answer of its question, also when the other program is a second
// editor.
#include "accessibility_helper.h"
#include "dialog_helper.h"
#include "document/chip_document.h"
#include "document/disk_change_bar.h"
#include "document/file_watch.h"
#include "document/recovery.h"
#include "merge/compare_dock.h"
#include "program_driver.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAccessible>
#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

using namespace TestData;
using namespace ViewHelper;

namespace {

// Drives the editor window against a temporary database of five generated rows while changeOnDisk
// alters the file behind its back, then checks the bar, the recorded dialogs, the table and the
// bytes on disk. ActiveTable opens the file through the Open dialog, so the count of seen dialogs
// stands at one before a test does anything else. The window notices a change through the event
// loop, so the bar is waited for, while the effects of a click or a Save are compared at once. The
// last test brings in a second process and works it by keystrokes and window titles.
enum class Change { Contents, Rename, Delete };

// What another program does to the file: writes it in place, saves it by rename, or deletes it.
bool changeOnDisk(const QString &path, Change how, const QByteArray &bytes)
{
    switch (how) {
    // Rewrites the existing file, so its inode stays the same. The QFile going out of scope closes
    // and flushes, so the new bytes are in the file when the caller goes on.
    case Change::Contents: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    case Change::Rename: {
        // The temporary name lies in the same folder, which keeps the rename inside one file
        // system. The path then refers to a new inode, so a watch tied to the old file would see
        // nothing of later writes.
        const QString temp = path + QStringLiteral(".new");
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        // The buffered bytes must be written before the rename, or the final name could refer to
        // an incomplete file.
        f.close();
        // std::rename replaces an existing target, while QFile::rename refuses to.
        return std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
    }
    case Change::Delete:
        return QFile::remove(path);
    }
    // Reached if how holds a value outside the enum, which a cast from int could give; the
    // caller's QVERIFY then fails.
    return false;
}

QVector<chip_data> theirRows()
{
    // Six rows against the five the tests open, with row 1 renamed, so this version differs from
    // the original in both length and content.
    QVector<chip_data> rows = generatedChips(6);
    rows[1].chipName = QStringLiteral("THEIRS");
    return rows;
}

// Gives records the same form as tableTexts gives the model, so that rows built here can be
// compared with the table on screen.
QVector<QStringList> textsOf(const QVector<chip_data> &rows)
{
    QVector<QStringList> texts;
    for (const chip_data &c : rows)
        texts.append(c.toColumns());
    return texts;
}

// The name must be the object name of a button inside the bar, because callers use the result
// without a null check.
QPushButton *barButton(MainWindow &w, const char *name)
{
    return w.diskChangeBar()->findChild<QPushButton *>(QLatin1String(name));
}

// Every text the comparison dock lists, groups and entries.
QStringList dockTexts(MainWindow &w)
{
    QStringList texts;
    auto *list = w.findChild<QDockWidget *>(QStringLiteral("compareDock"))->findChild<QTreeWidget *>();
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

} // namespace

class TestDiskChanges : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well, so settings stored by one case don't reach the next.
    void init() { TestSettings::clear(); }

    void aChangeOnDiskShowsTheBar_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("edited");
        QTest::newRow("contents changed, Reload") << int(Change::Contents) << true << false;
        QTest::newRow("contents changed, Reload over unsaved changes")
            << int(Change::Contents) << true << true;
        QTest::newRow("contents changed, Keep this table") << int(Change::Contents) << false << true;
        QTest::newRow("replaced by rename, Reload") << int(Change::Rename) << true << false;
        QTest::newRow("replaced by rename, Reload over unsaved changes")
            << int(Change::Rename) << true << true;
        QTest::newRow("replaced by rename, Keep this table") << int(Change::Rename) << false << false;
    }
    void aChangeOnDiskShowsTheBar()
    {
        QFETCH(int, how);
        QFETCH(bool, reload);
        QFETCH(bool, edited);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        if (edited)
            t.m->setData(t.m->index(0, 2), QStringLiteral("MINE"));
        const QVector<QStringList> before = tableTexts(t.m);
        QVERIFY(!t.w.diskChangeBar()->isVisible());

        QVERIFY(changeOnDisk(file, Change(how), ChipFormat::encodeDatabase(theirRows())));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QCOMPARE(t.w.diskChangeBar()->text(),
                 QStringLiteral("work.Dat was changed on disk by another program."));
        QVERIFY(barButton(t.w, "reloadButton")->isVisible());
        QCOMPARE(tableTexts(t.m), before);
        QCOMPARE(t.d.seen.size(), 1); // only the Open dialog: the bar asks nothing

        if (!reload) {
            barButton(t.w, "keepButton")->click();
            QVERIFY(!t.w.diskChangeBar()->isVisible());
            QCOMPARE(tableTexts(t.m), before);
            // The watch goes on: the next change shows the bar again.
            QVector<chip_data> again = theirRows();
            again[2].chipName = QStringLiteral("AGAIN");
            QVERIFY(changeOnDisk(file, Change(how), ChipFormat::encodeDatabase(again)));
            QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
            return;
        }
        if (edited)
            t.d.pressText(QStringLiteral("Reload"));
        barButton(t.w, "reloadButton")->click();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        QCOMPARE(t.d.seen.size(), edited ? 2 : 1);
        QVERIFY(!t.w.diskChangeBar()->isVisible());
        QCOMPARE(tableTexts(t.m), textsOf(theirRows()));
        QVERIFY(!t.w.isModified());
        // The reload is one step: undo brings the table back as it was.
        t.w.undoStack()->undo();
        QCOMPARE(tableTexts(t.m), before);
        // After the reload the file is the table's again; a later change by rename is seen too.
        t.w.undoStack()->redo();
        QVERIFY(changeOnDisk(file, Change::Rename, ChipFormat::encodeDatabase(generatedChips(2))));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
    }

    // Keep this table over the file's new bytes: the bar goes, and those bytes are not told of again,
    // though the file changes away from them and back.
    void keepThisTableIsNotToldOfAgainForTheSameBytes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("written in place") << int(Change::Contents);
        QTest::newRow("replaced by rename") << int(Change::Rename);
    }
    void keepThisTableIsNotToldOfAgainForTheSameBytes()
    {
        QFETCH(int, how);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        const QByteArray kept = ChipFormat::encodeDatabase(theirRows());
        QVERIFY(changeOnDisk(file, Change(how), kept));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        barButton(t.w, "keepButton")->click();
        QVERIFY(!t.w.diskChangeBar()->isVisible());
        QCOMPARE(t.w.document()->onDisk(), ChipDocument::OnDisk::Kept);

        // Other bytes again are told of; back to the kept ones, the bar goes by itself.
        QVector<chip_data> other = theirRows();
        other[3].chipName = QStringLiteral("OTHER");
        QVERIFY(changeOnDisk(file, Change(how), ChipFormat::encodeDatabase(other)));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QVERIFY(changeOnDisk(file, Change(how), kept));
        QTRY_VERIFY_WITH_TIMEOUT(!t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QCOMPARE(t.w.document()->onDisk(), ChipDocument::OnDisk::Kept);
        QCOMPARE(tableTexts(t.m), t.opened);
        QCOMPARE(t.d.seen.size(), 1); // only the Open dialog
    }

    // Another program makes and removes files beside the open one: each signal of the folder is a
    // look at the file's size, time and identity, and none reads it. A change of the file itself is
    // read, away from the GUI thread; a rewrite of the same bytes is read once and shows nothing.
    void filesBesideTheOpenFileAreNeverRead()
    {
        QTemporaryDir tmp;
        const QByteArray bytes = ChipFormat::encodeDatabase(generatedChips(5));
        const QString file = writeFile(tmp, QStringLiteral("work.Dat"), bytes);
        ActiveTable t;
        QVERIFY(t.open(file));
        FileWatch *watch = t.w.document()->watch();
        for (int i = 0; i < 20; ++i) {
            const int looks = watch->looks();
            const QString beside = writeFile(tmp, QStringLiteral("beside-%1.tmp").arg(i), "x");
            QTRY_VERIFY_WITH_TIMEOUT(watch->looks() > looks, WaitGuard::Ms);
            QVERIFY(QFile::remove(beside));
        }
        // The file's own change is told after everything before it: only its read is counted.
        QVERIFY(changeOnDisk(file, Change::Rename, ChipFormat::encodeDatabase(theirRows())));
        QTRY_COMPARE_WITH_TIMEOUT(t.w.document()->onDisk(), ChipDocument::OnDisk::Changed, WaitGuard::Ms);
        QCOMPARE(watch->hashes(), 1);
        QVERIFY(watch->lastHashThread() != QThread::currentThread());
        QVERIFY(t.w.diskChangeBar()->isVisible());

        QVERIFY(changeOnDisk(file, Change::Rename, bytes));
        QTRY_COMPARE_WITH_TIMEOUT(t.w.document()->onDisk(), ChipDocument::OnDisk::AsRead, WaitGuard::Ms);
        QVERIFY(!t.w.diskChangeBar()->isVisible());
        QVERIFY(changeOnDisk(file, Change::Rename, bytes));
        QTRY_COMPARE_WITH_TIMEOUT(watch->hashes(), 3, WaitGuard::Ms);
        QVERIFY(!t.w.diskChangeBar()->isVisible());
        QCOMPARE(t.w.document()->onDisk(), ChipDocument::OnDisk::AsRead);
    }

    // Show what changed compares the table with the file as it is on disk, in the comparison dock,
    // and leaves the choice of Reload or Keep this table to the user: the bar stays.
    void showWhatChangedComparesWithTheFileOnDisk()
    {
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        t.m->setData(t.m->index(0, 2), QStringLiteral("MINE"));
        const QVector<QStringList> before = tableTexts(t.m);
        QVERIFY(changeOnDisk(file, Change::Contents, ChipFormat::encodeDatabase(theirRows())));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        auto *dock = t.w.findChild<QDockWidget *>(QStringLiteral("compareDock"));
        QVERIFY(!dock->isVisible());

        QPushButton *show = barButton(t.w, "showChangesButton");
        QVERIFY(show->isVisible());
        QCOMPARE(show->text(), QStringLiteral("Show &what changed"));
        show->click();
        QVERIFY(dock->isVisible());
        const QStringList listed = dockTexts(t.w);
        // Both sides' changes are listed: the name typed here and the one the other program wrote.
        QVERIFY2(listed.filter(QStringLiteral("THEIRS")).size() == 1,
                 qPrintable(listed.join(QLatin1Char('\n'))));
        QVERIFY2(listed.filter(QStringLiteral("MINE")).size() == 1,
                 qPrintable(listed.join(QLatin1Char('\n'))));
        QVERIFY2(status(t.w).contains(QStringLiteral("work.Dat")), qPrintable(status(t.w)));
        QCOMPARE(tableTexts(t.m), before);
        QVERIFY(t.w.isModified());
        QVERIFY(t.w.diskChangeBar()->isVisible());
        QVERIFY(barButton(t.w, "reloadButton")->isVisible());
        QVERIFY(barButton(t.w, "keepButton")->isVisible());
        QCOMPARE(t.d.seen.size(), 1); // no dialog: the comparison is of the table's own file
    }

    // The bar's buttons read as words to a screen reader; a deleted file offers neither Reload nor
    // a comparison.
    void theBarsButtonsHaveNames()
    {
        QVERIFY(AccessibilityHelper::switchOn());
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        QVERIFY(changeOnDisk(file, Change::Delete, QByteArray()));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QVERIFY(!barButton(t.w, "reloadButton")->isVisible());
        QVERIFY(!barButton(t.w, "showChangesButton")->isVisible());
        auto *close = t.w.diskChangeBar()->findChild<QToolButton *>(QStringLiteral("closeButton"));
        QVERIFY(close && close->isVisible());
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(close);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Close"));
        close->click();
        QVERIFY(!t.w.diskChangeBar()->isVisible());
    }

    void aDeletedFileSaysSoAndSaveWritesItAgain_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("Keep this table, then Save") << true;
        QTest::newRow("Save with the bar shown") << false;
    }
    void aDeletedFileSaysSoAndSaveWritesItAgain()
    {
        QFETCH(bool, keep);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        t.m->setData(t.m->index(3, 2), QStringLiteral("MINE"));
        QVERIFY(changeOnDisk(file, Change::Delete, QByteArray()));
        QTRY_VERIFY_WITH_TIMEOUT(t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
        QCOMPARE(
            t.w.diskChangeBar()->text(),
            QStringLiteral("work.Dat was deleted from the disk by another program. Save writes it again."));
        QVERIFY(!barButton(t.w, "reloadButton")->isVisible());
        if (keep) {
            barButton(t.w, "keepButton")->click();
            QVERIFY(!t.w.diskChangeBar()->isVisible());
        }
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, file));
        QCOMPARE(t.d.seen.size(), 2); // Open and Save, no question
        QVector<chip_data> expected = generatedChips(5);
        expected[3].chipName = QStringLiteral("MINE");
        QCOMPARE(readFile(file), ChipFormat::encodeDatabase(expected));
        QTRY_VERIFY_WITH_TIMEOUT(!t.w.diskChangeBar()->isVisible(), WaitGuard::Ms);
    }

    void saveOverAFileChangedSinceOpenAsks_data()
    {
        QTest::addColumn<QString>("answer");
        // When true, the other program's version can't be told from the opened one by size or
        // modification time.
        QTest::addColumn<bool>("sameSizeAndTime");
        QTest::newRow("Save over it") << QStringLiteral("Save over it") << false;
        QTest::newRow("Compare first") << QStringLiteral("Compare first") << false;
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << false;
        QTest::newRow("Cancel, the change keeping size and time") << QStringLiteral("Cancel") << true;
    }
    void saveOverAFileChangedSinceOpenAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, sameSizeAndTime);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        // Read before the file is opened and changed, so these are the times that belong to the
        // version in the table.
        struct stat opened;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &opened) == 0);
        ActiveTable t;
        QVERIFY(t.open(file));
        t.m->setData(t.m->index(0, 2), QStringLiteral("MINE"));
        QVector<chip_data> theirs = generatedChips(5);
        // The row count decides the file size: five rows plus the terminator are six records,
        // whatever the names. The other cases append a row, which makes seven.
        theirs[1].chipName = sameSizeAndTime ? QStringLiteral("PART1-X") : QStringLiteral("THEIRS-ROW");
        if (!sameSizeAndTime)
            theirs.append(generatedChips(6).last());
        const QByteArray theirBytes = ChipFormat::encodeDatabase(theirs);
        QVERIFY(changeOnDisk(file, Change::Contents, theirBytes));
        if (sameSizeAndTime) {
            // Puts both times back after the write. A check of size and modification time alone
            // would then miss the change, and the question appears only if the contents are
            // compared.
            const timespec times[2] = { opened.st_atim, opened.st_mtim };
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0);
        }
        // What "Save over it" has to leave on disk: this table's edit and nothing of the other
        // program's rows.
        QVector<chip_data> mine = generatedChips(5);
        mine[0].chipName = QStringLiteral("MINE");

        // Answers are queued in the order the dialogs come: the file dialog first, then the
        // question. Cancel is a standard button, while the other two are found by their text.
        t.d.acceptFile(file);
        if (answer == QLatin1String("Cancel"))
            t.d.press(QMessageBox::Cancel);
        else
            t.d.pressText(answer);
        action(t.w, "actionSave")->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        const SeenDialog &question = t.d.seen.last();
        QCOMPARE(question.title, QStringLiteral("Warning"));
        QCOMPARE(question.text, QStringLiteral("work.Dat was changed on disk since you opened it."));
        QStringList buttons = question.buttons;
        // The order of buttons in a message box depends on the platform's style, so they are
        // sorted before comparing.
        buttons.sort();
        QCOMPARE(buttons, (QStringList { "Cancel", "Compare first", "Save over it" }));
        // Pressing Return without reading must not replace the other program's work.
        QCOMPARE(question.defaultButton, QStringLiteral("Cancel"));
        if (answer == QLatin1String("Save over it")) {
            QCOMPARE(readFile(file), ChipFormat::encodeDatabase(mine));
            QVERIFY(!t.w.isModified());
            return;
        }
        // Cancel and "Compare first" both end the Save: the file keeps the other version and the
        // edit stays unsaved.
        QCOMPARE(readFile(file), theirBytes);
        QVERIFY(t.w.isModified());
        auto *dock = t.w.findChild<CompareDock *>();
        QVERIFY(dock);
        // The dock exists in both cases, so its visibility tells them apart.
        QCOMPARE(dock->isVisible(), answer == QLatin1String("Compare first"));
    }

    // A table recovered from a copy belongs to its file as that file was when the table was opened
    // in the editor that stopped: a change another program made since then is asked about before
    // Save replaces it, and shown in the bar at once.
    void saveAfterRecoverAsksWhenTheFileChangedSinceItWasOpened_data()
    {
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::newRow("changed by another program since") << true;
        QTest::newRow("as it was opened") << false;
    }
    void saveAfterRecoverAsksWhenTheFileChangedSinceItWasOpened()
    {
        QFETCH(bool, changedMeanwhile);
        QDir(RecoveryKeeper::folderPath()).removeRecursively();
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        RecoveryCopy copy;
        copy.fileName = file;
        copy.opened = FileIo::Stamp::read(file);
        copy.changed = QDateTime::currentDateTime();
        copy.rows = textsOf(generatedChips(5));
        copy.rows[2][2] = QStringLiteral("RECOVERED");
        {
            // The copy an editor leaves that stops without a clean end.
            const RecoveryFolder folder(RecoveryKeeper::folderPath());
            QString reason;
            RecoveryFolder::Owned owner = folder.claim(&reason);
            QVERIFY2(!owner.id.isEmpty(), qPrintable(reason));
            QCOMPARE(folder.write(owner, copy.encode()), QString());
            RecoveryFolder::keep(owner);
        }
        const QByteArray theirBytes = ChipFormat::encodeDatabase(theirRows());
        if (changedMeanwhile)
            QVERIFY(changeOnDisk(file, Change::Rename, theirBytes));

        MainWindow w;
        w.show();
        Dialogs d;
        d.pressText(QStringLiteral("Recover"));
        w.offerRecovery();
        QVERIFY(d.allAnswered());
        QCOMPARE(w.chipModel()->text(2, 2), QStringLiteral("RECOVERED"));
        QCOMPARE(w.document()->stamp().hash, copy.opened.hash);
        if (changedMeanwhile)
            QTRY_VERIFY_WITH_TIMEOUT(w.diskChangeBar()->isVisible(), WaitGuard::Ms);

        d.acceptFile(file);
        if (changedMeanwhile)
            d.press(QMessageBox::Cancel);
        action(w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        if (changedMeanwhile) {
            QCOMPARE(d.seen.last().text, QStringLiteral("work.Dat was changed on disk since you opened it."));
            QCOMPARE(readFile(file), theirBytes);
            QVERIFY(w.isModified());
        } else {
            QCOMPARE(d.seen.size(), 2); // Recover and the Save dialog, no question
            QVERIFY(readFile(file).contains("RECOVERED"));
            QVERIFY(!w.isModified());
            QVERIFY(!w.diskChangeBar()->isVisible());
        }
        w.document()->recovery()->endCleanly();
    }

    void aSaveOverAnUnchangedFileAsksNothing()
    {
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ActiveTable t;
        QVERIFY(t.open(file));
        t.m->setData(t.m->index(0, 2), QStringLiteral("MINE"));
        // Another program rewrites the same bytes (a touch, a checkout of the same content).
        QTest::qWait(20);
        // The wait before this gives the rewrite a later modification time, and the rename a new
        // inode. The contents match what was opened, so Save must not ask.
        QVERIFY(changeOnDisk(file, Change::Rename, ChipFormat::encodeDatabase(generatedChips(5))));
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, file));
        QCOMPARE(t.d.seen.size(), 2);
        QVERIFY(!t.w.isModified());
    }

    // Two editors on one file: the real program has the file open while this one saves a change
    // to it; the real program's Save of its older table then asks before it replaces the file.
    void theSecondEditorsSaveOfAnOlderTableAsks()
    {
        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
        ProgramDriver other;
        QVERIFY(other.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { file }, tmp.path()));
        const QString window = other.waitForWindow(QStringLiteral("^work\\.Dat — Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(other.windowNames().join(QLatin1String(" | "))));

        ActiveTable t;
        QVERIFY(t.open(file));
        t.m->setData(t.m->index(0, 2), QStringLiteral("SAVED-HERE"));
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, file));
        const QByteArray saved = readFile(file);
        QVERIFY(saved.contains("SAVED-HERE"));

        // The other editor's table is older; an edit and Save there asks.
        other.keys(window,
                   { QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Right"),
                     QStringLiteral("Right"), QStringLiteral("F2"), QStringLiteral("ctrl+a") });
        other.type(window, QStringLiteral("OLDER"));
        other.keys(window, { QStringLiteral("Return") });
        QVERIFY(other.waitForTitle(window, QStringLiteral("^work\\.Dat\\*")));
        other.keys(window, { QStringLiteral("ctrl+s") });
        // The save dialog suggests the file; the file dialog's own question confirms the replace.
        const QString dialog = other.waitForWindow(QStringLiteral("^Save file"));
        QVERIFY2(!dialog.isEmpty(), qPrintable(other.windowNames().join(QLatin1String(" | "))));
        other.keys(dialog, { QStringLiteral("Return") });
        // Until the editor's question comes, a window of the dialog's title is the dialog closing
        // or its question whether to replace the file, which Yes (Alt+Y) answers; however late
        // either comes.
        QString question;
        QElapsedTimer guard;
        guard.start();
        while (question.isEmpty() && guard.elapsed() < WaitGuard::Ms) {
            question = other.waitForWindow(QStringLiteral("^Warning"), 500);
            const QString replace = other.waitForWindow(QStringLiteral("^Save file"), 0);
            if (question.isEmpty() && !replace.isEmpty())
                other.keys(replace, { QStringLiteral("alt+y") });
        }
        QVERIFY2(!question.isEmpty(), qPrintable(other.windowNames().join(QLatin1String(" | "))));
        other.keys(question, { QStringLiteral("Escape") });
        QTest::qWait(300);
        QCOMPARE(readFile(file), saved);
        other.kill();
    }
};

QTEST_MAIN(TestDiskChanges)
#include "tst_gui_disk_changes.moc"
