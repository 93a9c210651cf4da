#!/usr/bin/env python3
"""Writes src/text/code_table_pages.cpp: the upper halves (80..FF) of the
character code tables that ESC t selects, decoded by Python's codecs.

Run from the repository root: python3 tools/make_code_tables.py [OUTPUT]
(OUTPUT, src/text/code_table_pages.cpp by default, names another file, as
the test that makes the tables again and compares them does).
The tests hold every table against the C library's iconv, byte by byte."""

import codecs
import sys

# ESC t number, the name printers print on their self-test, and the codec
# that holds the table (None: the table is named but not drawn).
TABLES = [
    (0, "PC437 (USA, Standard Europe)", "cp437"),
    (1, "Katakana", "katakana"),
    (2, "PC850 (Multilingual)", "cp850"),
    (3, "PC860 (Portuguese)", "cp860"),
    (4, "PC863 (Canadian-French)", "cp863"),
    (5, "PC865 (Nordic)", "cp865"),
    (6, "Hiragana", None),
    (7, "One-pass Kanji", None),
    (8, "One-pass Kanji", None),
    (11, "PC851 (Greek)", None),
    (12, "PC853 (Turkish)", None),
    (13, "PC857 (Turkish)", "cp857"),
    (14, "PC737 (Greek)", "cp737"),
    (15, "ISO8859-7 (Greek)", "iso8859_7"),
    (16, "WPC1252", "cp1252"),
    (17, "PC866 (Cyrillic #2)", "cp866"),
    (18, "PC852 (Latin 2)", "cp852"),
    (19, "PC858 (Euro)", "cp858"),
    (20, "Thai character code 42", None),
    (21, "Thai character code 11", None),
    (22, "Thai character code 13", None),
    (23, "Thai character code 14", None),
    (24, "Thai character code 16", None),
    (25, "Thai character code 17", None),
    (26, "Thai character code 18", None),
    (30, "TCVN-3 (Vietnamese)", None),
    (31, "TCVN-3 (Vietnamese)", None),
    (32, "PC720 (Arabic)", "cp720"),
    (33, "WPC775 (Baltic Rim)", "cp775"),
    (34, "PC855 (Cyrillic)", "cp855"),
    (35, "PC861 (Icelandic)", "cp861"),
    (36, "PC862 (Hebrew)", "cp862"),
    (37, "PC864 (Arabic)", "cp864"),
    (38, "PC869 (Greek)", "cp869"),
    (39, "ISO8859-2 (Latin 2)", "iso8859_2"),
    (40, "ISO8859-15 (Latin 9)", "iso8859_15"),
    (41, "PC1098 (Farsi)", None),
    (42, "PC1118 (Lithuanian)", None),
    (43, "PC1119 (Lithuanian)", None),
    (44, "PC1125 (Ukrainian)", "cp1125"),
    (45, "WPC1250 (Latin 2)", "cp1250"),
    (46, "WPC1251 (Cyrillic)", "cp1251"),
    (47, "WPC1253 (Greek)", "cp1253"),
    (48, "WPC1254 (Turkish)", "cp1254"),
    (49, "WPC1255 (Hebrew)", "cp1255"),
    (50, "WPC1256 (Arabic)", "cp1256"),
    (51, "WPC1257 (Baltic Rim)", "cp1257"),
    (52, "WPC1258 (Vietnamese)", "cp1258"),
    (53, "KZ-1048 (Kazakhstan)", "kz1048"),
    (66, "Devanagari", None),
    (67, "Bengali", None),
    (68, "Tamil", None),
    (69, "Telugu", None),
    (70, "Assamese", None),
    (71, "Oriya", None),
    (72, "Kannada", None),
    (73, "Malayalam", None),
    (74, "Gujarati", None),
    (75, "Punjabi", None),
    (82, "Marathi", None),
    (254, "Page 254 (user-defined)", None),
    (255, "Page 255 (user-defined)", None),
]

SPACE = 0x20

# IBM's 1998 revision of code page 857 put the euro sign in its one hole, D5,
# as code page 858 did in 850; receipt encoders send the euro of Turkish and
# Western receipts there. The codecs still have the page before it.
REVISIONS = {("cp857", 0xD5): "\u20ac"}


def upper_half(codec):
    out = []
    for byte in range(0x80, 0x100):
        if codec == "katakana":
            # JIS X 0201: half-width katakana at A1..DF; the printer's
            # graphics around them have no standard table, so they stay blank.
            text = bytes([byte]).decode("shift_jis") if 0xA1 <= byte <= 0xDF else " "
        elif (codec, byte) in REVISIONS:
            text = REVISIONS[(codec, byte)]
        else:
            try:
                text = bytes([byte]).decode(codec)
            except UnicodeDecodeError:
                text = " "  # a hole in the code page prints nothing
        assert len(text) == 1 and ord(text) < 0x10000, (codec, byte)
        out.append(ord(text))
    return out


def identifier(codec):
    return "k" + codec.replace("_", "").capitalize()


def main():
    lines = [
        "// SPDX-License-Identifier: Apache-2.0",
        "// Written by tools/make_code_tables.py from Python's codecs; do not edit.",
        "// The upper halves (80..FF) of the code tables ESC t selects.",
        "",
        '#include "text/code_tables.h"',
        "",
        "#include <array>",
        "",
        "namespace receiptnet::code_tables {",
        "namespace {",
        "",
    ]
    for _, _, codec in TABLES:
        if codec is None:
            continue
        values = upper_half(codec)
        lines.append(f"constexpr UpperHalf {identifier(codec)}{{")
        for row in range(0, 128, 16):
            lines.append("    " + " ".join(f"0x{v:04X}," for v in values[row:row + 16]))
        lines.append("};")
    lines += ["", "constexpr std::array kTables = std::to_array<CodeTable>({"]
    for number, name, codec in TABLES:
        pointer = "&" + identifier(codec) if codec else "nullptr"
        lines.append(f'    {{{number}, "{name}", {pointer}}},')
    lines += [
        "});",
        "",
        "} // namespace",
        "",
        "std::span<const CodeTable> all()",
        "{",
        "    return kTables;",
        "}",
        "",
        "} // namespace receiptnet::code_tables",
        "",
    ]
    output = sys.argv[1] if len(sys.argv) > 1 else "src/text/code_table_pages.cpp"
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    sys.exit(main())
