// SPDX-License-Identifier: Apache-2.0
// Jobs cut short, unknown commands and hostile parameters: the renderer
// notes them, draws what it can, and always ends with a bounded picture.

#include "support/paper_checks.h"

#include "printing/escpos_commands.h"
#include "render/paper.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;

// One hostile job: a substring and offset that must both match the same note, and whether the
// leading "A" line leaves ink.
struct HostileCase {
    const char* name;
    ByteString job;
    std::string note;        ///< part of a note that must be there
    // Most cases use 2, because "A\n" takes bytes 0 and 1 and the trouble starts at byte 2.
    std::size_t noteOffset;  ///< where that note points
    bool printsFirstLine;    ///< the "A" line before the trouble is drawn
};

// Concatenates piece times times; zero times gives an empty job.
ByteString repeated(std::string_view piece, std::size_t times)
{
    ByteString out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Mode 3 is quadruple size and xL 0x40 gives 64 bytes a row; the explicit length 8 keeps the
// trailing zero xH byte.
ByteString tallRaster(std::size_t rows)
{
    // Quadruple size, 64 bytes a row: each row is 2 dots high.
    ByteString job("A\n\x1Dv0\x03\x40\x00", 8);
    // yL then yH, low byte first; for 8000 rows, 0x1F40, that is 0x40 then 0x1F, followed by
    // 512000 data bytes.
    job += char(rows & 0xFF);
    job += char(rows >> 8);
    return job + ByteString(64 * rows, '\xAA');
}

// 128 pairs the printer does not know, each a note of its own.
ByteString distinctUnknownPairs()
{
    // 128 two-byte pairs, ESC 0x80 to ESC 0xFF, so the 101st pair starts at byte 200, the offset
    // the capping cases expect.
    ByteString job;
    for (int second = 0x80; second <= 0xFF; ++second)
        job += ByteString{'\x1B', char(second)};
    return job;
}

class HostileJobsTest : public ::testing::TestWithParam<HostileCase> {};

// Every hostile job must be noted at the right byte, stay within the model's rows and the note
// cap, and draw or not draw its first line.
TEST_P(HostileJobsTest, NotesTheTroubleAndStaysBounded)
{
    const auto& c = GetParam();
    const auto receipt = renderReceipt(c.job);
    bool found = false;
    for (const auto& note : receipt.notes)
        found |= note.text.find(c.note) != std::string::npos && note.offset == c.noteOffset;
    EXPECT_TRUE(found) << allNotes(receipt);
    EXPECT_LE(receipt.picture.height(), defaultPrinterModel().maxRows());
    // The cap cases expect "more than 100 notes", so 100 notes plus that one make the bound.
    EXPECT_LE(receipt.notes.size(), 101u);
    // The 12 by 24 cell at the top left is where the "A" of font A lands; jobs with no leading "A"
    // must leave it blank.
    EXPECT_EQ(inkCount(receipt.picture, {0, 0, 12, 24}) > 0, c.printsFirstLine);
}

// Explicit lengths keep embedded zero bytes. Offsets: QR 2 + 8 + 8 + 60 = 78; barcode 2 + 3 for GS
// w = 5; feeds 2 + 3 for ESC 3 = 5; QR model 2 + 9 + 10 = 21; ESC $ 0xF8 0x01 sets column 504,
// leaving 8 of 512 dots; xL 0x41 is 65 bytes, 520 dots.
INSTANTIATE_TEST_SUITE_P(
    Jobs, HostileJobsTest,
    ::testing::Values(
        HostileCase{"EscAtTheEnd", ByteString("A\n\x1B"), "the job ends inside this command", 2, true},
        HostileCase{"GsVCutShortInItsBytes", ByteString("A\n\x1Dv"), "ends inside", 2, true},
        HostileCase{"RasterHeaderCutShort", ByteString("A\n\x1Dv0\x00\x10", 7), "ends inside", 2, true},
        HostileCase{"RasterDataCutShort", ByteString("A\n\x1Dv0\x00\x01\x00\x0A\x00\xFF\xFF", 12), "ends inside", 2, true},
        HostileCase{"BarcodeWithoutItsNul", ByteString("A\n\x1Dk\x04" "AB"), "ends inside", 2, true},
        HostileCase{"UnknownEscCommand", ByteString("A\n\x1B\x99" "B\n"), "1B 99: unknown command", 2, true},
        HostileCase{"UnknownGsCommand", ByteString("A\n\x1D\x01\x02"), "1D 01: unknown command", 2, true},
        HostileCase{"CutFormOutOfRange", ByteString("A\n\x1DV\x07"), "1D 56: cut with a parameter out of its range", 2,
                    true},
        HostileCase{"BitImageModeOutOfRange", ByteString("A\n\x1B*\x05\x01\x00\x00", 8),
                    "1B 2A: bit image with a parameter out of its range", 2, true},
        HostileCase{"GsDWithoutABmpFile", ByteString("A\n\x1D" "D0C0  \x01\x31" "XX\x10\x00\x00\x00" "B\n", 19),
                    "1D 44 30: unknown form", 2, true},
        HostileCase{"GsDBmpLongerThanTheJob", ByteString("A\n\x1D" "D0C0  \x01\x31" "BM\xFF\xFF\xFF\xFF" "B\n"),
                    "ends inside", 2, true},
        HostileCase{"UnknownExtendedFunctionCutShort", ByteString("A\n\x1D(X\x09\x00" "AB", 9), "ends inside", 2, true},
        HostileCase{"UnknownRealTimeCommand", ByteString("A\n\x10\x14\x09"), "unknown form", 2, true},
        HostileCase{"ControlByteGoesOn", ByteString("A\n\x01" "B\n"), "01: control byte ignored", 2, true},
        HostileCase{"DataMatrixIsSkippedByItsLength", ByteString("A\n\x1D(k\x03\x00\x36\x51\x30" "B\n", 12),
                    "1D 28 6B 03 00 36 51 30: Data Matrix, not drawn", 2, true},
        HostileCase{"QrCodeWithoutData", ByteString("A\n\x1D(k\x03\x00\x31\x51\x30", 10), "QR code not printed: no data", 2, true},
        HostileCase{"QrCodeWiderThanThePaper",
                    ByteString("A\n\x1D(k\x03\x00\x31\x43\x10\x1D(k\x3F\x00\x31\x50\x30", 18) + ByteString(60, 'q') +
                        ByteString("\x1D(k\x03\x00\x31\x51\x30", 8),
                    "no QR code up to version 3 holds 60 bytes", 78, true},
        HostileCase{"UnsupportedSymbology", ByteString("A\n\x1Dk\x4A\x04" "1234", 10), "symbology is not drawn", 2, true},
        HostileCase{"LowerCaseCode39", ByteString("A\n\x1Dk\x04" "abc", 9), "CODE39 has no character 'a'", 2, true},
        HostileCase{"Code128WithoutCodeSet", ByteString("A\n\x1Dk\x49\x03" "abc"), "must start with {A", 2, true},
        HostileCase{"BarcodeWiderThanThePaper", ByteString("A\n\x1Dw\x06\x1Dk\x04") + ByteString(20, 'W') + '\0',
                    "dots wide, the print area 512", 5, true},
        HostileCase{"MegabyteOfBarcodeData", ByteString("A\n\x1Dk\x04") + ByteString(1 << 20, 'A') + '\0',
                    "1048576 bytes of data cannot fit", 2, true},
        HostileCase{"RasterModeOutOfRange", ByteString("A\n\x1Dv0\x09\x01\x00\x01\x00\xFF", 11),
                    "1D 76 30: raster image with a parameter out of its range", 2, true},
        HostileCase{"CodeTableNotDrawn", ByteString("A\n\x1Bt\x14"), "code table 20 (Thai character code 42) is not drawn", 2, true},
        HostileCase{"NoSuchCodeTable", ByteString("A\n\x1Bt\x63"), "no code table 99", 2, true},
        HostileCase{"EndlessFeedsStopAtTwoMetres", ByteString("A\n\x1B\x33\xFF") + repeated("\x1B" "d\xFF", 10),
                    "the paper reached 2 m", 5, true},
        HostileCase{"TallRasterStopsAtTwoMetres", tallRaster(8000), "the paper reached 2 m", 2, true},
        HostileCase{"RepeatedControlBytesAreOneCountedNote", repeated("\x01", 5000),
                    "01: control byte ignored (5000 times)", 0, false},
        HostileCase{"DistinctNotesAreCapped", distinctUnknownPairs(), "more than 100 notes", 200, false},
        // The paper's end after the cap: the paper says it, the list stays within its bound.
        HostileCase{"TwoMetresAfterTheCapStayWithinTheBound",
                    distinctUnknownPairs() + "\x1B\x33\xFF" + repeated("\x1B" "d\xFF", 10), "more than 100 notes",
                    200, false},
        // The printer prints model 1 and micro QR; the preview says it does not draw them.
        HostileCase{"QrModelOneIsSaidNotDrawn",
                    ByteString("A\n\x1D(k\x04\x00\x31\x41\x31\x00\x1D(k\x05\x00\x31\x50\x30" "AB"
                               "\x1D(k\x03\x00\x31\x51\x30", 29),
                    "QR code model 1 not drawn: this preview draws model 2 only; the printer prints it", 21, true},
        // Pictures wider than the print area lose their right-hand part, as on paper, and say so.
        HostileCase{"RasterWiderThanThePrintArea", ByteString("A\n\x1Dv0\x00\x41\x00\x01\x00", 10) + ByteString(65, '\xFF'),
                    "picture cut at the print area's edge: 520 dots wide, 512 dots of room", 2, true},
        HostileCase{"BitImagePastTheLineEnd",
                    ByteString("A\n\x1B$\xF8\x01\x1B*\x21\x0A\x00", 11) + ByteString(30, '\xFF') + "\n",
                    "picture cut at the print area's edge: 10 dots wide, 8 dots of room", 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Cuts one job at every length, so that each command ends mid-parameter at least once.
TEST(HostileJobsTest, EveryLengthOfACutShortJobEndsCleanly)
{
    // The program's own kinds of command, one after the other, cut at every length.
    using namespace printing::escpos::command;
    // Emphasised, double height and double width flags, combined into the single ESC ! parameter.
    const char bigBold = char(kPrintModeEmphasized | kPrintModeDoubleHeight | kPrintModeDoubleWidth);
    // Lengths 36 and 9 keep the zero bytes that a C string would stop at; the job runs through
    // reset, print mode, text with a tab, a raster image, barcode settings, a NUL-form Code 39,
    // ESC i and ESC p.
    const ByteString job = ByteString("\x1B@\x1B!") + bigBold +
                           ByteString("Total\t9.99\n\x1Dv0\x00\x01\x00\x02\x00\xF0\x0F"
                                      "\x1Dh\x40\x1DH\x32\x1Dk\x04" "CODE39",
                                      36) +
                           ByteString("\x00\x1B\x69\x00\x1Bp07y", 9);
    // Runs up to the full size inclusive, so both the empty job and the whole job are rendered.
    for (std::size_t length = 0; length <= job.size(); ++length) {
        const auto receipt = renderReceipt(std::string_view(job).substr(0, length));
        // Even an empty job gives a picture of at least one row.
        EXPECT_GE(receipt.picture.height(), 1);
        // A note may point at the end of the bytes given, never past it.
        for (const auto& note : receipt.notes)
            EXPECT_LE(note.offset, length);
    }
}

// Moving back to column 0 again and again overprints one spot; the paper must not grow with each
// move.
TEST(HostileJobsTest, PositionsMovedBackDoNotPileUpWithoutBound)
{
    // ESC $ 0 0 then "W", 20000 times; length 5 keeps the two zero bytes, and the single "\n" ends
    // one line.
    const auto receipt = renderReceipt(repeated(std::string_view("\x1B$\x00\x00W", 5), 20000) + "\n");
    EXPECT_LE(receipt.picture.height(), defaultPrinterModel().maxRows());
    // Overprinting at column 0 is ordinary printing, so no note is expected.
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

} // namespace
} // namespace receiptnet::render
