#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write the sample chip database: chips.Dat (binary) and chips.csv (text).

Both files are written next to this script. Standard library only.

The .Dat file is a sequence of 68-byte little-endian records, one per chip,
followed by one record of 68 zero bytes:

  0..47  "TYPE,MANUFACTURER,NAME", zero padded
  48     JEDEC size code (last ID byte)
  49     JEDEC chip ID (middle byte)
  50     JEDEC manufacturer code (first byte)
  51     0
  52..55 capacity in bytes
  56..57 block size
  58     type code
  59     algorithm code
  60..61 delay (ms)
  62     extend code
  63     0
  64     EEPROM code
  65     0
  66     EEPROM pages code
  67     VCC code (0 = 3.3 V, 1 = 1.8 V, 2 = 5.0 V)

The CSV file is UTF-8 with LF line ends, a fixed header line and one line of
13 ";"-separated texts per chip, in the text forms the editor shows.

Chip facts (JEDEC IDs, capacities, page sizes, write-cycle times) are taken
from the public datasheets of the parts.
"""

import os
import struct
import sys

RECORD_SIZE = 68
TEXT_AREA = 48

CSV_HEADER = ("Type;Manufacture;IC Name;JEDEC ID;SIZE;Block size;Type HEX;"
              "Algorithm;Delay;Extend;EEPROM;EEPROM pages;VCC")

VCC_CODES = {"3.3 V": 0, "1.8 V": 1, "5.0 V": 2}

KIB = 1024
MIB = 1024 * 1024

# Type code (byte 58) per chip type.
TYPE_CODE = {
    "SPI_FLASH": 0x00,
    "24_EEPROM": 0x01,
    "25_EEPROM": 0x02,
    "93_EEPROM": 0x03,
    "95_EEPROM": 0x04,
}

# Algorithm codes (byte 59), one per programming family.
ALG_SPI_NOR_3B = 0x00   # SPI NOR flash, 3-byte addresses
ALG_SPI_NOR_4B = 0x01   # SPI NOR flash, 4-byte addresses (above 16 MiB)
ALG_DATAFLASH = 0x02    # Atmel/Adesto DataFlash, 264-byte pages
ALG_I2C_24 = 0x03       # I2C EEPROM, 24xx
ALG_SPI_25 = 0x04       # SPI EEPROM, 25xx
ALG_MICROWIRE_93 = 0x05 # Microwire EEPROM, 93xx
ALG_SPI_95 = 0x06       # ST SPI EEPROM, M95xxx

# EEPROM code (byte 64): 0 for flash, 1 for EEPROMs.
# EEPROM pages code (byte 66), by memory address width:
#   0x00 flash (not an EEPROM), 0x01 one address byte (up to 8 bits,
#   plus block bits where the part has them), 0x02 two address bytes
#   (9 to 16 bits), 0x04 three address bytes (17 to 24 bits).
PAGES_NONE = 0x00
PAGES_ADDR8 = 0x01
PAGES_ADDR16 = 0x02
PAGES_ADDR24 = 0x04


def flash(manuf, name, jedec, size, block=256, alg=ALG_SPI_NOR_3B, vcc="3.3 V"):
    return dict(type="SPI_FLASH", manuf=manuf, name=name, jedec=jedec,
                size=size, block=block, alg=alg, delay=0, extend=0x00,
                eeprom=0x00, pages=PAGES_NONE, vcc=vcc)


def eeprom(ctype, manuf, name, size, page, alg, delay, pages, vcc):
    return dict(type=ctype, manuf=manuf, name=name, jedec=0x000000,
                size=size, block=page, alg=alg, delay=delay, extend=0x00,
                eeprom=0x01, pages=pages, vcc=vcc)


CHIPS = [
    # --- SPI NOR flash: 256-byte program page, 3.3 V unless noted ---
    flash("Winbond", "W25Q80", 0xEF4014, 1 * MIB),
    flash("Winbond", "W25Q16", 0xEF4015, 2 * MIB),
    flash("Winbond", "W25Q32", 0xEF4016, 4 * MIB),
    flash("Winbond", "W25Q64FV,W25Q64JV", 0xEF4017, 8 * MIB),
    flash("Winbond", "W25Q128", 0xEF4018, 16 * MIB),
    flash("Winbond", "W25Q256", 0xEF4019, 32 * MIB, alg=ALG_SPI_NOR_4B),
    flash("Winbond", "W25Q64FW", 0xEF6017, 8 * MIB, vcc="1.8 V"),
    flash("Macronix", "MX25L6405", 0xC22017, 8 * MIB),
    flash("Macronix", "MX25L12835", 0xC22018, 16 * MIB),
    flash("GigaDevice", "GD25Q64", 0xC84017, 8 * MIB),
    flash("Spansion", "S25FL064", 0x010216, 8 * MIB),
    flash("Micron", "N25Q128", 0x20BA18, 16 * MIB),
    flash("ISSI", "IS25LP128", 0x9D6018, 16 * MIB),
    # DataFlash: 2048 pages of 264 bytes = 540672 bytes = 528 KiB.
    flash("Atmel", "AT45DB041", 0x1F2400, 2048 * 264, block=264,
          alg=ALG_DATAFLASH),

    # --- I2C EEPROMs (no JEDEC ID): page write size, write-cycle time ---
    eeprom("24_EEPROM", "Atmel", "AT24C01A", 128, 8, ALG_I2C_24, 5,
           PAGES_ADDR8, "5.0 V"),
    eeprom("24_EEPROM", "Atmel", "AT24C02", 256, 8, ALG_I2C_24, 5,
           PAGES_ADDR8, "5.0 V"),
    eeprom("24_EEPROM", "Atmel", "AT24C04", 512, 16, ALG_I2C_24, 5,
           PAGES_ADDR8, "5.0 V"),
    eeprom("24_EEPROM", "Atmel", "AT24C16", 2 * KIB, 16, ALG_I2C_24, 5,
           PAGES_ADDR8, "5.0 V"),
    eeprom("24_EEPROM", "Atmel", "AT24C64", 8 * KIB, 32, ALG_I2C_24, 10,
           PAGES_ADDR16, "5.0 V"),
    eeprom("24_EEPROM", "Atmel", "AT24C512", 64 * KIB, 128, ALG_I2C_24, 5,
           PAGES_ADDR16, "5.0 V"),

    # --- SPI EEPROMs, Microchip 25LC ---
    eeprom("25_EEPROM", "Microchip", "25LC010A", 128, 16, ALG_SPI_25, 5,
           PAGES_ADDR8, "5.0 V"),
    eeprom("25_EEPROM", "Microchip", "25LC640", 8 * KIB, 32, ALG_SPI_25, 5,
           PAGES_ADDR16, "5.0 V"),
    eeprom("25_EEPROM", "Microchip", "25LC256", 32 * KIB, 64, ALG_SPI_25, 5,
           PAGES_ADDR16, "5.0 V"),
    eeprom("25_EEPROM", "Microchip", "25LC1024", 128 * KIB, 256, ALG_SPI_25, 6,
           PAGES_ADDR24, "5.0 V"),

    # --- Microwire EEPROMs: word writes, no page buffer (block size 0) ---
    eeprom("93_EEPROM", "Atmel", "AT93C46", 128, 0, ALG_MICROWIRE_93, 10,
           PAGES_ADDR8, "5.0 V"),
    eeprom("93_EEPROM", "Atmel", "AT93C56", 256, 0, ALG_MICROWIRE_93, 10,
           PAGES_ADDR16, "5.0 V"),
    eeprom("93_EEPROM", "Atmel", "AT93C66", 512, 0, ALG_MICROWIRE_93, 10,
           PAGES_ADDR16, "5.0 V"),

    # --- ST SPI EEPROMs ---
    eeprom("95_EEPROM", "STMicroelectronics", "M95010", 128, 16, ALG_SPI_95, 5,
           PAGES_ADDR8, "3.3 V"),
    eeprom("95_EEPROM", "STMicroelectronics", "M95080", 1 * KIB, 32,
           ALG_SPI_95, 5, PAGES_ADDR16, "3.3 V"),
    eeprom("95_EEPROM", "STMicroelectronics", "M95256", 32 * KIB, 64,
           ALG_SPI_95, 5, PAGES_ADDR16, "3.3 V"),
]


def size_text(n):
    """Capacity text as the editor shows it (integer division)."""
    if n <= 1023:
        return "%d B" % n
    if n <= 1048575:
        return "%d K" % (n // 1024)
    return "%d M" % (n // 1048576)


def size_from_text(t):
    """Capacity in bytes that the editor writes for a size text."""
    mult = {"B": 1, "K": 1024, "M": 1048576}[t[-1]]
    return (int(t[:-2]) * mult) & 0xFFFFFFFF


def byte_text(b):
    return "0x%02X" % b


def check(chip):
    """Refuse any entry that would not survive the editor unchanged."""
    name = "%s %s" % (chip["manuf"], chip["name"])
    ctype, manuf = chip["type"], chip["manuf"]
    if ctype not in TYPE_CODE:
        raise ValueError("%s: unknown type %r" % (name, ctype))
    if len(manuf.encode("utf-8")) > 32 or "," in manuf:
        raise ValueError("%s: bad manufacturer text" % name)
    joined = ",".join((ctype, manuf, chip["name"])).encode("utf-8")
    if len(joined) > TEXT_AREA - 1:
        raise ValueError("%s: joined text is %d bytes" % (name, len(joined)))
    for text in (ctype, manuf, chip["name"]):
        if any(c in text for c in ';"\r\n\0'):
            raise ValueError("%s: text %r needs quoting" % (name, text))
    if size_from_text(size_text(chip["size"])) != chip["size"]:
        raise ValueError("%s: capacity %d does not round-trip"
                         % (name, chip["size"]))
    if not 0 <= chip["jedec"] <= 0xFFFFFF:
        raise ValueError("%s: bad JEDEC ID" % name)
    for key in ("block", "delay"):
        if not 0 <= chip[key] <= 0xFFFF:
            raise ValueError("%s: bad %s" % (name, key))
    for key in ("alg", "extend", "eeprom", "pages"):
        if not 0 <= chip[key] <= 0xFF:
            raise ValueError("%s: bad %s" % (name, key))
    if chip["vcc"] not in VCC_CODES:
        raise ValueError("%s: bad VCC %r" % (name, chip["vcc"]))


def record(chip):
    text = ",".join((chip["type"], chip["manuf"], chip["name"])).encode("utf-8")
    jedec = chip["jedec"]
    rec = struct.pack(
        "<48sBBBBIHBBHBBBBBB",
        text,                       # 0..47, zero padded by struct
        jedec & 0xFF,               # 48 size code
        (jedec >> 8) & 0xFF,        # 49 chip ID
        (jedec >> 16) & 0xFF,       # 50 manufacturer code
        0,                          # 51
        chip["size"],               # 52..55
        chip["block"],              # 56..57
        TYPE_CODE[chip["type"]],    # 58
        chip["alg"],                # 59
        chip["delay"],              # 60..61
        chip["extend"],             # 62
        0,                          # 63
        chip["eeprom"],             # 64
        0,                          # 65
        chip["pages"],              # 66
        VCC_CODES[chip["vcc"]],     # 67
    )
    assert len(rec) == RECORD_SIZE
    return rec


def csv_line(chip):
    fields = [
        chip["type"],
        chip["manuf"],
        chip["name"],
        "0x%06X" % chip["jedec"],
        size_text(chip["size"]),
        "%d" % chip["block"],
        byte_text(TYPE_CODE[chip["type"]]),
        byte_text(chip["alg"]),
        "%d" % chip["delay"],
        byte_text(chip["extend"]),
        byte_text(chip["eeprom"]),
        byte_text(chip["pages"]),
        chip["vcc"],
    ]
    return ";".join(fields)


def main():
    out_dir = os.path.dirname(os.path.abspath(__file__))
    for chip in CHIPS:
        check(chip)

    image = b"".join(record(c) for c in CHIPS) + bytes(RECORD_SIZE)
    with open(os.path.join(out_dir, "chips.Dat"), "wb") as f:
        f.write(image)

    lines = [CSV_HEADER] + [csv_line(c) for c in CHIPS]
    with open(os.path.join(out_dir, "chips.csv"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    print("wrote %d chips: chips.Dat (%d bytes), chips.csv (%d lines)"
          % (len(CHIPS), len(image), len(lines)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
