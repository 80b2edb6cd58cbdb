// SPDX-License-Identifier: GPL-3.0-or-later
// The Save command end to end: the real window, its real save dialog and message boxes, and the bytes
// that reach the disk, including rows that are refused and writes that fail.
#include "dialog_helper.h"
#include "file_stamp.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace TestData;
using namespace ViewHelper;

namespace {

// One cell change for edit(). The text goes to the model as given, which lets a data row hold
// texts the encoding rules reject, such as a Size of "big" or a Type of one byte.
struct Edit {
    int row;
    int column;
    QString text;
};
using Edits = QVector<Edit>;

// The value with its low byte first, the order in which a record holds its size. For 1536, which
// is 0x600, the bytes are 00 06 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// n records built byte by byte (not by the codec under test), of all five types, with capacities
// that are not whole numbers of K or M and capacities of 2^31 bytes and more, UTF-8 manufacturers,
// names holding commas and code bytes over their whole range. Every record reads back as itself.
QByteArray variedDatabase(int n)
{
    // The three lists have 5, 8 and 15 entries and are cycled by the record number. Types and
    // manufacturers share no common factor, so each pairing of the two turns up within 40 records,
    // which is the largest table of the row-count test.
    static const char *const types[] = { "SPI_FLASH", "25_EEPROM", "93_EEPROM", "24_EEPROM", "95_EEPROM" };
    static const char *const manufacturers[]
        = { "Winbond", "Macronix", "GigaDevice", "Atmel", "Microchip", "ST", "ISSI", "Производитель" };
    static const quint32 sizes[]
        = { 256,         1536,        1025,        65536,       1048577,     3146752,     16777216, 0,
            0x7FFFFFFFu, 0x80000000u, 0x80000400u, 0xC0000001u, 0xFFF00000u, 0xFFFFFFFFu, 1023 };
    QByteArray file;
    // A record is 68 bytes, and the terminator is one more block of that length.
    file.reserve(68 * (n + 1));
    for (int i = 0; i < n; ++i) {
        Raw r;
        // Record 0 reads "SPI_FLASH,Winbond,P0,X". The number in the name keeps every record
        // different, and each seventh name has a comma of its own. With four-digit numbers the
        // text reaches at most 9 + 1 + 26 + 1 + 7 = 44 bytes, because the Cyrillic manufacturer
        // takes 26 bytes in UTF-8. That stays inside the 47 bytes Save accepts.
        r.text = QByteArray(types[i % 5]) + ',' + manufacturers[i % 8] + ",P" + QByteArray::number(i)
            + (i % 7 == 0 ? ",X" : "");
        // Three bytes that change independently: record 1 gets 0x07410D. The top byte of the
        // 32-bit value stays zero, as the file keeps only three bytes of it.
        r.jedec = quint32((i * 7) & 0xff) << 16 | quint32(0x40 + i % 3) << 8 | quint32((i * 13) & 0xff);
        r.size = sizes[i % 15];
        // Meant to wrap: record 24 gives 65976, stored as 440. The values then spread over the
        // whole 16-bit range and are not just small numbers.
        r.block = quint16(i * 2749);
        // This and the other code bytes use odd multipliers, so any 256 records in a row take each
        // byte value once. Smaller tables see only part of the range.
        r.typeHex = quint8(i);
        r.algorithm = quint8(i * 3);
        r.delay = quint16(i * 4099);
        r.extend = quint8(i * 5);
        r.eeprom = quint8(i * 11);
        r.pages = quint8(i * 17);
        // Held to 0, 1 and 2, unlike the code bytes above, since the cell shows this byte as a
        // voltage text that has to be written back as the same byte.
        r.vcc = quint8(i % 3);
        file += record(r);
    }
    return file + terminator();
}

// Hidden entries are included so that a temporary file left behind by a save shows up even when
// its name starts with a dot. Sorting by name lets the tests compare with a fixed list.
QStringList entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Keeps the process's current directory for the life of the object and puts it back afterwards.
struct CurrentDirectory {
    // Member initializers run before the constructor's body, so this is the folder from before
    // setCurrent().
    const QString saved = QDir::currentPath();
    explicit CurrentDirectory(const QString &path) { QDir::setCurrent(path); }
    ~CurrentDirectory() { QDir::setCurrent(saved); }
};

// Makes every write of this process fail past `bytes` in any file while it lives (0: no limit): a
// disk that fills up part way, which root's disregard of permission bits does not hide.
struct FileSizeLimit {
    // The whole pair of soft and hard limit, kept so that the destructor can put back exactly what
    // was there.
    rlimit saved {};
    void (*savedHandler)(int) = nullptr;
    // Tells the destructor that a limit was really set. It stays false for 0 bytes, where there is
    // nothing to put back.
    bool active = false;
    // Checked by the test before it saves. It is true for 0 bytes as well as for a limit that was
    // set, and false when the system refused, since the save would then succeed and the test would
    // blame the wrong thing.
    bool ok = false;
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (bytes == 0) {
            ok = true;
            return;
        }
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return;
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns the error EFBIG instead, and that is what the data rows
        // expect.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered. An ordinary process may raise its soft limit again up to
        // the hard one, but could not get back a hard limit it had given up.
        limited.rlim_cur = bytes;
        ok = active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (!active)
            return;
        // The limit goes back before the signal handler. In the other order a write between the
        // two calls could still meet the low limit with the default handler in place and end the
        // test program.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

} // namespace

// Lets a table of edits travel in a QVariant, which addColumn<Edits>() and QFETCH need. The macro
// has to stand at global scope, outside the unnamed namespace that holds the type.
Q_DECLARE_METATYPE(Edits)

class TestSave : public QObject {
    Q_OBJECT

private:
    // Writes the cells in list order through the model's setData(), with no editor widget in
    // between. The changes land on the window's undo stack, which the refused-row test uses to
    // take them back.
    void edit(MainWindow &w, const Edits &edits)
    {
        ChipTableModel *m = w.chipModel();
        for (const Edit &e : edits)
            m->setData(m->index(e.row, e.column), e.text);
    }

private slots:
    // Every test starts as the program's first start does: no remembered folders or files.
    void init() { TestSettings::clear(); }

    // The status bar gets a known text first, so finding it unchanged shows that Save returned
    // before reporting anything. The view having no model at the end shows that no empty table was
    // made up in order to save it.
    void saveBeforeAnyOpenDoesNothing()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("never.Dat"));
        MainWindow w;
        w.show();
        statusBar(w)->showMessage(QStringLiteral("Ready"));
        Dialogs d;
        d.acceptFile(out); // answered only if a dialog wrongly opens
        action(w, "actionSave")->trigger();
        QVERIFY(d.seen.isEmpty());
        QCOMPARE(status(w), QStringLiteral("Ready"));
        QVERIFY(!QFile::exists(out));
        QVERIFY(!view(w)->model());
    }

    // Three ways to reach a table without rows. Qt Test runs the slot of the same name without
    // "_data" once for each row added here, with init() before each run.
    void emptyTableSavesOnlyTheTerminator_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("deleteAll");
        QTest::newRow("every row deleted") << threeRecords() << true;
        QTest::newRow("terminator-only file") << terminator() << false;
        // A file of no bytes opens as an empty table just like one that holds only a terminator,
        // though saving it then writes the 68 bytes.
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void emptyTableSavesOnlyTheTerminator()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, deleteAll);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", file);
        const QString out = writeFile(tmp, "out.Dat", threeRecords()); // replaced by the save, as asked
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        if (deleteAll) {
            view(w)->selectAll();
            action(w, "actionDelete_string")->trigger();
            // Delete is expected to ask nothing, even when it takes every row.
            QCOMPARE(d.unexpected, 0);
        }
        QCOMPARE(view(w)->model()->rowCount(), 0);
        // Over a file that exists, Save asks before replacing it.
        d.acceptFile(out).press(QMessageBox::Yes);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // The zero bytes are spelled out here instead of calling terminator(), so the expectation
        // does not lean on the helper that built the input.
        QCOMPARE(readFile(out), QByteArray(68, '\0'));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + out);

        // A second window reads the result from disk, so nothing the first one still holds in
        // memory can stand in for it.
        MainWindow again;
        QVERIFY(open(again, d, out));
        QCOMPARE(view(again)->model()->rowCount(), 0);
    }

    // Row counts from a single record up to 40, where the generated types and manufacturers have
    // met in every combination.
    void tableOfNRowsSavesNRecordsAndATerminator_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("one row") << 1;
        QTest::newRow("two rows") << 2;
        QTest::newRow("five rows") << 5;
        QTest::newRow("forty rows") << 40;
    }
    // Opens n generated records and saves them over a longer file. For n = 5 the target starts
    // with 680 bytes and must end with 408, five records and the terminator. The input never
    // passed through the program's own encoder, so equal bytes check reading and writing together.
    void tableOfNRowsSavesNRecordsAndATerminator()
    {
        QFETCH(int, n);
        QTemporaryDir tmp;
        const QByteArray original = variedDatabase(n);
        const QString in = writeFile(tmp, "in.Dat", original);
        // An older, longer file in the target's place must not leave any of its bytes behind.
        const QString out = writeFile(tmp, "out.Dat", QByteArray(68 * (n + 5), '\xAA'));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        QCOMPARE(view(w)->model()->rowCount(), n);
        // Over a file that exists, Save asks before replacing it.
        d.acceptFile(out).press(QMessageBox::Yes);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        const QByteArray saved = readFile(out);
        QCOMPARE(saved.size(), 68 * (n + 1));
        QCOMPARE(saved.right(68), terminator());
        QCOMPARE(saved, original);
        QCOMPARE(status(w), QStringLiteral("Current file: ") + out);
        QVERIFY(!w.isModified());
        // The folder holds the two files and nothing else, so whatever the save used on the way is
        // gone.
        QCOMPARE(entries(tmp.path()), QStringList({ "in.Dat", "out.Dat" }));
    }

    // Checks what the save dialog offers and which status texts a save shows. The target does not
    // exist yet, so the open dialog and the save dialog are the only two seen.
    void saveDialogStartsAtTheOpenedDatabase()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("start")));
        const QString in = writeFile(tmp, "in.Dat", threeRecords());
        const QString out = tmp.filePath(QStringLiteral("out.Dat"));
        MainWindow w;
        Dialogs d;
        // Opened before the current folder changes, so the two folders differ by the time Save
        // runs and the directory check below can tell them apart.
        QVERIFY(open(w, d, in));
        // The dialog starts at the database itself, wherever the process is now.
        const CurrentDirectory cwd(tmp.filePath(QStringLiteral("start")));
        // Set up after the open, so it collects only the texts of the save itself.
        QSignalSpy messages(statusBar(w), &QStatusBar::messageChanged);
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        QCOMPARE(d.seen.size(), 2);
        const SeenDialog &shown = d.seen.last();
        QCOMPARE(shown.kind, QStringLiteral("file"));
        QVERIFY(shown.saveDialog);
        QCOMPARE(shown.title, QStringLiteral("Save file"));
        QCOMPARE(shown.filters, QStringList({ "Data Images (*.Dat)", "All files (*.*)" }));
        // The process now stands in "start", so this fails if the dialog falls back on the current
        // folder.
        QCOMPARE(shown.directory, QFileInfo(in).absolutePath());
        QCOMPARE(shown.fileName, QStringLiteral("in.Dat"));
        QStringList texts;
        for (const QList<QVariant> &args : messages)
            texts << args.at(0).toString();
        // The exact list, in order: the progress text comes first, then the path of the new file,
        // with no other message or clearing of the bar between them.
        QCOMPARE(texts, QStringList({ "Saving file", "Current file: " + out }));
        QCOMPARE(readFile(out), threeRecords());
    }

    // Save over the table's own file, unchanged on disk since it was read, asks nothing after the
    // dialog; over another file that exists it asks, and No goes back to the dialog.
    void saveReplacesItsOwnFileWithoutAskingAndAsksBeforeAnother_data()
    {
        QTest::addColumn<bool>("ownFile");
        QTest::addColumn<bool>("replace"); // the answer to the question about another file
        // For the table's own file no question is asked, so the second value has no effect there.
        QTest::newRow("its own file") << true << true;
        QTest::newRow("another file, replaced") << false << true;
        QTest::newRow("another file, kept") << false << false;
    }
    void saveReplacesItsOwnFileWithoutAskingAndAsksBeforeAnother()
    {
        QFETCH(bool, ownFile);
        QFETCH(bool, replace);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", threeRecords());
        // A valid database without rows, whose 68 bytes differ from anything a save of the three
        // records can write.
        const QString other = writeFile(tmp, "other.Dat", QByteArray(68, '\0'));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        // Without a change the saved bytes would equal the old ones, and the checks could not tell
        // a save from no save at all.
        edit(w, { { 1, ChipFormat::ColDelay, QStringLiteral("42") } });
        const QString target = ownFile ? in : other;
        // The answers are queued in the order the dialogs should come up. Saving over another file
        // needs the reply to the question, and after No the save dialog returns and needs a second
        // answer, here a cancel.
        d.acceptFile(target);
        if (!ownFile)
            d.press(replace ? QMessageBox::Yes : QMessageBox::No);
        if (!ownFile && !replace)
            d.cancelFile();
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // Neither the dialog nor the window asks about the table's own file.
        QCOMPARE(d.seen.at(1).kind, QStringLiteral("file"));
        // The dialog's own overwrite question is switched off. The window does the asking, because
        // it knows which file belongs to the table.
        QVERIFY(!d.seen.at(1).confirmsOverwrite);
        if (ownFile) {
            QCOMPARE(d.seen.size(), 2);
            QVERIFY(!w.isModified());
            QVERIFY(readFile(in) != threeRecords());
            return;
        }
        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(d.messages().first().title, QStringLiteral("Save file"));
        QCOMPARE(d.messages().first().text,
                 QStringLiteral("other.Dat already exists.\nDo you want to replace it?"));
        // Escape has to mean No, so that closing the question in a hurry keeps the other file.
        QCOMPARE(d.messages().first().escapeButton, QStringLiteral("No"));
        // One check for both answers: the file's bytes change exactly when the reply was Yes, and
        // the modified mark on the next line goes the opposite way.
        QCOMPARE(readFile(other) != QByteArray(68, '\0'), replace);
        QCOMPARE(w.isModified(), !replace);
        // Saving to another file leaves the one the table came from as it was, whatever the
        // answer.
        QCOMPARE(readFile(in), threeRecords());
        if (!replace)
            QCOMPARE(d.seen.last().kind, QStringLiteral("file")); // back to the dialog, then cancelled
    }

    // Run with and without an edit, because a cancel must neither clear the modified mark of a
    // changed table nor set it on an unchanged one.
    void cancelledSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unchanged table") << false;
        QTest::newRow("edited table") << true;
    }
    void cancelledSaveWritesNothing()
    {
        QFETCH(bool, edited);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", threeRecords());
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        if (edited)
            edit(w, { { 1, 2, QStringLiteral("Changed") } });
        const QStringList before = entries(tmp.path());
        // The current folder is watched too, since a save that went ahead with an empty or
        // relative name would leave its file there and not in the temporary folder.
        const QStringList cwdBefore = entries(QDir::currentPath());
        d.cancelFile();
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.seen.size(), 2); // the open dialog, then the save dialog, and no message
        // After a cancel the bar shows the label with no path behind it.
        QCOMPARE(status(w), QStringLiteral("Current file: "));
        QCOMPARE(entries(tmp.path()), before);
        QCOMPARE(entries(QDir::currentPath()), cwdBefore);
        QCOMPARE(readFile(in), threeRecords());
        QCOMPARE(w.isModified(), edited);
        // The edit is still in the table after the cancel, and an unedited table still has the
        // name it was read with.
        QCOMPARE(w.chipModel()->text(1, 2), edited ? QStringLiteral("Changed") : QStringLiteral("W26"));
    }

    // Each row gives a cell's column, the text put in it, where its bytes lie in the 68-byte
    // record, the bytes expected there and the text seen after reopening. The last differs from
    // the first where the encoder changes or drops something.
    void editedCellIsWrittenByTheEncodingRules_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        const QByteArray z3 = QByteArray::fromHex("000000");
        // The prefix must be a small "0x". With a capital X, or with no prefix, all three bytes
        // are written as zero.
        QTest::newRow("JEDEC with capital X") << 3 << "0XEF4018" << 48 << z3 << "0x000000";
        QTest::newRow("JEDEC without prefix") << 3 << "EF4018" << 48 << z3 << "0x000000";
        QTest::newRow("JEDEC in lower case")
            << 3 << "0xef4018" << 48 << QByteArray::fromHex("1840ef") << "0xEF4018";
        // Missing digits are filled with zeros on the right: 0xEF40 becomes 0xEF4000, stored low
        // byte first as 00 40 ef. The byte cells do the same, so 0x5 becomes 0x50.
        QTest::newRow("JEDEC of four digits")
            << 3 << "0xEF40" << 48 << QByteArray::fromHex("0040ef") << "0xEF4000";
        QTest::newRow("byte text of one digit") << 6 << "0x5" << 58 << QByteArray::fromHex("50") << "0x50";
        QTest::newRow("byte text of the prefix only")
            << 7 << "0x" << 59 << QByteArray::fromHex("00") << "0x00";
        QTest::newRow("byte text with capital X") << 9 << "0X7F" << 62 << QByteArray::fromHex("00") << "0x00";
        QTest::newRow("byte text in lower case") << 10 << "0xab" << 64 << QByteArray::fromHex("ab") << "0xAB";
        QTest::newRow("EEPROM pages") << 11 << "0x0C" << 66 << QByteArray::fromHex("0c") << "0x0C";
        // The text is 70000, and only the low 16 bits are kept: 70000 - 65536 = 4464, or 0x1170,
        // written as 70 11.
        QTest::newRow("block size past 16 bits")
            << 5 << QString::number(65536 + 4464) << 56 << QByteArray::fromHex("7011") << "4464";
        QTest::newRow("delay past 16 bits")
            << 8 << QString::number(65536 + 4464) << 60 << QByteArray::fromHex("7011") << "4464";
        // One stray character makes the whole number count as 0. The leading 256 is not used.
        QTest::newRow("block size not a number") << 5 << "256x" << 56 << QByteArray::fromHex("0000") << "0";
        QTest::newRow("delay 65535") << 8 << "65535" << 60 << QByteArray::fromHex("ffff") << "65535";
        // The voltage text has to match exactly. Without the blank it is not recognised and byte 0
        // is written, which reads back as 3.3 V.
        QTest::newRow("VCC without the blank") << 12 << "5.0V" << 67 << QByteArray::fromHex("00") << "3.3 V";
        QTest::newRow("VCC 5.0 V") << 12 << "5.0 V" << 67 << QByteArray::fromHex("02") << "5.0 V";
        QTest::newRow("VCC 3.3 V") << 12 << "3.3 V" << 67 << QByteArray::fromHex("00") << "3.3 V";
        // In the size rows the blank may be missing and the unit may be in either case. Reading
        // back always gives a blank and a capital letter.
        QTest::newRow("size 16M") << 4 << "16M" << 52 << le32(16u << 20) << "16 M";
        QTest::newRow("size 16 M") << 4 << "16 M" << 52 << le32(16u << 20) << "16 M";
        QTest::newRow("size 512k") << 4 << "512k" << 52 << le32(512u << 10) << "512 K";
        QTest::newRow("size 7 m") << 4 << "7 m" << 52 << le32(7u << 20) << "7 M";
        QTest::newRow("size 256 B") << 4 << "256 B" << 52 << le32(256) << "256 B";
        QTest::newRow("size 1536b") << 4 << "1536b" << 52 << le32(1536) << "1536 B";
        QTest::newRow("size 0 B") << 4 << "0 B" << 52 << le32(0) << "0 B";
        QTest::newRow("size 2048 M") << 4 << "2048 M" << 52 << le32(0x80000000u) << "2048 M";
        // The largest whole number of M that fits into 32 bits, 4095 * 2^20 = 0xFFF00000. The row
        // after it is the largest size of all, which is not a whole number of K and so stays in B.
        QTest::newRow("size 4095 M") << 4 << "4095 M" << 52 << le32(0xFFF00000u) << "4095 M";
        QTest::newRow("size 4294967295 B")
            << 4 << "4294967295 B" << 52 << le32(0xFFFFFFFFu) << "4294967295 B";
    }
    // Puts one text into a one-record table, saves it and compares the file byte by byte, then
    // opens the result in a new window to see how the cell reads back.
    void editedCellIsWrittenByTheEncodingRules()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QTemporaryDir tmp;
        const QByteArray before = record(baseRaw());
        const QString in = writeFile(tmp, "in.Dat", before + terminator());
        const QString out = tmp.filePath(QStringLiteral("out.Dat"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        edit(w, { { 0, column, text } });
        // The model keeps the text exactly as entered. Conversion to bytes happens on saving,
        // which is why text and file can differ at all.
        QCOMPARE(w.chipModel()->text(0, column), text);
        // A marked cell that reads back as something else is named in Save's question first.
        const bool asked = w.chipModel()->cellHasProblem(0, column) && readBack != text;
        if (asked)
            d.pressText(QStringLiteral("Save anyway"));
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        QCOMPARE(d.messageTexts().size(), asked ? 1 : 0);
        // With what Store in the file's form gives, where typing reads the text.
        const QString typed = ChipFormat::typedCellText(column, text);
        // The question comes before the save dialog, so it is the last but one dialog seen. The
        // hint about Store in the file's form is part of it only when that would give a text
        // different from the one in the cell.
        if (asked)
            QCOMPARE(d.seen.at(d.seen.size() - 2).informative,
                     QStringLiteral("Row 0, %1: \"%2\" will be saved as \"%3\"")
                             .arg(ChipFormat::columnName(column), text, readBack)
                         + (typed == text
                                ? QString()
                                : QStringLiteral("; Store in the file's form gives \"%1\"").arg(typed)));

        // Only the cell's own bytes are replaced in a copy of the original record. Comparing all
        // 68 bytes therefore also shows that no neighbouring field was disturbed.
        QByteArray expected = before;
        expected.replace(offset, bytes.size(), bytes);
        const QByteArray saved = readFile(out);
        QCOMPARE(saved.size(), 136);
        QCOMPARE(saved.left(68).toHex(' '), expected.toHex(' '));
        QCOMPARE(saved.mid(68), terminator());

        MainWindow again;
        QVERIFY(open(again, d, out));
        QCOMPARE(again.chipModel()->rowCount(), 1);
        QCOMPARE(again.chipModel()->text(0, column), readBack);
    }

    // Texts exactly at the limits, the counterparts of the refused ones further down. Limits count
    // UTF-8 bytes, not characters: one "é" is enough for a Type of 2 bytes, and eight "Ж" fill all
    // 16.
    void textsOnTheEdgeOfTheRulesAreSaved_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("type of 2 bytes") << 0 << "AB";
        QTest::newRow("type of one 2-byte character") << 0 << "é";
        QTest::newRow("type of 16 bytes") << 0 << "ABCDEFGHIJKLMNOP";
        QTest::newRow("type of 16 UTF-8 bytes") << 0 << "ЖЖЖЖЖЖЖЖ";
        QTest::newRow("manufacturer of 32 bytes") << 1 << QString(32, QLatin1Char('m'));
        QTest::newRow("empty manufacturer") << 1 << "";
        // The rest of this row's joined text takes 18 bytes, so a name of 29 brings it to the
        // limit of 47. The next row reaches the same 29 bytes with 14 two-byte letters and one
        // "n".
        QTest::newRow("joined text of 47 bytes") << 2 << QString(29, QLatin1Char('n'));
        QTest::newRow("joined text of 47 UTF-8 bytes") << 2 << QString(14, QChar(0x416)) + "n";
        // Allowed in a name though not in Type or Manufacture: the name is the last part of the
        // joined text, so further commas in it do not shift any other part.
        QTest::newRow("name with commas") << 2 << "A,B,C";
        QTest::newRow("empty name") << 2 << "";
    }
    // Saving must raise no message, and the reopened table must match the one in the first window.
    void textsOnTheEdgeOfTheRulesAreSaved()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", threeRecords());
        const QString out = tmp.filePath(QStringLiteral("out.Dat"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        edit(w, { { 1, column, text } });
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        QCOMPARE(d.messageTexts(), QStringList());
        // Three records and the terminator, 272 bytes.
        QCOMPARE(readFile(out).size(), 68 * 4);

        MainWindow again;
        QVERIFY(open(again, d, out));
        QCOMPARE(again.chipModel()->rowCount(), 3);
        // All three rows are compared in every column, so a text at the limit that spilled into
        // another field or record would show.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(again.chipModel()->rowData(r), w.chipModel()->rowData(r));
    }

    // Each row pairs some edits with the exact list the warning must show. Several broken rules in
    // one table row are joined with "; ", and each table row has its own line.
    void rowThatWouldNotReadBackIsRefused_data()
    {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QString>("listed");
        const QString type = QStringLiteral("Type: 2 to 16 bytes, no comma");
        const QString typeZero = QStringLiteral("Type: no zero characters");
        const QString manuf = QStringLiteral("Manufacture: at most 32 bytes, no comma");
        const QString manufZero = QStringLiteral("Manufacture: no zero characters");
        const QString nameZero = QStringLiteral("IC Name: no zero characters");
        const QString joined
            = QStringLiteral("IC Name: type, manufacturer and name together at most 47 bytes");
        const QString size = QStringLiteral("Size: a whole number, a blank and B, K or M");
        // A string holding one zero character. Written inside a literal, the zero would end the
        // text at that point when it is converted from a C string.
        const QString zero(QChar(0));
        QTest::newRow("type of one byte") << Edits { { 1, 0, "S" } } << "Row 1: " + type;
        QTest::newRow("empty type") << Edits { { 1, 0, "" } } << "Row 1: " + type;
        QTest::newRow("type of 17 bytes") << Edits { { 1, 0, "ABCDEFGHIJKLMNOPQ" } } << "Row 1: " + type;
        QTest::newRow("type of 17 UTF-8 bytes") << Edits { { 1, 0, "ЖЖЖЖЖЖЖЖA" } } << "Row 1: " + type;
        QTest::newRow("type with a comma") << Edits { { 1, 0, "SPI,FLASH" } } << "Row 1: " + type;
        QTest::newRow("type with a zero") << Edits { { 1, 0, "SP" + zero + "I" } } << "Row 1: " + typeZero;
        QTest::newRow("manufacturer of 33 bytes")
            << Edits { { 1, 1, QString(33, QLatin1Char('m')) } } << "Row 1: " + manuf;
        QTest::newRow("manufacturer with a comma") << Edits { { 1, 1, "Win,bond" } } << "Row 1: " + manuf;
        QTest::newRow("manufacturer with a zero")
            << Edits { { 1, 1, "Win" + zero + "bond" } } << "Row 1: " + manufZero;
        // 17 two-byte letters make 34 bytes, which breaks the manufacturer's own limit and the
        // joined one, so both rules are named.
        QTest::newRow("manufacturer of 34 UTF-8 bytes")
            << Edits { { 1, 1, QString(17, QChar(0x416)) } } << "Row 1: " + manuf + "; " + joined;
        QTest::newRow("name with a zero") << Edits { { 1, 2, "W2" + zero + "6" } } << "Row 1: " + nameZero;
        QTest::newRow("joined text of 48 bytes")
            << Edits { { 1, 2, QString(30, QLatin1Char('n')) } } << "Row 1: " + joined;
        QTest::newRow("joined text of 48 UTF-8 bytes")
            << Edits { { 1, 2, QString(15, QChar(0x416)) } } << "Row 1: " + joined;
        // Type and manufacturer each stay within their own limit, but 16 + 29 bytes and the name
        // "W26" already make 48 without any commas.
        QTest::newRow("joined text long by its type")
            << Edits { { 1, 0, "ABCDEFGHIJKLMNOP" }, { 1, 1, QString(29, QLatin1Char('m')) } }
            << "Row 1: " + joined;
        // Forms that are not a whole number with one unit, then three ways to write 2^32 bytes,
        // which is one more than the record's 32-bit size can hold: 4096 M, 4194304 K and
        // 4294967296 B.
        for (const char *bad : { "16", "M", "", "16  M", " 16 M", "1.5 M", "-1 B", "16 MB", "16 G", "0x10 M",
                                 "+16 M", "4096 M", "4194304 K", "4294967296 B" })
            QTest::newRow(qPrintable(QStringLiteral("size \"%1\"").arg(QLatin1String(bad))))
                << Edits { { 1, 4, QString::fromLatin1(bad) } } << "Row 1: " + size;
        // The size is edited first, yet Type is listed first: the rules follow the columns, not
        // the order of the edits. The next case shows the same for rows, where row 2 is edited
        // before row 0.
        QTest::newRow("type and size in one row")
            << Edits { { 1, 4, "big" }, { 1, 0, "X" } } << "Row 1: " + type + "; " + size;
        QTest::newRow("two rows") << Edits { { 2, 4, "big" }, { 0, 1, "A,B" } }
                                  << "Row 0: " + manuf + "\nRow 2: " + size;
    }
    // Save checks the table before it opens its dialog, so a refused table gets one warning and
    // the target is not touched. The second half undoes the edits and saves the same table for
    // real.
    void rowThatWouldNotReadBackIsRefused()
    {
        QFETCH(Edits, edits);
        QFETCH(QString, listed);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", threeRecords());
        const QByteArray old("old bytes that must stay");
        const QString out = writeFile(tmp, "out.Dat", old);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        edit(w, edits);
        d.press(QMessageBox::Ok);
        d.acceptFile(out); // taken only by a save dialog that should not open
        action(w, "actionSave")->trigger();
        QCOMPARE(d.unexpected, 0);
        // The file answer queued above must still be waiting, which shows that no save dialog came
        // up to take it.
        QVERIFY(!d.allAnswered());
        QCOMPARE(d.seen.size(), 2); // the open dialog, then the warning; no save dialog
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.title, QStringLiteral("Warning"));
        // The list has one line for each refused row, and the same number has to appear in the
        // warning's main text.
        const int rows = listed.count(QLatin1Char('\n')) + 1;
        QVERIFY2(box.text.contains(QString::number(rows)), qPrintable(box.text));
        QCOMPARE(box.informative, listed);
        QCOMPARE(readFile(out), old);
        QCOMPARE(entries(tmp.path()), QStringList({ "in.Dat", "out.Dat" }));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + in);
        QVERIFY(w.isModified());

        // Taking the edits back makes the same table savable: the refusal came from those texts.
        while (w.undoStack()->canUndo())
            w.undoStack()->undo();
        // Only the record of past dialogs is emptied. The answer naming out.Dat is still queued
        // from the refused save and now serves the save dialog, so only the reply to the replace
        // question has to be added.
        d.seen.clear();
        d.press(QMessageBox::Yes); // out.Dat exists: Save asks before replacing it
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messageTexts(), QStringList({ "out.Dat already exists.\nDo you want to replace it?" }));
        QCOMPARE(readFile(out), threeRecords());
    }

    // Ten is the last count listed in full, and eleven is the first that needs the closing line,
    // with a rest of 1.
    void manyRefusedRowsAreListedAsTenAndACount_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("ten rows") << 10;
        QTest::newRow("eleven rows") << 11;
        QTest::newRow("twenty-five rows") << 25;
    }
    void manyRefusedRowsAreListedAsTenAndACount()
    {
        QFETCH(int, refused);
        QTemporaryDir tmp;
        const QString in = writeFile(tmp, "in.Dat", variedDatabase(80));
        const QByteArray old("old");
        const QString out = writeFile(tmp, "out.Dat", old);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        Edits edits;
        QStringList expected;
        for (int i = 0; i < refused; ++i) {
            // Rows 1, 4, 7 and so on, up to row 73 for 25 refusals, which fits in the 80 rows
            // opened. With gaps between them, a row's number cannot be mistaken for its place in
            // the list.
            const int row = 1 + 3 * i;
            edits.append({ row, 4, QStringLiteral("big") });
            if (i < 10)
                expected << QStringLiteral("Row %1: Size: a whole number, a blank and B, K or M").arg(row);
        }
        // For 25 refused rows the list ends with "... and 15 more row(s).", giving eleven lines in
        // all.
        if (refused > 10)
            expected << QStringLiteral("... and %1 more row(s).").arg(refused - 10);
        edit(w, edits);
        d.press(QMessageBox::Ok);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // The open dialog and the warning. As with a single refused row, no save dialog follows.
        QCOMPARE(d.seen.size(), 2);
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QVERIFY2(box.text.contains(QString::number(refused)), qPrintable(box.text));
        QCOMPARE(box.informative.split(QLatin1Char('\n')), expected);
        QCOMPARE(readFile(out), old);
    }

    // Two kinds of failure: a target that cannot be created, and a write that stops part way, once
    // in a large file and once in a small one. The last column is the system error whose text the
    // warning has to carry.
    void failedWriteIsReportedAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to the temporary folder
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit"); // a file size limit for the process, 0 for none
        QTest::addColumn<int>("error");
        QTest::newRow("folder missing") << "missing/out.Dat" << 3 << 0 << ENOENT;
        // 2500 rows make 2501 * 68 = 170068 bytes, so the write gets well under way before it
        // meets the limit of 65536.
        QTest::newRow("disk full part way") << "old.Dat" << 2500 << 65536 << EFBIG;
        // The whole file is only 272 bytes, so it may still sit in a buffer until the end. The
        // failure has to be noticed even when the bytes go out that late.
        QTest::newRow("disk full inside a small write") << "old.Dat" << 3 << 100 << EFBIG;
    }
    // A save that fails must leave the old target, the source file, the table and its modified
    // mark as they were, name the file and the reason, and allow another try.
    void failedWriteIsReportedAndKeepsTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(int, error);
        QTemporaryDir tmp;
        const QByteArray original = variedDatabase(rows);
        const QString in = writeFile(tmp, "in.Dat", original);
        const QByteArray old = threeRecords();
        const QString oldPath = writeFile(tmp, "old.Dat", old);
        const QString out = tmp.filePath(target);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        // Makes the table count as modified, so that the mark surviving the failure and clearing
        // after the good save can both be checked.
        edit(w, { { 0, 2, QStringLiteral("Edited") } });
        d.acceptFile(out);
        if (QFileInfo::exists(out))
            d.press(QMessageBox::Yes); // a file that exists is replaced once asked
        d.press(QMessageBox::Ok);
        {
            // Alive for the save alone. The input files are written before it, and the limit is
            // gone again before the second save, which has to succeed. A value of 0 sets no limit,
            // for the missing folder.
            const FileSizeLimit fsize(static_cast<rlim_t>(limit));
            QVERIFY(fsize.ok);
            action(w, "actionSave")->trigger();
        }
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        // Four dialogs when old.Dat is the target, because it exists and the replace question
        // comes between the save dialog and the warning. Three for the missing folder.
        QCOMPARE(d.seen.size(),
                 QFileInfo::exists(oldPath) && out == oldPath ? 4 : 3); // open, save, [replace,] warning
        const SeenDialog box = d.seen.last();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(out)), qPrintable(box.text));
        // The system's own text for the error must be shown, so a general message about failure is
        // not enough.
        QVERIFY2(box.informative.contains(qt_error_string(error)), qPrintable(box.informative));
        QVERIFY(status(w) != QStringLiteral("Current file: ") + out);
        QVERIFY(!status(w).isEmpty());
        QVERIFY(w.isModified());
        // The old file is intact although the user had agreed to replace it: agreeing does not
        // give up the old bytes before the new ones are complete.
        QCOMPARE(readFile(oldPath), old);
        QCOMPARE(readFile(in), original);
        QCOMPARE(entries(tmp.path()), QStringList({ "in.Dat", "old.Dat" })); // no temporary file left

        // Nothing is stuck: the same table saves once the target can be written.
        d.seen.clear();
        // Every case now goes to old.Dat, including the one whose first target lay in a missing
        // folder.
        d.acceptFile(oldPath).press(QMessageBox::Yes);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messageTexts(), QStringList({ "old.Dat already exists.\nDo you want to replace it?" }));
        QCOMPARE(status(w), QStringLiteral("Current file: ") + oldPath);
        // The full length, where the limited try could not get: 170068 bytes for 2500 rows.
        QCOMPARE(readFile(oldPath).size(), 68 * (rows + 1));
        QVERIFY(!w.isModified());
    }

    void openThenSaveWritesTheSameBytes_data()
    {
        QTest::addColumn<QString>("source"); // empty for the generated database
        QTest::newRow("sample database") << QStringLiteral(SAMPLES_DIR "/chips.Dat");
        QTest::newRow("3000 generated records") << QString();
    }
    // Opening and saving without an edit must give the file back byte for byte and raise no
    // question.
    void openThenSaveWritesTheSameBytes()
    {
        QFETCH(QString, source);
        QTemporaryDir tmp;
        const QString in = source.isEmpty() ? writeFile(tmp, "generated.Dat", variedDatabase(3000)) : source;
        const QByteArray original = readFile(in);
        // More than one block, so there is at least one record besides the terminator and the
        // comparison has something to compare.
        QVERIFY(original.size() > 68);
        const QString out = tmp.filePath(QStringLiteral("out.Dat"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        QCOMPARE(w.chipModel()->rowCount(), original.size() / 68 - 1);
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        QCOMPARE(d.messageTexts(), QStringList());
        const QByteArray saved = readFile(out);
        QCOMPARE(saved.size(), original.size());
        // Compared block by block, terminator included, so that a failure names the first record
        // that differs and does not print two whole files.
        for (int k = 0; k < original.size() / 68; ++k)
            QVERIFY2(saved.mid(68 * k, 68) == original.mid(68 * k, 68), qPrintable(QString::number(k)));
    }

    // A table of the most rows the readers take, one row more by Insert empty row: Save writes no
    // file that Open and every chipdb command would refuse, and leaves the file there as it was.
    void aTableOverTheReadersLimitIsNotSaved()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Over a million rows through the window take minutes under the sanitizers; the limit is
        // the core's, which they check in tst_write_check.
        QSKIP("a table of over a million rows is left to the build without the sanitizers");
#endif
        QTemporaryDir tmp;
        const QString out = writeFile(tmp, "big.Dat", QByteArray("kept"));
        // Exactly as many rows as the readers take, all of them the same chip. The test still
        // expects just one message, so the refusal for too many rows comes ahead of the question
        // about chips found twice.
        QVector<chip_data> rows(int(ChipFormat::MaxRows), TestData::chip(QStringLiteral("W25Q")));
        MainWindow w;
        // Hands the rows to the window directly, without building and reading a file of this size.
        // The stamp is taken from the small file that is really on disk.
        w.document()->showUnsaved(out, rows, FileIo::Stamp::read(out));
        // QVector shares its data between copies until one is changed. Emptying this one keeps the
        // test from holding a second reference to more than a million rows while the table grows.
        rows.clear();
        view(w)->setCurrentIndex(w.chipModel()->index(0, 0));
        action(w, "actionInsert_empty_row")->trigger();
        QCOMPARE(w.chipModel()->rowCount(), int(ChipFormat::MaxRows) + 1);
        // Only an Ok is queued below and no file is chosen, so this save runs without the save
        // dialog.
        w.setSaveInPlace(true);
        Dialogs d;
        d.press(QMessageBox::Ok);
        action(w, "actionSave")->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.messageTexts(),
                 QStringList { QStringLiteral("The table was not saved: its 1,200,001 rows are more than the "
                                              "editor and chipdb read.") });
        QVERIFY2(d.seen.last().informative.startsWith(QStringLiteral(
                     "The database holds more than 1,200,000 records, more than the editor takes.")),
                 qPrintable(d.seen.last().informative));
        // The file on disk still has its four bytes, and the table still counts as modified, so
        // nothing tells the user that the rows were stored.
        QCOMPARE(readFile(out), QByteArray("kept"));
        QVERIFY(w.isModified());
    }

    // Two ways to a table of more than 2000 rows: reading them all from a file, or doubling 2000
    // rows in the window to 4000.
    void tableOfMoreThan2000RowsSavesWhole_data()
    {
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("duplicateAll");
        QTest::newRow("2500 rows opened") << 2500 << false;
        QTest::newRow("2000 rows doubled by Add line") << 2000 << true;
    }
    // Saves the table and checks every record and its place in the file, then reopens it to see
    // that the last row is there too.
    void tableOfMoreThan2000RowsSavesWhole()
    {
        QFETCH(int, opened);
        QFETCH(bool, duplicateAll);
        QTemporaryDir tmp;
        const QByteArray original = variedDatabase(opened);
        const QString in = writeFile(tmp, "in.Dat", original);
        const QString out = tmp.filePath(QStringLiteral("out.Dat"));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, in));
        if (duplicateAll) {
            view(w)->selectAll();
            action(w, "actionAdd_string")->trigger();
        }
        // Add line copies each selected row, so with everything selected the count doubles.
        const int rows = duplicateAll ? 2 * opened : opened;
        QCOMPARE(w.chipModel()->rowCount(), rows);
        // Every copy is a chip the programmer would find twice, which Save asks about first.
        if (duplicateAll)
            d.pressText(QStringLiteral("Save anyway"));
        QVERIFY(run(w, QStringLiteral("actionSave"), d, out));
        // Each original has one copy, so the question counts as many chips as were opened, 2000,
        // and not the 4000 rows.
        QCOMPARE(
            d.messageTexts(),
            duplicateAll
                ? QStringList { QStringLiteral("The programmer would find %1 chip(s) twice.").arg(opened) }
                : QStringList());
        const QByteArray saved = readFile(out);
        QCOMPARE(saved.size(), 68 * (rows + 1));
        QCOMPARE(saved.right(68), terminator());
        if (duplicateAll) {
            // Each copy sits right below its original, and the file keeps the table's order.
            for (int k = 0; k < opened; ++k) {
                // Original k must now be found at rows 2k and 2k + 1 of the file. For k = 3 those
                // are the blocks starting at bytes 408 and 476.
                const QByteArray rec = original.mid(68 * k, 68);
                QVERIFY2(saved.mid(68 * 2 * k, 68) == rec && saved.mid(68 * (2 * k + 1), 68) == rec,
                         qPrintable(QString::number(k)));
            }
        } else {
            QVERIFY(saved == original);
        }

        MainWindow again;
        QVERIFY(open(again, d, out));
        QCOMPARE(again.chipModel()->rowCount(), rows);
        QCOMPARE(again.chipModel()->rowData(rows - 1), w.chipModel()->rowData(rows - 1));
        // The last row comes from the last generated record in both cases. That is "P1999" after
        // doubling, and "P2499,X" for 2500 rows, because 2499 is a multiple of 7, so a name with a
        // comma is read back whole as well.
        QCOMPARE(again.chipModel()->text(rows - 1, 2),
                 QStringLiteral("P%1").arg(opened - 1) + ((opened - 1) % 7 == 0 ? ",X" : ""));
    }
};

// Supplies main(), with the application object the windows need, and runs the private slots. The
// .moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestSave)
#include "tst_gui_save.moc"
