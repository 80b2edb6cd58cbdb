// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on the desktop: files dropped on the window, rows through the clipboard, and the
// command line.
#include "csv_format.h"
#include "dialog_helper.h"
#include "program_driver.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"
#include "window/editor_main.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

// Brings files and rows into the editor by the ways a desktop offers and checks the table that
// results. The drop and clipboard tests make a MainWindow in this process, open a generated
// database, send drag events or trigger Copy and Paste, and then read the model, the undo stack
// and the dialogs seen. The command line tests start the built program as a process of its own, or
// call runEditor here when they must look inside the window. The temporary folder is shared, and
// so is the clipboard, so each test that reads the clipboard or pastes from it fills it first.
class TestDesktop : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Writes a database of the first chips of the generated series and returns its path. A longer
    // database begins with the chips of a shorter one, which droppedCsvIsImported relies on to
    // find chips that the table lacks.
    QString database(const QString &name, int rows)
    {
        return writeFile(dir, name, ChipFormat::encodeDatabase(generatedChips(rows)));
    }

    // Does what the window system does in a drag: the enter event must be accepted before the drop
    // is sent. sendEvent returns after the window has handled the event, with any dialog it
    // opened, so a test must queue its answers before it calls this.
    void drop(MainWindow &w, const QString &path)
    {
        auto *mime = new QMimeData;
        mime->setUrls({ QUrl::fromLocalFile(path) });
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        // The events point to the data without owning it, so it has to live until both are handled
        // and is deleted here.
        delete mime;
    }

    QStringList texts(MainWindow &w, int row) { return w.chipModel()->rowData(row).toColumns(); }

private slots:
    void droppedDatabaseOpensThroughTheGuard()
    {
        MainWindow w;
        drop(w, database(QStringLiteral("a.Dat"), 4));
        QCOMPARE(view(w)->model()->rowCount(), 4);
        w.chipModel()->setData(w.chipModel()->index(0, 2), QStringLiteral("edited"));
        // An edited table asks first; Cancel keeps it.
        Dialogs d;
        // Cancel leaves the edit in place, so the second drop meets an unsaved table again and
        // asks the same question, this time answered with Discard.
        d.press(QMessageBox::Cancel);
        drop(w, database(QStringLiteral("b.Dat"), 7));
        QCOMPARE(d.messageTexts(), QStringList({ "The chip table has unsaved changes." }));
        QCOMPARE(view(w)->model()->rowCount(), 4);
        d.press(QMessageBox::Discard);
        drop(w, database(QStringLiteral("b.Dat"), 7));
        QCOMPARE(view(w)->model()->rowCount(), 7);
    }

    void droppedCsvIsImported()
    {
        MainWindow w;
        QVERIFY(w.openDatabase(database(QStringLiteral("a.Dat"), 2)));
        // Chips the table does not hold yet, so that no question comes before they are appended.
        QVector<QStringList> rows;
        // Chips 2, 3 and 4 of the series, as the table holds 0 and 1. After the import the table
        // has 2 + 3 = 5 rows, and its row 4 is rows.at(2).
        for (const chip_data &c : generatedChips(5).mid(2))
            rows << c.toColumns();
        const QString csv = writeFile(dir, QStringLiteral("rows.csv"), CsvFormat::exportText(rows).toUtf8());
        drop(w, csv);
        QCOMPARE(view(w)->model()->rowCount(), 5);
        QCOMPARE(texts(w, 4), rows.at(2));
        // The three rows are one step on the undo stack, and opening the database before put none
        // there.
        QCOMPARE(w.undoStack()->count(), 1);
    }

    void copiedRowsPasteBackTheSame()
    {
        MainWindow w;
        QVERIFY(w.openDatabase(database(QStringLiteral("a.Dat"), 6)));
        ChipTableModel *m = w.chipModel();
        // A tab, quotes and a line break are the characters that could split a cell when the text
        // is read back, so these two rows show that Copy quotes them and Paste takes the quotes
        // off.
        m->setData(m->index(1, 2), QStringLiteral("Name\twith \"tab\""));
        m->setData(m->index(3, 1), QStringLiteral("Multi\nline"));
        const QStringList one = texts(w, 1);
        const QStringList three = texts(w, 3);
        view(w)->selectRow(1);
        // Adds row 3 to the selected row 1 and leaves row 2 out, so the copy must follow the
        // selection and not the span between its ends.
        view(w)->selectionModel()->select(m->index(3, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        action(w, "actionCopy")->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        // A row of 13 columns has 12 tabs between its cells, so two rows have 24; the one more is
        // the tab inside the edited name.
        QCOMPARE(copied.count(QLatin1Char('\t')), 24 + 1);
        // Paste inserts below the current row. Row 5 is the last of 6, so the pasted rows become 6
        // and 7. Moving here also changes the selection, which is harmless because the text was
        // copied before.
        view(w)->setCurrentIndex(m->index(5, 0));
        // Copies of the table's own rows: asked about, and pasted anyway.
        Dialogs d;
        d.pressText(QStringLiteral("Append anyway"));
        action(w, "actionPaste")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(m->rowCount(), 8);
        QCOMPARE(texts(w, 6), one);
        QCOMPARE(texts(w, 7), three);
        // One step: undo takes both pasted rows out.
        w.undoStack()->undo();
        QCOMPARE(m->rowCount(), 6);
    }

    // A selection of cells that is not made of whole rows is copied as a rectangle: tabs between
    // the cells of a row and a line break after each row, the last one included.
    void copiedCellsFormABlock()
    {
        MainWindow w;
        QVERIFY(w.openDatabase(database(QStringLiteral("a.Dat"), 4)));
        ChipTableModel *m = w.chipModel();
        QItemSelection cells(m->index(1, 2), m->index(2, 3));
        view(w)->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
        action(w, "actionCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 m->text(1, 2) + '\t' + m->text(1, 3) + '\n' + m->text(2, 2) + '\t' + m->text(2, 3) + '\n');
    }

    // The same chip in the forms a spreadsheet may give. The header case adds one row and not two,
    // since the line of column labels is recognised and left out.
    void pastedSpreadsheetTextBecomesRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("added");
        const QString row
            = "SPI_FLASH\tWinbond\tW25Q32\t0xEF4016\t4 M\t256\t0x00\t0x00\t0\t0x00\t0x00\t0x00\t3.3 V\n";
        QTest::newRow("tab rows") << row + row << 2;
        QTest::newRow("tab with header") << QString(CsvFormat::headerLabels().join('\t') + '\n' + row) << 1;
        // replace() changes the string it is called on and row is const, so a copy is changed.
        QTest::newRow("semicolon") << QString(row).replace('\t', ';') << 1;
        QTest::newRow("crlf") << QString(row).replace("\n", "\r\n") << 1;
    }
    void pastedSpreadsheetTextBecomesRows()
    {
        QFETCH(QString, text);
        QFETCH(int, added);
        MainWindow w;
        QVERIFY(w.openDatabase(database(QStringLiteral("a.Dat"), 3)));
        // The current cell is in row 0, so the first pasted row must arrive as row 1, where the
        // checks below look for it. The column does not matter, as whole rows are inserted.
        view(w)->setCurrentIndex(w.chipModel()->index(0, 4));
        QGuiApplication::clipboard()->setText(text);
        action(w, "actionPaste")->trigger();
        QCOMPARE(w.chipModel()->rowCount(), 3 + added);
        QCOMPARE(texts(w, 1).at(3), QStringLiteral("0xEF4016"));
        QCOMPARE(texts(w, 1).at(12), QStringLiteral("3.3 V"));
        QCOMPARE(w.chipModel()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(204, 255, 255));
    }

    // The second line differs from the first in the case of its type, and that is enough to refuse
    // it. The good first line must not be inserted either: a paste is taken whole or not at all,
    // and one that is refused leaves no undo step.
    void badPastedLineInsertsNothing()
    {
        MainWindow w;
        QVERIFY(w.openDatabase(database(QStringLiteral("a.Dat"), 3)));
        QGuiApplication::clipboard()->setText(
            "SPI_FLASH\tA\tB\t0x000000\t1 M\t0\t0x00\t0x00\t0\t0x00\t0x00\t0x00\t3.3 V\n"
            "spi_flash\tA\tB\t0x000000\t1 M\t0\t0x00\t0x00\t0\t0x00\t0x00\t0x00\t3.3 V\n");
        Dialogs d;
        d.press();
        action(w, "actionPaste")->trigger();
        QCOMPARE(d.messageTexts(), QStringList({ "Invalid CSV data file format." }));
        // Lines are counted from 1 in the message, so the user finds the bad one as the second
        // line of the pasted text.
        QVERIFY2(d.seen.last().informative.contains(QLatin1String("line 2")),
                 qPrintable(d.seen.last().informative));
        QCOMPARE(w.chipModel()->rowCount(), 3);
        QCOMPARE(w.undoStack()->count(), 0);
    }

    // The real program, started as a user starts it. --help and --version answer on a plain
    // terminal, with no window system at all.
    void commandLineAnswersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << "--help"
                              << "[FILE]";
        // FILE is what the manual page says it is: a database, or a CSV file.
        QTest::newRow("help on FILE") << "--help"
                                      << "A database (.Dat) to open, or a CSV file";
        QTest::newRow("version") << "--version" << QStringLiteral("chip-editor " CHIP_EDITOR_VERSION);
    }
    void commandLineAnswersHelpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        // Checked first, so that a program that was not built is reported by its path and not as a
        // process that failed to start.
        QVERIFY2(QFileInfo::exists(QStringLiteral(CHIP_EDITOR_PROGRAM)), CHIP_EDITOR_PROGRAM);
        QProcess p;
        // A copy of this process's environment without the display variables. QT_QPA_PLATFORM goes
        // too, because a platform set for the test run would be inherited and could hide that the
        // program needs a window system for these options.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { option });
        QVERIFY(p.waitForFinished(WaitGuard::Ms));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Standard output alone is searched, so an answer printed to standard error would fail the
        // test.
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(expected), qPrintable(out));
    }

    // A file named on the command line relative to the current folder is the table's file by its
    // whole path: the title, Save and a recovery copy mean that one file wherever the next start
    // is.
    void fileNamedRelativeToTheCurrentFolderIsKnownByItsWholePath()
    {
        QTemporaryDir here;
        const QString path
            = writeFile(here, QStringLiteral("chips.Dat"), ChipFormat::encodeDatabase(generatedChips(3)));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here.path()));
        QString fileName;
        // No table has -1 rows, so the comparison below fails if the callback is not called.
        int rows = -1;
        runEditor({ QStringLiteral("chips.Dat") }, [&](MainWindow &w) {
            fileName = w.document()->fileName();
            rows = w.chipModel()->rowCount();
            // quit() has no effect while no event loop is running, so it is put off to the loop's
            // first turn; that holds whether the callback runs before the loop or inside it.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
        // The current folder belongs to the whole process. It is set back before the comparisons,
        // because a failed one returns at once and would leave the later tests in a folder that is
        // being removed.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(rows, 3);
        QCOMPARE(fileName, QFileInfo(path).absoluteFilePath());
    }

    // A database named on the command line opens in the window at start; a missing one is
    // reported in a warning, and the window stays empty.
    void fileNamedAtStartOpensOrIsReported()
    {
        // This test finds windows by their titles and sends them keys, which needs outside tools;
        // where they are lacking it is skipped, not failed.
        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QString file = database(QStringLiteral("start.Dat"), 5);
        {
            // Each start has its own block, so the first driver is gone before the second program
            // is started and their windows are not mixed up.
            ProgramDriver run;
            QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { file }, dir.path()));
            const QString window = run.waitForWindow(QStringLiteral("^start\\.Dat — Chip Editor$"));
            QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            run.keys(window, { QStringLiteral("ctrl+q") });
            QCOMPARE(run.waitForExit(), 0);
        }
        {
            ProgramDriver run;
            QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM),
                              { dir.filePath(QStringLiteral("missing.Dat")) }, dir.path()));
            const QString warning = run.waitForWindow(QStringLiteral("^Warning"));
            QVERIFY2(!warning.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            run.keys(warning, { QStringLiteral("Return") });
            // The title without a file name shows that the window took no file.
            const QString window = run.waitForWindow(QStringLiteral("^Chip Editor$"));
            QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
            // Waits half a second for a second warning, since the missing file is to be reported
            // once.
            QVERIFY(run.waitForWindow(QStringLiteral("^Warning"), 500).isEmpty());
            run.keys(window, { QStringLiteral("ctrl+q") });
            QCOMPARE(run.waitForExit(), 0);
        }
    }
};

// The QApplication made here is what sendEvent, the clipboard and the windows of these tests work
// with.
QTEST_MAIN(TestDesktop)
#include "tst_gui_desktop.moc"
