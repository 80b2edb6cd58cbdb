// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV commands of the window end to end: both exports and the import through their real
// dialogs and warning boxes, round trips between windows, and files written by LibreOffice Calc.
#include "chip_format.h"
#include "csv_format.h"
#include "dialog_helper.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <numeric>

using namespace TestData;
using namespace ViewHelper;
using Rows = QVector<QStringList>;

namespace {

// SAMPLES_DIR is pasted to "/" by the compiler, so the build has to define it as a quoted string.
QString samplePath(const char *name)
{
    return QStringLiteral(SAMPLES_DIR "/") + QLatin1String(name);
}

// The sample's CSV rows, read without the format module: its fields hold no ';' and no quotes.
Rows sampleRows()
{
    // A result with no rows means the file could not be taken as expected; initTestCase then stops
    // on the row count instead of letting later tests compare against nothing.
    const QString text = QString::fromUtf8(readFile(samplePath("chips.csv")));
    QStringList lines = text.split(QLatin1Char('\n'));
    Rows rows;
    // The last element has to be empty, which holds when the file ends in a line feed. A header
    // and 30 rows then split into 32 elements: index 0 is the header, 1 to 30 are the rows, and 31
    // is the empty rest that is removed below.
    if (lines.size() < 2 || lines.first() != QLatin1String(csvHeaderLabels) || !lines.last().isEmpty())
        return rows;
    lines.removeLast();
    for (int i = 1; i < lines.size(); ++i)
        rows.append(lines.at(i).split(QLatin1Char(';')));
    return rows;
}

// Wraps the field in quotes if it holds the separator, a quote or a line break, or if always is
// set. The separator counts per file: a,b stays bare in a semicolon file and is quoted in a comma
// file.
QString quoted(const QString &field, QChar sep, bool always)
{
    if (!always && !field.contains(sep) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // The inner quotes are doubled before the outer ones are added; the other way round the
    // enclosing quotes would be doubled too. For example, say "hi" becomes "say ""hi""".
    QString q = field;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A CSV file of these rows written the way other programs write them.
QByteArray csvFile(const Rows &rows, QChar sep, const QString &lineEnd, bool quoteAll = false)
{
    // The labels are split out of the semicolon header so that they can be joined again with sep.
    // They go through quoted() like the cells, so quoteAll also quotes the header line.
    QStringList labels = QString::fromLatin1(csvHeaderLabels).split(QLatin1Char(';'));
    QStringList lines;
    QStringList header;
    for (const QString &l : labels)
        header << quoted(l, sep, quoteAll);
    lines << header.join(sep);
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &f : row)
            fields << quoted(f, sep, quoteAll);
        lines << fields.join(sep);
    }
    // join() puts line ends between the lines only, so one more is added for the last row. Tests
    // that want a file without it cut off one byte for LF or two for CR LF.
    return (lines.join(lineEnd) + lineEnd).toUtf8();
}

// Joins the fields without quoting them. It gives a correct CSV line only for fields without
// semicolons, quotes or line breaks; other fields have to pass through quoted() first.
QByteArray line(const QStringList &fields)
{
    return fields.join(QLatin1Char(';')).toUtf8() + '\n';
}

// The header as the first line of an expected export, with a bare line feed and no byte-order mark
// in front.
QByteArray headerLine()
{
    return QByteArray(csvHeaderLabels) + '\n';
}

// Empty when rows first.. of the table hold exactly these texts, each Type cell in its type colour
// and each row labelled with its number; otherwise what differs first.
QString differences(const QAbstractItemModel *m, int first, const Rows &expected)
{
    // This is a lower bound that keeps the reads below inside the table. Further rows after the
    // expected ones are not reported, so a caller that must rule them out compares rowCount() as
    // well.
    if (m->rowCount() < first + expected.size())
        return QStringLiteral("the table has %1 rows, %2 expected")
            .arg(m->rowCount())
            .arg(first + expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const int r = first + i;
        // Cells are compared by position, so a table with more or fewer columns than the expected
        // row is reported before a cell is read.
        if (m->columnCount() != expected.at(i).size())
            return QStringLiteral("row %1 expects %2 cells").arg(r).arg(expected.at(i).size());
        for (int c = 0; c < expected.at(i).size(); ++c) {
            const QString cell = m->index(r, c).data().toString();
            if (cell != expected.at(i).at(c))
                return QStringLiteral("row %1 column %2: \"%3\", expected \"%4\"")
                    .arg(r)
                    .arg(c)
                    .arg(cell, expected.at(i).at(c));
        }
        ChipFormat::Rgb rgb = 0;
        // The colour is looked up from the expected type, not from the table. Rows handed to this
        // function therefore need a type that typeColour() knows, or they count as a difference.
        if (!ChipFormat::typeColour(expected.at(i).first(), &rgb))
            return QStringLiteral("row %1: no type colour for \"%2\"").arg(r).arg(expected.at(i).first());
        const QColor colour(rgb);
        // A cell without a background gives a default QBrush. Its style is Qt::NoBrush, so
        // checking the style tells a missing background from one painted in the expected colour.
        const QBrush brush = m->index(r, 0).data(Qt::BackgroundRole).value<QBrush>();
        if (brush.style() != Qt::SolidPattern || brush.color() != colour)
            return QStringLiteral("row %1: Type cell colour %2, expected %3")
                .arg(r)
                .arg(brush.color().name(), colour.name());
        // Row labels count from zero, the same as model rows: row 0 is labelled "0".
        const QString label = m->headerData(r, Qt::Vertical).toString();
        if (label != QString::number(r))
            return QStringLiteral("row %1 is labelled \"%2\"").arg(r).arg(label);
    }
    return QString();
}

} // namespace

// Qt Test runs the private slots: initTestCase once, then init, the test and cleanup for each data
// row. A slot ending in _data fills the table that the slot of the same name reads with QFETCH.
// Most tests open a database in a MainWindow, line up answers in a Dialogs object, trigger the
// menu action, and then compare the dialogs seen, the status bar, the table and the file on disk.
class TestCsvCommands : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the tests share one folder and its files stay until the
    // end. Data rows that write under a fixed name, such as bad.csv, meet the file of the row
    // before.
    QTemporaryDir dir;
    // The directory the process was started in, kept so that cleanup() can go back to it.
    QString startDir;
    // The reference rows, filled once in initTestCase. Tests that change cells work on copies,
    // because later tests compare against these texts.
    Rows sample;

    // A database of nothing but the terminator, which opens as a table with no rows. Imports into
    // it start at row 0 and meet no known keys.
    QString emptyDatabase() { return writeFile(dir, QStringLiteral("empty.Dat"), terminator()); }

    // A fresh folder as the process's current one, where the dialogs start.
    QString freshCurrentDir(const QString &name)
    {
        // mkpath() also succeeds for a folder that is already there and leaves its contents, so
        // data rows passing the same name share one folder. The change of directory holds for the
        // whole process until cleanup() undoes it.
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        QDir::setCurrent(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Qt Test skips the test functions when initTestCase fails, so a missing temporary folder
        // or a damaged sample shows up here once and not as a failure in each test.
        QVERIFY(dir.isValid());
        startDir = QDir::currentPath();
        sample = sampleRows();
        // Several tests rely on 30 rows of 13 columns: they address row 29 and column 12 as the
        // last ones, and treat columns 0 to 11 as an incomplete row.
        QCOMPARE(sample.size(), 30);
        for (const QStringList &row : sample)
            QCOMPARE(row.size(), 13);
    }
    // Every test starts as the program's first start does: no remembered folders or files.
    void init() { TestSettings::clear(); }
    // Runs after failed tests too, so a test that stops early does not leave the next one in its
    // folder.
    void cleanup() { QDir::setCurrent(startDir); }

    // ---- Export ----

    void exportAllOfAnEmptyTableDoesNothing()
    {
        const QString cwd = freshCurrentDir(QStringLiteral("empty-export"));
        const QString db = emptyDatabase();
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, db));
        QCOMPARE(model(w)->rowCount(), 0);
        // Opening the database may have recorded dialogs of its own, so the count before the
        // command is compared with the count after it.
        const int seenBefore = d.seen.size();
        action(w, "actionExport_to_CSV_2")->trigger();
        QCOMPARE(d.seen.size(), seenBefore);
        QCOMPARE(status(w), QStringLiteral("Current file: ") + db);
        // The dialogs start in the current directory, so a file written without asking would be
        // likely to land here.
        QVERIFY(QDir(cwd).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }

    void exportSelectedWithoutWholeRowsWarns_data()
    {
        QTest::addColumn<QRect>("cells"); // x: columns, y: rows
        // A default QRect is null, which the test takes as "select nothing".
        QTest::newRow("nothing selected") << QRect();
        QTest::newRow("one cell") << QRect(3, 2, 1, 1);
        // QRect takes left, top, width and height, and its right and bottom are inclusive. Here
        // right is 0 + 12 - 1 = 11 and bottom is 1 + 3 - 1 = 3, so column 12 is missing from each
        // of the three rows.
        QTest::newRow("columns 0-11 of rows 1-3") << QRect(0, 1, 12, 3);
        // The opposite gap: columns 1 to 12 are selected and column 0 is missing, so counting on
        // the last column alone would not be enough to tell a whole row.
        QTest::newRow("columns 1-12 of row 4") << QRect(1, 4, 12, 1);
    }
    void exportSelectedWithoutWholeRowsWarns()
    {
        QFETCH(QRect, cells);
        const QString cwd = freshCurrentDir(QStringLiteral("partial"));
        const QString db = samplePath("chips.Dat");
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, db));
        QAbstractItemModel *m = model(w);
        // The selection is set from a known empty state, so that whatever opening the file
        // selected cannot turn a partial row into a whole one.
        view(w)->clearSelection();
        if (!cells.isNull()) {
            view(w)->selectionModel()->select(
                QItemSelection(m->index(cells.top(), cells.left()), m->index(cells.bottom(), cells.right())),
                QItemSelectionModel::Select);
        }
        d.seen.clear();
        // The answer is lined up before trigger(), because the command runs its dialogs before it
        // returns; a press added afterwards would come too late.
        d.press();
        action(w, "actionExport_to_CSV")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // A single dialog, and that a message box, shows that the selection is checked before a
        // file name is asked for.
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.first().kind, QStringLiteral("message"));
        QCOMPARE(d.seen.first().title, QStringLiteral("Warning"));
        QCOMPARE(d.seen.first().text, QStringLiteral("No string selected."));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + db);
        QVERIFY(QDir(cwd).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }

    void rowsClickedInTheRowHeaderExportInClickOrder_data()
    {
        // Row header clicks in order; "^" holds Ctrl down, "+" holds Shift down.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QVector<int>>("rows");
        // The expected rows are in click order, not sorted: clicking 5 and then 2 has to write row
        // 5 first.
        QTest::newRow("5 then 2") << "5 ^2" << QVector<int> { 5, 2 };
        QTest::newRow("2 then 5") << "2 ^5" << QVector<int> { 2, 5 };
        QTest::newRow("7, 0, 3") << "7 ^0 ^3" << QVector<int> { 7, 0, 3 };
        // The Shift click extends from row 1 to row 3 and adds the range in ascending order; the
        // Ctrl click then puts row 0 at the end, although it is the topmost row.
        QTest::newRow("range 1-3 then 0") << "1 +3 ^0" << QVector<int> { 1, 2, 3, 0 };
        // A click without a modifier drops row 4, so one row is left. This is also the case that
        // needs the singular "1 row" in the status bar.
        QTest::newRow("a plain click replaces") << "4 6" << QVector<int> { 6 };
    }
    void rowsClickedInTheRowHeaderExportInClickOrder()
    {
        QFETCH(QString, clicks);
        QFETCH(QVector<int>, rows);
        freshCurrentDir(QStringLiteral("clicks"));
        MainWindow w;
        // The clicks go to positions in the row header, so the window has to be on screen and laid
        // out before they are sent.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        for (QString click : clicks.split(QLatin1Char(' '))) {
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
            if (click.startsWith(QLatin1Char('^')))
                modifiers = Qt::ControlModifier;
            else if (click.startsWith(QLatin1Char('+')))
                modifiers = Qt::ShiftModifier;
            // The mark has to go before toInt(): "^2" is no number and would be read as 0, which
            // clicks the wrong row without an error.
            if (modifiers != Qt::NoModifier)
                click.remove(0, 1);
            clickRowHeader(view(w), click.toInt(), modifiers);
        }
        // The data rows share the folder "clicks", so the previous row's export would still be
        // here and the save dialog would ask whether to replace it.
        QFile::remove(QDir::current().filePath(QStringLiteral("selected.csv")));
        const QString out = QDir::current().filePath(QStringLiteral("selected.csv"));
        QVERIFY(run(w, "actionExport_to_CSV", d, out));
        const SeenDialog &dialog = d.seen.last();
        QCOMPARE(dialog.title, QStringLiteral("Export to CSV"));
        QCOMPARE(dialog.filters, QStringList({ "CSV files (*.csv)", "All files (*.*)" }));
        QCOMPARE(dialog.directory, QDir::currentPath());
        QVERIFY(dialog.saveDialog);
        // The export is no file of the table's: the status bar says what went where.
        QCOMPARE(status(w),
                 rows.size() == 1 ? QStringLiteral("Exported 1 row to selected.csv")
                                  : QStringLiteral("Exported %1 rows to selected.csv").arg(rows.size()));

        // The expected bytes are built from the sample in the order of rows, so both the order and
        // the texts are checked by one comparison.
        QByteArray expected = headerLine();
        for (int r : rows)
            expected += line(sample.at(r));
        QCOMPARE(readFile(out), expected);
        // The selection is left as it was.
        QCOMPARE(w.wholeSelectedRows(), rows);
    }

    void exportAllWritesAHeaderAndOneLinePerRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("seven rows") << 7;
        QTest::newRow("2100 rows") << 2100;
    }
    void exportAllWritesAHeaderAndOneLinePerRow()
    {
        QFETCH(int, rows);
        // The chips are encoded into a database file and opened through the window, so the export
        // is compared with what was generated and not with what the table shows.
        const QVector<chip_data> chips = generatedChips(rows);
        const QString db = writeFile(dir, QStringLiteral("generated.Dat"), ChipFormat::encodeDatabase(chips));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, db));
        QCOMPARE(model(w)->rowCount(), rows);
        // The row count is part of the name, so each data row writes a new file and no replace
        // question comes up.
        const QString out = dir.filePath(QStringLiteral("all-%1.csv").arg(rows));
        QVERIFY(run(w, "actionExport_to_CSV_2", d, out));
        QVERIFY(d.seen.last().saveDialog);
        QCOMPARE(d.seen.last().filters, QStringList({ "CSV files (*.csv)", "All files (*.*)" }));
        const QByteArray bytes = readFile(out);
        QVERIFY(bytes.endsWith('\n'));
        // Line ends are a bare line feed on each platform; a file opened in text mode on Windows
        // would fail here.
        QVERIFY(!bytes.contains('\r'));
        // The final line feed is cut off first, otherwise split() would add an empty element.
        // Seven rows then give exactly 8 lines, header included.
        const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
        QCOMPARE(lines.size(), rows + 1);
        QCOMPARE(lines.first(), QByteArray(csvHeaderLabels));
        // The columns are joined without quoting, so this holds as long as the generated texts
        // contain no semicolon, quote or line break.
        for (int r = 0; r < rows; ++r)
            QCOMPARE(lines.at(r + 1), chips.at(r).toColumns().join(QLatin1Char(';')).toUtf8());
    }

    void exportAllOfTheSampleIsItsCsvFile()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        const QString out = dir.filePath(QStringLiteral("sample.csv"));
        QVERIFY(run(w, "actionExport_to_CSV_2", d, out));
        // Compared byte for byte, so line ends, quoting and the end of the file have to match the
        // sample as well as the texts.
        QCOMPARE(readFile(out), readFile(samplePath("chips.csv")));
        QCOMPARE(status(w), QStringLiteral("Exported %1 rows to sample.csv").arg(model(w)->rowCount()));
    }

    void textsBeyondAsciiAreWrittenAsUtf8WithoutBom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("cyrillic") << QStringLiteral("Микрон");
        QTest::newRow("latin accents") << QStringLiteral("Zürich É");
        QTest::newRow("cjk") << QStringLiteral("兆易创新");
        // The last character lies outside the BMP: it takes two UTF-16 units and four UTF-8 bytes.
        // The text is therefore 7 units long as a QString and 9 bytes long in the file.
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"chip \U0001F4BE");
    }
    void textsBeyondAsciiAreWrittenAsUtf8WithoutBom()
    {
        QFETCH(QString, text);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        QAbstractItemModel *m = model(w);
        // Two neighbouring cells of the first row get the text, so a wrong byte length in one of
        // them would also shift the next.
        QVERIFY(m->setData(m->index(0, 1), text, Qt::EditRole));
        QVERIFY(m->setData(m->index(0, 2), text, Qt::EditRole));
        // The data tag keeps the output files of the data rows apart.
        const QString out
            = dir.filePath(QStringLiteral("utf8-%1.csv").arg(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(run(w, "actionExport_to_CSV_2", d, out));
        const QByteArray bytes = readFile(out);
        // Starting with the header itself rules out a byte-order mark, which would come before it.
        QVERIFY(bytes.startsWith(QByteArray(csvHeaderLabels) + '\n'));
        QStringList row = sample.first();
        row[1] = text;
        row[2] = text;
        const QByteArray expected = line(row);
        // Only the first row is cut out, by the byte lengths of the header and of the expected
        // line. Lengths in characters would not do, because the edited texts take more bytes than
        // characters.
        QCOMPARE(bytes.mid(headerLine().size(), expected.size()), expected);
        QVERIFY(expected.contains(text.toUtf8()));
        // Checks the test data itself: a text takes more UTF-8 bytes than UTF-16 units only if it
        // holds something beyond ASCII. It fails if the compiler read this source in a way that
        // lost those characters.
        QVERIFY(text.toUtf8().size() > text.size());
    }

    void cancelledDialogWritesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export all") << "actionExport_to_CSV_2";
        QTest::newRow("export selected") << "actionExport_to_CSV";
    }
    void cancelledDialogWritesNothing()
    {
        QFETCH(QString, command);
        const QString cwd = freshCurrentDir(QStringLiteral("cancel-") + command);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        // Exporting the selection asks for a file only when a whole row is selected; without this
        // the command would show its warning and the cancelled file dialog would never come up.
        view(w)->selectRow(3);
        d.seen.clear();
        d.cancelFile();
        action(w, qPrintable(command))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.first().kind, QStringLiteral("file"));
        QCOMPARE(d.seen.first().directory, cwd);
        // The table's file is named again, as before the export.
        QCOMPARE(status(w), QStringLiteral("Current file: ") + samplePath("chips.Dat"));
        // Hidden entries and folders are listed too, so a temporary file or an empty placeholder
        // left by a cancelled export is found.
        QVERIFY(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void exportReplacesAnExistingFileWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export all") << "actionExport_to_CSV_2";
        QTest::newRow("export selected") << "actionExport_to_CSV";
    }
    void exportReplacesAnExistingFileWhole()
    {
        QFETCH(QString, command);
        // The old content is much longer than a header and a row. An export that wrote over the
        // start without truncating would leave its tail behind, and the comparison at the end
        // would fail.
        const QString out
            = writeFile(dir, QStringLiteral("existing.csv"), QByteArray(100000, 'x') + "\nold\n");
        // An empty path stands for a file that could not be written; without it there would be
        // nothing to replace.
        QVERIFY(!out.isEmpty());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        view(w)->selectRow(9);
        // Two answers in the order they are needed: the file name first, then Yes to the question
        // whether to replace the file.
        d.acceptFile(out).press(QMessageBox::Yes);
        action(w, command)->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(d.messages().first().title, QStringLiteral("Export to CSV"));
        QCOMPARE(d.messages().first().text,
                 QStringLiteral("existing.csv already exists.\nDo you want to replace it?"));
        QByteArray expected = headerLine();
        // Both commands run with row 9 selected. Export selected has to write that row alone,
        // while export all has to ignore the selection.
        if (command == QLatin1String("actionExport_to_CSV")) {
            expected += line(sample.at(9));
        } else {
            for (const QStringList &row : sample)
                expected += line(row);
        }
        QCOMPARE(readFile(out), expected);
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export all") << "actionExport_to_CSV_2";
        QTest::newRow("export selected") << "actionExport_to_CSV";
    }
    void failedWriteIsReported()
    {
        QFETCH(QString, command);
        // The parent folder does not exist, so the file cannot be created whatever rights the user
        // running the tests has.
        const QString out = dir.filePath(QStringLiteral("no-such-folder/out.csv"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        // The whole row is needed for the export of the selection, which would otherwise stop with
        // "No string selected." before it tries to write.
        view(w)->selectRow(0);
        d.acceptFile(out).press();
        action(w, qPrintable(command))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messageTexts().size(), 1);
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(out)), qPrintable(box.text));
        // This is the system's own text for a missing path on Unix-like systems, so the box has to
        // pass on the cause and not only the file name.
        QVERIFY2(box.informative.contains(QStringLiteral("No such file or directory")),
                 qPrintable(box.informative));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(model(w)->rowCount(), sample.size());
    }

    // ---- Round trip ----

    void exportedTableImportsIntoTheSameTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edit");
        // With edit false the text is not used; the row checks the unchanged sample.
        QTest::newRow("sample as it is") << QString() << false;
        QTest::newRow("semicolon") << QStringLiteral("a;b;;c") << true;
        QTest::newRow("comma") << QStringLiteral("a,b") << true;
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" \"\"") << true;
        // By the rule in quoted(), a single quote is written as four: the opening one, the doubled
        // one and the closing one.
        QTest::newRow("lone quote") << QStringLiteral("\"") << true;
        // The quotes belong to the text here. A reader that merely strips outer quotes would give
        // W25Q and lose them.
        QTest::newRow("quoted whole") << QStringLiteral("\"W25Q\"") << true;
        QTest::newRow("line feed") << QStringLiteral("two\nlines") << true;
        // Inside quotes a CR LF is part of the text, so the reader must neither end the row there
        // nor shorten it to a line feed.
        QTest::newRow("cr lf") << QStringLiteral("two\r\nlines") << true;
        // A line feed at the end of a field tests that it is not taken for the end of the line,
        // most of all in the last column of the last row.
        QTest::newRow("trailing line feed") << QStringLiteral("end\n") << true;
        QTest::newRow("spaces") << QStringLiteral("  padded  ") << true;
        QTest::newRow("empty") << QStringLiteral("") << true;
        // Separator, quotes, both kinds of line break, a comma and a non-ASCII letter in one
        // field, for faults that appear only when they meet.
        QTest::newRow("everything") << QStringLiteral("; \"x\"\n\r\n,Ω") << true;
    }
    void exportedTableImportsIntoTheSameTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, edit);
        MainWindow source;
        Dialogs d;
        QVERIFY(open(source, d, samplePath("chips.Dat")));
        QAbstractItemModel *m = model(source);
        if (edit) {
            // Cells in the middle and at both ends of a line, in the first row and the last.
            for (const QPoint &cell :
                 { QPoint(1, 0), QPoint(2, 3), QPoint(12, 3), QPoint(11, 29), QPoint(12, 29) })
                QVERIFY(m->setData(m->index(cell.y(), cell.x()), text, Qt::EditRole));
        }
        // Read back from the table after the edits and not built from the sample, so the round
        // trip is measured against what the source table really holds.
        const Rows expected = tableTexts(m);
        QCOMPARE(expected.size(), sample.size());
        const QString out = dir.filePath(
            QStringLiteral("roundtrip-%1.csv").arg(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(run(source, "actionExport_to_CSV_2", d, out));

        // A second window with its own table, so the texts can only have come through the file.
        MainWindow target;
        QVERIFY(open(target, d, emptyDatabase()));
        QVERIFY(run(target, "actionImport_from_CSV", d, out));
        // The target table is empty, so there are no known keys to ask about; a box here would
        // mean a bad line or a failed read.
        QVERIFY(d.messageTexts().isEmpty());
        // differences() accepts rows beyond the expected ones, so the count is checked separately.
        // A field broken at a line feed could otherwise add rows unnoticed at the end.
        QCOMPARE(model(target)->rowCount(), expected.size());
        const QString diff = differences(model(target), 0, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // ---- Import ----

    void filesOfOtherWritersImport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("note"); // what the status bar says instead of the file name
        const Rows s = sampleRows();
        const QByteArray semi = csvFile(s, QLatin1Char(';'), QStringLiteral("\n"));
        const QByteArray comma = csvFile(s, QLatin1Char(','), QStringLiteral("\n"));
        const QByteArray crlf = csvFile(s, QLatin1Char(';'), QStringLiteral("\r\n"));
        QTest::newRow("semicolons") << semi << QString();
        QTest::newRow("commas") << comma << QString();
        QTest::newRow("semicolons, CR LF") << crlf << QString();
        QTest::newRow("commas, CR LF") << csvFile(s, QLatin1Char(','), QStringLiteral("\r\n")) << QString();
        // The rows Copy puts on the clipboard, saved from a text editor with the header line.
        QTest::newRow("tabs") << csvFile(s, QLatin1Char('\t'), QStringLiteral("\n")) << QString();
        QTest::newRow("tabs, CR LF") << csvFile(s, QLatin1Char('\t'), QStringLiteral("\r\n")) << QString();
        // Cuts the one-byte line feed. The last row has to be taken in although nothing ends it.
        QTest::newRow("no line end after the last row") << semi.left(semi.size() - 1) << QString();
        // CR LF is two bytes long, so two are cut; cutting one would leave a lone CR at the end of
        // the last field.
        QTest::newRow("CR LF, none after the last row") << crlf.left(crlf.size() - 2) << QString();
        QTest::newRow("commas, none after the last row") << comma.left(comma.size() - 1) << QString();
        QTest::newRow("every field quoted")
            << csvFile(s, QLatin1Char(';'), QStringLiteral("\n"), true) << QString();
        QTest::newRow("every field quoted, commas, CR LF")
            << csvFile(s, QLatin1Char(','), QStringLiteral("\r\n"), true) << QString();
        // Three lines come before the header, but the note names two: the empty third line is
        // passed over without being counted as skipped text.
        QTest::newRow("text before the header") << QByteArray("Exported by a tool\nsep=;\n\n")
                + semi << QStringLiteral("2 lines before the header were skipped: line 1, line 2");
        // The three bytes are the UTF-8 byte-order mark. Left in place they would become part of
        // the first label, and the header would not be recognised.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + semi << QString();
        // replace() changes its object, so it works on a copy. Each line is now followed by an
        // empty one, and the added line feeds leave more of them at the end.
        QTest::newRow("empty lines") << QByteArray(semi).replace("\n", "\n\n") + "\n\n" << QString();
        QTest::newRow("empty CR LF lines") << QByteArray(crlf).replace("\r\n", "\r\n\r\n") << QString();
        // With both headers the semicolon one counts, even after the comma one.
        QTest::newRow("comma header first, then semicolon one")
            << QByteArray(csvHeaderLabels).replace(';', ',') + "\n" + semi
            << QStringLiteral("1 line before the header was skipped: line 1");
    }
    void filesOfOtherWritersImport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, note);
        const QString path = writeFile(dir, QStringLiteral("other.csv"), bytes);
        const QString cwd = freshCurrentDir(QStringLiteral("import"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, emptyDatabase()));
        // Dialogs recorded while the database was opened are dropped, so that the import's file
        // dialog is the first and only entry.
        d.seen.clear();
        QVERIFY(run(w, "actionImport_from_CSV", d, path));
        QCOMPARE(d.seen.size(), 1);
        const SeenDialog &dialog = d.seen.first();
        QCOMPARE(dialog.title, QStringLiteral("Import from CSV"));
        QCOMPARE(dialog.filters, QStringList({ "CSV files (*.csv)", "All files (*.*)" }));
        QCOMPARE(dialog.directory, cwd);
        QVERIFY(!dialog.saveDialog);
        // The imported file is no file of the table's: the status bar says how many rows came from
        // where, then what the import noted.
        const QString imported = QStringLiteral("Imported %1 rows from other.csv").arg(sample.size());
        // The note follows the count after a semicolon. With an empty note nothing may follow, so
        // an unexpected remark fails the test as well.
        QCOMPARE(status(w), note.isEmpty() ? imported : imported + QStringLiteral("; ") + note);
        QCOMPARE(model(w)->rowCount(), sample.size());
        const QString diff = differences(model(w), 0, sample);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void filesWrittenByLibreOfficeImport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("semicolons, all quoted")
            << "lo_semicolon.csv"
            << QByteArray(
                   "\"Type\";\"Manufacture\";\"IC Name\";\"JEDEC ID\";\"SIZE\";\"Block size\";\"Type HEX\";"
                   "\"Algorithm\";\"Delay\";\"Extend\";\"EEPROM\";\"EEPROM pages\";\"VCC\"");
        // Calc's comma file leaves the labels unquoted, so its first line is the usual header with
        // the separators exchanged.
        QTest::newRow("commas") << "lo_comma.csv" << QByteArray(csvHeaderLabels).replace(';', ',');
    }
    void filesWrittenByLibreOfficeImport()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, firstLine);
        const QString path = QStringLiteral(TEST_DATA_DIR "/") + name;
        const QByteArray bytes = readFile(path);
        // The file is what Calc wrote, not a copy of the sample.
        QVERIFY2(bytes.startsWith(firstLine + '\n'), bytes.left(200).constData());
        // Other bytes but the same rows: this makes sure that the import is tested on a different
        // notation and not on the program's own.
        QVERIFY(bytes != readFile(samplePath("chips.csv")));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, emptyDatabase()));
        QVERIFY(run(w, "actionImport_from_CSV", d, path));
        QVERIFY(d.messageTexts().isEmpty());
        QCOMPARE(model(w)->rowCount(), sample.size());
        const QString diff = differences(model(w), 0, sample);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Compares the whole table at once, which also covers its length; differences() above adds
        // the colours and the labels.
        QCOMPARE(tableTexts(model(w)), sample);
    }

    void badFilesAreReportedWithTheirLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lineNo"); // 0: no line named
        QTest::addColumn<QString>("reasonPart");
        QTest::addColumn<int>("appended");
        const Rows s = sampleRows();
        const QByteArray head = headerLine() + line(s.at(0)) + line(s.at(1)) + line(s.at(2));
        const QByteArray tail = line(s.at(3)) + line(s.at(4));
        const QString data = QStringLiteral("Invalid CSV data file format.");
        const QString header = QStringLiteral("Invalid CSV header file format.");
        QTest::newRow("short line") << head + "SPI_FLASH;Winbond;W25Q80\n" + tail << data << 5 << "3 fields"
                                    << 3;
        // The file ends in the middle of a row: the four fields present are reported as a short
        // line, not dropped or padded.
        QTest::newRow("short last line without line end")
            << head + "SPI_FLASH;Winbond;W25Q80;0xEF4014" << data << 5 << "4 fields" << 3;
        QTest::newRow("short line, CR LF") << QByteArray(head).replace("\n", "\r\n") + "SPI_FLASH;Winbond\r\n"
                                           << data << 5 << "2 fields" << 3;
        // The text line and the empty line before the header both count, so the bad line moves
        // from 5 to 7. Line numbers are those a text editor shows.
        QTest::newRow("short line after text before the header") << "notes\n\n" + head + "SPI_FLASH;W\n"
                                                                 << data << 7 << "2 fields" << 3;
        QTest::newRow("short line after empty lines") << head + "\n\n" + "SPI_FLASH;W\n"
                                                      << data << 7 << "2 fields" << 3;
        // A type of the user's own is read as any other; one that no save writes stops the import.
        QStringList tooLong = s.at(0);
        // 9 characters of SPI_FLASH and 8 of _EXTENDS make 17.
        tooLong[0] = QStringLiteral("SPI_FLASH_EXTENDS");
        QTest::newRow("type of 17 bytes")
            << head + line(tooLong) + tail << data << 5 << "SPI_FLASH_EXTENDS" << 3;
        QStringList oneByte = s.at(0);
        oneByte[0] = QStringLiteral("S");
        QTest::newRow("type of one byte") << head + line(oneByte) + tail << data << 5 << "\"S\"" << 3;
        QStringList empty = s.at(0);
        empty[0] = QString();
        QTest::newRow("empty type on the first row")
            << headerLine() + line(empty) << data << 2 << "\"\"" << 0;
        QStringList unknown = s.at(0);
        unknown[0] = QStringLiteral("26_EEPROM_EXTENDS");
        // The separators of the row are exchanged along with those of the header, so the type
        // check is reached in a comma file too.
        QTest::newRow("type of 17 bytes, commas")
            << QByteArray(csvHeaderLabels).replace(';', ',') + "\n" + line(unknown).replace(';', ',') << data
            << 2 << "26_EEPROM_EXTENDS" << 0;
        // The open quote takes in the rows after it up to the end of the file. The line named has
        // to be 5, where the quote opens, and not the last line.
        QTest::newRow("unclosed quote")
            << head + "SPI_FLASH;\"Winbond;W25Q80\n" + tail << data << 5 << "quote" << 3;
        // The zero byte is added as a QByteArray of length 1, because a zero inside a string
        // literal would end the text there.
        QTest::newRow("zero byte inside a row")
            << head + "SPI_FLASH;Win" + QByteArray(1, '\0') + "bond;W25Q80\n" + tail << data << 5
            << "line 5 holds a zero byte (NUL)" << 3;
        QTest::newRow("zero byte at the start of a row")
            << head + QByteArray(1, '\0') + line(s.at(0)) + tail << data << 5
            << "line 5 holds a zero byte (NUL)" << 3;
        // Without a header no row can be read, so the message is the one about the header, no line
        // is named and nothing is appended.
        QTest::newRow("no header") << line(s.at(0)) + line(s.at(1)) << header << 0 << "" << 0;
        // The header is matched with its exact spelling; upper-case labels do not count as one.
        QTest::newRow("header in other case")
            << QByteArray(csvHeaderLabels).toUpper() + "\n" + line(s.at(0)) << header << 0 << "" << 0;
        QTest::newRow("header with spaces")
            << QByteArray(csvHeaderLabels).replace(";", "; ") + "\n" + line(s.at(0)) << header << 0 << ""
            << 0;
        QTest::newRow("header cut short")
            << QByteArray(csvHeaderLabels).replace(";VCC", "") + "\n" + line(s.at(0)) << header << 0 << ""
            << 0;
        // The 16-bit units are written out as raw bytes, two for each unit and without a
        // byte-order mark. Each ASCII letter then has a zero byte beside it, so the header is not
        // found in the bytes.
        const QString utf16Text = QString::fromUtf8(head);
        QTest::newRow("UTF-16 file") << QByteArray(reinterpret_cast<const char *>(utf16Text.utf16()),
                                                   utf16Text.size() * 2)
                                     << header << 0 << "" << 0;
        QTest::newRow("empty file") << QByteArray() << header << 0 << "" << 0;
    }
    void badFilesAreReportedWithTheirLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, lineNo);
        QFETCH(QString, reasonPart);
        QFETCH(int, appended);
        const QString path = writeFile(dir, QStringLiteral("bad.csv"), bytes);
        // A table that already holds rows keeps them, and gets only the rows before the bad line.
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        const Rows before = tableTexts(model(w));
        d.seen.clear();
        // Answers are taken in order: the file dialog, then the question about known keys if rows
        // come in, then the warning about the bad line. Leaving out one of them would shift the
        // rest.
        d.acceptFile(path);
        // The rows before the bad line are the table's own: they are appended all the same.
        if (appended > 0)
            d.pressText(QStringLiteral("Append anyway"));
        d.press();
        action(w, "actionImport_from_CSV")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // With rows to append there are three dialogs: the file, the known keys and the bad line.
        // Without them the question about keys is not asked and two remain.
        QCOMPARE(d.seen.size(), appended > 0 ? 3 : 2);
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, message);
        if (lineNo > 0) {
            const QRegularExpression named(QStringLiteral("\\bline %1\\b").arg(lineNo));
            QVERIFY2(named.match(box.informative).hasMatch(), qPrintable(box.informative));
            QVERIFY2(box.informative.contains(reasonPart), qPrintable(box.informative));
        } else {
            QVERIFY(!box.informative.isEmpty());
        }
        QAbstractItemModel *m = model(w);
        // Together with the comparison below this shows that the old rows are unchanged, the good
        // ones follow them in order, and nothing after the bad line came in. For the short line
        // that is 30 + 3 = 33 rows.
        QCOMPARE(m->rowCount(), before.size() + appended);
        const QString diff = differences(m, 0, before + sample.mid(0, appended));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void headerOnlyFileAppendsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray labels(csvHeaderLabels);
        QTest::newRow("semicolons") << labels + "\n";
        QTest::newRow("commas") << QByteArray(labels).replace(';', ',') + "\n";
        QTest::newRow("CR LF") << labels + "\r\n";
        // The header is the last line and has no line end; it still has to count as a header and
        // not as an incomplete row.
        QTest::newRow("no line end") << labels;
        QTest::newRow("empty lines after it") << labels + "\n\n\r\n\n";
    }
    void headerOnlyFileAppendsNothing()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(dir, QStringLiteral("header-only.csv"), bytes);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        const Rows before = tableTexts(model(w));
        QVERIFY(run(w, "actionImport_from_CSV", d, path));
        // A header without rows is a valid file, so no warning appears; only the status bar says
        // that nothing came in.
        QVERIFY(d.messageTexts().isEmpty());
        QCOMPARE(tableTexts(model(w)), before);
        QCOMPARE(status(w), QStringLiteral("Imported no rows from header-only.csv"));
    }

    void importStartsAtRowZeroAndAppendsAgain()
    {
        const Rows s = sampleRows();
        // One row of every chip type, so that every type colour shows.
        Rows typed;
        // The rows differ in type and name but are otherwise the first sample row, so each of them
        // has a key of its own.
        for (const QString &type : ChipFormat::chipTypes()) {
            QStringList row = s.first();
            row[0] = type;
            row[2] = QStringLiteral("Part ") + type;
            typed.append(row);
        }
        // The numbers 5 and 10 below and the text of the question depend on this count. Adding a
        // chip type means changing them together.
        QCOMPARE(typed.size(), 5);
        const QString path = writeFile(dir, QStringLiteral("typed.csv"),
                                       csvFile(typed, QLatin1Char(';'), QStringLiteral("\n")));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, emptyDatabase()));
        QVERIFY(run(w, "actionImport_from_CSV", d, path));
        QAbstractItemModel *m = model(w);
        QCOMPARE(m->rowCount(), 5);
        QString diff = differences(m, 0, typed);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        // The second import holds the keys of the first: asked about, and appended anyway.
        d.acceptFile(path).pressText(QStringLiteral("Append anyway"));
        action(w, "actionImport_from_CSV")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // Each of the five rows came in with the first import, so all five keys are known.
        QCOMPARE(d.messageTexts(), QStringList { "5 of the 5 rows have keys that the table already holds." });
        QCOMPARE(m->rowCount(), 10);
        // The second batch follows the first in full: "Append anyway" neither merges nor leaves
        // out rows with known keys.
        diff = differences(m, 0, typed + typed);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void unreadableFileIsReportedAndTableStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("device") << "/dev/null";
        QTest::newRow("missing") << "no-such.csv";
        QTest::newRow("directory") << "a-folder";
        QTest::newRow("larger than 256 MiB") << "huge.csv";
        QTest::newRow("more lines than rows a table takes") << "long.csv";
    }
    void unreadableFileIsReportedAndTableStays()
    {
        QFETCH(QString, name);
        QDir(dir.path()).mkdir(QStringLiteral("a-folder"));
        if (name == QLatin1String("huge.csv")) { // sparse: takes no room on the disk
            QFile huge(dir.filePath(name));
            // The header comes first, so the file begins like a proper one and has to be refused
            // for its size and not for its content.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(CsvFormat::csvHeader.toUtf8()) > 0);
            // 256 MiB is 268435456 bytes, and the file is one byte larger.
            QVERIFY(huge.resize(256LL * 1024 * 1024 + 1));
        } else if (name == QLatin1String("long.csv")) {
            // The lines are two bytes each, about 2.4 MB together, so this file is far below the
            // size limit and has to be refused for its number of lines.
            QVERIFY(!writeFile(dir, name, CsvFormat::csvHeader.toUtf8() + QByteArray("x\n").repeated(1200001))
                         .isEmpty());
        }
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        const Rows before = tableTexts(model(w));
        const bool tooBig = name == QLatin1String("huge.csv") || name == QLatin1String("long.csv");
        // The device and the two files that are too large can be chosen in the dialog; the missing
        // file and the folder are handed to the import directly.
        const bool viaDialog = name.startsWith(QLatin1Char('/')) || tooBig;
        const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
        if (viaDialog) {
            d.acceptFile(path).press();
            action(w, "actionImport_from_CSV")->trigger();
        } else {
            // The open dialog refuses a missing name and opens a typed folder instead of returning
            // it, so these reach the import without it.
            d.press();
            // The import is called without its file dialog, so the one press lined up above
            // answers the warning. The call has to return false.
            QVERIFY(!w.importCsvFile(path));
        }
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messageTexts().size(), 1);
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(path)), qPrintable(box.text));
        QVERIFY(!box.informative.isEmpty());
        if (tooBig)
            QVERIFY2(box.informative.contains(QLatin1String("more than the editor")),
                     qPrintable(box.informative));
        // A refused file leaves the table untouched, without rows read before the refusal.
        QCOMPARE(tableTexts(model(w)), before);
    }

    // Rows whose keys the table already holds: one with other texts, one the same, and a new one.
    void knownKeysAreAskedAboutBeforeTheyComeIn_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("answer");
        // Three answers for each of the two ways in give six data rows, since Paste and Import
        // have to ask the same question.
        for (const bool paste : { false, true }) {
            const char *how = paste ? "paste, " : "import, ";
            QTest::newRow(QByteArray(how).append("append anyway").constData()) << paste << "Append anyway";
            QTest::newRow(QByteArray(how).append("update").constData())
                << paste << "Update those rows and append the rest";
            QTest::newRow(QByteArray(how).append("cancel").constData()) << paste << "Cancel";
        }
    }
    void knownKeysAreAskedAboutBeforeTheyComeIn()
    {
        QFETCH(bool, paste);
        QFETCH(QString, answer);
        ActiveTable t;
        QVERIFY(t.open(samplePath("chips.Dat")));
        const Rows before = t.opened;
        QStringList changed = before.at(3);
        // Changing the delay leaves the key known, so this row counts among the 2 of 3. Changing
        // the name, as in the row made next, gives a new key.
        changed[ChipFormat::ColDelay] = QStringLiteral("77");
        QStringList fresh = before.at(5);
        fresh[ChipFormat::ColName] = QStringLiteral("MY-OWN-CHIP");
        const Rows incoming { changed, before.at(7), fresh };
        // Rows come in at the end (Import) or below the current row 1 (Paste).
        const int at = paste ? 2 : before.size();
        t.d.seen.clear();
        if (paste) {
            QStringList lines;
            for (const QStringList &r : incoming)
                lines << r.join(QLatin1Char('\t'));
            // Pasted rows are separated by tabs and have no header line, unlike the file for the
            // import.
            QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            // Paste goes below the current row: with row 1 current the first pasted row becomes
            // row 2, which is the value of at.
            t.v->setCurrentIndex(t.m->index(1, 0));
            t.d.pressText(answer);
            action(t.w, "actionPaste")->trigger();
        } else {
            const QString path = writeFile(dir, QStringLiteral("known.csv"),
                                           csvFile(incoming, QLatin1Char(';'), QStringLiteral("\n")));
            t.d.acceptFile(path).pressText(answer);
            action(t.w, "actionImport_from_CSV")->trigger();
        }
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        const QVector<SeenDialog> boxes = t.d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Warning"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("2 of the 3 rows have keys that the table already holds."));
        QStringList buttons = boxes.at(0).buttons;
        // The order of the buttons in a box depends on the platform's style, so they are sorted
        // before they are compared.
        buttons.sort();
        QCOMPARE(buttons,
                 QStringList({ "Append anyway", "Cancel", "Update those rows and append the rest" }));
        // Pressing Enter without reading must not change the table, so Cancel is the default.
        QCOMPARE(boxes.at(0).defaultButton, QStringLiteral("Cancel"));

        Rows expected = before;
        if (answer == QLatin1String("Append anyway")) {
            // Each row goes one place further than the one before, which keeps their order. For
            // Paste they become rows 2, 3 and 4.
            for (int i = 0; i < incoming.size(); ++i)
                expected.insert(at + i, incoming.at(i));
        } else if (answer.startsWith(QLatin1String("Update"))) {
            // The row is replaced before the insertion, because inserting at row 2 moves row 3 to
            // row 4; the other way round a different row would be overwritten. The row taken from
            // index 7 has the same texts, so it needs no change here but still counts as updated,
            // which gives "2 rows updated (1 with other texts)".
            expected[3] = changed;
            expected.insert(at, fresh);
            // An import says first how many rows came from where.
            QCOMPARE(status(t.w),
                     (paste ? QString() : QStringLiteral("Imported 1 row from known.csv; "))
                         + QStringLiteral("%1: 2 rows updated (1 with other texts), 1 row added.")
                               .arg(paste ? QStringLiteral("Paste") : QStringLiteral("Import from CSV")));
        } else {
            QCOMPARE(status(t.w),
                     paste ? QStringLiteral("Nothing was pasted.") : QStringLiteral("Nothing was imported."));
        }
        QString diff = differences(t.m, 0, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(t.m->rowCount(), expected.size());
        if (answer == QLatin1String("Cancel")) {
            // Cancelling must not leave an empty step that Undo would appear to take back.
            QCOMPARE(t.w.undoStack()->count(), 0);
            return;
        }
        // One step, which Undo takes back whole and Redo makes again.
        QCOMPARE(t.w.undoStack()->count(), 1);
        t.w.undoStack()->undo();
        // Undo has to take back changed texts and added rows together, whichever answer was given.
        QCOMPARE(tableTexts(t.m), before);
        t.w.undoStack()->redo();
        diff = differences(t.m, 0, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Texts that a spreadsheet computes or runs (=1+1, a link, a web request) are exported as they
    // are, so that the file reads back as the table, and the rows that hold them are named: the
    // table's own row numbers, for the rows exported. Numbers such as -5 are no formula.
    void exportNamesTheRowsASpreadsheetWouldRunAndKeepsTheirTexts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVector<int>>("selected"); // rows clicked in the row header, in order
        QTest::addColumn<QString>("warning");
        // Row 3 gets "-5" below and is not named, since it is a number; rows 1, 4 and 6 are.
        QTest::newRow("export all") << "actionExport_to_CSV_2" << QVector<int>()
                                    << "Rows 1, 4, 6 hold texts that a spreadsheet takes for formulas.";
        // Of the rows 5, 4 and 3 only row 4 holds a formula. The box names it by its number in the
        // table, not by its place in the file, and leaves out rows 1 and 6, which are not
        // exported.
        QTest::newRow("export selected lines")
            << "actionExport_to_CSV" << QVector<int> { 5, 4, 3 }
            << "Row 4 holds a text that a spreadsheet takes for a formula.";
    }
    void exportNamesTheRowsASpreadsheetWouldRunAndKeepsTheirTexts()
    {
        QFETCH(QString, command);
        QFETCH(QVector<int>, selected);
        QFETCH(QString, warning);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Dialogs d;
        QVERIFY(open(w, d, samplePath("chips.Dat")));
        // The table as the sample with four cells typed over.
        Rows table = sample;
        // One text that begins with =, a negative number, one with quotes inside, and one that
        // begins with @. They are spread so that the selected rows 3 to 5 hold a formula, a number
        // and an unchanged row.
        const struct {
            int row, column;
            QString text;
        } typed[] = { { 1, 2, QStringLiteral("=1+1") },
                      { 3, 2, QStringLiteral("-5") },
                      { 4, 1, QStringLiteral("=HYPERLINK(\"http://x.io\")") },
                      { 6, 2, QStringLiteral("@SUM(A1)") } };
        QAbstractItemModel *m = model(w);
        // Each text goes into the window's table and into the local copy, so the copy stays the
        // reference for the expected file.
        for (const auto &t : typed) {
            QVERIFY(m->setData(m->index(t.row, t.column), t.text, Qt::EditRole));
            table[t.row][t.column] = t.text;
        }
        // The first click is plain and replaces the earlier selection; the others hold Ctrl to add
        // their row and keep the click order. For the export of the whole table the list is empty
        // and nothing is clicked.
        for (int i = 0; i < selected.size(); ++i)
            clickRowHeader(view(w), selected.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        // A folder of its own for each data row, so formulas.csv does not exist yet. A replace
        // question would otherwise use up the press meant for the warning.
        QTemporaryDir fresh;
        const QString out = fresh.filePath(QStringLiteral("formulas.csv"));
        d.acceptFile(out).press();
        action(w, command)->trigger();
        QVERIFY(d.allAnswered() && d.unexpected == 0);
        const QVector<SeenDialog> boxes = d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.first().text, warning);
        QVERIFY2(boxes.first().informative.contains(QLatin1String("begins with =, or with +, - or @")),
                 qPrintable(boxes.first().informative));
        // Every text as the table holds it, in the order exported.
        QVector<int> written = selected;
        // An empty list means the whole table: it is filled with 0, 1, 2 and so on up to the last
        // row.
        if (written.isEmpty()) {
            written.resize(table.size());
            std::iota(written.begin(), written.end(), 0);
        }
        QByteArray expected = headerLine();
        for (int r : written) {
            QStringList fields;
            // Here the fields do need quoted(): the text in row 4 holds quotes, which are doubled
            // and enclosed. A leading = alone brings neither quotes nor another mark in front.
            for (const QString &f : table.at(r))
                fields << quoted(f, QLatin1Char(';'), false);
            expected += line(fields);
        }
        // The warning only informs. The file is written in full, with the formulas unchanged and
        // the rows in the order of the clicks.
        QCOMPARE(readFile(out), expected);
    }
};

// Makes a main() that creates the application object and runs the slots. The class with Q_OBJECT
// is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestCsvCommands)
#include "tst_gui_csv.moc"
