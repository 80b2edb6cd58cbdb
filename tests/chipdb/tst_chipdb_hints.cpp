// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb check --hints: codes unlike those of every other row of their Type are listed as hints,
// in a database as in a CSV file, and never change the exit status; to-dat writes such a list.
#include "chip_format.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ChipFormat;
using namespace ProcessHelper;

namespace {

// Four 24_EEPROM rows: three of Type HEX 0x01 and, at row 3, one of 0x00; an SPI flash row first.
QVector<chip_data> eeproms()
{
    QVector<chip_data> rows { TestData::chip(QStringLiteral("W25Q32")) };
    for (const char *name : { "AT24C02", "AT24C04", "AT24C08", "AT24C16" }) {
        chip_data c = TestData::chip(QStringLiteral("24_EEPROM/") + QLatin1String(name));
        c.chipManuf = QStringLiteral("Atmel");
        c.chipJedecID = QStringLiteral("0x000000");
        c.chipTypeHex = QStringLiteral("0x01");
        rows.append(c);
    }
    rows[4].chipTypeHex = QStringLiteral("0x00");
    return rows;
}

} // namespace

class TestChipdbHints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(chipdbPath()).isExecutable(), qPrintable(chipdbPath()));
        QVERIFY(m_dir.isValid());
    }

    void checkListsHintsWithoutChangingTheStatus_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<bool>("problem");
        QTest::newRow("database") << false << false;
        QTest::newRow("csv") << true << false;
        QTest::newRow("database with a problem") << false << true;
        QTest::newRow("csv with a problem") << true << true;
    }
    void checkListsHintsWithoutChangingTheStatus()
    {
        QFETCH(bool, csv);
        QFETCH(bool, problem);
        QVector<chip_data> rows = eeproms();
        if (problem)
            rows[0].chipManuf.clear();
        const QString in = csv ? write(QStringLiteral("hints.csv"), TestData::csvBytes(rows))
                               : write(QStringLiteral("hints.Dat"), encodeDatabase(rows));
        // Named at the row of a database, and at the line of a CSV file, after its header line.
        const int first = csv ? 2 : 0;
        const QString hint
            = in + QStringLiteral(":%1: hint: Type HEX: every other 24_EEPROM row has 0x01\n").arg(4 + first);
        const QString problemLine
            = in + QStringLiteral(":%1: Manufacture \"\": a name, not an empty text\n").arg(first);
        const QString clean = in + QStringLiteral(": 5 rows, no problems\n");

        const Run plain = chipdb({ QStringLiteral("check"), in });
        QVERIFY(plain.finished);
        QCOMPARE(plain.status, problem ? 1 : 0);
        QCOMPARE(QString::fromUtf8(plain.out), problem ? problemLine : clean);

        const Run hints = chipdb({ QStringLiteral("check"), in, QStringLiteral("--hints") });
        QVERIFY(hints.finished);
        QCOMPARE(hints.status, plain.status);
        QCOMPARE(hints.err, QByteArray());
        QCOMPARE(QString::fromUtf8(hints.out), (problem ? problemLine : clean) + hint);
    }

    void aFileWithHintsIsWritten()
    {
        const QString in = write(QStringLiteral("in.csv"), TestData::csvBytes(eeproms()));
        const QString out = m_dir.filePath(QStringLiteral("out.Dat"));
        const Run r = chipdb({ QStringLiteral("to-dat"), in, out });
        QVERIFY(r.finished);
        QCOMPARE(r.status, 0);
        QCOMPARE(decodeDatabase(TestData::readFile(out)), eeproms());
    }

    void hintsIsAnOptionOfCheckOnly()
    {
        const QString in = write(QStringLiteral("only.Dat"), encodeDatabase(eeproms()));
        const Run r = chipdb({ QStringLiteral("to-csv"), in, QStringLiteral("--hints") });
        QVERIFY(r.finished);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("--hints"), r.err.constData());
    }

private:
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return TestData::writeFile(m_dir, name, bytes);
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestChipdbHints)
#include "tst_chipdb_hints.moc"
