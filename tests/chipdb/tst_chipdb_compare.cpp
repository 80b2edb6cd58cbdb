// chipdb diff and chipdb merge, run as a separate process: the lines and summary they print, their
// exit statuses, the file merge writes (into BASE itself too), and the rows it refuses.
#include "chip_diff.h"
#include "chip_format.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ChipFormat;
using namespace ProcessHelper;

Q_DECLARE_METATYPE(QVector<chip_data>)

using TestData::csvBytes;
using TestData::csvLine;

namespace {

QVector<chip_data> chips(int n)
{
    return TestData::generatedChips(n);
}

// The first rows of the generated list, with row 2 removed, row 4's size changed and a new chip
// after row 5.
QVector<chip_data> edited(const QVector<chip_data> &original)
{
    QVector<chip_data> rows = original;
    rows[4].chipSize = QStringLiteral("2 M");
    chip_data added = rows.at(5);
    added.chipName = QStringLiteral("MY-OWN-CHIP");
    rows.insert(6, added);
    rows.remove(2);
    return rows;
}

QStringList linesOf(const QByteArray &out)
{
    QStringList lines = QString::fromLocal8Bit(out).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestChipdbCompare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void diffPrintsTheDifferencesAndExitsAsDiffDoes_data();
    void diffPrintsTheDifferencesAndExitsAsDiffDoes();
    void diffReportsMovedRowsOnlyWhenAsked();
    void diffExitsWithTwoOnTrouble_data();
    void diffExitsWithTwoOnTrouble();
    void mergeWritesBaseWithTheRowsOfOther_data();
    void mergeWritesBaseWithTheRowsOfOther();
    void mergeRefusesARowThatSaveRefusesAndLeavesBase();
    void mergeOfAnUnreadableFileWritesNothing();

private:
    QTemporaryDir m_dir;
};

void TestChipdbCompare::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestChipdbCompare::diffPrintsTheDifferencesAndExitsAsDiffDoes_data()
{
    QTest::addColumn<bool>("aIsCsv");
    QTest::addColumn<bool>("bIsCsv");
    QTest::addColumn<QVector<chip_data>>("a");
    QTest::addColumn<QVector<chip_data>>("b");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("status");

    const QVector<chip_data> original = chips(8);
    const QVector<chip_data> changed = edited(original);
    const QStringList differences {
        QStringLiteral("~ ROW 4 -> 3: Size: \"%1\" -> \"2 M\"").arg(original.at(4).chipSize),
        QStringLiteral("+ ROW 5: ") + csvLine(changed.at(5)),
        QStringLiteral("- ROW 2: ") + csvLine(original.at(2)),
        QStringLiteral("1 added, 1 removed, 1 changed, 6 unchanged"),
    };
    QTest::newRow("a database and its CSV export are the same")
        << false << true << original << original
        << QStringList { "0 added, 0 removed, 0 changed, 8 unchanged" } << 0;
    QTest::newRow("two empty databases are the same")
        << false << false << QVector<chip_data>() << QVector<chip_data>()
        << QStringList { "0 added, 0 removed, 0 changed, 0 unchanged" } << 0;
    QTest::newRow("databases that differ") << false << false << original << changed << differences << 1;
    QTest::newRow("a database against a CSV file")
        << false << true << original << changed << differences << 1;
    QTest::newRow("a CSV file against a database")
        << true << false << original << changed << differences << 1;
    QTest::newRow("against an empty file every row is removed")
        << true << true << chips(2) << QVector<chip_data>()
        << QStringList { QStringLiteral("- ROW 0: ") + csvLine(chips(2).at(0)),
                         QStringLiteral("- ROW 1: ") + csvLine(chips(2).at(1)),
                         QStringLiteral("0 added, 2 removed, 0 changed, 0 unchanged") }
        << 1;
}

void TestChipdbCompare::diffPrintsTheDifferencesAndExitsAsDiffDoes()
{
    QFETCH(bool, aIsCsv);
    QFETCH(bool, bIsCsv);
    QFETCH(QVector<chip_data>, a);
    QFETCH(QVector<chip_data>, b);
    QFETCH(QStringList, expected);
    QFETCH(int, status);
    // The names say nothing of the kind: chipdb tells the files apart by content.
    const QString fileA
        = TestData::writeFile(m_dir, QStringLiteral("a.bin"), aIsCsv ? csvBytes(a) : encodeDatabase(a));
    const QString fileB
        = TestData::writeFile(m_dir, QStringLiteral("b.bin"), bIsCsv ? csvBytes(b) : encodeDatabase(b));
    const Run r = chipdb({ QStringLiteral("diff"), fileA, fileB });
    QVERIFY(r.finished);
    QCOMPARE(linesOf(r.out), expected);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, status);
}

void TestChipdbCompare::diffReportsMovedRowsOnlyWhenAsked()
{
    QVector<chip_data> a = chips(5);
    QVector<chip_data> b = a;
    b.move(0, 4);
    const QString fileA = TestData::writeFile(m_dir, QStringLiteral("order-a.Dat"), encodeDatabase(a));
    const QString fileB = TestData::writeFile(m_dir, QStringLiteral("order-b.csv"), csvBytes(b));
    const Run plain = chipdb({ QStringLiteral("diff"), fileA, fileB });
    QVERIFY(plain.finished);
    QCOMPARE(linesOf(plain.out), QStringList { "0 added, 0 removed, 0 changed, 5 unchanged" });
    QCOMPARE(plain.status, 0);
    const Run ordered = chipdb({ QStringLiteral("diff"), fileA, fileB, QStringLiteral("--order") });
    QVERIFY(ordered.finished);
    QCOMPARE(linesOf(ordered.out),
             QStringList({ "> ROW 0 -> 4: moved", "0 added, 0 removed, 0 changed, 5 unchanged, 1 moved" }));
    QCOMPARE(ordered.status, 1);
}

void TestChipdbCompare::diffExitsWithTwoOnTrouble_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("a missing file") << QStringList { "diff", "good.Dat", "missing.Dat" } << "missing.Dat";
    QTest::newRow("a CSV line that cannot be read")
        << QStringList { "diff", "bad.csv", "good.Dat" } << "line 3";
    QTest::newRow("one file only") << QStringList { "diff", "good.Dat" } << "diff takes two files";
    QTest::newRow("three files") << QStringList { "diff", "good.Dat", "good.Dat", "good.Dat" }
                                 << "diff takes two files";
}

void TestChipdbCompare::diffExitsWithTwoOnTrouble()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TestData::writeFile(m_dir, QStringLiteral("good.Dat"), encodeDatabase(chips(3)));
    TestData::writeFile(m_dir, QStringLiteral("bad.csv"), csvBytes(chips(1)) + "SPI_FLASH;short\n");
    for (int i = 1; i < args.size(); ++i)
        args[i] = m_dir.filePath(args.at(i));
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    QCOMPARE(r.out, QByteArray());
}

void TestChipdbCompare::mergeWritesBaseWithTheRowsOfOther_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("intoBase");
    QTest::addColumn<bool>("otherIsCsv");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<bool>("preferOther");

    QTest::newRow("into a new file, keeping BASE's cells")
        << QStringList() << false << true << "out.Dat" << false;
    QTest::newRow("into BASE itself") << QStringList() << true << false << QString() << false;
    QTest::newRow("into BASE itself, preferring OTHER's cells")
        << QStringList { "--prefer", "other" } << true << true << QString() << true;
    QTest::newRow("preferring BASE's cells by name")
        << QStringList { "--prefer", "base" } << false << false << "out.Dat" << false;
    QTest::newRow("into a CSV file") << QStringList { "--prefer", "other" } << false << false << "out.csv"
                                     << true;
}

void TestChipdbCompare::mergeWritesBaseWithTheRowsOfOther()
{
    QFETCH(QStringList, options);
    QFETCH(bool, intoBase);
    QFETCH(bool, otherIsCsv);
    QFETCH(QString, outName);
    QFETCH(bool, preferOther);
    const QVector<chip_data> base = chips(8);
    const QVector<chip_data> other = edited(base);
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("base.Dat"), encodeDatabase(base));
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("other.bin"),
                                                  otherIsCsv ? csvBytes(other) : encodeDatabase(other));
    const QString out = intoBase ? baseFile : m_dir.filePath(outName);
    QFile::remove(m_dir.filePath(outName));
    const Run r = chipdb(QStringList { QStringLiteral("merge"), baseFile, otherFile, out } + options);
    QVERIFY(r.finished);
    QCOMPARE(linesOf(r.out), QStringList { "1 added, 1 removed, 1 changed, 6 unchanged" });
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);

    // BASE's eight rows with the new chip after row 5, and row 4 as OTHER has it when preferred.
    QVector<chip_data> expected = base;
    expected.insert(6, other.at(5));
    if (preferOther)
        expected[4] = other.at(3);
    const QByteArray written = TestData::readFile(out);
    QCOMPARE(written, out.endsWith(QLatin1String(".csv")) ? csvBytes(expected) : encodeDatabase(expected));
}

void TestChipdbCompare::mergeRefusesARowThatSaveRefusesAndLeavesBase()
{
    const QVector<chip_data> base = chips(3);
    QVector<chip_data> other = base;
    chip_data bad = base.at(1);
    bad.chipManuf = QStringLiteral("Win,bond");
    other.insert(2, bad);
    const QByteArray baseBytes = encodeDatabase(base);
    const QString baseFile = TestData::writeFile(m_dir, QStringLiteral("refuse-base.Dat"), baseBytes);
    const QString otherFile = TestData::writeFile(m_dir, QStringLiteral("refuse-other.csv"), csvBytes(other));
    const Run r = chipdb({ QStringLiteral("merge"), baseFile, otherFile, baseFile });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(err.contains(otherFile + QStringLiteral(":2: Manufacture:")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("not written: 1 row would not read back")), qPrintable(err));
    QCOMPARE(TestData::readFile(baseFile), baseBytes);
}

void TestChipdbCompare::mergeOfAnUnreadableFileWritesNothing()
{
    const QString baseFile
        = TestData::writeFile(m_dir, QStringLiteral("lone-base.Dat"), encodeDatabase(chips(2)));
    const QString out = m_dir.filePath(QStringLiteral("never.Dat"));
    const Run r
        = chipdb({ QStringLiteral("merge"), baseFile, m_dir.filePath(QStringLiteral("missing.csv")), out });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(QStringLiteral("not written")), r.err.constData());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestChipdbCompare)
#include "tst_chipdb_compare.moc"
