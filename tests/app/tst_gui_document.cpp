// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a desktop document editor: the window title, Save starting at the database, default
// suffixes, remembered folders, recent files and window size, New and Insert empty row, all through
// the real window and its real dialogs, with settings in a throwaway place.
#include "dialog_helper.h"
#include "document/chip_document.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

// Runs a real MainWindow through its actions, answers the dialogs from a queue, and compares what
// the window, the model, the undo stack and the files on disk show afterwards. Answers are queued
// on a Dialogs object before the action is triggered, and what the dialogs showed is read from its
// seen list. Windows are built per test, while the temporary directory is shared by the whole
// class, so files outlive the test that wrote them. Tests of remembered state destroy one window
// and build another, so the second can know only what the settings hold.
Q_DECLARE_METATYPE(FileIo::Stamp)

using namespace TestData;
using namespace ViewHelper;

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// fills a table first, and the test of the same name then runs once per row, reading its values by
// column name with QFETCH.
class TestDocument : public QObject {
    Q_OBJECT

private:
    // Deleted with its contents when the test object is destroyed. Tests that need files of their
    // own put them in subfolders such as "recent" or "gone".
    QTemporaryDir dir;
    // The working directory at the start, restored after each test because one of them moves the
    // process into a folder below dir.
    QString startDir;

    // Writes a database of generated chips below dir and returns the path the tests open. With
    // rows 0 the database has no chips, which the empty-table case of the insert test relies on.
    QString database(const QString &name, int rows)
    {
        // The name may carry a folder, as in "recent/r0.Dat", and that folder has to exist before
        // the file can be created. mkpath also succeeds when it is already there.
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        return writeFile(dir, name, ChipFormat::encodeDatabase(generatedChips(rows)));
    }

    // The recent files as the File menu lists them: the visible entries' texts.
    static QStringList recentEntries(MainWindow &w)
    {
        // The name prefix limits the result to the entries for files, and hidden ones are left
        // out. Visibility is a property of the action itself, so the menu need not be open, and
        // the texts come in menu order.
        QStringList texts;
        for (QAction *a : w.findChild<QMenu *>(QStringLiteral("menuRecent_files"))->actions()) {
            if (a->isVisible() && a->objectName().startsWith(QLatin1String("actionRecent_file_")))
                texts << a->text();
        }
        return texts;
    }
    // Builds the text expected for one entry: number 3 and /tmp/x/r9.Dat give "&3 r9.Dat
    // [/tmp/x]", where the ampersand makes the digit the menu shortcut.
    static QString entry(int number, const QString &path)
    {
        const QFileInfo info(path);
        // Name and folder are filled in by one arg call, so a sequence such as %2 inside a file
        // name is not taken for a placeholder.
        return QStringLiteral("&%1 %2 [%3]").arg(number).arg(info.fileName(), info.absolutePath());
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the tests, none of which could write its files
        // without the directory.
        QVERIFY(dir.isValid());
        startDir = QDir::currentPath();
    }
    // Runs before each test and each data row, so recent files, folders and window size stored by
    // an earlier one cannot change the result.
    void init() { TestSettings::clear(); }
    // Runs after a failed test too, so a test that stops early does not leave the next one in
    // another working directory.
    void cleanup() { QDir::setCurrent(startDir); }

    // ---- Title -----------------------------------------------------------------------------

    void titleShowsTheFileAndItsUnsavedMark()
    {
        MainWindow w;
        w.show();
        // windowHandle() is null until the native window exists, so the window is shown before its
        // title is read there.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Before any table, the program's name alone.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Chip Editor"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Chip Editor"));
        QCOMPARE(w.windowHandle()->title(), QStringLiteral("Chip Editor"));
        QVERIFY(!w.isWindowModified());

        Dialogs d;
        const QString path = database(QStringLiteral("chips.Dat"), 3);
        QVERIFY(run(w, QStringLiteral("actionOpen"), d, path));
        QCOMPARE(w.windowFilePath(), path);
        // windowTitle() keeps the [*] placeholder, while the window handle has the text passed to
        // the window system, with the placeholder removed or replaced by a star. Both are compared
        // because only the second shows the mark as a user sees it.
        QCOMPARE(w.windowTitle(), QStringLiteral("chips.Dat[*]"));
        QCOMPARE(w.windowHandle()->title(), QStringLiteral("chips.Dat"));

        w.chipModel()->setData(w.chipModel()->index(0, ChipFormat::ColName), QStringLiteral("edited"));
        QVERIFY(w.isWindowModified());
        QCOMPARE(w.windowHandle()->title(), QStringLiteral("chips.Dat*"));
        // Undo leads back to the table as it was loaded, which counts as unmodified again.
        w.undoStack()->undo();
        QVERIFY(!w.isWindowModified());

        // Saved under another name, the title follows the file.
        w.undoStack()->redo();
        // The redone edit has marked the table again, so the mark missing below was cleared by the
        // save.
        const QString other = dir.filePath(QStringLiteral("other.Dat"));
        QVERIFY(run(w, QStringLiteral("actionSave"), d, other));
        QCOMPARE(w.windowTitle(), QStringLiteral("other.Dat[*]"));
        QVERIFY(!w.isWindowModified());
    }

    // A table that belongs to no file is "Untitled", with the mark of unsaved changes as desktop
    // editors show it, and the window is always announced by a name.
    void tableOfNoFileIsUntitledWithItsMark_data()
    {
        // Words the test carries out from left to right. A word that none of its branches knows is
        // passed over without an error.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title"); // as the window system and a screen reader get it
        QTest::addColumn<bool>("modified");
        QTest::newRow("before any table") << QStringList() << "Chip Editor" << false;
        QTest::newRow("new") << QStringList({ "new" }) << "Untitled" << false;
        QTest::newRow("new and an edit") << QStringList({ "new", "edit" }) << "Untitled*" << true;
        QTest::newRow("new, an edit undone") << QStringList({ "new", "edit", "undo" }) << "Untitled" << false;
        // The imported rows are in no database yet, so the table counts as modified before any
        // edit.
        QTest::newRow("a CSV opened as a new table") << QStringList({ "open csv" }) << "Untitled*" << true;
        QTest::newRow("import into an empty table")
            << QStringList({ "new", "import" }) << "Untitled*" << true;
        // New drops the link to the database that was open, so its name must not stay in the
        // title.
        QTest::newRow("a database, then new") << QStringList({ "open", "new" }) << "Untitled" << false;
        QTest::newRow("a database, edited") << QStringList({ "open", "edit" }) << "chips.Dat*" << true;
    }
    void tableOfNoFileIsUntitledWithItsMark()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(bool, modified);
        const QString db = database(QStringLiteral("chips.Dat"), 3);
        const QString csv = writeFile(dir, QStringLiteral("rows.csv"), csvBytes(generatedChips(2)));
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Dialogs d;
        for (const QString &step : steps) {
            if (step == QLatin1String("new")) {
                action(w, QStringLiteral("actionNew"))->trigger();
            } else if (step == QLatin1String("edit")) {
                // An empty table has no cell to change, so the edit is then an inserted row. For
                // new, edit, undo this takes the table from 0 rows to 1 and back to 0 in a single
                // undo step, which is why that row expects no mark.
                if (w.chipModel()->rowCount() == 0)
                    action(w, QStringLiteral("actionInsert_empty_row"))->trigger();
                else
                    w.chipModel()->setData(w.chipModel()->index(0, ChipFormat::ColName),
                                           QStringLiteral("edited"));
            } else if (step == QLatin1String("undo")) {
                w.undoStack()->undo();
            } else if (step == QLatin1String("open")) {
                QVERIFY(open(w, d, db));
            } else if (step == QLatin1String("open csv")) {
                // Two answers in the order they are needed: the file dialog gets the CSV, then the
                // question that follows gets its Import button.
                d.acceptFile(csv).pressText(QStringLiteral("Import"));
                action(w, QStringLiteral("actionOpen"))->trigger();
                QVERIFY(d.allAnswered());
            } else if (step == QLatin1String("import")) {
                QVERIFY(run(w, QStringLiteral("actionImport_from_CSV"), d, csv));
            }
        }
        QCOMPARE(d.unexpected, 0);
        // isModified() is the window's own answer, and isWindowModified() is the Qt property that
        // draws the star. They have to agree, or the title would contradict the table's state.
        QCOMPARE(w.isModified(), modified);
        QCOMPARE(w.isWindowModified(), modified);
        QCOMPARE(w.windowHandle()->title(), title);
        // The accessible name is what a screen reader announces. It has to match the title on the
        // window handle, star included.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&w);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), title);
    }

    // The document says when a database was read or written, with the file's stamp then, and when
    // the table's modified state changes.
    void documentReportsOpenSaveAndModifiedChanges()
    {
        MainWindow w;
        Dialogs d;
        ChipDocument *doc = w.document();
        // QSignalSpy looks up the argument types when it is constructed and keeps the values as
        // QVariant, so the type is registered before the spies are made.
        qRegisterMetaType<FileIo::Stamp>("FileIo::Stamp");
        QSignalSpy opened(doc, &ChipDocument::opened);
        QSignalSpy saved(doc, &ChipDocument::saved);
        QSignalSpy modified(doc, &ChipDocument::modifiedChanged);
        const QString path = database(QStringLiteral("stamped.Dat"), 4);
        QVERIFY(w.openDatabase(path));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toString(), path);
        const auto openStamp = opened.first().at(1).value<FileIo::Stamp>();
        QCOMPARE(openStamp.size, QFileInfo(path).size());
        // The hash is computed afresh from the file, so the stamp has to describe the bytes on
        // disk and not merely repeat its size.
        QCOMPARE(openStamp.hash, FileIo::Stamp::hashOf(readFile(path)));
        QCOMPARE(doc->kind(), FileReader::Kind::Database);

        w.chipModel()->setData(w.chipModel()->index(0, ChipFormat::ColName), QStringLiteral("edited"));
        // The spy has been listening since before the open, so a count of 1 also shows that
        // opening a database reported no change of the modified state.
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.last().at(0).toBool(), true);
        const QString out = dir.filePath(QStringLiteral("stamped-out.Dat"));
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().at(0).toString(), out);
        QCOMPARE(saved.first().at(1).value<FileIo::Stamp>().hash, FileIo::Stamp::hashOf(readFile(out)));
        // The last value alone is compared after the save: what matters is that the document ends
        // up unmodified, not how many signals led there.
        QCOMPARE(modified.last().at(0).toBool(), false);
        QCOMPARE(doc->fileName(), out);
    }

    // The staging records hold what was last read or written, as many as that table had: a short
    // database opened after a long one leaves no rows of the long one behind.
    void stagingRecordsAreTheLastTableReadOrWritten()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(w.openDatabase(database(QStringLiteral("long.Dat"), 2500)));
        QCOMPARE(w.chips.size(), 2500);
        const QString shortDb = database(QStringLiteral("short.Dat"), 3);
        QVERIFY(w.openDatabase(shortDb));
        // Compares length and contents together: 2500 records have to shrink to exactly these 3.
        QCOMPARE(w.chips, generatedChips(3));
        // Row 0 is removed in the model, so after the save both the records and the file must hold
        // generated chips 1 and 2, in that order.
        w.chipModel()->removeRow(0);
        QVERIFY(run(w, QStringLiteral("actionSave"), d, dir.filePath(QStringLiteral("saved.Dat"))));
        QCOMPARE(w.chips, generatedChips(3).mid(1));
        QCOMPARE(ChipFormat::decodeDatabase(readFile(dir.filePath(QStringLiteral("saved.Dat")))), w.chips);
        // A table that no database was read into keeps no records of the last one.
        QVERIFY(w.openDatabase(dir.filePath(QStringLiteral("long.Dat"))));
        QCOMPARE(w.chips.size(), 2500);
        QVERIFY(w.openDatabase(writeFile(dir, QStringLiteral("rows.csv"), csvBytes(generatedChips(2)))));
        // The model has the CSV's 2 rows while the records are empty, so chips.size() cannot be
        // used as the table's row count.
        QCOMPARE(w.chipModel()->rowCount(), 2);
        QCOMPARE(w.chips.size(), 0);
        // The long database is opened again so that New has 2500 records to drop. After the CSV
        // there were none left, and the check would prove nothing.
        QVERIFY(w.openDatabase(dir.filePath(QStringLiteral("long.Dat"))));
        action(w, QStringLiteral("actionNew"))->trigger();
        QCOMPARE(w.chips.size(), 0);
    }

    // ---- Save and the exports: where they start, what they add -----------------------------

    void saveOfANewTableStartsInTheLastSaveFolder()
    {
        const QString first = QDir(dir.filePath(QStringLiteral("first"))).absolutePath();
        QDir().mkpath(first);
        QDir().mkpath(dir.filePath(QStringLiteral("kept")));
        // Puts the process in a folder other than the one saved to, so the fallback folder and the
        // remembered one cannot be confused.
        QDir::setCurrent(first);
        MainWindow w;
        Dialogs d;
        action(w, QStringLiteral("actionNew"))->trigger();
        // Never saved: the process's folder and no name.
        QVERIFY(run(w, QStringLiteral("actionSave"), d, dir.filePath(QStringLiteral("kept/new.Dat"))));
        QCOMPARE(d.seen.last().directory, first);
        QCOMPARE(d.seen.last().fileName, QString());
        action(w, QStringLiteral("actionNew"))->trigger();
        // The earlier save went to kept/new.Dat. The dialog for the next new table takes over that
        // folder but not the name, since this table belongs to no file.
        QVERIFY(run(w, QStringLiteral("actionSave"), d, dir.filePath(QStringLiteral("second.Dat"))));
        QCOMPARE(d.seen.last().directory, QDir(dir.filePath(QStringLiteral("kept"))).absolutePath());
        QCOMPARE(d.seen.last().fileName, QString());
    }

    void nameWithoutSuffixGetsTheDefaultOne_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("save, no suffix") << "actionSave"
                                         << "out"
                                         << "out.Dat";
        QTest::newRow("save, own suffix") << "actionSave"
                                          << "out.bin"
                                          << "out.bin";
        // A suffix counts as given whatever its case, so the name must not become out.dat.Dat.
        QTest::newRow("save, lower-case dat") << "actionSave"
                                              << "out.dat"
                                              << "out.dat";
        // The action ending in _2 exports the whole table, and actionExport_to_CSV exports the
        // selected rows. The names alone do not tell them apart.
        QTest::newRow("export all, no suffix") << "actionExport_to_CSV_2"
                                               << "rows"
                                               << "rows.csv";
        QTest::newRow("export selected, no suffix") << "actionExport_to_CSV"
                                                    << "picked"
                                                    << "picked.csv";
        QTest::newRow("export all, own suffix") << "actionExport_to_CSV_2"
                                                << "rows.txt"
                                                << "rows.txt";
    }
    void nameWithoutSuffixGetsTheDefaultOne()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // A fresh directory per data row lets the listing below prove that exactly one file was
        // written, with no copy under the name without a suffix.
        QTemporaryDir out;
        MainWindow w;
        Dialogs d;
        QVERIFY(w.openDatabase(database(QStringLiteral("suffix.Dat"), 4)));
        // Gives the export of selected rows something to write. The export of the whole table must
        // still report 4 rows in spite of this selection.
        view(w)->selectRow(1);
        QVERIFY(run(w, command, d, out.filePath(typed)));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({ written }));
        // Save makes the file the table's; an export only says where it wrote.
        if (command == QLatin1String("actionSave"))
            QCOMPARE(status(w), QStringLiteral("Current file: ") + out.filePath(written));
        else if (command == QLatin1String("actionExport_to_CSV"))
            QCOMPARE(status(w), QStringLiteral("Exported 1 row to ") + written);
        else
            QCOMPARE(status(w), QStringLiteral("Exported 4 rows to ") + written);
    }

    // ---- Remembered folders ----------------------------------------------------------------

    void eachDialogStartsWhereItWasLastUsed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("open") << "actionOpen"
                              << "open-here/a.Dat";
        QTest::newRow("export") << "actionExport_to_CSV_2"
                                << "export-here/a.csv";
        QTest::newRow("import") << "actionImport_from_CSV"
                                << "import-here/a.csv";
    }
    void eachDialogStartsWhereItWasLastUsed()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        const QString path = dir.filePath(file);
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        // Open and Import need a file that already exists, while the export creates its own. For
        // Import the header line alone, with its 13 column names, is enough because only the
        // folder is tested.
        if (command == QLatin1String("actionOpen"))
            database(file, 2);
        if (command == QLatin1String("actionImport_from_CSV"))
            QVERIFY(!writeFile(dir, file,
                               "Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type HEX;Algorithm;"
                               "Delay;Extend;EEPROM;EEPROM pages;VCC\n")
                         .isEmpty());
        // Opened by path and without a dialog, so its folder must not turn up as the start folder
        // of any of the commands.
        const QString base = database(QStringLiteral("base.Dat"), 2);
        {
            MainWindow w;
            Dialogs d;
            QVERIFY(w.openDatabase(base));
            QVERIFY(run(w, command, d, path));
            // Settings are empty at this point, so the first dialog falls back to the process's
            // folder.
            QCOMPARE(d.seen.first().directory, QDir::currentPath());
        }
        // The next time, and in the next run, the dialog starts in that folder; the others do not.
        MainWindow again;
        Dialogs d;
        QVERIFY(again.openDatabase(base));
        // One cancel for each of the two dialogs opened below. Neither of them chooses a file, so
        // no folder is changed between the checks.
        d.cancelFile().cancelFile();
        action(again, command)->trigger();
        // value() returns a default entry if the dialog never appeared, so the comparison fails
        // instead of the index running out of range.
        QCOMPARE(d.seen.value(0).directory, folder);
        // Picks a command other than the one under test: Import when that is Open, otherwise Open.
        const QString other
            = command == QLatin1String("actionOpen") ? QStringLiteral("actionImport_from_CSV") : "actionOpen";
        action(again, other)->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.value(1).directory, QDir::currentPath());
    }

    // ---- Recent files ----------------------------------------------------------------------

    void recentFilesListTheLastEightDatabases()
    {
        QStringList paths;
        for (int i = 0; i < 10; ++i)
            paths << database(QStringLiteral("recent/r%1.Dat").arg(i), 1);
        {
            MainWindow w;
            QCOMPARE(recentEntries(w), QStringList());
            // With no entries the submenu is disabled as a whole. It has to be enabled again once
            // there is a file to list.
            QVERIFY(!w.findChild<QMenu *>(QStringLiteral("menuRecent_files"))->menuAction()->isEnabled());
            for (const QString &p : paths)
                QVERIFY(w.openDatabase(p));
            // Opening one again moves it to the top instead of listing it twice.
            QVERIFY(w.openDatabase(paths.at(5)));
            // A saved database counts as well.
            Dialogs d;
            QVERIFY(
                run(w, QStringLiteral("actionSave"), d, dir.filePath(QStringLiteral("recent/saved.Dat"))));
        }
        MainWindow next;
        // After ten opens the list is r9 down to r2. Opening r5 again gives r5, r9, r8, r7, r6,
        // r4, r3, r2, and the saved file then goes to the top and pushes r2 off the end.
        const QStringList expected = { entry(1, dir.filePath(QStringLiteral("recent/saved.Dat"))),
                                       entry(2, paths.at(5)),
                                       entry(3, paths.at(9)),
                                       entry(4, paths.at(8)),
                                       entry(5, paths.at(7)),
                                       entry(6, paths.at(6)),
                                       entry(7, paths.at(4)),
                                       entry(8, paths.at(3)) };
        QCOMPARE(recentEntries(next), expected);
        QVERIFY(next.findChild<QMenu *>(QStringLiteral("menuRecent_files"))->menuAction()->isEnabled());

        // Picking one opens it.
        action(next, QStringLiteral("actionRecent_file_3"))->trigger();
        QCOMPARE(next.windowFilePath(), paths.at(9));
        // The picked file was third and moves to the top, just as when it is opened in another
        // way.
        QCOMPARE(recentEntries(next).first(), entry(1, paths.at(9)));

        action(next, QStringLiteral("actionClear_recent_files"))->trigger();
        QCOMPARE(recentEntries(next), QStringList());
        QVERIFY(!next.findChild<QMenu *>(QStringLiteral("menuRecent_files"))->menuAction()->isEnabled());
        // The window that cleared the list is still alive here, so the clearing has to be in the
        // settings without waiting for it to close.
        MainWindow cleared;
        QCOMPARE(recentEntries(cleared), QStringList());
    }

    void missingRecentFileIsReportedAndDropped()
    {
        // The two databases have 2 and 5 rows, so the row count at the end tells which one the
        // table shows.
        const QString kept = database(QStringLiteral("gone/kept.Dat"), 2);
        const QString gone = database(QStringLiteral("gone/gone.Dat"), 5);
        MainWindow w;
        QVERIFY(w.openDatabase(gone));
        QVERIFY(w.openDatabase(kept));
        QVERIFY(QFile::remove(gone));
        // Deleting the file does not change the menu. The entry goes when it is picked and the
        // file turns out to be missing.
        QCOMPARE(recentEntries(w), QStringList({ entry(1, kept), entry(2, gone) }));
        Dialogs d;
        d.press();
        action(w, QStringLiteral("actionRecent_file_2"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.first().title, QStringLiteral("Warning"));
        QCOMPARE(d.seen.first().text, QStringLiteral("The file \"%1\" no longer exists.").arg(gone));
        QCOMPARE(recentEntries(w), QStringList({ entry(1, kept) }));
        // The table still shows the database that was open.
        QCOMPARE(w.windowFilePath(), kept);
        QCOMPARE(w.chipModel()->rowCount(), 2);
    }

    void recentFileAsksBeforeDroppingEdits()
    {
        // Opening b before a makes b the second entry, the one triggered below.
        const QString a = database(QStringLiteral("ask/a.Dat"), 2);
        const QString b = database(QStringLiteral("ask/b.Dat"), 6);
        MainWindow w;
        QVERIFY(w.openDatabase(b));
        QVERIFY(w.openDatabase(a));
        w.chipModel()->setData(w.chipModel()->index(0, ChipFormat::ColName), QStringLiteral("edited"));
        Dialogs d;
        d.press(QMessageBox::Cancel);
        action(w, QStringLiteral("actionRecent_file_2"))->trigger();
        QCOMPARE(d.messageTexts(), QStringList({ "The chip table has unsaved changes." }));
        QCOMPARE(w.windowFilePath(), a);
        // The cancelled attempt left the list as it was, so the same action still stands for b.
        d.press(QMessageBox::Discard);
        action(w, QStringLiteral("actionRecent_file_2"))->trigger();
        QCOMPARE(w.windowFilePath(), b);
        QCOMPARE(w.chipModel()->rowCount(), 6);
    }

    // ---- Window size -----------------------------------------------------------------------

    void windowSizeAndLayoutAreRememberedFromTheLastClose()
    {
        {
            MainWindow w;
            // The first start takes about two thirds of the screen's available area, in its
            // proportions, inside it.
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            // Both sides are scaled by the square root of 2/3, about 0.816, which leaves two
            // thirds of the area and keeps the proportions: 1920 by 1040 becomes about 1568 by
            // 849. The checks allow 2 pixels for rounding.
            const double side = std::sqrt(2.0 / 3.0);
            QVERIFY2(qAbs(w.width() - available.width() * side) <= 2, qPrintable(QString::number(w.width())));
            QVERIFY2(qAbs(w.height() - available.height() * side) <= 2,
                     qPrintable(QString::number(w.height())));
            QVERIFY(available.contains(QRect(w.pos(), w.size())));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *tools = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
            QCOMPARE(w.toolBarArea(tools), Qt::TopToolBarArea);
            // Adding a toolbar the window already has moves it, which gives the layout a change
            // from its default at the top.
            w.addToolBar(Qt::LeftToolBarArea, tools);
            w.resize(1000, 500);
            // The window system may apply a resize later, so the new size is waited for. Closing
            // earlier could store the old one.
            QTRY_COMPARE_WITH_TIMEOUT(w.size(), QSize(1000, 500), WaitGuard::Ms);
            QVERIFY(w.close());
        }
        MainWindow next;
        // The second window is never shown, so size and toolbar place must already be restored
        // when it is constructed.
        QCOMPARE(next.size(), QSize(1000, 500));
        QCOMPARE(next.toolBarArea(next.findChild<QToolBar *>(QStringLiteral("mainToolBar"))),
                 Qt::LeftToolBarArea);
    }

    // ---- New and Insert empty row ----------------------------------------------------------

    void newAsksFirstThenShowsAnEmptyTableThatUndoTakesBack()
    {
        const QString path = database(QStringLiteral("new.Dat"), 4);
        MainWindow w;
        QVERIFY(w.openDatabase(path));
        // The pointer is taken once and used to the end, because New empties this model and does
        // not put another in its place.
        ChipTableModel *m = w.chipModel();
        // The row as it was before the edit, to compare with after both steps are undone.
        const QStringList row2 = m->rowData(2).toColumns();
        m->setData(m->index(2, ChipFormat::ColName), QStringLiteral("edited"));
        Dialogs d;
        d.press(QMessageBox::Cancel);
        action(w, QStringLiteral("actionNew"))->trigger();
        QCOMPARE(d.messageTexts(), QStringList({ "The chip table has unsaved changes." }));
        QCOMPARE(m->rowCount(), 4);

        d.press(QMessageBox::Discard);
        action(w, QStringLiteral("actionNew"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(m->rowCount(), 0);
        // The table has no rows but keeps its columns and headers.
        QCOMPARE(m->columnCount(), 13);
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("IC Name"));
        QCOMPARE(w.windowFilePath(), QString());
        // An empty table of no file has nothing to lose.
        QVERIFY(!w.isModified());

        // New is itself a step on the undo stack. Undoing it brings back the 4 rows, the discarded
        // edit and the link to the file.
        w.undoStack()->undo();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->text(2, ChipFormat::ColName), QStringLiteral("edited"));
        QCOMPARE(w.windowFilePath(), path);
        // The second undo takes back the edit made before New, so New must not clear the earlier
        // history. The two redos then repeat the edit and New in that order.
        w.undoStack()->undo();
        QCOMPARE(m->rowData(2).toColumns(), row2);
        w.undoStack()->redo();
        w.undoStack()->redo();
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(w.windowFilePath(), QString());
    }

    void newBeforeAnyOpenGivesATableTheCommandsWorkOn()
    {
        MainWindow w;
        // The view gets its model with the first table. Until then a command cannot rely on
        // view()->model().
        QVERIFY(!view(w)->model());
        action(w, QStringLiteral("actionNew"))->trigger();
        QCOMPARE(view(w)->model(), w.chipModel());
        QCOMPARE(w.chipModel()->rowCount(), 0);
        QCOMPARE(w.chipModel()->columnCount(), 13);
        // The new table saves as a database of its own: here one row, then the terminator.
        action(w, QStringLiteral("actionInsert_empty_row"))->trigger();
        Dialogs d;
        QTemporaryDir out;
        // The name is typed without a suffix, so the file to read back is first.Dat.
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out.filePath(QStringLiteral("first"))));
        const QByteArray saved = readFile(out.filePath(QStringLiteral("first.Dat")));
        QCOMPARE(saved.size(), 2 * ChipFormat::RecordSize);
        QCOMPARE(ChipFormat::decodeDatabase(saved).value(0).chipTypeTxt, QStringLiteral("SPI_FLASH"));
        QCOMPARE(w.windowTitle(), QStringLiteral("first.Dat[*]"));
    }

    void insertEmptyRowPutsTheCursorInItsName_data()
    {
        QTest::addColumn<int>("rows"); // -1: before any Open
        QTest::addColumn<int>("current"); // -1: none
        // The row goes below the current one, or to the end if there is none: with 5 rows, current
        // row 1 gives 2 and no current row gives 5.
        QTest::addColumn<int>("inserted");
        QTest::newRow("below the current row") << 5 << 1 << 2;
        QTest::newRow("below the last row") << 5 << 4 << 5;
        QTest::newRow("no current row: at the end") << 5 << -1 << 5;
        QTest::newRow("empty table") << 0 << -1 << 0;
        QTest::newRow("before any Open") << -1 << -1 << 0;
    }
    void insertEmptyRowPutsTheCursorInItsName()
    {
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(int, inserted);
        MainWindow w;
        if (rows >= 0)
            QVERIFY(w.openDatabase(database(QStringLiteral("insert%1.Dat").arg(rows), rows)));
        // The cursor starts in another column, so finding it in the name column later shows that
        // the insert moved it.
        if (current >= 0)
            view(w)->setCurrentIndex(w.chipModel()->index(current, ChipFormat::ColSize));
        // Turns the -1 that stands for no open table into 0 rows, so the counts below work for
        // that case too.
        const int before = std::max(rows, 0);
        QVector<QStringList> was;
        for (int r = 0; r < before; ++r)
            was << w.chipModel()->rowData(r).toColumns();

        action(w, QStringLiteral("actionInsert_empty_row"))->trigger();
        ChipTableModel *m = w.chipModel();
        QCOMPARE(view(w)->model(), m);
        QCOMPARE(m->rowCount(), before + 1);
        QCOMPARE(m->rowData(inserted).toColumns(),
                 QStringList({ "SPI_FLASH", "", "", "0x000000", "0 B", "0", "0x00", "0x00", "0", "0x00",
                               "0x00", "0x00", "3.3 V" }));
        // The Type cell has its type's colour, and only the names are left to fill in.
        QCOMPARE(m->index(inserted, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 ChipFormat::colourAfterEdit(QStringLiteral("SPI_FLASH")));
        // The untouched row already passes the checks for saving, so inserting one does not block
        // a save.
        QVERIFY(ChipFormat::saveProblems(m->rowData(inserted)).isEmpty());
        QCOMPARE(view(w)->currentIndex(), m->index(inserted, ChipFormat::ColName));
        QVERIFY(w.isModified());

        // The complete table is compared with the copy taken before, which would also reveal a
        // neighbouring row changed by the insert or its undo.
        w.undoStack()->undo();
        QVector<QStringList> now;
        for (int r = 0; r < m->rowCount(); ++r)
            now << m->rowData(r).toColumns();
        QCOMPARE(now, was);
        w.undoStack()->redo();
        QCOMPARE(m->rowCount(), before + 1);
        // Redo has to restore the row's default values and not just a blank row. The voltage
        // column stands for them here.
        QCOMPARE(m->text(inserted, ChipFormat::ColVcc), QStringLiteral("3.3 V"));
    }
};

// Supplies main() with the application object the windows need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDocument)
#include "tst_gui_document.moc"
