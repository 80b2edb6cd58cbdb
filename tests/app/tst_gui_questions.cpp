// SPDX-License-Identifier: GPL-3.0-or-later
// The questions that stop a command from changing data unasked: Save before it writes marked cells as
// something else, and Open when the chosen file is a CSV file. Through the real window, its dialogs
// and the bytes on disk.
#include "csv_format.h"
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QLabel>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;
using namespace ChipFormat;

namespace {

const QString kSaveAnyway = QStringLiteral("Save anyway");
const QString kCancel = QStringLiteral("Cancel");
const QString kImport = QStringLiteral("Import");
const QString kOpenAnyway = QStringLiteral("Open anyway");

// A cell as Save's question lists it, with the text Store in the file's form gives where typing
// reads it.
QString listedCell(int row, int column, const QString &text, const QString &readBack)
{
    const QString typed = ChipFormat::typedCellText(column, text);
    return QStringLiteral("Row %1, %2: \"%3\" will be saved as \"%4\"")
               .arg(row)
               .arg(columnName(column), text, readBack)
        + (typed == text ? QString() : QStringLiteral("; Store in the file's form gives \"%1\"").arg(typed));
}

QVector<chip_data> rowsOf(ChipTableModel *m)
{
    QVector<chip_data> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->rowData(r);
    return rows;
}

// The two answers to the question Save asks, as data rows named for what each leads to.
void answerRows(const char *saveAnywayRow, const char *cancelRow)
{
    QTest::addColumn<QString>("answer");
    QTest::newRow(saveAnywayRow) << kSaveAnyway;
    QTest::newRow(cancelRow) << kCancel;
}

// A database open in an active window, and a folder of its own to write to, with a file name in it.
struct SavingTable : ActiveTable {
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out.Dat"));
};

// Runs Open with the answers queued in `d`, and Ok to the warning Open gives of damage when
// `damaged`. Returns what went wrong: dialogs other than queued, or other than `boxes` message
// boxes with the damage warning last.
QString openProblem(MainWindow &w, Dialogs &d, bool damaged, int boxes)
{
    if (damaged)
        d.press(QMessageBox::Ok);
    ViewHelper::action(w, QStringLiteral("actionOpen"))->trigger();
    if (!d.allAnswered() || d.unexpected != 0)
        return QStringLiteral("the dialogs came other than queued");
    const QVector<SeenDialog> seen = d.messages();
    if (seen.size() != boxes)
        return QStringLiteral("%1 message boxes, not %2").arg(seen.size()).arg(boxes);
    if (damaged && seen.last().title != QLatin1String("Warning"))
        return QStringLiteral("the last box is \"%1\", not the warning").arg(seen.last().title);
    return QString();
}

// The CSV text of these rows with the given header line and separator, every field quoted when
// `quoted` (as a spreadsheet writes them), lines ended by `eol`.
QByteArray csvText(const QVector<chip_data> &rows, QChar sep, bool quoted, const QString &eol)
{
    auto line = [&](const QStringList &fields) {
        QStringList out;
        for (const QString &f : fields)
            out << (quoted ? QLatin1Char('"') + f + QLatin1Char('"') : f);
        return out.join(sep) + eol;
    };
    QString text = line(CsvFormat::headerLabels());
    for (const chip_data &c : rows)
        text += line(c.toColumns());
    return text.toUtf8();
}

} // namespace

class TestQuestions : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString threePath;

    // The question Save asks, as the dialog helper saw it; checks what every such question shows.
    static void checkSaveQuestion(const SeenDialog &q, int cells, const QStringList &listed)
    {
        QCOMPARE(q.title, QStringLiteral("Warning"));
        QCOMPARE(
            q.text,
            cells == 1
                ? QStringLiteral("1 cell marked as a problem will be saved as something else.")
                : QStringLiteral("%1 cells marked as problems will be saved as something else.").arg(cells));
        QCOMPARE(q.informative, listed.join(QLatin1Char('\n')));
        QCOMPARE(q.buttons.size(), 2);
        QVERIFY(q.buttons.contains(kSaveAnyway));
        QVERIFY(q.buttons.contains(kCancel));
        QCOMPARE(q.defaultButton, kCancel);
        QCOMPARE(q.escapeButton, kCancel);
    }

private slots:
    // Every answer of the editor's questions, but Cancel (Escape), has a letter of its own.
    void questionAnswersHaveMnemonics()
    {
        auto check = [](const SeenDialog &q, const QStringList &answers) {
            QStringList letters;
            for (const QString &label : q.buttonLabels) {
                const QString plain = QString(label).remove(QLatin1Char('&'));
                if (plain == kCancel || !answers.contains(plain))
                    continue;
                const int amp = label.indexOf(QLatin1Char('&'));
                QVERIFY2(amp >= 0 && amp + 1 < label.size(), qPrintable(label));
                const QString letter = label.mid(amp + 1, 1).toUpper();
                QVERIFY2(!letters.contains(letter), qPrintable(label));
                letters << letter;
            }
            QCOMPARE(letters.size(), answers.size());
        };
        {
            SavingTable t;
            QVERIFY(t.open(threePath));
            QVERIFY(typeIntoCell(t.w, 1, ColDelay, QStringLiteral("-5")));
            t.d.press(QMessageBox::Cancel);
            action(t.w, QStringLiteral("actionSave"))->trigger();
            QVERIFY(t.d.allAnswered());
            check(t.d.messages().last(), { kSaveAnyway });
            t.d.press(QMessageBox::Cancel);
            action(t.w, QStringLiteral("actionNew"))->trigger();
            QVERIFY(t.d.allAnswered());
            check(t.d.messages().last(), { QStringLiteral("Save"), QStringLiteral("Discard") });
            t.d.press(QMessageBox::Discard);
            action(t.w, QStringLiteral("actionNew"))->trigger();
        }
        const QString csv = writeFile(dir, QStringLiteral("asks.csv"),
                                      csvText(generatedChips(2), QLatin1Char(';'), false, "\n"));
        MainWindow w;
        Dialogs d;
        d.acceptFile(csv).press(QMessageBox::Cancel);
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        check(d.messages().last(), { kImport, kOpenAnyway });
    }

    void initTestCase()
    {
        QVERIFY(dir.isValid());
        threePath = writeFile(dir, QStringLiteral("three.Dat"), threeRecords());
        QVERIFY(!threePath.isEmpty());
    }

    // ---- Save ---------------------------------------------------------------------------------

    // A second AT93C46 is added below the first: the programmer would find the chip twice, which
    // changes no byte of the file, and Save asks before it writes such a list, as to-dat refuses it.
    void saveAsksBeforeItWritesAChipTwice_data()
    {
        answerRows("Save anyway writes both", "Cancel writes nothing");
    }
    void saveAsksBeforeItWritesAChipTwice()
    {
        QFETCH(QString, answer);
        SavingTable t;
        QVERIFY(t.open(QStringLiteral(SAMPLES_DIR "/chips.Dat")));
        int first = -1;
        for (int r = 0; r < t.m->rowCount() && first < 0; ++r) {
            if (t.m->text(r, ColName) == QLatin1String("AT93C46"))
                first = r;
        }
        QVERIFY(first >= 0);
        selectRows(t.v, { first });
        action(t.w, QStringLiteral("actionAdd_string"))->trigger();
        const int rows = t.m->rowCount();
        QCOMPARE(t.m->text(first + 1, ColName), QStringLiteral("AT93C46"));

        t.d.pressText(answer);
        if (answer == kSaveAnyway)
            t.d.acceptFile(t.out);
        action(t.w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        const QVector<SeenDialog> boxes = t.d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.first().text, QStringLiteral("The programmer would find 1 chip(s) twice."));
        QCOMPARE(
            boxes.first().informative,
            QStringLiteral("Row %1: IC Name \"AT93C46\": same chip as row %2").arg(first + 1).arg(first));
        QCOMPARE(boxes.first().defaultButton, kCancel);
        if (answer == kCancel) {
            QVERIFY(!QFile::exists(t.out));
            QVERIFY(t.w.isModified());
            return;
        }
        const QVector<chip_data> saved = decodeDatabase(readFile(t.out));
        QCOMPARE(saved.size(), rows);
        QCOMPARE(saved.at(first + 1), saved.at(first));
        QVERIFY(!t.w.isModified());
    }

    // A JEDEC ID of four digits and a negative delay are typed; both are marked, and Save names them
    // with what the file will hold before it asks for a file name.
    void saveAsksBeforeItWritesMarkedCellsAsSomethingElse_data()
    {
        answerRows("Save anyway writes what the file can hold", "Cancel writes nothing");
    }
    void saveAsksBeforeItWritesMarkedCellsAsSomethingElse()
    {
        QFETCH(QString, answer);
        SavingTable t;
        QVERIFY(t.open(threePath));
        QVERIFY(typeIntoCell(t.w, 1, ColJedec, QStringLiteral("EF40")));
        QVERIFY(typeIntoCell(t.w, 1, ColDelay, QStringLiteral("-5")));
        QCOMPARE(t.m->text(1, ColJedec), QStringLiteral("EF40"));
        QCOMPARE(t.m->text(1, ColDelay), QStringLiteral("-5"));
        QCOMPARE(t.w.findChild<QLabel *>(QStringLiteral("countLabel"))->text(),
                 QStringLiteral("3 rows, 2 problems"));
        statusBar(t.w)->showMessage(QStringLiteral("Ready"));

        t.d.pressText(answer);
        if (answer == kSaveAnyway)
            t.d.acceptFile(t.out);
        action(t.w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        const QVector<SeenDialog> boxes = t.d.messages();
        QCOMPARE(boxes.size(), 1);
        checkSaveQuestion(
            boxes.first(), 2,
            { listedCell(1, ColJedec, "EF40", "0x000000"), listedCell(1, ColDelay, "-5", "65531") });
        // The question comes before the file dialog.
        QCOMPARE(t.d.seen.at(1).kind, QStringLiteral("message"));

        if (answer == kCancel) {
            QVERIFY(!QFile::exists(t.out));
            QCOMPARE(t.d.seen.size(), 2);
            QCOMPARE(status(t.w), QStringLiteral("Ready"));
            QVERIFY(t.w.isModified());
            return;
        }
        QVector<chip_data> expected = decodeDatabase(threeRecords());
        expected[1].chipJedecID = QStringLiteral("0x000000");
        expected[1].delay = QStringLiteral("65531");
        QCOMPARE(readFile(t.out), encodeDatabase(expected));
        // The table is the file: the listed cells show what was written, as one step of its own,
        // and the status bar counts them.
        QVERIFY(!t.w.isModified());
        QVERIFY(rowsOf(t.m) == expected);
        QCOMPARE(t.m->problemCount(), 0);
        QCOMPARE(status(t.w),
                 QStringLiteral("Saved %1: 2 cells now show the text that was written.")
                     .arg(QFileInfo(t.out).fileName()));
        QCOMPARE(t.w.undoStack()->undoText(), QStringLiteral("Save anyway"));
        // Undone, the typed texts come back and the table differs from its file again.
        t.w.undoStack()->undo();
        QCOMPARE(t.m->text(1, ColJedec), QStringLiteral("EF40"));
        QCOMPARE(t.m->text(1, ColDelay), QStringLiteral("-5"));
        QVERIFY(t.w.isModified());
        t.w.undoStack()->redo();
        QVERIFY(!t.w.isModified());
        MainWindow again;
        QVERIFY(open(again, t.d, t.out));
        QVERIFY(rowsOf(again.chipModel()) == expected);
    }

    void saveQuestionListsTenCellsAndCountsTheRest_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("one") << 1;
        QTest::newRow("ten") << 10;
        QTest::newRow("eleven") << 11;
        QTest::newRow("twenty-five") << 25;
    }
    void saveQuestionListsTenCellsAndCountsTheRest()
    {
        QFETCH(int, cells);
        QByteArray file;
        for (int r = 0; r < 13; ++r)
            file += record(baseRaw("W" + QByteArray::number(r)));
        file += terminator();
        const QString in = writeFile(dir, QStringLiteral("thirteen.Dat"), file);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        ChipTableModel *m = w.chipModel();
        // Two marked cells a row, Type HEX before VCC as the columns go.
        QStringList expected;
        for (int i = 0; i < cells; ++i) {
            const int row = i / 2;
            const int column = i % 2 == 0 ? ColTypeHex : ColVcc;
            const QString text = i % 2 == 0 ? QStringLiteral("0x1") : QStringLiteral("5.0V");
            QVERIFY(m->setData(m->index(row, column), text));
            if (i < 10)
                expected << listedCell(row, column, text, i % 2 == 0 ? "0x10" : "3.3 V");
        }
        if (cells > 10)
            expected << QStringLiteral("... and %1 more").arg(cells - 10);
        // A type outside the list reads back as it is: marked, but not saved as something else.
        QVERIFY(m->setData(m->index(12, ColType), QStringLiteral("SPI_NAND")));
        QCOMPARE(m->problemCount(), cells + 1);

        d.pressText(kCancel);
        action(w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.messages().size(), 1);
        checkSaveQuestion(d.messages().first(), cells, expected);
    }

    // Cells that are marked but read back as they are, and cells in their form, are saved unasked.
    void saveAsksNothingWhenEveryCellReadsBackAsItIs()
    {
        SavingTable t;
        QVERIFY(t.open(threePath));
        QVERIFY(t.m->setData(t.m->index(0, ColType), QStringLiteral("SPI_NAND")));
        QVERIFY(t.m->setData(t.m->index(2, ColJedec), QStringLiteral("0xef4018")));
        QCOMPARE(t.m->problemCount(), 1);
        QVERIFY(run(t.w, QStringLiteral("actionSave"), t.d, t.out));
        QCOMPARE(t.d.messages().size(), 0);
        QCOMPARE(decodeDatabase(readFile(t.out)).at(0).chipTypeTxt, QStringLiteral("SPI_NAND"));
    }

    // A name that was not UTF-8 in the file shows replacement characters and reads back the same,
    // but no longer holds the file's bytes: Save lists it too.
    void saveListsATextThatWasNotUtf8()
    {
        Raw r = baseRaw();
        r.text = "SPI_FLASH,Winbond,\xD4\xEB\xFD\xF8";
        const QString name = decodeDatabase(record(r)).at(0).chipName;
        QVERIFY(name.contains(QChar::ReplacementCharacter));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, threePath));
        ChipTableModel *m = w.chipModel();
        QVERIFY(m->setData(m->index(2, ColName), name));
        QVERIFY(m->cellHasProblem(2, ColName));

        d.pressText(kCancel);
        action(w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.messages().size(), 1);
        checkSaveQuestion(d.messages().first(), 1, { listedCell(2, ColName, name, name) });
    }

    // The unsaved-changes box's Save goes through the same question; its Cancel keeps the window.
    void unsavedChangesSaveAsksTheSameQuestion_data()
    {
        answerRows("Save anyway, then the window closes", "Cancel keeps the window open");
    }
    void unsavedChangesSaveAsksTheSameQuestion()
    {
        QFETCH(QString, answer);
        SavingTable t;
        QVERIFY(t.open(threePath));
        QVERIFY(t.m->setData(t.m->index(0, ColBlockSize), QStringLiteral("256x")));

        t.d.press(QMessageBox::Save).pressText(answer);
        if (answer == kSaveAnyway)
            t.d.acceptFile(t.out);
        const bool closed = t.w.close();
        QVERIFY(t.d.allAnswered());
        QCOMPARE(t.d.unexpected, 0);
        const QVector<SeenDialog> boxes = t.d.messages();
        QCOMPARE(boxes.size(), 2);
        checkSaveQuestion(boxes.at(1), 1, { listedCell(0, ColBlockSize, "256x", "0") });
        QCOMPARE(closed, answer == kSaveAnyway);
        QCOMPARE(QFile::exists(t.out), answer == kSaveAnyway);
        if (closed)
            QCOMPARE(decodeDatabase(readFile(t.out)).at(0).blockSize, QStringLiteral("0"));
    }

    // Exports write the texts as they are, marked or not, and ask nothing.
    void exportsAskNothingAndWriteTheTextsAsTheyAre()
    {
        SavingTable t;
        QVERIFY(t.open(threePath));
        const QString out = t.tmp.filePath(QStringLiteral("out.csv"));
        QVERIFY(t.m->setData(t.m->index(0, ColJedec), QStringLiteral("EF40")));
        QVERIFY(run(t.w, QStringLiteral("actionExport_to_CSV_2"), t.d, out));
        QCOMPARE(t.d.messages().size(), 0);
        const QList<QByteArray> lines = readFile(out).split('\n');
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.at(1).split(';').at(ColJedec), QByteArray("EF40"));
    }

    // ---- Open ---------------------------------------------------------------------------------

    // A file that starts with a CSV header line gets a question; Import makes the table its rows,
    // Open anyway reads its bytes as a database, Cancel keeps the table.
    void openOfACsvFileAsks_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("answer");
        QVector<chip_data> rows = generatedChips(5);
        for (int i = 0; i < rows.size(); ++i)
            rows[i].chipName = QStringLiteral("PART%1").arg(i);
        const QByteArray exported = csvText(rows, QLatin1Char(';'), false, "\n");
        QTest::newRow("export, Import") << "export" << exported << kImport;
        QTest::newRow("export, Open anyway") << "export" << exported << kOpenAnyway;
        QTest::newRow("export, Cancel") << "export" << exported << kCancel;
        QTest::newRow("comma header, Import")
            << "comma" << csvText(rows, QLatin1Char(','), false, "\n") << kImport;
        QTest::newRow("comma header, Open anyway")
            << "comma" << csvText(rows, QLatin1Char(','), false, "\n") << kOpenAnyway;
        QTest::newRow("quoted semicolon header, Import")
            << "quoted" << csvText(rows, QLatin1Char(';'), true, "\n") << kImport;
        QTest::newRow("quoted comma header with CR LF, Import")
            << "quoted comma" << csvText(rows, QLatin1Char(','), true, "\r\n") << kImport;
        QTest::newRow("quoted comma header with CR LF, Cancel")
            << "quoted comma" << csvText(rows, QLatin1Char(','), true, "\r\n") << kCancel;
        QTest::newRow("byte-order mark, Import") << "bom" << QByteArray("\xEF\xBB\xBF") + exported << kImport;
    }
    void openOfACsvFileAsks()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, answer);
        const QString csv = writeFile(dir, QStringLiteral("chips-%1.csv").arg(form), bytes);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, threePath));
        QVERIFY(w.chipModel()->setData(w.chipModel()->index(0, ColName), QStringLiteral("Edited")));
        const QVector<chip_data> before = rowsOf(w.chipModel());

        // The unsaved-changes question comes first, as for any Open. Read as a database, CSV text
        // holds what no table shows, and Open warns of it.
        const bool damaged = answer == kOpenAnyway && !ChipFormat::findDamage(bytes).isEmpty();
        d.press(QMessageBox::Discard).acceptFile(csv).pressText(answer);
        const QString opened = openProblem(w, d, damaged, damaged ? 3 : 2);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        const SeenDialog q = d.messages().at(1);
        QCOMPARE(q.text, QStringLiteral("\"%1\" is a CSV file.").arg(QFileInfo(csv).fileName()));
        QCOMPARE(q.buttons.size(), 3);
        for (const QString &b : { kImport, kOpenAnyway, kCancel })
            QVERIFY2(q.buttons.contains(b), qPrintable(b));
        QCOMPARE(q.escapeButton, kCancel);

        ChipTableModel *m = w.chipModel();
        if (answer == kCancel) {
            QVERIFY(rowsOf(m) == before);
            QCOMPARE(status(w), QStringLiteral("Current file: ") + threePath);
            return;
        }
        if (answer == kOpenAnyway) {
            QVERIFY(rowsOf(m) == decodeDatabase(bytes));
            QCOMPARE(status(w), QStringLiteral("Current file: ") + csv);
            QVERIFY(!w.isModified());
            return;
        }
        QVector<QStringList> expected = CsvFormat::parseImport(bytes).rows;
        QCOMPARE(expected.size(), 5);
        QCOMPARE(m->rowCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(m->rowData(r).toColumns(), expected.at(r));
        QCOMPARE(m->problemCount(), 0);
        // No file to save to yet: the rows are unsaved, and undoing the import leaves an empty table.
        QCOMPARE(status(w), QStringLiteral("Current file: "));
        QVERIFY(w.isModified());
        QCOMPARE(w.undoStack()->count(), 1);
        w.undoStack()->undo();
        QCOMPARE(m->rowCount(), 0);
    }

    // The sample CSV export picked in Open: Import gives the same table as the sample database.
    void openOfTheSampleCsvExportImportsItsRows()
    {
        MainWindow w;
        Dialogs d;
        d.acceptFile(QStringLiteral(SAMPLES_DIR "/chips.csv")).pressText(kImport);
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messages().size(), 1);
        const QVector<chip_data> sample = decodeDatabase(readFile(QStringLiteral(SAMPLES_DIR "/chips.Dat")));
        QVERIFY(!sample.isEmpty());
        QVERIFY(rowsOf(w.chipModel()) == sample);
        QCOMPARE(w.chipModel()->problemCount(), 0);
    }

    // A database opens without a question (what else a file may be, tst_gui_file_kinds shows).
    void openOfOtherFilesAsksNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("sample database") << readFile(QStringLiteral(SAMPLES_DIR "/chips.Dat"));
        QTest::newRow("three records") << threeRecords();
        QTest::newRow("empty file") << QByteArray();
    }
    void openOfOtherFilesAsksNothing()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(dir, QStringLiteral("other.Dat"), bytes);
        MainWindow w;
        Dialogs d;
        // Text read as a database holds what no table shows: Open warns of that, and asks nothing.
        const bool damaged = !ChipFormat::findDamage(bytes).isEmpty();
        d.acceptFile(path);
        const QString opened = openProblem(w, d, damaged, damaged ? 1 : 0);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QVERIFY(rowsOf(w.chipModel()) == decodeDatabase(bytes));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + path);
    }
};

QTEST_MAIN(TestQuestions)
#include "tst_gui_questions.moc"
