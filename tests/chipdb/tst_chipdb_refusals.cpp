// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb on hostile input, run as a separate process: a full disk, devices and the standard output
// as targets, files larger than the editor takes, problem cells, rows that an import could lose,
// damage inside a database, files whose kind or name is unusual, and folders that refuse.
#include "chip_format.h"
#include "csv_format.h"
#include "file_io.h"
#include "process_helper.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace ChipFormat;
using namespace ProcessHelper;

namespace {

// Gives the cells of generated chip i, counted from 0: i + 1 chips are made and the last is taken,
// so rowTexts(1) is the second chip. A negative i would leave no last chip to take.
QStringList rowTexts(int i)
{
    return TestData::generatedChips(i + 1).last().toColumns();
}

// The text includes the header line, so it can be given to chipdb as a whole file; tests that need
// a bare data line use CsvFormat::rowLine instead.
QByteArray csvOf(const QVector<QStringList> &rows)
{
    return CsvFormat::exportText(rows).toUtf8();
}

// An end record follows the rows, so databaseOf(4) has five records' worth of bytes. The damage
// cases cut it off where they need bare records.
QByteArray databaseOf(int rows)
{
    return encodeDatabase(TestData::generatedChips(rows));
}

// Asks for the effective user, whose rights decide whether mounting is possible and whether folder
// permissions hold a process back.
bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Each test builds a file or target that chipdb has to refuse, report or write in place, runs the
// program, and then checks the status, the messages and what is on the disk. Tests that need root
// skip themselves when a mount or a device node can't be made.
class TestChipdbRefusals : public QObject {
    Q_OBJECT

private slots:
    void init();

    void aFullDiskFailsTheWriteAndKeepsTheOldFile();
    void aDeviceOrTheStandardOutputIsWrittenInPlace_data();
    void aDeviceOrTheStandardOutputIsWrittenInPlace();
    void filesLargerThanTheEditorTakesAreRefused_data();
    void filesLargerThanTheEditorTakesAreRefused();
    void toDatRefusesProblemCellsUnlessForced_data();
    void toDatRefusesProblemCellsUnlessForced();
    void aZeroByteInACsvIsAnErrorOfItsLine();
    void linesBeforeTheHeaderAreNamedAndChecked();
    void checkReportsDamageWithItsRow_data();
    void checkReportsDamageWithItsRow();
    void checkTellsCsvFromADatabase_data();
    void checkTellsCsvFromADatabase();
    void namesThatAreNotUtf8Work();
    void aClosedFolderIsNamed();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return TestData::writeFile(*m_dir, name, bytes);
    }
    QScopedPointer<QTemporaryDir> m_dir;
};

// Runs before each test and again before each data row. Replacing the pointer deletes the previous
// folder with its files, so a test may rely on its output not existing yet.
void TestChipdbRefusals::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestChipdbRefusals::aFullDiskFailsTheWriteAndKeepsTheOldFile()
{
    if (!isRoot())
        QSKIP("mounting a small disk needs root");
    const QString disk = path(QStringLiteral("m"));
    QVERIFY(QDir().mkdir(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("mount -t tmpfs failed: ") + qt_error_string(errno)));
    // Declared after the mount has succeeded, so it undoes a mount that exists. A failing QVERIFY
    // or QCOMPARE returns from the function, and the destructor still runs then. MNT_DETACH takes
    // the disk out of the tree even while a file on it is open, so that the temporary folder can
    // be deleted.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount { QFile::encodeName(disk) };

    // Both inputs lie outside the small disk, so filling it does not touch them.
    const QString good = write(QStringLiteral("good.Dat"), databaseOf(6));
    const QString four = write(QStringLiteral("four.Dat"), databaseOf(4));
    const QString keep = disk + QStringLiteral("/keep.csv");
    QCOMPARE(chipdb({ "to-csv", good, keep }).status, 0);
    const QByteArray old = TestData::readFile(keep);
    // Makes sure that there is a real old file to lose; against an empty one the last comparison
    // would prove little.
    QVERIFY(old.size() > 500);
    // Fill the disk to its last byte.
    const int fd
        = ::open(QFile::encodeName(disk + QStringLiteral("/fill")).constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'f');
    // A write that stores part of the block returns a positive count and the loop goes on; it ends
    // when nothing more fits. The second loop then tries single bytes, in case a rest smaller than
    // a block was left.
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) { }
    while (::write(fd, "f", 1) > 0) { }
    ::close(fd);

    // Four rows make a shorter text than the six already in keep.csv, so overwriting the old bytes
    // in place would need no more room. The test expects the command to fail for lack of space and
    // the old text to be untouched.
    const Run r = chipdb({ "to-csv", four, keep });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
    QCOMPARE(TestData::readFile(keep), old);
}

void TestChipdbRefusals::aDeviceOrTheStandardOutputIsWrittenInPlace_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("stdoutIsDevice"); // to-csv: the standard output goes to a null device
    QTest::newRow("to-dat onto a null device made with mknod") << "to-dat" << false;
    QTest::newRow("to-csv to /dev/stdout, which is a pipe") << "to-csv" << false;
    QTest::newRow("to-csv to /dev/stdout, which is a null device") << "to-csv" << true;
}

void TestChipdbRefusals::aDeviceOrTheStandardOutputIsWrittenInPlace()
{
    QFETCH(QString, command);
    QFETCH(bool, stdoutIsDevice);
    const QVector<chip_data> chips = TestData::generatedChips(5);
    QVector<QStringList> rows;
    for (const chip_data &c : chips)
        rows << c.toColumns();
    const QString dev = path(QStringLiteral("dev"));
    // to-dat writes to the node by its path, while to-csv needs it just for the row where the
    // standard output is sent there; the pipe case therefore also runs without root.
    const bool needsDevice = command == QLatin1String("to-dat") || stdoutIsDevice;
    // Major 1, minor 3 is the null device on Linux. The test makes a node of its own, so a program
    // that replaced its target would replace this one and not the system's /dev/null.
    if (needsDevice && ::mknod(QFile::encodeName(dev).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP(qPrintable(QStringLiteral("mknod needs root: ") + qt_error_string(errno)));

    Run r;
    if (command == QLatin1String("to-csv")) {
        const QString in = write(QStringLiteral("good.Dat"), encodeDatabase(chips));
        // The second argument names where the standard output goes; with an empty one it is
        // collected in r.out. What goes to the device is gone, so the text is compared in the pipe
        // case alone.
        r = chipdb({ command, in, QStringLiteral("/dev/stdout") }, stdoutIsDevice ? dev : QString());
        if (!stdoutIsDevice)
            QCOMPARE(r.out, csvOf(rows));
    } else {
        const QString in = write(QStringLiteral("good.csv"), csvOf(rows));
        r = chipdb({ command, in, dev });
    }
    QVERIFY(r.finished);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    if (needsDevice) {
        struct stat st;
        // lstat looks at the entry itself without following a link, so a regular file or a
        // symbolic link put in the node's place fails the next check.
        QVERIFY(::lstat(QFile::encodeName(dev).constData(), &st) == 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }
    // The system's own null device must not have been turned into a regular file either.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
}

void TestChipdbRefusals::filesLargerThanTheEditorTakesAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source"); // a device, or empty for a file made here
    QTest::addColumn<qint64>("size"); // the file's size, sparse past its start
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("reason");

    // Shared by the three rows in which to-csv meets too many records, whether they come from a
    // file or from a device without an end.
    const QString records
        = QStringLiteral("The database holds more than 1,200,000 records, more than the editor takes.");
    // With records of 68 bytes this is over 20 million of them, all zeros.
    QTest::newRow("a sparse database of 1.4 GB")
        << "to-csv" << QString() << qint64(1400) * 1000 * 1000 << QByteArray() << records;
    // The four chips are followed by an end record and then by zeros up to 2 GiB. The expected
    // refusal shows that the early end record does not make the file acceptable. The size is also
    // one more than a signed 32-bit integer holds.
    QTest::newRow("a database of 2 GiB that starts with 4 records")
        << "to-csv" << QString() << qint64(2) * 1024 * 1024 * 1024 << databaseOf(4) << records;
    // The device never reports an end, so the reader has to stop by itself at its limit; a read to
    // the end would never finish.
    QTest::newRow("/dev/zero as a database") << "to-csv"
                                             << "/dev/zero" << qint64(0) << QByteArray() << records;
    // The same device under check is refused by the byte limit, not by the record limit that
    // to-csv names.
    QTest::newRow("/dev/zero checked")
        << "check"
        << "/dev/zero" << qint64(0) << QByteArray()
        << QStringLiteral("The file is larger than 256 MiB, more than the editor reads.");
    // 300,000,000 bytes are above 256 MiB, which is 268,435,456. The header at the start makes it
    // a CSV file; the rest is zeros.
    QTest::newRow("a CSV file of 300 MB")
        << "to-dat" << QString() << qint64(300) * 1000 * 1000 << CsvFormat::csvHeader.toUtf8()
        << QStringLiteral("The file is larger than 256 MiB, more than the editor imports.");
    QByteArray manyLines = CsvFormat::csvHeader.toUtf8();
    // One line more than MaxRows allows, at two bytes each. With the 1,200,000 of the message that
    // is 2,400,002 bytes and the header, far below 256 MiB, so it is the row limit that refuses
    // the file.
    manyLines += QByteArray("x\n").repeated(int(MaxRows) + 1);
    QTest::newRow("a CSV file of more lines than a table takes")
        << "to-dat" << QString() << qint64(manyLines.size()) << manyLines
        << QStringLiteral("The file holds more than 1,200,000 rows, more than the editor takes.");
}

void TestChipdbRefusals::filesLargerThanTheEditorTakesAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(qint64, size);
    QFETCH(QByteArray, start);
    QFETCH(QString, reason);
    QString in = source;
    if (in.isEmpty()) {
        in = write(QStringLiteral("big"), start);
        // ReadWrite keeps the bytes already written, where WriteOnly alone would empty the file.
        // The resize then extends it with zeros, which take no room on a file system with sparse
        // files.
        QFile f(in);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(size));
    }
    const QString out = path(QStringLiteral("out"));
    QStringList args { command, in };
    // check has no output argument; the test that no output exists still runs for it.
    if (command != QLatin1String("check"))
        args << out;
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    // The whole error text is compared, so a further message or a second reason would fail the
    // test.
    QCOMPARE(QString::fromLocal8Bit(r.err),
             QStringLiteral("chipdb: cannot read \"%1\": %2\n").arg(in, reason));
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!QFileInfo::exists(out));
}

void TestChipdbRefusals::toDatRefusesProblemCellsUnlessForced_data()
{
    QTest::addColumn<QByteArray>("line"); // the second data line, line 3 of the file
    QTest::addColumn<QStringList>("problems"); // as check prints them after "IN:"
    QTest::addColumn<QStringList>("refusal"); // as to-dat prints them after "IN:"
    QTest::addColumn<int>("mendable"); // the cells --normalise stores in their file form

    // Takes the second generated chip, puts the text into one column and returns the finished
    // line, so the named cell is the one thing that differs from a good row.
    auto bad = [](int column, const char *text) {
        QStringList r = rowTexts(1);
        r[column] = QString::fromUtf8(text);
        return CsvFormat::rowLine(r).toUtf8();
    };
    // A cell with a file form is reported in two ways: check names that form, and to-dat says what
    // would be stored without --normalise, here another voltage.
    QTest::newRow("VCC 1.8V")
        << bad(ColVcc, "1.8V")
        << QStringList { "3: VCC \"1.8V\": 3.3 V, 1.8 V or 5.0 V (its file form is 1.8 V)" }
        << QStringList { "3: VCC \"1.8V\" would be written as 3.3 V; --normalise stores it "
                         "as 1.8 V" }
        << 1;
    QTest::newRow("Type HEX 0x1")
        << bad(ColTypeHex, "0x1")
        << QStringList { "3: Type HEX \"0x1\": 0x followed by two hexadecimal digits (its file form is "
                         "0x01)" }
        << QStringList { "3: Type HEX \"0x1\" would be written as 0x10; --normalise stores it as 0x01" } << 1;
    QTest::newRow("Algorithm 0xZZ") << bad(
        ColAlgorithm,
        "0xZZ") << QStringList { "3: Algorithm \"0xZZ\": 0x followed by two hexadecimal digits" }
                                    << QStringList { "3: Algorithm \"0xZZ\" would be written as 0xFA" } << 0;
    // The number is cut to 16 bits: 70000 - 65536 = 4464. It has no file form that means the same,
    // so nothing is mendable.
    QTest::newRow("Delay 70000") << bad(ColDelay, "70000")
                                 << QStringList { "3: Delay \"70000\": a whole number from 0 to 65535" }
                                 << QStringList { "3: Delay \"70000\" would be written as 4464" } << 0;
    QTest::newRow("JEDEC EF4017")
        << bad(ColJedec, "EF4017")
        << QStringList { "3: JEDEC ID \"EF4017\": 0x followed by six hexadecimal digits (its file form is "
                         "0xEF4017)" }
        << QStringList { "3: JEDEC ID \"EF4017\" would be written as 0x000000; --normalise stores it as "
                         "0xEF4017" }
        << 1;
    QTest::newRow("Block size abc") << bad(ColBlockSize, "abc")
                                    << QStringList { "3: Block size \"abc\": a whole number from 0 to 65535" }
                                    << QStringList { "3: Block size \"abc\" would be written as 0" } << 0;
    QByteArray extra = CsvFormat::rowLine(rowTexts(1)).toUtf8();
    // The line ends in a line feed, so inserting at size - 1 puts the field before it and the row
    // stays one line. One extra field gives two problems: one for the line, and one for the VCC
    // cell that now holds "1.8 V;0x00".
    extra.insert(extra.size() - 1, ";0x00");
    const QString afterVcc = QStringLiteral(
        "3: line 3 has a field after VCC, which a chip row does not have; the VCC cell holds it");
    QTest::newRow("a field after VCC")
        << extra << QStringList { afterVcc, "3: VCC \"1.8 V;0x00\": 3.3 V, 1.8 V or 5.0 V" }
        << QStringList { afterVcc, "3: VCC \"1.8 V;0x00\" would be written as 3.3 V" } << 0;
}

void TestChipdbRefusals::toDatRefusesProblemCellsUnlessForced()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, refusal);
    QFETCH(int, mendable);
    const QByteArray csv = CsvFormat::csvHeader.toUtf8() + CsvFormat::rowLine(rowTexts(0)).toUtf8() + line;
    const QString in = write(QStringLiteral("in.csv"), csv);
    // The output exists beforehand, so the refusal can be seen to leave it as it was.
    const QString out = write(QStringLiteral("out.Dat"), "kept");

    QStringList expected;
    for (const QString &p : problems)
        expected << in + QLatin1Char(':') + p;
    const Run checked = chipdb({ "check", in });
    QCOMPARE(checked.status, 1);
    QCOMPARE(QString::fromUtf8(checked.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);

    const Run refused = chipdb({ "to-dat", in, out });
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, 1);
    expected.clear();
    for (const QString &p : refusal)
        expected << in + QLatin1Char(':') + p;
    QStringList err = QString::fromUtf8(refused.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // takeLast needs at least one line, so an empty error stream has to fail here first.
    QVERIFY(!err.isEmpty());
    // The closing line is a summary and not a problem of a cell, so it is taken off before the
    // rest is compared with the list. It counts the problems, and mentions --normalise when at
    // least one cell can be mended.
    const QString last = err.takeLast();
    QCOMPARE(err, expected);
    // Where the typing rules mend a cell, --force is not the only way out.
    QCOMPARE(
        last,
        QStringLiteral("chipdb: \"%1\" not written: %2 %3; %4--force writes the file all the same, as "
                       "the editor's \"Save anyway\" does.")
            .arg(out)
            .arg(refusal.size())
            .arg(refusal.size() == 1 ? "problem" : "problems")
            .arg(mendable == 0 ? QString() : QStringLiteral("--normalise stores it in the file's form; ")));
    QCOMPARE(TestData::readFile(out), QByteArray("kept"));

    // --force writes what the editor's Save writes for these texts.
    const Run forced = chipdb({ "to-dat", in, out, "--force" });
    QVERIFY(forced.finished);
    QCOMPARE(forced.err, QByteArray());
    QCOMPARE(forced.status, 0);
    QVector<chip_data> records;
    // The expected records are built with the import's own parser and fromColumns, so the test
    // demands that the forced file agrees with that path and does not spell out the stored values.
    for (const QStringList &r : CsvFormat::parseImport(csv).rows)
        records << chip_data::fromColumns(r);
    // Without this count, an import that dropped the bad row could agree with a command that
    // dropped it too.
    QCOMPARE(records.size(), 2);
    QCOMPARE(TestData::readFile(out), encodeDatabase(records));
}

void TestChipdbRefusals::aZeroByteInACsvIsAnErrorOfItsLine()
{
    const QByteArray row = CsvFormat::rowLine(rowTexts(0)).toUtf8();
    const QString in
        = write(QStringLiteral("in.csv"), CsvFormat::csvHeader.toUtf8() + row + '\0' + row + row);
    const QString out = path(QStringLiteral("out.Dat"));
    const Run r = chipdb({ "to-dat", in, out });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    // Unlike the refusal of a problem cell, this message offers neither --force nor --normalise.
    QCOMPARE(QString::fromLocal8Bit(r.err),
             QStringLiteral("%1:3: line 3 holds a zero byte (NUL), which no chip text "
                            "may hold\nchipdb: \"%2\" not written.\n")
                 .arg(in, out));
    QVERIFY(!QFileInfo::exists(out));
}

void TestChipdbRefusals::linesBeforeTheHeaderAreNamedAndChecked()
{
    const QByteArray row = CsvFormat::rowLine(rowTexts(0)).toUtf8();
    const QString in
        = write(QStringLiteral("in.csv"), row + "\n" + "notes\n" + CsvFormat::csvHeader.toUtf8() + row);
    const QString out = path(QStringLiteral("out.Dat"));
    const Run converted = chipdb({ "to-dat", in, out });
    QVERIFY(converted.finished);
    QCOMPARE(converted.status, 0);
    QCOMPARE(
        QString::fromLocal8Bit(converted.err),
        QStringLiteral("chipdb: warning: %1:1: it comes before the header line and is not read as a row\n"
                       "chipdb: warning: %1:3: it comes before the header line and is not read as a row\n")
            .arg(in));
    // One record, not two: the row above the header is left out although it is the same as the one
    // below it.
    QCOMPARE(TestData::readFile(out), encodeDatabase({ chip_data::fromColumns(rowTexts(0)) }));

    const Run checked = chipdb({ "check", in });
    QVERIFY(checked.finished);
    // What was a warning for to-dat is a finding for check, printed on the standard output without
    // the program's name, and makes the status 1.
    QCOMPARE(checked.status, 1);
    QCOMPARE(QString::fromLocal8Bit(checked.out),
             QStringLiteral("%1:1: it comes before the header line and is not read as a row\n"
                            "%1:3: it comes before the header line and is not read as a row\n")
                 .arg(in));
}

void TestChipdbRefusals::checkReportsDamageWithItsRow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines"); // after "IN:"

    // Two bare records, 136 bytes, without the end record, so each case decides for itself what
    // follows them.
    const QByteArray two = databaseOf(2).left(2 * RecordSize);
    const QByteArray end(RecordSize, '\0');
    // Records 0 and 1 are shown and record 2 ends the data. Behind it lie two records and the
    // final end record: 3 x 68 = 204 bytes.
    QTest::newRow("records after an end record in the middle")
        << two + end + two + end
        << QStringList {
               "2: Record 2 is an end record, and the 204 bytes after it (3 records' worth) are not "
               "shown; a save drops them."
           };
    // The cut record is a copy of record 0, so it is the same chip as well.
    QTest::newRow("a partial last record")
        << two + two.left(50)
        << QStringList {
               "2: IC Name \"PART0-A,B\": same chip as row 0",
               "2: Record 2 is only 50 of 68 bytes long; it is shown with zeros for the missing bytes, "
               "and a save writes it whole with those zeros."
           };
    QByteArray shortType = two.left(RecordSize);
    // A comma as the second byte leaves a type of one character. Here the short record is counted
    // with what follows it, unlike the end record in the case above: 68 + 136 + 68 = 272 bytes, or
    // four records' worth.
    shortType[1] = ',';
    QTest::newRow("a one-byte type with records after it")
        << two + shortType + two + end
        << QStringList {
               "2: Record 2 has a type of fewer than two bytes, which ends the data there; it and the "
               "bytes after it, 272 in all (4 records' worth), are not shown, and a save drops them."
           };
    QByteArray reserved = two;
    // Byte 63 of the second record, which is why the message names record 1 and offset 63; the
    // first record stays as it was.
    reserved[RecordSize + 63] = 1;
    QTest::newRow("a reserved byte not zero")
        << reserved + end
        << QStringList {
               "1: Record 1 holds bytes that are not zero where nothing is read (offset 63); a save "
               "writes zeros there."
           };
    // The seven bytes of the maker's name don't form UTF-8, so each becomes one replacement
    // character. They are reported twice, once as a cell that holds such characters and once as
    // damage to the record.
    TestData::Raw cyrillic;
    cyrillic.text = "SPI_FLASH,\xc2\xe8\xed\xe1\xee\xed\xe4,W25Q32"; // CP1251
    cyrillic.size = 4194304;
    cyrillic.jedec = 0xEF4016;
    QTest::newRow("a manufacturer in CP1251")
        << TestData::record(cyrillic) + end
        << QStringList { "0: Manufacture \"" + QString(7, QChar::ReplacementCharacter)
                             + "\": text that was not UTF-8 in the file, shown with replacement characters",
                         "0: Record 0: the Manufacture text is not UTF-8; it is shown with replacement "
                         "characters, and a save writes those instead of the original bytes." };
}

void TestChipdbRefusals::checkReportsDamageWithItsRow()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    const QString in = write(QStringLiteral("in.Dat"), file);
    const Run r = chipdb({ "check", in });
    QVERIFY(r.finished);
    // Damage is a finding about a file that could be read, so it belongs on the standard output
    // and the error stream stays empty.
    QCOMPARE(r.err, QByteArray());
    QStringList expected;
    for (const QString &l : lines)
        expected << in + QLatin1Char(':') + l;
    // The lines are compared in order, so findings about cells have to come before the damage of
    // the same record.
    QCOMPARE(QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    QCOMPARE(r.status, 1);
}

void TestChipdbRefusals::checkTellsCsvFromADatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    // Text that is neither a CSV file with a header line nor a database, whatever its name.
    QTest::addColumn<bool>("neither");
    QTest::addColumn<int>("status");

    // A data line without a header, used alone and doubled for text that looks like chips but
    // can't be identified as CSV.
    const QByteArray row = CsvFormat::rowLine(rowTexts(0)).toUtf8();
    QByteArray loneCr = CsvFormat::csvHeader.toUtf8() + row;
    loneCr.replace('\n', '\r');
    // The column labels count with their exact letter case, so this header is not recognised, .csv
    // suffix or not.
    QTest::newRow("a lower-case header in a .csv file")
        << "in.csv" << CsvFormat::csvHeader.toLower().toUtf8() + row << true << 1;
    QTest::newRow("lone CR line ends, no suffix") << "export" << loneCr << true << 1;
    QTest::newRow("rows without a header in a .txt file") << "rows.txt" << row + row << true << 1;
    // The next rows give databases without the usual suffix, and text with a misleading one; the
    // result follows the bytes each time.
    QTest::newRow("a database without a suffix") << "chips" << databaseOf(3) << false << 0;
    QTest::newRow("a database named .bin") << "chips.bin" << databaseOf(3) << false << 0;
    QTest::newRow("text without zero bytes named .Dat") << "chips.Dat" << row << true << 1;
    QTest::newRow("a CSV file named .Dat, read as CSV")
        << "chips.Dat" << csvOf({ rowTexts(0) }) << false << 0;
}

void TestChipdbRefusals::checkTellsCsvFromADatabase()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(bool, neither);
    QFETCH(int, status);
    const QString in = write(name, file);
    const Run r = chipdb({ "check", in });
    QVERIFY(r.finished);
    QCOMPARE(r.status, status);
    // A file of neither kind is an error, with nothing on the standard output. A file that was
    // recognised leaves the error stream empty.
    if (neither) {
        QVERIFY2(r.err.startsWith(in.toUtf8() + ": No line holds the column labels"), r.err.constData());
        QVERIFY2(r.err.contains(" It is not a chip database either"), r.err.constData());
        QCOMPARE(r.out, QByteArray());
    } else {
        QCOMPARE(r.err, QByteArray());
    }
}

void TestChipdbRefusals::namesThatAreNotUtf8Work()
{
    // The names are made by the shell: a program's arguments given as text cannot hold such bytes.
    QVERIFY(write(QStringLiteral("good.Dat"), databaseOf(3)).size() > 0);
    // printf turns \377 into the byte FF, which never occurs in UTF-8, and \317\360 into CF F0.
    // The path of chipdb arrives as $0, and exec replaces the shell, so the status is that of
    // chipdb. The names are relative, so the command has to run inside the temporary folder.
    const Run r
        = runProgramIn(m_dir->path(), QStringLiteral("/bin/sh"),
                       { QStringLiteral("-c"),
                         QStringLiteral("cp good.Dat \"$(printf 'in\\377.Dat')\" && exec \"$0\" to-csv "
                                        "\"$(printf 'in\\377.Dat')\" \"$(printf '\\317\\360.csv')\""),
                         chipdbPath() });
    QVERIFY(r.finished);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
    // The path is put together as bytes and read with readWholeNative, because passing it through
    // a QString could change the name. An empty string returned by the read means success.
    const QByteArray out = QFile::encodeName(m_dir->path()) + "/\xcf\xf0.csv";
    QByteArray written;
    QCOMPARE(FileIo::readWholeNative(out, &written), QString());
    QVector<QStringList> rows;
    for (const chip_data &c : TestData::generatedChips(3))
        rows << c.toColumns();
    QCOMPARE(written, csvOf(rows));
    // A missing one is named as it was given.
    const Run missing = runProgramIn(
        m_dir->path(), QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec \"$0\" check \"$(printf 'no\\377')\""), chipdbPath() });
    QCOMPARE(missing.status, 1);
    // The name must come back with its raw FF byte, not with a replacement character.
    QCOMPARE(missing.err, QByteArray("chipdb: cannot read \"no\xff\": No such file or directory\n"));
    // Removed here by their raw names, since a clean-up that handles names as QString may not find
    // these files and would then leave the folder behind.
    for (const QByteArray &name : { QByteArray("/in\xff.Dat"), QByteArray("/\xcf\xf0.csv") })
        QVERIFY(::unlink((QFile::encodeName(m_dir->path()) + name).constData()) == 0);
}

void TestChipdbRefusals::aClosedFolderIsNamed()
{
    // QTemporaryDir makes its folder for the owner alone. The ordinary user that runs the command
    // below has to pass through it to reach the input and the closed folder.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    const QString in = write(QStringLiteral("good.csv"), csvOf({ rowTexts(0) }));
    const QString closed = path(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(closed));
    // Without the write bit the folder can be entered and listed, but no new file can be made in
    // it.
    QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0555) == 0);
    const QString out = closed + QStringLiteral("/out.Dat");
    // Root passes every permission bit; the command is run as an ordinary user.
    const QStringList args { "to-dat", in, out };
    // User and group 65534 own nothing here, and the extra groups are dropped as well, so no right
    // left over from root opens the folder.
    const Run r = isRoot()
        ? runProgram(QStringLiteral("setpriv"),
                     QStringList { "--reuid=65534", "--regid=65534", "--clear-groups", chipdbPath() } + args)
        : chipdb(args);
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    // The folder is given its write bit back before this first check, because a failing check
    // returns at once and anything left inside must still be removable.
    QVERIFY(r.finished);
    // This has to come before the status check, which would otherwise count an environment where
    // setpriv can't start chipdb as a failure.
    if (isRoot() && r.status == 127)
        QSKIP("setpriv cannot run chipdb as an ordinary user here");
    QCOMPARE(r.status, 1);
    // Compares the beginning alone, up to the name of the folder and the reason; text that follows
    // it is left open.
    QVERIFY2(r.err.startsWith(
                 QStringLiteral("chipdb: cannot write \"%1\": Permission denied: the folder \"%2\" does "
                                "not let a new file be made in it")
                     .arg(out, closed)
                     .toUtf8()),
             r.err.constData());
    QVERIFY(!QFileInfo::exists(out));
}

// Several tests need root, a mount or device nodes; without them they are skipped and the rest of
// the program still runs.
QTEST_GUILESS_MAIN(TestChipdbRefusals)
#include "tst_chipdb_refusals.moc"
