// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what is known of chips: the makers of a JEDEC ID's first byte, the capacity its third
// byte gives, the row whose codes a new chip of a Type takes, and codes unlike all their siblings.
#include "chip_knowledge.h"

#include "chip_format.h"

#include <QtTest>

using namespace ChipFormat;
using namespace ChipKnowledge;

namespace {

// A row written short as "key=value;key=value" over one SPI flash row of Winbond, every cell in
// its form. Keys: type, manuf, name, size, block, hex, algo, delay, extend, eeprom, pages, vcc.
chip_data row(const QString &shortForm)
{
    // Built once, on the first call. A new key needs only an entry here, as the loop below writes
    // every cell through its column number. The JEDEC ID has no key, so each row keeps 0xEF4016.
    static const QHash<QString, int> keys = {
        { "type", ColType },      { "manuf", ColManuf },       { "name", ColName },
        { "size", ColSize },      { "block", ColBlockSize },   { "hex", ColTypeHex },
        { "algo", ColAlgorithm }, { "delay", ColDelay },       { "extend", ColExtend },
        { "eeprom", ColEeprom },  { "pages", ColEepromPages }, { "vcc", ColVcc },
    };
    chip_data c;
    c.chipTypeTxt = QStringLiteral("SPI_FLASH");
    c.chipManuf = QStringLiteral("Winbond");
    c.chipName = QStringLiteral("W25Q32");
    c.chipJedecID = QStringLiteral("0xEF4016");
    c.chipSize = QStringLiteral("4 M");
    c.blockSize = QStringLiteral("256");
    c.chipTypeHex = c.algorithmCode = c.extend = c.eeprom = c.eepromPages = QStringLiteral("0x00");
    c.delay = QStringLiteral("0");
    c.chipVCC = QStringLiteral("3.3 V");
    // An empty short form leaves the plain default row. Blanks are kept as written, so "type=
    // 25_EEPROM" gives a type with a leading blank, which a case further down relies on.
    for (const QString &part : shortForm.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        // A part without "=" gives -1 and one without a key gives 0; both are refused along with
        // an unknown key, so a misspelt table stops at once where assertions are on.
        Q_ASSERT(eq > 0 && keys.contains(part.left(eq)));
        // Everything after the first "=" is the value. "pages=" therefore sets an empty cell,
        // which is not the same as leaving the key out and keeping "0x00".
        c.column(keys.value(part.left(eq))) = part.mid(eq + 1);
    }
    return c;
}

// The place of a short form in the list is the row number that the expected results below refer
// to.
QVector<chip_data> rows(const QStringList &shortForms)
{
    QVector<chip_data> out;
    for (const QString &s : shortForms)
        out.append(row(s));
    return out;
}

} // namespace

// Four of the tests are pairs: the slot ending in _data fills a table and Qt Test runs its partner
// once for each row of it. The test of the maker table stands alone and walks that table itself.
// No state passes from one test to another.
class TestChipKnowledge : public QObject {
    Q_OBJECT

private slots:
    // The lists are compared whole, so the order of the names is fixed here as well as the names
    // themselves.
    void makersOfAnIdsFirstByte_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("makers");
        QTest::newRow("one maker") << "0xEF4018" << QStringList { "Winbond" };
        QTest::newRow("a code bought three times")
            << "0x012018" << QStringList { "AMD", "Spansion", "Cypress", "Infineon" };
        QTest::newRow("DataFlash") << "0x1F2600" << QStringList { "Atmel", "Adesto", "Renesas" };
        QTest::newRow("a code a clone reuses")
            << "0x207018" << QStringList { "ST", "Numonyx", "Micron", "XMC" };
        QTest::newRow("Micron's own code") << "0x2C1400" << QStringList { "Micron" };
        QTest::newRow("a code passed on") << "0x9D6018" << QStringList { "PMC", "ISSI" };
        QTest::newRow("SST") << "0xBF2541" << QStringList { "SST", "Microchip" };
        // This row and the next probe both ends of the code table, where a search that stops one
        // entry early or starts one late would miss.
        QTest::newRow("the highest code") << "0xF83215" << QStringList { "Fidelix" };
        QTest::newRow("the lowest code")
            << "0x010216" << QStringList { "AMD", "Spansion", "Cypress", "Infineon" };
        // Case, blanks between bytes and the 0x prefix make no difference. The first byte is
        // enough to find the makers, as the IDs of one and two bytes show.
        QTest::newRow("typed in lower case with blanks") << "c8 40 16" << QStringList { "GigaDevice" };
        QTest::newRow("without 0x") << "C22017" << QStringList { "Macronix" };
        QTest::newRow("one byte") << "0xEF" << QStringList { "Winbond" };
        QTest::newRow("two bytes") << "0x1C30" << QStringList { "Eon" };
        QTest::newRow("no ID") << "0x000000" << QStringList();
        QTest::newRow("an erased chip") << "0xFFFFFF" << QStringList();
        // In the JEDEC scheme 0x7F says that the maker's code follows in a later bank. The next
        // byte, 0x9D, must not be looked up as if it came first, or this ID would name PMC and
        // ISSI.
        QTest::newRow("a continuation code") << "0x7F9D46" << QStringList();
        QTest::newRow("a code not known here") << "0x5E4016" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("0x alone") << "0x" << QStringList();
        // From here on the text is no ID at all: an ID has one to three whole bytes. A good first
        // byte does not rescue it, so "0xEF401" names nobody although 0xEF is Winbond.
        QTest::newRow("half a byte") << "0xE" << QStringList();
        QTest::newRow("an odd digit count") << "0xEF401" << QStringList();
        QTest::newRow("four bytes") << "0xEF401800" << QStringList();
        QTest::newRow("not hexadecimal") << "0xEG4018" << QStringList();
        // With its blanks taken out this would read EF4018, a good ID. It is refused because each
        // group between blanks must hold whole bytes.
        QTest::newRow("a group of half a byte") << "EF 4 018" << QStringList();
    }
    void makersOfAnIdsFirstByte()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, makers);
        QCOMPARE(makersOfId(id), makers);
        // The lookup by byte must agree with the lookup by text. An ID that yields no bytes has no
        // first byte to look up. "0xEF401800" has to be one of these, since 0xEF by itself would
        // name Winbond and not the empty list expected.
        const QByteArray bytes = jedecBytes(id);
        if (!bytes.isEmpty())
            QCOMPARE(makerNames(quint8(bytes.at(0))), makers);
    }

    // Checks the table against itself, so a code added later is covered without a new case here.
    void everyMakerCodeIsListedOnceInOrder()
    {
        const QVector<MakerCode> &codes = makerCodes();
        // Without this an empty table would pass, as the loop would not run.
        QVERIFY(!codes.isEmpty());
        for (int i = 0; i < codes.size(); ++i) {
            QVERIFY2(!codes.at(i).names.isEmpty(), qPrintable(QString::number(codes.at(i).code, 16)));
            // The strict comparison rules out a code listed twice as well as one out of order.
            if (i > 0)
                QVERIFY(codes.at(i - 1).code < codes.at(i).code);
            // Each code must lead back to its own entry, the first and the last included.
            QCOMPARE(makerNames(codes.at(i).code), codes.at(i).names);
        }
    }

    // Where a size is offered it is two to the power of the third byte, in bytes: 0x18 is 24, and
    // 2^24 bytes are 16 M; 0x10 is 16, and 2^16 bytes are 64 K. The refused rows expect an empty
    // size and a capacity byte that is not compared.
    void capacityFromTheThirdByte_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("capacityByte");
        QTest::newRow("Winbond 128 Mbit") << "0xEF4018" << true << "16 M" << 0x18;
        QTest::newRow("GigaDevice 32 Mbit") << "0xC84016" << true << "4 M" << 0x16;
        QTest::newRow("Macronix 64 Mbit") << "0xC22017" << true << "8 M" << 0x17;
        QTest::newRow("Eon 16 Mbit") << "0x1C3015" << true << "2 M" << 0x15;
        QTest::newRow("Micron 256 Mbit") << "0x20BA19" << true << "32 M" << 0x19;
        QTest::newRow("Macronix 512 Kbit") << "0xC22010" << true << "64 K" << 0x10;
        QTest::newRow("typed") << "ef 40 17" << true << "8 M" << 0x17;
        // Read as a power of two, 0x20 would mean 2^32 bytes, which does not even fit the quint32
        // that takes the result.
        QTest::newRow("Winbond 512 Mbit counts otherwise") << "0xEF4020" << false << "" << 0;
        QTest::newRow("Macronix 512 Mbit counts otherwise") << "0xC2201A" << false << "" << 0;
        // One below 0x10, the smallest byte accepted above. The maker is the same as in the first
        // row, so only the third byte can cause the refusal.
        QTest::newRow("below the range") << "0xEF400F" << false << "" << 0;
        QTest::newRow("Atmel DataFlash") << "0x1F2600" << false << "" << 0;
        // The third byte, 0x18, gives 16 M for Winbond. Here it gives nothing, so the maker's byte
        // decides whether the third one may be read as a size.
        QTest::newRow("Atmel with a power-of-two byte") << "0x1F4018" << false << "" << 0;
        QTest::newRow("SST") << "0xBF2541" << false << "" << 0;
        QTest::newRow("older Spansion") << "0x010216" << false << "" << 0;
        QTest::newRow("a code not known here") << "0x5E4016" << false << "" << 0;
        // Makers can be told from one byte, but a capacity needs all three.
        QTest::newRow("two bytes") << "0xEF40" << false << "" << 0;
        QTest::newRow("one byte") << "0xEF" << false << "" << 0;
        QTest::newRow("no ID") << "0x000000" << false << "" << 0;
    }
    void capacityFromTheThirdByte()
    {
        QFETCH(QString, id);
        QFETCH(bool, offered);
        QFETCH(QString, size);
        QFETCH(int, capacityByte);
        // Starts at a value that is neither zero nor an expected size, so the check for zero below
        // shows that a refusal really writes 0 and does not just leave the variable alone.
        quint32 bytes = 12345;
        quint8 byte = 0;
        QCOMPARE(capacityFromId(id, &bytes, &byte), offered);
        // A null QString compares equal to the empty text in the table, so refused rows pass here
        // without a conversion of 0.
        QCOMPARE(offered ? sizeConvert(bytes) : QString(), size);
        QCOMPARE(bytes == 0, !offered);
        // The column holds an int and QCOMPARE wants the same type on both sides.
        if (offered)
            QCOMPARE(int(byte), capacityByte);
    }

    // In "except", -1 leaves no row out; in "row", -1 means that none was found. "typeRows" counts
    // the rows of the type without the one left out, and "shared" tells whether these all hold the
    // same codes.
    void theRowWhoseCodesANewChipTakes_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("except");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("typeRows");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("sameManufacturer");
        // Row 0 is of another type on purpose: the 24_EEPROM rows are 1 to 4, so a result counted
        // among the rows of the type alone would be off by one. Each of them has its own hex,
        // which keeps "shared" false.
        const QStringList eeproms {
            "type=SPI_FLASH",
            "type=24_EEPROM;manuf=Atmel;name=AT24C02;size=256 B;hex=0x01",
            "type=24_EEPROM;manuf=Microchip;name=24LC256;size=32 K;hex=0x02",
            "type=24_EEPROM;manuf=Atmel;name=AT24C512;size=64 K;hex=0x03",
            "type=24_EEPROM;manuf=ST;name=M24M01;size=128 K;hex=0x04",
        };
        // Microchip's 32 K is nearer to 40 K, by a factor of 1.25, but Atmel's 64 K at 1.6 wins
        // because the maker is matched first.
        QTest::newRow("the same maker before a nearer size") << eeproms << "24_EEPROM"
                                                             << "Atmel"
                                                             << "40 K" << -1 << 3 << 4 << false << true;
        // Row 1 has exactly 256 B and comes earlier, yet the only Microchip row is taken, 128
        // times the size.
        QTest::newRow("the same maker though farther and later") << eeproms << "24_EEPROM"
                                                                 << "Microchip"
                                                                 << "256 B" << -1 << 2 << 4 << false << true;
        QTest::newRow("the nearest size of the same maker") << eeproms << "24_EEPROM"
                                                            << "Atmel"
                                                            << "1 K" << -1 << 1 << 4 << false << true;
        QTest::newRow("no row of the maker: the nearest size") << eeproms << "24_EEPROM"
                                                               << "Catalyst"
                                                               << "112 K" << -1 << 4 << 4 << false << false;
        // 48 K lies 16 K from both 32 K and 64 K, so by difference the earlier row 2 would win. As
        // factors they are 1.5 and 1.33, which makes row 3 the nearer.
        QTest::newRow("the nearest size as a factor") << eeproms << "24_EEPROM"
                                                      << "Catalyst"
                                                      << "48 K" << -1 << 3 << 4 << false << false;
        QTest::newRow("a tie goes to the earlier row")
            << QStringList { "type=93_EEPROM;size=128 B;hex=0x05", "type=93_EEPROM;size=512 B;hex=0x06" }
            << "93_EEPROM"
            << "Winbond"
            << "256 B" << -1 << 0 << 2 << false << true;
        // No factor can be formed with zero, so this pair needs a rule of its own. Treating 0 B as
        // no size would give row 0, the first of the maker.
        QTest::newRow("a size of nothing is nearest to nothing")
            << QStringList { "type=93_EEPROM;size=128 B;hex=0x05", "type=93_EEPROM;size=0 B;hex=0x06" }
            << "93_EEPROM"
            << "Winbond"
            << "0 B" << -1 << 1 << 2 << false << true;
        // Had the maker not matched, the exact 128 K of row 4 would have been taken.
        QTest::newRow("maker without regard to case and blanks") << eeproms << "24_EEPROM"
                                                                 << " microchip "
                                                                 << "128 K" << -1 << 2 << 4 << false << true;
        QTest::newRow("no size: the first row of the maker") << eeproms << "24_EEPROM"
                                                             << "ST"
                                                             << "" << -1 << 4 << 4 << false << true;
        // A size that cannot be read counts as no size, and an empty maker matches no row.
        QTest::newRow("no size, no maker: the first row of the type")
            << eeproms << "24_EEPROM"
            << ""
            << "big" << -1 << 1 << 4 << false << false;
        // Row 3, only a factor of 2 away, is left out. Atmel's other row follows although it is
        // 128 times smaller, and the count drops to 3.
        QTest::newRow("a row left out") << eeproms << "24_EEPROM"
                                        << "Atmel"
                                        << "32 K" << 3 << 1 << 3 << false << true;
        QTest::newRow("no row of the type") << eeproms << "93_EEPROM"
                                            << "Atmel"
                                            << "1 K" << -1 << -1 << 0 << false << false;
        QTest::newRow("no type") << eeproms << ""
                                 << "Atmel"
                                 << "1 K" << -1 << -1 << 0 << false << false;
        // The 0x07 of the SPI_FLASH row between them does not count, so the two rows still share
        // their codes. A row is chosen all the same, here by its exact size.
        QTest::newRow("every row holds the same codes")
            << QStringList { "type=93_EEPROM;size=128 B;hex=0x05", "type=SPI_FLASH;hex=0x07",
                             "type=93_EEPROM;size=512 B;hex=0x05;name=93C66" }
            << "93_EEPROM"
            << "Winbond"
            << "512 B" << -1 << 2 << 2 << true << true;
        // Both rows have the default size of 4 M, so the tie goes to row 0. The hex agrees, but
        // VCC is a code too and one difference is enough.
        QTest::newRow("rows that differ in one code share nothing")
            << QStringList { "type=93_EEPROM;hex=0x05", "type=93_EEPROM;hex=0x05;vcc=5.0 V;name=93C66" }
            << "93_EEPROM"
            << "Winbond"
            << "4 M" << -1 << 0 << 2 << false << true;
        QTest::newRow("a Block size of its own is no code")
            << QStringList { "type=93_EEPROM;block=8", "type=93_EEPROM;block=16;name=93C66" } << "93_EEPROM"
            << ""
            << "" << -1 << 0 << 2 << true << false;
    }
    void theRowWhoseCodesANewChipTakes()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, type);
        QFETCH(QString, manufacturer);
        QFETCH(QString, size);
        QFETCH(int, except);
        const QVector<chip_data> t = rows(table);
        // codeSource sees the table only as a row count and a function that reads a cell. The
        // lambda holds t by reference, so t has to outlive the call.
        const CodeSource source = codeSource(
            t.size(), [&t](int r, int c) { return t.at(r).column(c); }, type, manufacturer, size, except);
        // QTEST compares with the data column of the given name, which is why the four results are
        // not fetched above.
        QTEST(source.row, "row");
        QTEST(source.typeRows, "typeRows");
        QTEST(source.shared, "shared");
        QTEST(source.sameManufacturer, "sameManufacturer");
    }

    // Each hint is written "row: column: type shared", where the last part is the code that the
    // other rows agree on and not the one found in the row.
    void codesUnlikeAllTheirSiblings_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("hints");
        QTest::newRow("one row unlike three")
            << QStringList { "type=24_EEPROM;hex=0x01", "type=24_EEPROM;hex=0x01", "type=24_EEPROM",
                             "type=24_EEPROM;hex=0x01" }
            << QStringList { "2: Type HEX: 24_EEPROM 0x01" };
        // At least three other rows must agree before one counts as unlike them.
        QTest::newRow("only two others")
            << QStringList { "type=24_EEPROM;hex=0x01", "type=24_EEPROM", "type=24_EEPROM;hex=0x01" }
            << QStringList();
        QTest::newRow("the others do not agree")
            << QStringList { "type=24_EEPROM;hex=0x01", "type=24_EEPROM;hex=0x02", "type=24_EEPROM",
                             "type=24_EEPROM;hex=0x01" }
            << QStringList();
        // Seen from row 1, the others include row 2 with the same 0x00, so they are not of one
        // mind, and the same holds from row 2.
        QTest::newRow("two rows alike against three")
            << QStringList { "type=24_EEPROM;hex=0x01", "type=24_EEPROM", "type=24_EEPROM",
                             "type=24_EEPROM;hex=0x01", "type=24_EEPROM;hex=0x01" }
            << QStringList();
        QTest::newRow("rows of another type are no siblings")
            << QStringList { "type=24_EEPROM;hex=0x01", "type=24_EEPROM;hex=0x01", "type=SPI_FLASH",
                             "type=SPI_FLASH",          "type=24_EEPROM",          "type=SPI_FLASH" }
            << QStringList();
        // Row 7 is measured against rows 0, 1, 4 and 8, and row 6 against 2, 3 and 5. The hints
        // come by row and then by column, so row 7 gives its hex before its algorithm.
        QTest::newRow("each type on its own") << QStringList { "type=24_EEPROM;hex=0x01",
                                                               "type=24_EEPROM;hex=0x01",
                                                               "type=SPI_FLASH",
                                                               "type=SPI_FLASH",
                                                               "type=24_EEPROM;hex=0x01",
                                                               "type=SPI_FLASH",
                                                               "type=SPI_FLASH;vcc=1.8 V",
                                                               "type=24_EEPROM;algo=0x09",
                                                               "type=24_EEPROM;hex=0x01" }
                                              << QStringList { "6: VCC: SPI_FLASH 3.3 V",
                                                               "7: Type HEX: 24_EEPROM 0x01",
                                                               "7: Algorithm: 24_EEPROM 0x00" };
        QTest::newRow("every code column")
            << QStringList { "type=95_EEPROM", "type=95_EEPROM", "type=95_EEPROM",
                             "type=95_EEPROM;hex=0x01;algo=0x02;delay=5;extend=0x03;eeprom=0x04;pages=0x05;"
                             "vcc=5.0 V" }
            << QStringList { "3: Type HEX: 95_EEPROM 0x00", "3: Algorithm: 95_EEPROM 0x00",
                             "3: Delay: 95_EEPROM 0",       "3: Extend: 95_EEPROM 0x00",
                             "3: EEPROM: 95_EEPROM 0x00",   "3: EEPROM pages: 95_EEPROM 0x00",
                             "3: VCC: 95_EEPROM 3.3 V" };
        QTest::newRow("no other column")
            << QStringList { "type=95_EEPROM", "type=95_EEPROM", "type=95_EEPROM",
                             "type=95_EEPROM;manuf=ST;name=M95;size=1 K;block=16" }
            << QStringList();
        // Only with the blanks taken off do rows 0 to 2 form the three siblings that a hint needs.
        QTest::newRow("blanks around a type do not count")
            << QStringList { "type=25_EEPROM", "type= 25_EEPROM", "type=25_EEPROM ",
                             "type=25_EEPROM;delay=9" }
            << QStringList { "3: Delay: 25_EEPROM 0" };
        // Three rows agree against one here, but an empty type forms no group.
        QTest::newRow("rows of no type are no siblings")
            << QStringList { "type=", "type=", "type=", "type=;hex=0x01" } << QStringList();
        // An empty cell is compared like any other value and is not skipped.
        QTest::newRow("an empty code unlike three")
            << QStringList { "type=93_EEPROM", "type=93_EEPROM;pages=", "type=93_EEPROM", "type=93_EEPROM" }
            << QStringList { "1: EEPROM pages: 93_EEPROM 0x00" };
    }
    void codesUnlikeAllTheirSiblings()
    {
        QFETCH(QStringList, table);
        QStringList found;
        // The three texts go in with one call, so a percent sign in one of them could not be taken
        // for a place to fill.
        for (const Hint &h : siblingHints(rows(table)))
            found << QStringLiteral("%1: %2: %3 %4").arg(h.row).arg(columnName(h.column), h.type, h.shared);
        QTEST(found, "hints");
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc file is included after it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChipKnowledge)
#include "tst_chip_knowledge.moc"
