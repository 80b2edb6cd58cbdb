// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built: menus, tool bar, actions, and the Open command through its real dialog.
#include "csv_format.h"
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "table/delegates.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

// Gives the actions as a list that can be compared in one step: a separator becomes "|" and any
// other action its object name. An action with no object name gives an empty string, which is how
// a submenu's entry shows up in the expected lists below.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return names;
}

// The first three of the six chips: a chip type, another, and a text of no known type.
QByteArray threeChips()
{
    return sixChips("W25Q64", 3);
}

} // namespace

// Qt Test runs the private slots as tests; a slot with a _data partner runs once for each row of
// it, and init() comes before each of those runs. A test builds its own MainWindow and writes the
// database files it opens, so none relies on what another left. Where a command brings up dialogs,
// the answers are queued in a Dialogs object before the action is triggered, since the dialogs run
// inside trigger(); d.seen then tells what was shown.
class TestWindow : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is removed with it. Files stay from one test to the
    // next, so a test that reuses a name such as three.Dat writes the file itself first.
    QTemporaryDir dir;

private slots:
    // Every test starts as the program's first start does: no remembered folders or files.
    void init() { TestSettings::clear(); }

    // Column names and types must match the QFETCH lines of the test, or the run stops at the
    // fetch. A plain literal streamed into a row is stored as a QString, which suits these text
    // columns.
    void actionsHaveTheirTextsShortcutsAndIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("icon");
        QTest::newRow("open") << "actionOpen"
                              << "&Open"
                              << "Open" << QKeySequence("Ctrl+O") << "open";
        // The expected key is the platform's standard Quit binding rather than a fixed one, so it
        // differs between systems and can be empty where a platform defines none.
        QTest::newRow("exit") << "actionExit"
                              << "E&xit"
                              << "Exit" << QKeySequence(QKeySequence::Quit) << "exit";
        QTest::newRow("save") << "actionSave"
                              << "&Save"
                              << "Save" << QKeySequence("Ctrl+S") << "save";
        QTest::newRow("delete") << "actionDelete_string"
                                << "&Delete lines"
                                << "Delete selected lines" << QKeySequence("Del") << "del";
        QTest::newRow("add") << "actionAdd_string"
                             << "&Add line"
                             << "Add selected lines and duplicate data" << QKeySequence("Ins") << "plus";
        QTest::newRow("up") << "actionMove_up"
                            << "Move &up"
                            << "Move lines up" << QKeySequence("Ctrl+Up") << "undo";
        QTest::newRow("down") << "actionMove_down"
                              << "Move do&wn"
                              << "Move lines down" << QKeySequence("Ctrl+Down") << "redo";
        QTest::newRow("export selected")
            << "actionExport_to_CSV"
            << "Export selected lines to CS&V file"
            << "Export selected lines to CSV file" << QKeySequence("Ctrl+E") << "tocsv";
        QTest::newRow("export all") << "actionExport_to_CSV_2"
                                    << "Export to &CSV"
                                    << "Export to CSV" << QKeySequence("Ctrl+X") << "tocsv";
        QTest::newRow("import") << "actionImport_from_CSV"
                                << "&Import from CSV"
                                << "Import from CSV" << QKeySequence("Ctrl+Shift+X") << "import";
        QTest::newRow("new chip")
            << "actionNew_chip"
            << "New c&hip..."
            << "Add a chip from its datasheet through a form that takes its codes from the rows of its type"
            << QKeySequence("Ctrl+Shift+N") << "newchip";
    }
    void actionsHaveTheirTextsShortcutsAndIcons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, icon);
        MainWindow w;
        // The search is by object name through all descendants. It gives null for an unknown name,
        // and the check that follows ends the test before the pointer is used.
        QAction *a = w.findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), text);
        QCOMPARE(a->toolTip(), tip);
        QCOMPARE(a->shortcut(), shortcut);
        // Read straight from the resources. A missing picture loads as a null image of size 0 x 0,
        // so the size check fails before two empty images could compare as equal.
        const QImage picture(QStringLiteral(":/img/%1.png").arg(icon));
        QCOMPARE(picture.size(), QSize(32, 32));
        // QImage equality also compares the pixel format, so both sides are brought to one format
        // first. In the premultiplied one, fully transparent pixels are equal whatever colour they
        // held before.
        QCOMPARE(
            a->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void menusAndToolBarListTheCommandsInOrder()
    {
        MainWindow w;
        auto *bar = w.findChild<QMenuBar *>(QStringLiteral("menuBar"));
        // The entries of the bar are the menus' own actions, which have no object names, hence
        // three empty strings. The pointer comparisons below settle which menu stands at which
        // place.
        QCOMPARE(actionNames(bar->actions()), QStringList({ "", "", "" }));
        auto *file = w.findChild<QMenu *>(QStringLiteral("menuFile"));
        auto *edit = w.findChild<QMenu *>(QStringLiteral("menuEdit"));
        auto *help = w.findChild<QMenu *>(QStringLiteral("menuHelp"));
        QCOMPARE(bar->actions().at(0), file->menuAction());
        QCOMPARE(bar->actions().at(1), edit->menuAction());
        QCOMPARE(bar->actions().at(2), help->menuAction());
        QCOMPARE(actionNames(help->actions()),
                 QStringList({ "actionKeyboard_shortcuts", "|", "actionAbout" }));
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        QCOMPARE(actionNames(file->actions()),
                 QStringList({ "actionNew", "actionOpen", "", "actionSave", "actionExit", "|",
                               "actionExport_to_CSV_2", "actionImport_from_CSV", "|",
                               "actionChanges_since_the_file", "actionCompare_with", "actionMerge_from" }));
        // The empty name at index 2 in the list above is the submenu of recent files; only
        // comparing the action itself can show that.
        QCOMPARE(file->actions().at(2),
                 w.findChild<QMenu *>(QStringLiteral("menuRecent_files"))->menuAction());
        // The commands of the form, then undo and redo after a separator.
        QCOMPARE(actionNames(edit->actions()).mid(0, 11),
                 QStringList({ "actionDelete_string", "actionAdd_string", "actionInsert_empty_row",
                               "actionNew_chip", "actionMove_up", "actionMove_down", "|",
                               "actionExport_to_CSV", "|", "actionSelect_rows", "actionSelect_column" }));
        // The tool bar is compared whole, unlike the Edit menu, where mid(0, 11) leaves entries
        // after the eleventh unchecked. A new button anywhere in the bar needs a change here.
        QCOMPARE(actionNames(w.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions()),
                 QStringList({ "actionOpen", "actionSave", "|", "actionExit", "|", "actionUndo", "actionRedo",
                               "|", "actionDelete_string", "actionAdd_string", "actionNew_chip",
                               "actionMove_up", "actionMove_down", "|", "actionExport_to_CSV" }));
        // Cache keys agree for copies of one QIcon, not for two icons loaded separately from the
        // same picture. The two export actions must therefore share a single icon object.
        QCOMPARE(action(w, "actionExport_to_CSV")->icon().cacheKey(),
                 action(w, "actionExport_to_CSV_2")->icon().cacheKey());
        // Until a file is opened or a new table started, the view has no model at all, which
        // differs from a model with no rows. Code that reaches for view(w)->model() has to allow
        // for null.
        QVERIFY(!view(w)->model());
        QVERIFY(status(w).isEmpty());
    }

    // An empty window says what to do first, as the keys of the commands that do it, in the middle
    // of the table; a table of rows hides the hint, an empty one says how to fill it.
    void emptyWindowSaysWhatToDo()
    {
        MainWindow w;
        w.resize(900, 500);
        // isVisible() is true only when the window around the widget is shown too, so the hint can
        // be tested only after this.
        QVERIFY(showActive(w));
        auto *hint = w.findChild<QLabel *>(QStringLiteral("emptyTableHint"));
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Open a chip database (Ctrl+O) or start a new one (Ctrl+N)"));
        // geometry() is in the coordinates of the hint's parent. Comparing it with the viewport's
        // rectangle, and grabbing that area from the viewport below, is meaningful only while the
        // hint is a direct child of the viewport.
        QVERIFY(view(w)->viewport()->rect().contains(hint->geometry()));
        QVERIFY(hint->geometry().contains(view(w)->viewport()->rect().center()));
        // The text is drawn where it can be read: dark pixels on the table's light ground.
        const QImage drawn = view(w)->viewport()->grab(hint->geometry()).toImage();
        // Counts pixels with a grey value under 128: a grey of 127 counts, white at 255 does not.
        // Over 50 are needed, so a label that is visible to Qt but drawn blank or too pale fails
        // here, and the count is printed.
        int dark = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                dark += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY2(dark > 50, qPrintable(QString::number(dark)));

        // New gives a table with no rows, so the hint stays and only its text changes. Inserting a
        // row hides it and undoing that brings it back, so the hint has to follow the row count,
        // not just the opening of a file.
        action(w, QStringLiteral("actionNew"))->trigger();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(),
                 QStringLiteral("The table is empty: insert a row (Ctrl+Ins), paste rows (Ctrl+V) or "
                                "import a CSV file (Ctrl+Shift+X)"));
        action(w, QStringLiteral("actionInsert_empty_row"))->trigger();
        QVERIFY(!hint->isVisible());
        action(w, QStringLiteral("actionUndo"))->trigger();
        QVERIFY(hint->isVisible());

        Dialogs d;
        QVERIFY(ViewHelper::open(w, d, writeFile(dir, QStringLiteral("hint.Dat"), threeChips())));
        QVERIFY(!hint->isVisible());
    }

    // The program's established names keep their work, each with the core's rule and no second
    // copy of it: the conversions, the type test and list, the CSV header lines, the model.
    void establishedNamesGiveTheCoresAnswers()
    {
        MainWindow w;
        // Called directly, so no file dialog takes part. The file is the encoding of an empty
        // list, which is enough to create the model that the next line compares.
        QVERIFY(w.openDatabase(writeFile(dir, QStringLiteral("names.Dat"), ChipFormat::encodeDatabase({}))));
        QVERIFY(w.model == w.chipModel());
        QVERIFY(w.item == nullptr);
        QCOMPARE(w.csvHeader, CsvFormat::csvHeader);
        QCOMPARE(w.csvHeader2, CsvFormat::csvHeader2);
        // chType is what the Type column's list offers.
        auto *typeEditor
            = qobject_cast<chTypeDelegate *>(view(w)->itemDelegateForColumn(ChipFormat::ColType));
        QVERIFY(typeEditor);
        QCOMPARE(w.chType, typeEditor->items().toVector());
        QCOMPARE(w.chType, ChipFormat::chipTypes().toVector());
        // Beside the real types come near misses: an unlisted name, lower case, a leading space
        // and an empty text. The expected answer is not written out; the window's slot must agree
        // both with the core's test and with membership in chType.
        for (const QString &text :
             w.chType + QVector<QString> { "I2C_FRAM", "spi_flash", " SPI_FLASH", "" }) {
            bool isType = false;
            // The slot is looked up by name at run time, so it must stay known to the meta-object
            // with this exact signature. If it is not found, the call returns false and the test
            // fails. Window and test share a thread, so the call is direct and isType is set on
            // return.
            QVERIFY(QMetaObject::invokeMethod(&w, "correctChipTyte", Q_RETURN_ARG(bool, isType),
                                              Q_ARG(QString, text)));
            QCOMPARE(isType, ChipFormat::isChipType(text));
            QCOMPARE(isType, w.chType.contains(text));
        }
        // 0x00 and 0xFF are the ends of the byte range, and 0x0A is a value with a single
        // significant hex digit.
        for (int z : { 0x00, 0x0A, 0x9F, 0xEF, 0xFF })
            QCOMPARE(w.bytePrint(uchar(z)), ChipFormat::bytePrint(uchar(z)));
        // Covers zero, a size below 1024, exactly 1024, one that is no multiple of 1024, and 2 and
        // 16 times 1024 * 1024.
        for (int size : { 0, 100, 1024, 3000, 2097152, 16777216 })
            QCOMPARE(w.sizeConvert(size), ChipFormat::sizeConvert(quint32(size)));
        // In 0xEF4016, offsets 2, 4 and 6 are where the pairs EF, 40 and 16 begin. Offset 0 is the
        // prefix 0x, which is not a pair of hex digits, so the answer for bad digits is compared
        // as well.
        for (int at : { 0, 2, 4, 6 })
            QCOMPARE(w.dualDigitToByte(QStringLiteral("0xEF4016"), at),
                     ChipFormat::dualDigitToByte(QStringLiteral("0xEF4016"), at));
    }

    void commandsDoNothingBeforeOpen_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n :
             { "actionSave", "actionDelete_string", "actionAdd_string", "actionMove_up", "actionMove_down",
               "actionExport_to_CSV", "actionExport_to_CSV_2", "actionImport_from_CSV", "actionCompare_with",
               "actionMerge_from", "actionChanges_since_the_file" })
            QTest::newRow(n) << n;
    }
    void commandsDoNothingBeforeOpen()
    {
        QFETCH(QString, name);
        MainWindow w;
        w.show();
        // Has to exist before the trigger so that a dialog, if one came up, would be recorded in
        // seen.
        Dialogs d;
        // A dialog would run its own event loop inside trigger(), so it would have been seen here.
        w.findChild<QAction *>(name)->trigger();
        QVERIFY(d.seen.isEmpty());
        QVERIFY(status(w).isEmpty());
        QVERIFY(!view(w)->model());
    }

    void openShowsRecordsWithLabelsAndColours()
    {
        const QString path = writeFile(dir, "three.Dat", threeChips());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        const SeenDialog &shown = d.seen.first();
        QCOMPARE(shown.title, QStringLiteral("Open file"));
        QCOMPARE(shown.filters, QStringList({ "Data Images (*.Dat)", "All files (*.*)" }));
        // init() has cleared the settings, so there is no remembered folder and the dialog starts
        // in the current directory.
        QCOMPARE(shown.directory, QDir::currentPath());
        QVERIFY(!shown.saveDialog);
        QCOMPARE(status(w), QStringLiteral("Current file: ") + path);

        QAbstractItemModel *m = view(w)->model();
        QVERIFY(m);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->columnCount(), 13);
        const QStringList labels = ChipFormat::columnLabels();
        for (int c = 0; c < 13; ++c)
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), labels.at(c));
        QCOMPARE(labels.at(5), QStringLiteral("Block\nsize"));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(m->headerData(r, Qt::Vertical).toString(), QString::number(r));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("0xEF4017"));
        QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("8 M"));
        QCOMPARE(m->index(1, 12).data().toString(), QStringLiteral("5.0 V"));
        QCOMPARE(m->index(2, 12).data().toString(), QStringLiteral("1.8 V"));
        // Only column 0 is coloured, and only for a known type. Row 2 holds a text that is no type
        // and gives no background, and neither does column 1 of row 0, though its type is known.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(204, 255, 255));
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 204));
        QVERIFY(!m->index(2, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!m->index(0, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(view(w)->showGrid());
        QCOMPARE(view(w)->styleSheet(),
                 QStringLiteral("QTableView { border: none;selection-background-color: #8EDE21;color: green;"
                                "selection-color: black}"));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 13; ++c)
                QVERIFY(m->flags(m->index(r, c)) & Qt::ItemIsEditable);
    }

    void everyTypeHasItsColour_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QColor>("colour");
        // QByteArray is spelled out because a bare literal would be stored as a QString and would
        // not match the column's type.
        QTest::newRow("SPI_FLASH") << QByteArray("SPI_FLASH") << QColor(204, 255, 255);
        QTest::newRow("24_EEPROM") << QByteArray("24_EEPROM") << QColor(255, 255, 204);
        QTest::newRow("93_EEPROM") << QByteArray("93_EEPROM") << QColor(255, 204, 204);
        QTest::newRow("95_EEPROM") << QByteArray("95_EEPROM") << QColor(204, 255, 204);
        QTest::newRow("25_EEPROM") << QByteArray("25_EEPROM") << QColor(255, 204, 255);
    }
    void everyTypeHasItsColour()
    {
        QFETCH(QByteArray, type);
        QFETCH(QColor, colour);
        Raw r;
        // The text of a record holds type, manufacturer and name separated by commas; only the
        // type varies here. The record and a terminator together make a complete file of one chip.
        r.text = type + ",M,N";
        const QString path = writeFile(dir, "one.Dat", record(r) + terminator());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        const QBrush b = view(w)->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>();
        // An invalid variant converts to a default QBrush, whose style is NoBrush, so this check
        // tells a missing background from a real one before the colours are compared.
        QCOMPARE(b.style(), Qt::SolidPattern);
        QCOMPARE(b.color(), colour);
    }

    void cancelledOpenChangesNothing()
    {
        const QString path = writeFile(dir, "three.Dat", threeChips());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        d.cancelFile();
        action(w, "actionOpen")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // After a cancel the status line keeps its prefix but names no path, while the three rows
        // stay in the table.
        QCOMPARE(status(w), QStringLiteral("Current file: "));
        QCOMPARE(view(w)->model()->rowCount(), 3);
    }

    void unreadableFileIsReportedAndTableStays_data()
    {
        QTest::addColumn<QString>("name");
        // The device reads as zero bytes, just as the empty file that
        // emptyDatabasesGiveColumnsAndNoRows expects to open. It must still be refused, so the
        // number of bytes read cannot be the only test.
        QTest::newRow("device") << "/dev/null";
        QTest::newRow("missing") << "no-such.Dat";
        QTest::newRow("directory") << "adir";
        QTest::newRow("more records than a table takes") << "huge.Dat";
    }
    void unreadableFileIsReportedAndTableStays()
    {
        QFETCH(QString, name);
        QDir(dir.path()).mkdir(QStringLiteral("adir"));
        if (name == QLatin1String("huge.Dat")) { // sparse: takes no room on the disk
            // The file begins with real records, and resize() extends it to the length of
            // 1,200,002 records without writing them.
            QFile huge(dir.filePath(name));
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(threeChips()) > 0);
            QVERIFY(huge.resize(qint64(1200002) * ChipFormat::RecordSize));
        }
        const QString good = writeFile(dir, "three.Dat", threeChips());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, good));
        // A name with a leading slash is used as it stands; the others are placed in the temporary
        // directory, where adir exists and no-such.Dat does not.
        const QString bad = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
        if (name.startsWith(QLatin1Char('/'))) {
            // Two answers are queued in the order they are needed: the path for the file dialog,
            // then the button of the warning. Both must be there before trigger(), which runs the
            // dialogs.
            d.acceptFile(bad).press();
            action(w, "actionOpen")->trigger();
        } else {
            // The file dialog itself refuses a missing name and opens a typed directory instead
            // of returning it; such names reach the editor from the command line or a drop.
            d.press();
            QVERIFY(!w.openDatabase(bad));
        }
        // The earlier successful open added a file dialog to seen but no message, so exactly one
        // message text must appear, within the time limit.
        QTRY_VERIFY_WITH_TIMEOUT(d.messageTexts().size() == 1, WaitGuard::Ms);
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(bad)), qPrintable(box.text));
        QVERIFY(!box.informative.isEmpty());
        if (name == QLatin1String("huge.Dat"))
            QVERIFY2(box.informative.contains(QLatin1String("more than the editor takes")),
                     qPrintable(box.informative));
        // The refused file must leave the earlier one fully in place: its rows, its data and its
        // path in the status line.
        QCOMPARE(view(w)->model()->rowCount(), 3);
        QCOMPARE(view(w)->model()->index(0, 3).data().toString(), QStringLiteral("0xEF4017"));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + good);
    }

    void laterOpenShowsOnlyTheNewFile()
    {
        QByteArray ten;
        Raw r;
        // One Raw is reused and only its text changes, giving Chip0 to Chip9. The single
        // terminator is added after the last record, when the file is written.
        for (int i = 0; i < 10; ++i) {
            r.text = QByteArray("SPI_FLASH,M,Chip") + QByteArray::number(i);
            ten += record(r);
        }
        const QString big = writeFile(dir, "ten.Dat", ten + terminator());
        const QString small = writeFile(dir, "three.Dat", threeChips());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, big));
        QCOMPARE(view(w)->model()->rowCount(), 10);
        // The smaller file follows the larger one in the same window, so rows left over from the
        // ten would show in the count. Row 2 must read Thing, where the first file had Chip2.
        QVERIFY(open(w, d, small));
        QAbstractItemModel *m = view(w)->model();
        QCOMPARE(m->rowCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m->headerData(i, Qt::Vertical).toString(), QString::number(i));
        QCOMPARE(m->index(2, 2).data().toString(), QStringLiteral("Thing"));
    }

    // A file without even a terminator counts as an empty database, the same as one that holds
    // nothing else. Both must still give a model with all 13 columns.
    void emptyDatabasesGiveColumnsAndNoRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("terminator only") << terminator();
    }
    void emptyDatabasesGiveColumnsAndNoRows()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(dir, "empty.Dat", bytes);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        QAbstractItemModel *m = view(w)->model();
        QVERIFY(m);
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(m->columnCount(), 13);
        QCOMPARE(m->headerData(12, Qt::Horizontal).toString(), QStringLiteral("VCC"));
    }

    void largeDatabaseOpensWhole()
    {
        const QVector<chip_data> rows = generatedChips(2100);
        const QString path = writeFile(dir, "big.Dat", ChipFormat::encodeDatabase(rows));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        QAbstractItemModel *m = view(w)->model();
        // The count is read straight after opening, with no scrolling or fetching, so the model
        // must report all 2100 rows at once. Labels count from zero, which makes the last one
        // 2099.
        QCOMPARE(m->rowCount(), 2100);
        QCOMPARE(m->index(2099, 2).data().toString(), rows.last().chipName);
        QCOMPARE(m->headerData(2099, Qt::Vertical).toString(), QStringLiteral("2099"));
    }

    // Columns fit the widest text of any row, however far down, and never fall below the width
    // the view itself would give them over the rows it measures.
    void columnsFitTheirWidestText_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("wideRow"); // -1: none
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("sample only") << 0 << -1 << 0 << QString();
        // By default a header measures at most about 1000 rows when it fits a column. Row 1790
        // here and row 1100 below lie beyond that from the top, so only a fit over all rows finds
        // them.
        QTest::newRow("long name near the end") << 1800 << 1790 << int(ChipFormat::ColName)
                                                << QStringLiteral("M25P05-AVMN6TP/XYZ-LONG-ORDERING-CODE");
        // Eight letters as wide as W need far more room than eight narrow ones, so a width guessed
        // from the number of characters would be too small.
        QTest::newRow("wide letters, same length")
            << 1200 << 1100 << int(ChipFormat::ColManuf) << QStringLiteral("WWWWWWWW");
        QTest::newRow("Cyrillic manufacturer")
            << 300 << 299 << int(ChipFormat::ColManuf) << QStringLiteral("Микрон-Интеграл");
        QTest::newRow("two-line name")
            << 50 << 20 << int(ChipFormat::ColName) << QStringLiteral("ab\nWWWWWWWWWWWWWWWWWW");
    }
    void columnsFitTheirWidestText()
    {
        QFETCH(int, rows);
        QFETCH(int, wideRow);
        QFETCH(int, column);
        QFETCH(QString, text);
        QVector<chip_data> chips = rows == 0 ? ChipFormat::decodeDatabase(readFile(SAMPLES_DIR "/chips.Dat"))
                                             : generatedChips(rows);
        // wideRow must be below the number of rows; in each data row that sets it, it is, such as
        // 1790 of 1800.
        if (wideRow >= 0)
            chips[wideRow].column(column) = text;
        MainWindow w;
        w.show();
        Dialogs d;
        // A name too long for its record is cut inside a character, which Open warns of.
        const QByteArray file = ChipFormat::encodeDatabase(chips);
        d.acceptFile(writeFile(dir, "wide.Dat", file));
        // The warning comes only when the encoded bytes show damage. Its answer is queued just for
        // that case, because one left unused would fail the allAnswered() check below.
        if (!ChipFormat::findDamage(file).isEmpty())
            d.press(QMessageBox::Ok);
        action(w, "actionOpen")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QTableView *v = view(w);
        // The widths that opening gave are copied now, because resizeColumnsToContents() below
        // overwrites them.
        QVector<int> fitted;
        for (int c = 0; c < ChipFormat::ColumnCount; ++c)
            fitted << v->columnWidth(c);
        if (wideRow >= 0) {
            // Measured in the view's own font, line by line: for a name of two lines the wider
            // line counts, not their sum. The column must be strictly wider than the bare text.
            const QFontMetrics fm(v->font());
            int widest = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(line));
            QVERIFY2(fitted.at(column) > widest,
                     qPrintable(QStringLiteral("%1 <= %2").arg(fitted.at(column)).arg(widest)));
        }
        // Lets the view do its own fit, which serves as the lower bound for the saved widths.
        v->resizeColumnsToContents();
        for (int c = 0; c < ChipFormat::ColumnCount; ++c) {
            // Null for a column whose delegate is not a drop-down one. For the others, the saved
            // width must also hold what editorWidth() asks for, which can be more than the cells
            // need, so these columns are never held to the exact fit.
            auto *combo = qobject_cast<chComboDelegate *>(v->itemDelegateForColumn(c));
            if (combo) // a drop-down column also shows its editor's items whole
                QVERIFY2(fitted.at(c) >= combo->editorWidth(v), qPrintable(QString::number(c)));
            if (wideRow < 0 && !combo)
                QCOMPARE(fitted.at(c), v->columnWidth(c)); // a short table: exactly the view's fit
            else
                QVERIFY2(fitted.at(c) >= v->columnWidth(c), qPrintable(QString::number(c)));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestWindow)
#include "tst_gui_window.moc"
