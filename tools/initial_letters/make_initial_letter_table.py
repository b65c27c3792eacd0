#!/usr/bin/env python3
"""Writes the initial-letter table of the CJK characters U+4E00..U+9FA5 as a C++ source file.

Run by hand when the table is to be made again (the build never runs it):

    apt-get install unicode-data
    tools/initial_letters/make_initial_letter_table.py \
        /usr/share/unicode/Unihan_Readings.txt.bz2 > tools/initial_letters/hanzi_initial_letter_table.cpp

Each character's letter is the initial of its first kMandarin reading, with the tone marks
stripped. Pinyin never begins a syllable with i, u or ü (it writes y, w and yu), so the letters
are a..z without i, u and v; the script stops if the data says otherwise.

A few characters (measure-unit ligatures and Japanese-made characters) have no Mandarin reading.
They take the first letter of their first kCantonese (Jyutping) reading, whose initials match the
Mandarin ones for these characters; a character with neither takes the letter of the code point
before it, so that it files next to its neighbour.
"""
import bz2
import sys
import unicodedata

FIRST, LAST = 0x4E00, 0x9FA5
PER_LINE = 64


def initial(reading):
    """The first letter of a reading without diacritics, lower case, or None."""
    for ch in unicodedata.normalize("NFD", reading):
        if "a" <= ch.lower() <= "z":
            return ch.lower()
    return None


def read_readings(path):
    opener = bz2.open if path.endswith(".bz2") else open
    mandarin, cantonese = {}, {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            cp = int(code[2:], 16)
            if not FIRST <= cp <= LAST:
                continue
            if field == "kMandarin":
                mandarin[cp] = value.split()[0]
            elif field == "kCantonese":
                cantonese[cp] = value.split()[0]
    return mandarin, cantonese


def build(mandarin, cantonese):
    letters, fallbacks = [], []
    for cp in range(FIRST, LAST + 1):
        letter = initial(mandarin[cp]) if cp in mandarin else None
        if letter is None:
            letter = initial(cantonese.get(cp, ""))
            if letter is None or letter in "iuv":
                letter = letters[-1] if letters else "a"
            fallbacks.append("U+%04X %s" % (cp, letter))
        elif letter in "iuv":
            sys.exit("U+%04X reads %s: a Mandarin initial of i, u or v" % (cp, mandarin[cp]))
        letters.append(letter)
    return "".join(letters), fallbacks


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_initial_letter_table.py Unihan_Readings.txt[.bz2]")
    table, fallbacks = build(*read_readings(sys.argv[1]))
    assert len(table) == LAST - FIRST + 1
    out = sys.stdout
    out.write("// Initial letters of the Mandarin readings of U+4E00..U+9FA5, one per code point.\n")
    out.write("// Written by make_initial_letter_table.py from the Unihan readings; do not edit.\n")
    out.write("// Without a Mandarin reading: %s.\n" % ", ".join(fallbacks))
    out.write('#include "ui/hanzi_initial_letter.h"\n\n')
    out.write("const char kHanziInitialLetters[kHanziInitialLetterCount + 1] =\n")
    for i in range(0, len(table), PER_LINE):
        end = ";" if i + PER_LINE >= len(table) else ""
        out.write('    /* %04X */ "%s"%s\n' % (FIRST + i, table[i:i + PER_LINE], end))


if __name__ == "__main__":
    main()
