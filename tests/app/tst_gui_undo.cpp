// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every kind of table change, and the question about unsaved changes that Exit,
// closing the window and Open ask before they drop edits, on the real window and its real dialogs.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

// What the Exit runner gives when the program kept running.
constexpr int kStayed = 3;

// Three data lines of thirteen fields, without the header, which the callers put in front. Each
// line ends in a newline, and the case of the import with a bad line relies on that when it cuts
// off the last one.
const char *const kCsvRows
    = "SPI_FLASH;GigaDevice;GD25Q16;0xC84015;2 M;256;0x00;0x00;0;0x00;0x00;0x00;3.3 V\n"
      "24_EEPROM;Microchip;24LC256;0x000000;32 K;64;0x01;0x02;5;0x00;0x00;0x00;5.0 V\n"
      "93_EEPROM;Atmel;AT93C66;0x000000;512 B;16;0x02;0x04;10;0x00;0x01;0x02;5.0 V\n";

// The count of two matters: runTrigger() takes a table of two rows as proof that Open replaced the
// six opened first. Sizes are in bytes here, so 1u << 20 is 1 M and 2048 is 2 K.
QByteArray twoChips()
{
    Raw a;
    a.text = "SPI_FLASH,Macronix,MX25L8005";
    a.jedec = 0xC22014;
    a.size = 1u << 20;
    Raw b;
    b.text = "24_EEPROM,Catalyst,CAT24C16";
    b.size = 2048;
    return record(a) + record(b) + terminator();
}

// A Type cell with no background and one painted opaque white look the same: Open leaves a row
// of no known type unpainted, while recolouring after a change paints it white.
QString brushText(const QVariant &background)
{
    if (!background.isValid() || background.value<QBrush>() == QBrush(QColor(255, 255, 255)))
        return QStringLiteral("white");
    // Style and colour both go into the text, the colour with its alpha, so a change of pattern or
    // opacity shows up in a comparison as well as a change of hue.
    const QBrush b = background.value<QBrush>();
    return QStringLiteral("style %1 %2").arg(int(b.style())).arg(b.color().name(QColor::HexArgb));
}

// Every row's texts and its Type cell's background, one line a row.
QStringList tableState(const QAbstractItemModel *m)
{
    // The tests compare these lists to tell whether an undo was exact. Reading through data()
    // covers what the view would show, so a wrong Type colour counts as a difference even when the
    // texts agree.
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1String(" | ")) + QLatin1String("  [")
                + brushText(m->index(r, ChipFormat::ColType).data(Qt::BackgroundRole)) + QLatin1Char(']');
    }
    return rows;
}

// The selected cells, a whole row as its number, and the current cell.
QString selectionState(const QTableView *v)
{
    // Rows 1 and 4 selected whole with the current cell in row 1 read "1 4 current 1:0"; a single
    // cell in row 2, column 3 reads "2:3 current 2:3". With no current cell the index is invalid
    // and gives "current -1:-1", a text the import case looks for.
    const QAbstractItemModel *m = v->model();
    const QItemSelectionModel *sm = v->selectionModel();
    QStringList parts;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList columns;
        for (int c = 0; c < m->columnCount(); ++c)
            if (sm->isSelected(m->index(r, c)))
                columns << QString::number(c);
        if (columns.size() == m->columnCount())
            parts << QString::number(r);
        else if (!columns.isEmpty())
            parts << QStringLiteral("%1:%2").arg(r).arg(columns.join(QLatin1Char(',')));
    }
    const QModelIndex current = sm->currentIndex();
    return parts.join(QLatin1Char(' '))
        + QStringLiteral(" current %1:%2").arg(current.row()).arg(current.column());
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

public:
    // The three commands that would drop the table's edits. The guard tests run their cases once
    // for each of them.
    enum Trigger { ExitCommand, CloseWindow, OpenCommand };
    // What happens to the save dialog that follows the answer Save. NoSave stands for the answers
    // Discard and Cancel, after which no save dialog may come up.
    enum SaveAnswer { NoSave, SaveDone, SaveCancelled, SaveFails };
    // Selects the branch of the switch that makes the change in
    // eachChangeIsOneStepThatUndoesAndRedoesExactly(). These values travel through the data table
    // as int.
    enum StepKind { ModelSetData, TextEditor, ComboEditor, Command, ImportCsv };
    // Registers the enum with the meta-type system, which addColumn<Trigger>() and QFETCH need in
    // order to carry it in a QVariant.
    Q_ENUM(Trigger)

private:
    QTemporaryDir dir;
    QString dbPath;
    QString otherPath;
    QString csvPath;
    // Counts up through the whole run, across tests, so that two calls of freshPath() cannot give
    // the same name.
    int fileCounter = 0;

    // Gives a name without creating the file. The guard test depends on that when it checks that
    // an unsaved path does not exist afterwards.
    QString freshPath(const QString &suffix)
    {
        return dir.filePath(QStringLiteral("file-%1.%2").arg(++fileCounter).arg(suffix));
    }

    // Triggers Exit inside the application's own event loop, as in the running program, and gives
    // what that loop returned: 0 when Exit ended it, kStayed when the program went on.
    static int runExit(MainWindow &w)
    {
        // Two loops are nested here. The outer one is the application's own; the inner one lets
        // the code see whether Exit asked the running loops to end, and the result is then handed
        // to the outer loop, which would otherwise run on when Exit was refused.
        QAction *exit = action(w, QStringLiteral("actionExit"));
        QTimer::singleShot(0, exit, [exit] {
            QEventLoop loop;
            // The timer is queued before loop.exec() starts and fires inside it, so Exit and the
            // dialogs it opens run with both loops active.
            QTimer::singleShot(0, &loop, [&loop, exit] {
                exit->trigger();
                if (loop.isRunning()) // Exit asked no loop to end
                    loop.exit(kStayed);
            });
            // loop.exec() gives 0 when Exit ended the loops and 3 when it was called off; passing
            // that on ends the outer loop with the same number, which runExit() returns.
            QCoreApplication::exit(loop.exec());
        });
        return QCoreApplication::exec();
    }

    // Runs Exit, a close of the window or Open (answering its file dialog with otherPath when the
    // guard lets it through); true when the command went on past the guard.
    bool runTrigger(MainWindow &w, Trigger trigger)
    {
        // Blocks until the command and its dialogs are finished, so answers to those dialogs have
        // to be queued, or a timer started, before the call.
        switch (trigger) {
        case ExitCommand:
            return runExit(w) == 0;
        case CloseWindow:
            return w.close();
        case OpenCommand:
            action(w, QStringLiteral("actionOpen"))->trigger();
            // Open returns no result, so its success is read from the table: six rows have become
            // two. The test must not have two rows before the call.
            return model(w)->rowCount() == 2;
        }
        return false;
    }

    // Starts at index from, so a test can leave out the dialogs of its own setup by passing the
    // size of seen from before the command. A file dialog becomes "save dialog" or "open dialog",
    // a message box its own text, which makes the order of the dialogs comparable as one list.
    static QStringList dialogKinds(const Dialogs &d, int from)
    {
        QStringList kinds;
        for (int i = from; i < d.seen.size(); ++i) {
            const SeenDialog &s = d.seen.at(i);
            kinds << (s.kind == QLatin1String("file")
                          ? (s.saveDialog ? QStringLiteral("save dialog") : QStringLiteral("open dialog"))
                          : s.text);
        }
        return kinds;
    }

    void addTriggerRows(const char *what, std::function<void(const QByteArray &, Trigger)> add)
    {
        add(QByteArray("exit, ") + what, ExitCommand);
        add(QByteArray("close, ") + what, CloseWindow);
        add(QByteArray("open, ") + what, OpenCommand);
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the tests. The three files written here are shared by them and only
        // read afterwards, since the tests save to paths from freshPath().
        QVERIFY(dir.isValid());
        dbPath = writeFile(dir, QStringLiteral("six.Dat"), sixChips());
        otherPath = writeFile(dir, QStringLiteral("two.Dat"), twoChips());
        csvPath = writeFile(dir, QStringLiteral("three.csv"), QByteArray(csvHeaderLabels) + '\n' + kCsvRows);
        QVERIFY(!dbPath.isEmpty() && !otherPath.isEmpty() && !csvPath.isEmpty());
        // The fixture is in the codec's own form, so that a table restored exactly saves the same bytes.
        QCOMPARE(ChipFormat::encodeDatabase(ChipFormat::decodeDatabase(sixChips())), sixChips());
    }

    // ---- the unsaved-changes guard ---------------------------------------------------------

    void guardFollowsTheAnswer_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("save");
        QTest::addColumn<bool>("goesOn");
        addTriggerRows("", [](const QByteArray &, Trigger) {});
        // Five cases for each of the three commands. Answering Save does not by itself let the
        // command go on: if the save dialog is cancelled or the write fails, the edits exist
        // nowhere else, so goesOn is false.
        for (Trigger t : { ExitCommand, CloseWindow, OpenCommand }) {
            const QByteArray name = t == ExitCommand ? "exit" : t == CloseWindow ? "close" : "open";
            QTest::newRow(name + ", save") << t << int(QMessageBox::Save) << int(SaveDone) << true;
            QTest::newRow(name + ", save cancelled")
                << t << int(QMessageBox::Save) << int(SaveCancelled) << false;
            QTest::newRow(name + ", save fails") << t << int(QMessageBox::Save) << int(SaveFails) << false;
            QTest::newRow(name + ", discard") << t << int(QMessageBox::Discard) << int(NoSave) << true;
            QTest::newRow(name + ", cancel") << t << int(QMessageBox::Cancel) << int(NoSave) << false;
        }
    }
    void guardFollowsTheAnswer()
    {
        QFETCH(Trigger, trigger);
        QFETCH(int, answer);
        QFETCH(int, save);
        QFETCH(bool, goesOn);
        MainWindow w;
        w.show();
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QAbstractItemModel *m = model(w);
        // One edit of one cell is enough to make the guard ask. It also gives the undo stack a
        // count of 1, which is checked again after a refused command.
        QVERIFY(m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("W25Q80")));
        QVERIFY(w.isModified());
        const QStringList edited = tableState(m);
        // The dialogs met while opening the fixture are already in the list, so the index of the
        // guard's question is this size.
        const int seenBefore = d.seen.size();

        const QString savePath = freshPath(QStringLiteral("Dat"));
        QStringList expected { QStringLiteral("The chip table has unsaved changes.") };
        // Answers are queued before the command runs and in the order in which its dialogs appear:
        // the question, the save dialog, a possible error box, and last the file dialog of Open.
        d.press(QMessageBox::StandardButton(answer));
        if (save != NoSave)
            expected << QStringLiteral("save dialog");
        if (save == SaveDone)
            d.acceptFile(savePath);
        else if (save == SaveCancelled)
            d.cancelFile();
        else if (save == SaveFails)
            d.acceptFile(dir.filePath(QStringLiteral("no-such-folder/x.Dat"))).press();
        // A path in a folder that does not exist makes the write fail. The error box is then
        // expected as one more entry after the save dialog, naming the path with the platform's
        // separators.
        if (save == SaveFails)
            expected << QStringLiteral("Cannot save \"%1\".")
                            .arg(QDir::toNativeSeparators(
                                dir.filePath(QStringLiteral("no-such-folder/x.Dat"))));
        // Open asks for its file only after the guard has let it through. When the guard holds it
        // back, nothing is queued here and the list must end before "open dialog".
        if (trigger == OpenCommand && goesOn) {
            d.acceptFile(otherPath);
            expected << QStringLiteral("open dialog");
        }

        QCOMPARE(runTrigger(w, trigger), goesOn);
        // Checked together with the count below, so that the test fails both when a queued answer
        // was left over and when a dialog came up without one.
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(dialogKinds(d, seenBefore), expected);
        QCOMPARE(d.seen.at(seenBefore).informative, QStringLiteral("Do you want to save them?"));

        // The saved file has to hold the edit, so it is compared with the fixture built with the
        // new name in place of the old one. In the other cases the path must not have been
        // created.
        if (save == SaveDone)
            QCOMPARE(readFile(savePath), sixChips("W25Q80"));
        else
            QVERIFY(!QFileInfo::exists(savePath));
        // Exit closes the window, through the same guard as a close from its frame.
        if (trigger == CloseWindow || trigger == ExitCommand)
            QCOMPARE(w.isVisible(), !goesOn);
        if (!goesOn) {
            // The program and the edited table stay as they were, edits still unsaved.
            QCOMPARE(tableState(m), edited);
            // A refused command keeps the history too, so the edit can still be undone or saved.
            QVERIFY(w.isModified());
            QCOMPARE(w.undoStack()->count(), 1);
        } else if (trigger == OpenCommand) {
            // The new table has its own two rows, counts as unmodified and starts with an empty
            // undo stack, so the discarded edit cannot be brought back into it.
            QCOMPARE(tableState(m).size(), 2);
            QVERIFY(!w.isModified());
            QCOMPARE(w.undoStack()->count(), 0);
        } else if (save == SaveDone) {
            // Reached for Exit and close after a successful save. After Discard the flag is left
            // unchecked.
            QVERIFY(!w.isModified());
        }
    }

    void guardBoxOffersSaveDiscardCancelAndEscapeCancels_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::newRow("exit") << ExitCommand;
        QTest::newRow("close") << CloseWindow;
        QTest::newRow("open") << OpenCommand;
    }
    // Looks at the guard's message box itself, which the other guard tests only answer. A timer
    // reads the box while it is open and then presses Escape.
    void guardBoxOffersSaveDiscardCancelAndEscapeCancels()
    {
        QFETCH(Trigger, trigger);
        MainWindow w;
        w.show();
        {
            // The helper lives only for the opening of the file. Were it still there when the
            // guard asks, it could answer the box before the timer below has looked at it.
            Dialogs d;
            QVERIFY(open(w, d, dbPath));
        }
        QAbstractItemModel *m = model(w);
        QVERIFY(m->setData(m->index(1, ChipFormat::ColManuf), QStringLiteral("Microchip")));
        const QStringList edited = tableState(m);

        // The values are copied out while the box is up, since the box may be gone when
        // runTrigger() returns. The checks come after that, outside the timer's callback.
        struct Look {
            int sightings = 0;
            QString text, informative;
            QMessageBox::StandardButtons buttons;
            bool saveIsDefault = false;
            bool cancelIsEscape = false;
            bool modal = false;
            bool parentIsWindow = false;
        } look;
        QTimer poll;
        // The guard's box blocks the code that called it but runs an event loop, and this timer
        // fires inside that loop.
        poll.setInterval(5);
        // A QPointer turns null when the box is destroyed, so a later box at the same address is
        // not taken for the one already seen.
        QPointer<QMessageBox> last;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box == last) {
                // Escape left the box open: close it so that the test fails instead of hanging.
                ++look.sightings;
                // sightings is 2 by now, so the comparison with 1 further down fails. Rejecting
                // the box lets the command return and the test get that far.
                box->reject();
                return;
            }
            last = box;
            ++look.sightings;
            look.text = box->text();
            look.informative = box->informativeText();
            look.buttons = box->standardButtons();
            // The cast brings both sides to the same pointer type: defaultButton() gives a
            // QPushButton, button() a QAbstractButton. The null check in front keeps a box without
            // a default button from passing.
            look.saveIsDefault = box->defaultButton()
                && static_cast<QAbstractButton *>(box->defaultButton()) == box->button(QMessageBox::Save);
            look.cancelIsEscape
                = box->escapeButton() && box->escapeButton() == box->button(QMessageBox::Cancel);
            look.modal = box->isModal();
            look.parentIsWindow = box->window()->parentWidget() == &w;
            // Escape comes last because it closes the box; the properties above have to be read
            // before it.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start();

        // No file dialog may follow: nobody would answer it.
        QCOMPARE(runTrigger(w, trigger), false);
        poll.stop();
        // Exactly one box was met: 0 would mean that the guard did not ask, 2 that it asked twice
        // or that Escape did not close it.
        QCOMPARE(look.sightings, 1);
        QCOMPARE(look.text, QStringLiteral("The chip table has unsaved changes."));
        QCOMPARE(look.informative, QStringLiteral("Do you want to save them?"));
        QCOMPARE(look.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(look.saveIsDefault);
        QVERIFY(look.cancelIsEscape);
        QVERIFY(look.modal);
        QVERIFY(look.parentIsWindow);
        QCOMPARE(tableState(m), edited);
        QVERIFY(w.isModified());
        QVERIFY(w.isVisible());
    }

    // History: e edits a cell, s saves through the Save command, u and r trigger Undo and Redo.
    void questionOnlyWhenTableDiffersFromTheFile_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("asks");
        // What counts is the distance from the saved state, not the number of edits. "eseu" ends
        // on the state that was saved and does not ask. "esu" goes one step back past the save, so
        // the table differs from the file and the question comes although nothing is left to undo.
        const QVector<QPair<const char *, QPair<QString, bool>>> histories = {
            { "just opened", { QString(), false } },
            { "edit undone", { QStringLiteral("eu"), false } },
            { "two edits undone", { QStringLiteral("eeuu"), false } },
            { "edited and saved", { QStringLiteral("es"), false } },
            { "undone back to the save", { QStringLiteral("eseu"), false } },
            { "undone to the save and redone", { QStringLiteral("eseur"), true } },
            { "undone to before the save", { QStringLiteral("esu"), true } },
            { "edited", { QStringLiteral("e"), true } },
        };
        // Each of the eight histories is run with each of the three commands, which makes 24
        // cases.
        for (const auto &h : histories) {
            QTest::newRow(qPrintable(QStringLiteral("exit, %1").arg(h.first)))
                << ExitCommand << h.second.first << h.second.second;
            QTest::newRow(qPrintable(QStringLiteral("close, %1").arg(h.first)))
                << CloseWindow << h.second.first << h.second.second;
            QTest::newRow(qPrintable(QStringLiteral("open, %1").arg(h.first)))
                << OpenCommand << h.second.first << h.second.second;
        }
    }
    void questionOnlyWhenTableDiffersFromTheFile()
    {
        QFETCH(Trigger, trigger);
        QFETCH(QString, history);
        QFETCH(bool, asks);
        MainWindow w;
        w.show();
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QAbstractItemModel *m = model(w);
        int edits = 0;
        for (QChar step : history) {
            if (step == QLatin1Char('e')) {
                // The counter gives each edit a new text. Writing the text already in the cell
                // would be no step, and the "eeuu" history would then run out of undo steps.
                QVERIFY(m->setData(m->index(3, ChipFormat::ColName), QStringLiteral("Name %1").arg(++edits)));
            } else if (step == QLatin1Char('s')) {
                // The file dialog of Save is answered with a fresh path, so the shared fixture on
                // disk is left as it was for the next case.
                d.acceptFile(freshPath(QStringLiteral("Dat")));
                action(w, QStringLiteral("actionSave"))->trigger();
                QVERIFY(d.allAnswered());
            } else {
                QAction *a = action(w,
                                    step == QLatin1Char('u') ? QStringLiteral("actionUndo")
                                                             : QStringLiteral("actionRedo"));
                // Triggering a disabled action does nothing, so without this check a history could
                // be cut short unnoticed and the case would test something else.
                QVERIFY(a->isEnabled());
                a->trigger();
            }
        }
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(w.isModified(), asks);
        const QStringList table = tableState(m);
        const int seenBefore = d.seen.size();
        QStringList expected;
        // With changes, the guard is answered with Cancel and nothing may follow. Without them
        // Open goes straight to its file dialog, while Exit and close are expected to show no
        // dialog.
        if (asks) {
            d.press(QMessageBox::Cancel);
            expected << QStringLiteral("The chip table has unsaved changes.");
        } else if (trigger == OpenCommand) {
            d.acceptFile(otherPath);
            expected << QStringLiteral("open dialog");
        }

        QCOMPARE(runTrigger(w, trigger), !asks);
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(dialogKinds(d, seenBefore), expected);
        if (asks)
            QCOMPARE(tableState(m), table);
    }

    // ---- undo and redo of each kind of step ------------------------------------------------

    void eachChangeIsOneStepThatUndoesAndRedoesExactly_data()
    {
        // One table serves two sorts of change. A cell edit gives row and column and leaves the
        // selection empty; a command or import sets both to -1 and may give the rows to select.
        // The test tells them apart by row >= 0.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("selection"); // rows selected before a command or import
        QTest::addColumn<int>("row"); // the cell edited
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value"); // text written, item picked, or command
        QTest::addColumn<QByteArray>("csv"); // data lines of an import
        QTest::addColumn<int>("rowsAfter");
        using namespace ChipFormat;
        const QVector<int> none;
        QTest::newRow("set data, name of a row of no type")
            << int(ModelSetData) << none << 2 << int(ColName) << "Widget" << QByteArray() << 6;
        QTest::newRow("set data, type to another type")
            << int(ModelSetData) << none << 1 << int(ColType) << "SPI_FLASH" << QByteArray() << 6;
        QTest::newRow("set data, no type to a type")
            << int(ModelSetData) << none << 2 << int(ColType) << "93_EEPROM" << QByteArray() << 6;
        // "EEPROM" alone is not among the known types, so besides the text the row's colour has to
        // change, and undo has to bring both back.
        QTest::newRow("set data, type to no type")
            << int(ModelSetData) << none << 4 << int(ColType) << "EEPROM" << QByteArray() << 6;
        QTest::newRow("set data, emptied cell")
            << int(ModelSetData) << none << 5 << int(ColJedec) << "" << QByteArray() << 6;
        QTest::newRow("text editor, name")
            << int(TextEditor) << none << 0 << int(ColName) << "W25Q128" << QByteArray() << 6;
        QTest::newRow("text editor, row of no type")
            << int(TextEditor) << none << 2 << int(ColManuf) << "Somebody" << QByteArray() << 6;
        QTest::newRow("type drop-down")
            << int(ComboEditor) << none << 0 << int(ColType) << "95_EEPROM" << QByteArray() << 6;
        QTest::newRow("type drop-down, row of no type")
            << int(ComboEditor) << none << 2 << int(ColType) << "24_EEPROM" << QByteArray() << 6;
        QTest::newRow("VCC drop-down, row of no type")
            << int(ComboEditor) << none << 2 << int(ColVcc) << "5.0 V" << QByteArray() << 6;
        QTest::newRow("block size drop-down")
            << int(ComboEditor) << none << 3 << int(ColBlockSize) << "64" << QByteArray() << 6;
        QTest::newRow("add line") << int(Command) << QVector<int> { 2 } << -1 << -1 << "actionAdd_string"
                                  << QByteArray() << 7;
        // One line is added for each selected row, so 6 becomes 8, yet the undo stack must still
        // count a single step.
        QTest::newRow("add line, two rows")
            << int(Command) << QVector<int> { 1, 4 } << -1 << -1 << "actionAdd_string" << QByteArray() << 8;
        QTest::newRow("delete lines") << int(Command) << QVector<int> { 1, 4 } << -1 << -1
                                      << "actionDelete_string" << QByteArray() << 4;
        QTest::newRow("delete first line")
            << int(Command) << QVector<int> { 0 } << -1 << -1 << "actionDelete_string" << QByteArray() << 5;
        // The edge case of an emptied table: undo has to rebuild the rows, their colours and the
        // selection from a table without rows.
        QTest::newRow("delete every line") << int(Command) << QVector<int> { 0, 1, 2, 3, 4, 5 } << -1 << -1
                                           << "actionDelete_string" << QByteArray() << 0;
        QTest::newRow("move up") << int(Command) << QVector<int> { 3 } << -1 << -1 << "actionMove_up"
                                 << QByteArray() << 6;
        QTest::newRow("move up, row of no type")
            << int(Command) << QVector<int> { 2 } << -1 << -1 << "actionMove_up" << QByteArray() << 6;
        QTest::newRow("move down") << int(Command) << QVector<int> { 1 } << -1 << -1 << "actionMove_down"
                                   << QByteArray() << 6;
        QTest::newRow("move down, block")
            << int(Command) << QVector<int> { 2, 3 } << -1 << -1 << "actionMove_down" << QByteArray() << 6;
        // Row 1 and the rows 4 and 5 are separate blocks, each moved up in the same step, so undo
        // has to put both back.
        QTest::newRow("move up, two blocks")
            << int(Command) << QVector<int> { 1, 4, 5 } << -1 << -1 << "actionMove_up" << QByteArray() << 6;
        QTest::newRow("import") << int(ImportCsv) << QVector<int> { 1 } << -1 << -1 << QString()
                                << QByteArray(kCsvRows) << 9;
        QTest::newRow("import, nothing selected")
            << int(ImportCsv) << none << -1 << -1 << QString() << QByteArray(kCsvRows) << 9;
        // lastIndexOf from -2 skips the newline at the very end and finds the one that closes the
        // second line, so left() keeps two good lines and a bad one follows. Those two stay in the
        // table, 6 + 2 = 8, and value holds the text of the message box.
        QTest::newRow("import stopped by a bad line")
            << int(ImportCsv) << QVector<int> { 4 } << -1 << -1 << "Invalid CSV data file format."
            << QByteArray(kCsvRows).left(QByteArray(kCsvRows).lastIndexOf('\n', -2) + 1)
                + "NOT_A_TYPE_AT_ALL;X;Y;0x000000;1 K;8;0x00;0x00;0;0x00;0x00;0x00;5.0 V\n"
            << 8;
    }
    void eachChangeIsOneStepThatUndoesAndRedoesExactly()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, selection);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QByteArray, csv);
        QFETCH(int, rowsAfter);
        MainWindow w;
        QVERIFY(showActive(w));
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QTableView *v = view(w);
        QAbstractItemModel *m = v->model();
        QAction *undo = action(w, QStringLiteral("actionUndo"));
        QAction *redo = action(w, QStringLiteral("actionRedo"));
        // The selection is set before the state is recorded, because undo is expected to bring
        // back the selection as well as the texts.
        if (row >= 0)
            v->setCurrentIndex(m->index(row, column));
        else
            selectRows(v, selection);
        const QStringList before = tableState(m);
        const QString selectedBefore = selectionState(v);
        QVERIFY(!w.isModified());
        QVERIFY(!undo->isEnabled());

        switch (kind) {
        case ModelSetData:
            QVERIFY(m->setData(m->index(row, column), value, Qt::EditRole));
            break;
        case TextEditor: {
            // The view destroys its editor some time after Return, once control is back in the
            // event loop. The QPointer turns null at that moment, which is what the wait below
            // looks for before the cell is read.
            QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(startEditing(v, row, column));
            QVERIFY(editor);
            editor->setText(value);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
            break;
        }
        case ComboEditor: {
            QPointer<QComboBox> editor = qobject_cast<QComboBox *>(startEditing(v, row, column));
            QVERIFY(editor);
            // findText() gives -1 for a text not in the list, and setCurrentIndex(-1) would clear
            // the choice. The check makes a missing item fail here rather than as a wrong cell
            // later.
            const int item = editor->findText(value);
            QVERIFY(item >= 0);
            editor->setCurrentIndex(item);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
            break;
        }
        case Command:
            action(w, value)->trigger();
            break;
        case ImportCsv: {
            // writeFile() takes the folder and a name separately, so only the file name of the
            // fresh path is passed on.
            const QString path = writeFile(dir, QFileInfo(freshPath(QStringLiteral("csv"))).fileName(),
                                           QByteArray(csvHeaderLabels) + '\n' + csv);
            d.acceptFile(path);
            // A non-empty value means that a message box is expected after the file dialog, and
            // its answer has to be queued before the import starts.
            if (!value.isEmpty())
                d.press();
            action(w, QStringLiteral("actionImport_from_CSV"))->trigger();
            if (!value.isEmpty())
                QCOMPARE(d.messageTexts(), QStringList { value });
            break;
        }
        }
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        if (row >= 0)
            QCOMPARE(m->index(row, column).data().toString(), value);
        QCOMPARE(m->rowCount(), rowsAfter);
        const QStringList after = tableState(m);
        const QString selectedAfter = selectionState(v);
        // Guards the test itself: if the change had done nothing, comparing the table after undo
        // with the one before would prove nothing.
        QVERIFY(after != before);
        // One step, however many rows it touched.
        QCOMPARE(w.undoStack()->count(), 1);
        QVERIFY(w.isModified());
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // A step leaves a current cell even where there was none before it: an undone import the
        // row where the imported block began, which is the last row then.
        QString restored = selectedBefore;
        // The replacement takes effect only when nothing was current before, as in the import
        // without a selection. With six rows before it, " current -1:-1" becomes " current 5:0".
        // The imports with a selected row keep their text and must get their old current cell
        // back.
        if (kind == ImportCsv)
            restored.replace(QLatin1String(" current -1:-1"),
                             QStringLiteral(" current %1:0").arg(before.size() - 1));
        // The second round shows that redo leaves the step fit to be undone again, with the same
        // table and selection. Back at the start the table counts as unmodified, since it matches
        // the opened file.
        for (int round = 1; round <= 2; ++round) {
            undo->trigger();
            QCOMPARE(tableState(m), before);
            QCOMPARE(selectionState(v), restored);
            QVERIFY(!w.isModified());
            QVERIFY(!undo->isEnabled());
            QVERIFY(redo->isEnabled());

            redo->trigger();
            QCOMPARE(tableState(m), after);
            QCOMPARE(selectionState(v), selectedAfter);
            QVERIFY(w.isModified());
            QVERIFY(undo->isEnabled());
            QVERIFY(!redo->isEnabled());
        }
    }

    void mixedStepsUndoneToTheStartSaveTheOpenedBytes()
    {
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        const QStringList opened = tableState(t.m);
        // states.at(i) is the table after i steps, so index 0 is the table as opened. A state is
        // added after each change below, and both loops depend on that.
        QVector<QStringList> states { opened };

        QVERIFY(t.m->setData(t.m->index(2, ChipFormat::ColType), QStringLiteral("SPI_FLASH")));
        states << tableState(t.m);
        selectRows(t.v, { 2 });
        action(t.w, QStringLiteral("actionAdd_string"))->trigger();
        states << tableState(t.m);
        selectRows(t.v, { 0, 4 });
        // Row numbers refer to the table as it is at that moment. It has seven rows after the
        // added line and five after this deletion.
        action(t.w, QStringLiteral("actionDelete_string"))->trigger();
        states << tableState(t.m);
        selectRows(t.v, { 3 });
        action(t.w, QStringLiteral("actionMove_up"))->trigger();
        states << tableState(t.m);
        selectRows(t.v, { 0, 1 });
        action(t.w, QStringLiteral("actionMove_down"))->trigger();
        states << tableState(t.m);
        t.d.acceptFile(csvPath);
        action(t.w, QStringLiteral("actionImport_from_CSV"))->trigger();
        states << tableState(t.m);
        // The imported block takes rows 5 to 7, so this edits the middle one of the new rows.
        // Undoing the import later has to remove rows whose cells were changed and changed back.
        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(startEditing(t.v, 6, ChipFormat::ColType));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(QStringLiteral("25_EEPROM")));
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
        states << tableState(t.m);
        QVERIFY(t.m->setData(t.m->index(0, ChipFormat::ColDelay), QStringLiteral("77")));
        states << tableState(t.m);
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        // 6 rows, 1 added, 2 deleted and 3 imported make 8.
        QCOMPARE(t.m->rowCount(), 8);
        QCOMPARE(t.w.undoStack()->count(), states.size() - 1);

        // Back through every state, one step at a time, to the table as opened.
        QAction *undo = action(t.w, QStringLiteral("actionUndo"));
        // There are eight steps and nine states. The last state is the present one, so the walk
        // back starts at index 7 and ends at 0.
        for (int i = states.size() - 2; i >= 0; --i) {
            QVERIFY(undo->isEnabled());
            undo->trigger();
            QVERIFY2(tableState(t.m) == states.at(i),
                     qPrintable(QStringLiteral("after undoing to state %1").arg(i)));
        }
        QVERIFY(!undo->isEnabled());
        QCOMPARE(tableState(t.m), opened);
        QVERIFY(!t.w.isModified());

        // Saving at this point compares the undone table with the opened file byte for byte, which
        // also covers what tableState() does not read.
        const QString saved = freshPath(QStringLiteral("Dat"));
        t.d.acceptFile(saved);
        action(t.w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(readFile(saved), readFile(dbPath));

        // And forward again to the last state.
        QAction *redo = action(t.w, QStringLiteral("actionRedo"));
        // The save in between must not drop the undone steps: all eight can still be redone after
        // it.
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(redo->isEnabled());
            redo->trigger();
            QVERIFY2(tableState(t.m) == states.at(i),
                     qPrintable(QStringLiteral("after redoing to state %1").arg(i)));
        }
        QVERIFY(!redo->isEnabled());
        // The save was made at state 0, so the last state differs from the saved file.
        QVERIFY(t.w.isModified());
    }

    void undoOfAnImportTakesAllItsRowsAtOnce()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QAbstractItemModel *m = model(w);
        const QStringList opened = tableState(m);
        // The second import brings the keys of the first again: asked about, appended anyway.
        d.acceptFile(csvPath).acceptFile(csvPath).pressText(QStringLiteral("Append anyway"));
        action(w, QStringLiteral("actionImport_from_CSV"))->trigger();
        action(w, QStringLiteral("actionImport_from_CSV"))->trigger();
        QVERIFY(d.allAnswered());
        // 6 + 3 + 3 rows. The first block begins at row 6 and the second ends at row 11, which the
        // two names below confirm.
        QCOMPARE(m->rowCount(), 12);
        QCOMPARE(m->index(6, ChipFormat::ColName).data().toString(), QStringLiteral("GD25Q16"));
        QCOMPARE(m->index(11, ChipFormat::ColName).data().toString(), QStringLiteral("AT93C66"));
        // The first nine rows are the table as it was after one import, so the state between the
        // two need not have been recorded. The first undo must give exactly these.
        const QStringList once = tableState(m).mid(0, 9);

        action(w, QStringLiteral("actionUndo"))->trigger();
        QCOMPARE(tableState(m), once);
        action(w, QStringLiteral("actionUndo"))->trigger();
        QCOMPARE(tableState(m), opened);
        QVERIFY(!w.isModified());
    }

    // ---- the undo actions ------------------------------------------------------------------

    void undoActionsSitLastInTheEditMenuAndOnTheToolBar()
    {
        // No file is opened and the window is not shown: the two actions and their places have to
        // be there as soon as the window is constructed.
        MainWindow w;
        QAction *undo = action(w, QStringLiteral("actionUndo"));
        QAction *redo = action(w, QStringLiteral("actionRedo"));
        QVERIFY(undo);
        QVERIFY(redo);
        QCOMPARE(undo->text(), QStringLiteral("Und&o"));
        QCOMPARE(redo->text(), QStringLiteral("&Redo"));
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(redo->shortcut(), QKeySequence(QKeySequence::Redo));
        // The platform's standard key for Redo may be another one, such as Ctrl+Shift+Z, so Ctrl+Y
        // is looked for among all shortcuts of the action.
        QVERIFY(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
        const QList<QAction *> edit = w.findChild<QMenu *>(QStringLiteral("menuEdit"))->actions();
        // The form's own Edit actions come first, untouched; Undo and Redo follow them after a
        // separator, and whatever comes later starts with a separator of its own.
        const int at = edit.indexOf(undo);
        // At least one action and a separator have to come before Undo, so the lookup at at - 1 is
        // within the list.
        QVERIFY(at >= 2);
        QVERIFY(edit.at(at - 1)->isSeparator());
        // value() gives a null pointer past the end of the list where at() would stop the program,
        // so a missing Redo fails as a comparison.
        QCOMPARE(edit.value(at + 1), redo);
        QVERIFY(at + 2 == edit.size() || edit.at(at + 2)->isSeparator());
        // On the tool bar they form a group of their own, after Exit.
        const QList<QAction *> tools = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions();
        const int button = tools.indexOf(undo);
        QVERIFY(button >= 1);
        QCOMPARE(tools.at(button - 1)->isSeparator(), true);
        QCOMPARE(tools.value(button + 1), redo);
        QVERIFY(tools.value(button + 2)->isSeparator());
        const QList<QAction *> file = w.findChild<QMenu *>(QStringLiteral("menuFile"))->actions();
        QVERIFY(!file.contains(undo));
        QVERIFY(!file.contains(redo));
    }

    void undoActionsAreEnabledOnlyWithSomethingToDo()
    {
        MainWindow w;
        w.show();
        QAction *undo = action(w, QStringLiteral("actionUndo"));
        QAction *redo = action(w, QStringLiteral("actionRedo"));
        // Both flags are compared as one pair, so a step that changes the wrong one is seen at
        // once. The short name P below is needed because QCOMPARE is a macro, and the comma in
        // QPair<bool, bool> would split its argument.
        auto states = [&] { return QPair<bool, bool>(undo->isEnabled(), redo->isEnabled()); };
        using P = QPair<bool, bool>;
        QCOMPARE(states(), P(false, false));
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        // Loading a file is not itself a step that could be undone.
        QCOMPARE(states(), P(false, false));
        QAbstractItemModel *m = model(w);

        QVERIFY(m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("A")));
        QCOMPARE(states(), P(true, false));
        // Writing the text a cell already holds changes nothing and is no step.
        QVERIFY(m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("A")));
        QCOMPARE(w.undoStack()->count(), 1);
        QVERIFY(m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("B")));
        QCOMPARE(states(), P(true, false));
        undo->trigger();
        // One of the two edits is undone, so there is something to do in both directions. The
        // second undo leaves only Redo.
        QCOMPARE(states(), P(true, true));
        QCOMPARE(m->index(0, ChipFormat::ColName).data().toString(), QStringLiteral("A"));
        undo->trigger();
        QCOMPARE(states(), P(false, true));
        QCOMPARE(m->index(0, ChipFormat::ColName).data().toString(), QStringLiteral("W25Q64"));
        // A new change drops what could have been redone.
        QVERIFY(m->setData(m->index(1, ChipFormat::ColName), QStringLiteral("C")));
        QCOMPARE(states(), P(true, false));
        // Both edits had been undone and were dropped by the new one, so the count is 1 and not 3.
        QCOMPARE(w.undoStack()->count(), 1);

        // A later Open starts a fresh history: nothing of the former table can come back.
        d.press(QMessageBox::Discard).acceptFile(otherPath);
        // The table has an unsaved edit at this point, so Open first asks its question; Discard
        // and then the file were queued for it.
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(states(), P(false, false));
        QCOMPARE(w.undoStack()->count(), 0);
        QVERIFY(!w.isModified());
        const QStringList reopened = tableState(m);
        // The action is disabled now, and triggering it must leave the newly opened table alone.
        undo->trigger();
        QCOMPARE(tableState(m), reopened);
    }

    // The menu entry and the tool tip say which step Undo takes back and Redo does again.
    void undoAndRedoNameTheirStep_data()
    {
        QTest::addColumn<QVector<int>>("selection");
        QTest::addColumn<QString>("actionName"); // empty: an edit of row 0's IC Name
        QTest::addColumn<QString>("step");
        QTest::newRow("delete lines") << QVector<int> { 1, 3 } << "actionDelete_string"
                                      << "Delete lines";
        QTest::newRow("add line") << QVector<int> { 2 } << "actionAdd_string"
                                  << "Add line";
        QTest::newRow("move down") << QVector<int> { 0 } << "actionMove_down"
                                   << "Move down";
        // An edit of a cell is named after its column, so the step text contains the column's
        // label.
        QTest::newRow("cell edit") << QVector<int>() << QString() << "Edit IC Name";
    }
    void undoAndRedoNameTheirStep()
    {
        QFETCH(QVector<int>, selection);
        QFETCH(QString, actionName);
        QFETCH(QString, step);
        MainWindow w;
        w.show();
        Dialogs d;
        QVERIFY(open(w, d, dbPath));
        QAction *undo = action(w, QStringLiteral("actionUndo"));
        QAction *redo = action(w, QStringLiteral("actionRedo"));
        // Menu text and tool tip are joined so that one comparison covers both, and neither can be
        // updated without the other.
        auto texts = [](const QAction *a) { return a->text() + QStringLiteral(" | ") + a->toolTip(); };
        const QString plainUndo = QStringLiteral("Und&o | Undo the last change");
        const QString plainRedo = QStringLiteral("&Redo | Redo the change last undone");
        QCOMPARE(texts(undo), plainUndo);
        if (actionName.isEmpty()) {
            QVERIFY(model(w)->setData(model(w)->index(0, ChipFormat::ColName), QStringLiteral("Renamed")));
        } else {
            selectRows(view(w), selection);
            action(w, actionName)->trigger();
        }
        // arg() fills both places of %1, so for deleted lines this expects "Und&o Delete lines |
        // Undo Delete lines". The mark of the shortcut letter stays in the menu text and is absent
        // from the tool tip.
        QCOMPARE(texts(undo), QStringLiteral("Und&o %1 | Undo %1").arg(step));
        QCOMPARE(texts(redo), plainRedo);
        undo->trigger();
        // With nothing left to undo the general wording has to return, while the name of the step
        // moves over to Redo.
        QCOMPARE(texts(undo), plainUndo);
        QCOMPARE(texts(redo), QStringLiteral("&Redo %1 | Redo %1").arg(step));
        redo->trigger();
        QCOMPARE(texts(undo), QStringLiteral("Und&o %1 | Undo %1").arg(step));
        QCOMPARE(texts(redo), plainRedo);
    }

    void undoAndRedoShortcutsWork()
    {
        // Key sequences reach the actions only through an active window, so this test uses the
        // helper that opens the file in one.
        ActiveTable t;
        QVERIFY(t.open(dbPath));
        const QStringList opened = tableState(t.m);
        selectRows(t.v, { 1 });
        action(t.w, QStringLiteral("actionDelete_string"))->trigger();
        const QStringList deleted = tableState(t.m);
        QCOMPARE(deleted.size(), 5);
        // The keys are sent to the table view with the focus in it, as when a person has just
        // worked in the table. This shows that the view does not keep them for itself.
        t.v->setFocus();

        QTest::keySequence(t.v, QKeySequence::Undo);
        QCOMPARE(tableState(t.m), opened);
        QTest::keySequence(t.v, QKeySequence::Redo);
        QCOMPARE(tableState(t.m), deleted);
        QTest::keySequence(t.v, QKeySequence::Undo);
        QCOMPARE(tableState(t.m), opened);
        QVERIFY(!t.w.isModified());
    }
};

// Generates main() with an application object and runs the private slots as tests. The include
// after it brings in the meta-object code, needed here because the class with Q_OBJECT is defined
// in a source file.
QTEST_MAIN(TestUndo)
#include "tst_gui_undo.moc"
