// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells of a file it cannot show whole: Open's one warning about a damaged
// database, the problem marks of texts that were not UTF-8, and the import's notes about lines it
// skipped or refused. Through the real window and its dialogs.
#include "csv_format.h"
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QtTest>

using namespace TestData;
using namespace ViewHelper;
using namespace ChipFormat;

namespace {

// Writes damaged or unusual database and CSV files to a temporary folder, feeds them to the main
// window through its Open and Import actions, and checks the words the user gets. Answers to the
// dialogs are queued in Dialogs before an action is triggered, because the action runs its dialogs
// to the end before trigger() returns. The tests then compare the dialogs seen, the status bar and
// the rows of the chip model with what the bytes hold. The helpers at the top turn generated chips
// into CSV lines, so the imported rows are well formed unless a test spoils them.
QByteArray csvLine(const QStringList &fields)
{
    return CsvFormat::rowLine(fields).toUtf8();
}

// The chip at index i of the generated series, counted from zero: i + 1 chips are made and the
// last one is taken. chipFields(0) asks for a series of one chip, so the list is not empty for any
// i from zero up.
QStringList chipFields(int i)
{
    return generatedChips(i + 1).last().toColumns();
}

} // namespace

// The temporary folder is shared by the tests and lives as long as this object. Each test makes
// its own MainWindow, so no table state passes from one to the next; files written again under the
// same name are written before they are opened.
class TestDamage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Qt Test calls this before the other slots, and a failure here skips them all, since without
    // the folder no file could be written.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Qt Test runs the test of the same name once for each row given here. The record numbers in
    // the expected texts count from zero, and one record is 68 bytes.
    void openWarnsOnceOfWhatTheTableCannotShow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("markedColumn"); // of row 1, or -1

        // Two good records, 136 bytes, stand before the damage in the cases built on rec, so the
        // first damaged or ending record there is number 2.
        const QByteArray rec = record(baseRaw("W25")) + record(baseRaw("W26"));
        const QByteArray end = terminator();
        QTest::newRow("records after an end record")
            << rec + end + rec << 2
            << QStringList { "Record 2 is an end record, and the 136 bytes after it (2 records' worth) are "
                             "not "
                             "shown; a save drops them." }
            << -1;
        // Cutting the third record to 60 bytes leaves 8 missing. It still counts as a row, so 3
        // rows are expected.
        QTest::newRow("a partial last record")
            << rec + record(baseRaw("W27")).left(60) << 3
            << QStringList { "Record 2 is only 60 of 68 bytes long; it is shown with zeros for the missing "
                             "bytes, "
                             "and a save writes it whole with those zeros." }
            << -1;
        // The type is the text before the first comma, here the single byte X. Reading stops at
        // that record, so the good W28 record behind it is lost too: 3 records of 68 bytes from
        // there to the end make the 204 in the message.
        Raw shortType = baseRaw("W27");
        shortType.text = "X,Winbond,W27";
        QTest::newRow("a one-byte type with a record after it")
            << rec + record(shortType) + record(baseRaw("W28")) + end << 2
            << QStringList { "Record 2 has a type of fewer than two bytes, which ends the data there; it and "
                             "the "
                             "bytes after it, 204 in all (3 records' worth), are not shown, and a save drops "
                             "them." }
            << -1;
        // rec is two records in one array, so index 51 is offset 51 of record 0, and 68 + 65 = 133
        // is offset 65 of record 1. Both rows are still shown, and the warning has one line for
        // each record.
        QByteArray reserved = rec;
        reserved[51] = 7;
        reserved[68 + 65] = 1;
        QTest::newRow("reserved bytes not zero") << reserved + end << 2
                                                 << QStringList { "Record 0 holds bytes that are not zero "
                                                                  "where nothing is read (offset 51); a save "
                                                                  "writes zeros there.",
                                                                  "Record 1 holds bytes that are not zero "
                                                                  "where nothing is read (offset 65); a save "
                                                                  "writes zeros there." }
                                                 << -1;
        // In UTF-8 the byte 0xCF must be followed by a continuation byte, and 0xF0 is not one, so
        // the name cannot be decoded. Of the cases here this one alone marks a cell, because the
        // fault lies in a text that the table shows.
        QTest::newRow("a name in CP1251")
            << record(baseRaw("W25")) + record(baseRaw("\xcf\xf0\xe8\xe2\xe5\xf2")) + end << 2
            << QStringList { "Record 1: the IC Name text is not UTF-8; it is shown with replacement "
                             "characters, "
                             "and a save writes those instead of the original bytes." }
            << int(ColName);
    }
    void openWarnsOnceOfWhatTheTableCannotShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        QFETCH(QStringList, items);
        QFETCH(int, markedColumn);
        const QString path = writeFile(dir, QStringLiteral("damaged.Dat"), file);
        MainWindow w;
        Dialogs d;
        // The order matters: the file dialog takes the path first, then the warning is closed with
        // Ok.
        d.acceptFile(path).press(QMessageBox::Ok);
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        const QVector<SeenDialog> boxes = d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.first().text,
                 QStringLiteral(
                     "\"damaged.Dat\" holds data that the table cannot show, and a save would change it."));
        // The items are joined by line breaks in the one warning, so two damaged records must give
        // two lines and not two dialogs.
        QCOMPARE(boxes.first().informative.split(QLatin1Char('\n')), items);
        // The table is filled before the warning, as the file decodes.
        ChipTableModel *m = w.chipModel();
        QCOMPARE(m->rowCount(), rows);
        // The table is compared with what the decoder makes of the same bytes, so this checks that
        // the window shows the decoded rows unchanged; it does not check the decoding itself.
        for (int r = 0; r < rows; ++r)
            QVERIFY(m->rowData(r) == decodeDatabase(file).at(r));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + path);
        // A text that was not UTF-8 is a problem of its cell, so that Save asks before writing it.
        QCOMPARE(m->problemCount(), markedColumn >= 0 ? 1 : 0);
        if (markedColumn >= 0) {
            QVERIFY(m->cellHasProblem(1, markedColumn));
            QVERIFY2(m->cellProblemText(1, markedColumn).contains(QStringLiteral("not UTF-8")),
                     qPrintable(m->cellProblemText(1, markedColumn)));
        }
    }

    // The question comes before the save dialog: no file answer is queued for Save, and an
    // unexpected dialog would be counted. After Cancel the original bytes must still be on disk,
    // as the replacement characters would destroy them.
    void saveAsksBeforeItWritesATextThatWasNotUtf8()
    {
        const QByteArray file = record(baseRaw("W25")) + record(baseRaw("\xcf\xf0")) + terminator();
        const QString path = writeFile(dir, QStringLiteral("cp1251.Dat"), file);
        MainWindow w;
        Dialogs d;
        d.acceptFile(path).press(QMessageBox::Ok);
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        // Forgets the dialogs of Open, so that the messages counted below are those of Save.
        d.seen.clear();
        d.pressText(QStringLiteral("Cancel"));
        action(w, QStringLiteral("actionSave"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        const QVector<SeenDialog> boxes = d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
                 QStringLiteral("1 cell marked as a problem will be saved as something else."));
        QVERIFY2(boxes.first().informative.startsWith(QStringLiteral("Row 1, IC Name: ")),
                 qPrintable(boxes.first().informative));
        QCOMPARE(readFile(path), file);
    }

    // The 68 zero bytes at the end are an ordinary end of the data: they add no row and bring no
    // warning.
    void aWholeFileOpensWithoutAWarning()
    {
        const QString path
            = writeFile(dir, QStringLiteral("whole.Dat"), threeRecords() + QByteArray(68, '\0'));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, path));
        QCOMPARE(d.messages().size(), 0);
        QCOMPARE(w.chipModel()->rowCount(), 3);
    }

    // Each of the 14 records has one byte set where nothing is read. The warning spells out ten
    // and counts the rest, so it has 10 + 1 = 11 lines and the last one says 14 - 10 = 4.
    void manyDamagedRecordsAreCountedAfterTheFirstTen()
    {
        QByteArray file;
        for (int i = 0; i < 14; ++i) {
            QByteArray r = record(baseRaw("W25"));
            r[63] = 1;
            file += r;
        }
        const QString path = writeFile(dir, QStringLiteral("many.Dat"), file + terminator());
        MainWindow w;
        Dialogs d;
        d.acceptFile(path).press(QMessageBox::Ok);
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        const QVector<SeenDialog> boxes = d.messages();
        QCOMPARE(boxes.size(), 1);
        const QStringList lines = boxes.first().informative.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.last(), QStringLiteral("... and 4 more."));
    }

    void importNamesTheLinesBeforeTheHeaderInTheStatusBar_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("note");
        QTest::newRow("a chip row before the header")
            << csvLine(chipFields(5)) << QStringLiteral("1 line before the header was skipped: line 1");
        QTest::newRow("two lines among blank ones")
            << QByteArray("title\n\n;;\n")
            << QStringLiteral("2 lines before the header were skipped: line 1, line 3");
    }
    void importNamesTheLinesBeforeTheHeaderInTheStatusBar()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, note);
        const QString csv = writeFile(dir, QStringLiteral("notes.csv"),
                                      before + CsvFormat::csvHeader.toUtf8() + csvLine(chipFields(0)));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, writeFile(dir, QStringLiteral("three.Dat"), threeRecords())));
        QVERIFY(run(w, QStringLiteral("actionImport_from_CSV"), d, csv));
        // Skipped lines are told in the status bar and must not stop the user with a dialog. The
        // table then has its 3 rows and the one after the header.
        QCOMPARE(d.messages().size(), 0);
        QCOMPARE(w.chipModel()->rowCount(), 4);
        QCOMPARE(status(w), QStringLiteral("Imported 1 row from notes.csv; ") + note);
    }

    void importOfAZeroByteNamesItsLine()
    {
        const QByteArray row = csvLine(chipFields(0));
        const QString csv = writeFile(dir, QStringLiteral("zero.csv"),
                                      CsvFormat::csvHeader.toUtf8() + row + '\0' + row + row);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, writeFile(dir, QStringLiteral("three.Dat"), threeRecords())));
        d.seen.clear();
        d.acceptFile(csv).press(QMessageBox::Ok);
        action(w, QStringLiteral("actionImport_from_CSV"))->trigger();
        QVERIFY(d.allAnswered());
        const QVector<SeenDialog> boxes = d.messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Invalid CSV data file format."));
        QCOMPARE(boxes.first().informative,
                 QStringLiteral("line 3 holds a zero byte (NUL), which no chip text may hold"));
        QCOMPARE(w.chipModel()->rowCount(), 4); // the row before the bad line is appended
    }

    void importNamesFieldsAfterVccInTheStatusBar()
    {
        QByteArray extra = csvLine(chipFields(1));
        // Inserts before the last character, the line break, so the two fields follow VCC on the
        // same line. Appended at the very end they would begin a line of their own.
        extra.insert(extra.size() - 1, ";x;y");
        const QString csv = writeFile(dir, QStringLiteral("extra.csv"),
                                      CsvFormat::csvHeader.toUtf8() + csvLine(chipFields(0)) + extra);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, writeFile(dir, QStringLiteral("three.Dat"), threeRecords())));
        QVERIFY(run(w, QStringLiteral("actionImport_from_CSV"), d, csv));
        QCOMPARE(w.chipModel()->rowCount(), 5);
        QCOMPARE(status(w),
                 QStringLiteral("Imported 2 rows from extra.csv; line 3 has 2 fields after VCC, which a chip "
                                "row does not have; the VCC cell holds them"));
        // The table had 3 rows, so the imported ones are rows 3 and 4, and the second holds the
        // extra fields. The row is kept with its VCC cell marked, not refused.
        QVERIFY(w.chipModel()->cellHasProblem(4, ColVcc));
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDamage)
#include "tst_gui_damage.moc"
