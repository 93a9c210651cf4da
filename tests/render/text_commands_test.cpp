// SPDX-License-Identifier: Apache-2.0
// Text, its print modes and pictures: where a command puts the ink, as a table.

#include "support/bytes.h"
#include "support/paper_checks.h"

#include "printing/escpos_commands.h"
#include "render/glyph_cache.h"
#include "text/code_tables.h"

#include <QChar>

#include <algorithm>

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;
using namespace receiptnet::testing::byte_literals;

struct TextCase {
    const char* name;
    ByteString job;
    QRect inkWithin;   ///< every black dot lies here
    int paperLength;   ///< rows fed
    int minInk = 1;    ///< at least this many black dots
};

namespace cmd = printing::escpos::command;

// ESC ! n with the bits named.
ByteString printMode(std::uint8_t bits)
{
    return "\x1B!"_b + char(bits);
}

class TextCommandsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCommandsTest, PutsTheInkWhereThePrinterWould)
{
    const auto& c = GetParam();
    const auto receipt = renderReceipt(c.job);
    EXPECT_EQ(receipt.picture.height(), c.paperLength);
    const QRect ink = inkBounds(receipt.picture);
    EXPECT_TRUE(ink.isNull() || c.inkWithin.contains(ink)) << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                           << ink.height();
    EXPECT_GE(inkCount(receipt.picture, receipt.picture.rect()), c.minInk);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TextCommandsTest,
    ::testing::Values(
        TextCase{"FontAIs12By24OnA30DotLine", "H\n"_b, {0, 0, 12, 24}, 30},
        TextCase{"FontBIs9By17", "\x1BM\x01H\n"_b, {0, 0, 9, 17}, 30},
        TextCase{"FontBByPrintMode", printMode(cmd::kPrintModeFontB) + "H\n", {0, 0, 9, 17}, 30},
        TextCase{"FontCIs8By16", "\x1BM\x02H\n"_b, {0, 0, 8, 16}, 30},
        TextCase{"FontCByAsciiDigit", "\x1BM2H\n"_b, {0, 0, 8, 16}, 30},
        TextCase{"FontCWrapsAfter64Columns", ByteString("\x1BM\x02", 3) + ByteString(65, 'H') + "\n", {0, 0, 512, 46}, 60},
        TextCase{"PrintModeLeavesFontC", "\x1BM\x02"_b + printMode(0) + "H\n", {0, 0, 12, 24}, 30},
        TextCase{"CrAloneDoesNotFeed", "H\r\n"_b, {0, 0, 12, 24}, 30},
        TextCase{"CentredLine", "\x1B" "a\x01HH\n"_b, {244, 0, 24, 24}, 30},
        TextCase{"RightJustifiedAsciiDigit", "\x1B" "a2HH\n"_b, {488, 0, 24, 24}, 30},
        TextCase{"DoubleSizeByGsBang", "\x1D!\x11H\n"_b, {0, 0, 24, 48}, 48, 200},
        TextCase{"DoubleSizeByPrintMode", printMode(cmd::kPrintModeDoubleHeight | cmd::kPrintModeDoubleWidth) + "H\n", {0, 0, 24, 48}, 48, 200},
        TextCase{"EightTimesWide", "\x1D!\x70H\n"_b, {0, 0, 96, 24}, 30, 400},
        // ESC 3 and ESC J count in the vertical motion unit, 1/360 inch.
        TextCase{"LineSpacingByEsc3", "\x1B\x33\x3CH\nH\n"_b, {0, 0, 12, inchesToDots(60.0 / 360) + 24},
                 inchesToDots(2 * 60.0 / 360)},
        TextCase{"DefaultLineSpacingByEsc2", "\x1B\x33\x3C\x1B\x32H\nH\n"_b, {0, 0, 12, 54}, 60},
        TextCase{"FeedDotsByEscJ", "H\x1BJ\x64"_b, {0, 0, 12, 24}, inchesToDots(100.0 / 360)},
        TextCase{"FeedLinesByEscD", "H\x1B" "d\x03"_b, {0, 0, 12, 24}, 90},
        TextCase{"LongLineWrapsAfter42Columns", ByteString(43, 'H') + "\n", {0, 0, 504, 54}, 60},
        TextCase{"TabGoesToColumnEight", "\tH\n"_b, {96, 0, 12, 24}, 30},
        TextCase{"TabStopsSetByEscD", "\x1B" "D\x02\x05\x00\t\tH\n"_b, {60, 0, 12, 24}, 30},
        TextCase{"AbsolutePosition", "\x1B$\x2C\x01H\n"_b, {300, 0, 12, 24}, 30},
        TextCase{"LeftMargin", "\x1DL\x64\x00H\n"_b, {100, 0, 12, 24}, 30},
        TextCase{"PrintAreaWidthWraps", "\x1DW\x18\x00HHH\n"_b, {0, 0, 24, 54}, 60},
        TextCase{"ReverseFillsTheCell", "\x1D" "B\x01H\n"_b, {0, 0, 12, 24}, 30, 150},
        TextCase{"UnderlineRunsUnderTheCell", "\x1B-\x02_\n"_b, {0, 0, 12, 24}, 30, 24},
        TextCase{"InitializeResetsSizes", "\x1D!\x11\x1B@H\n"_b, {0, 0, 12, 24}, 30},
        TextCase{"SpacesPrintNothing", "   \n"_b, {}, 30, 0},
        TextCase{"UpsideDownLineReadsFromTheRight", "\x1B{\x01H\n"_b, {500, 0, 12, 24}, 30},
        TextCase{"TurnedCharacterLiesOnItsSide", "\x1BV\x01H\n"_b, {0, 0, 24, 12}, 30},
        TextCase{"RelativePositionMovesOn", "\x1B\\\x64\x00H\n"_b, {100, 0, 12, 24}, 30},
        // Pictures in the line and on their own.
        TextCase{"BitImage24DotDoubleDensity", "\x1B*\x21\x02\x00\xFF\xFF\xFF\xFF\xFF\xFF\n"_b, {0, 0, 2, 24}, 30, 48},
        TextCase{"BitImage8DotSingleDensityIsTwoByThree", "\x1B*\x00\x01\x00\xFF\n"_b, {0, 0, 2, 24}, 30, 48},
        TextCase{"BitImageStandsOnTheBaselineWithText", "\x1B*\x01\x01\x00\x01H\n"_b, {0, 0, 13, 24}, 30},
        TextCase{"RasterQuadrupleSize", "\x1Dv0\x03\x01\x00\x01\x00\x80"_b, {0, 0, 2, 2}, 2, 4},
        TextCase{"RasterIsJustified", "\x1B" "a\x02\x1Dv0\x00\x01\x00\x01\x00\x01"_b, {511, 0, 1, 1}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextCommandsTest, EmphasisAddsInk)
{
    const auto plain = renderReceipt("HELLO\n");
    const auto bold = renderReceipt("\x1B" "E\x01HELLO\n");
    EXPECT_GT(inkCount(bold.picture, bold.picture.rect()), inkCount(plain.picture, plain.picture.rect()) * 5 / 4);
}

TEST(TextCommandsTest, TextWithoutLineFeedWaitsInThePrinter)
{
    const auto receipt = renderReceipt("ABC");
    EXPECT_TRUE(inkBounds(receipt.picture).isNull());
    ASSERT_EQ(receipt.notes.size(), 1u);
    EXPECT_EQ(receipt.notes[0].text, "3 characters wait in the printer for a line feed: not printed yet");
    EXPECT_EQ(receipt.notes[0].offset, 3u);
}

TEST(TextCommandsTest, BoxDrawingLinesMeetFromRowToRow)
{
    // PC437 B3 is a vertical line: on consecutive lines with ESC 3 24 it
    // must run unbroken from the top of the first cell to the bottom of the second.
    const auto receipt = renderReceipt("\x1B\x33\x18\xB3\n\xB3\n");
    int column = -1;
    for (int x = 0; x < 12 && column < 0; ++x)
        if (inked(receipt.picture, x, 0) && inked(receipt.picture, x, 47))
            column = x;
    ASSERT_GE(column, 0);
    for (int y = 0; y < 48; ++y)
        EXPECT_TRUE(inked(receipt.picture, column, y)) << "gap at row " << y;
}

// Every character a code table reaches prints something in every font, the
// characters that print nothing on paper aside (spaces, format characters,
// the control characters at a table's unused places, combining marks drawn
// with no base). Font C's underscore once fell wholly below its cell and
// printed nothing.
TEST(TextCommandsTest, EveryPrintingCharacterHasDotsInEveryFont)
{
    for (const Font font : {Font::A, Font::B, Font::C})
        for (const code_tables::CodeTable& table : code_tables::all()) {
            if (!table.upper)
                continue;
            for (int byte = 0x21; byte <= 0xFF; ++byte) {
                const QChar character(code_tables::decodeByte(table, std::uint8_t(byte)));
                if (!printsDots(character.unicode()) || character.isMark())
                    continue;
                const auto& dots = glyphFor(font, character.unicode()).dots;
                EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](std::uint8_t dot) { return dot != 0; }))
                    << "font " << "ABC"[int(font)] << ", " << table.name << " byte " << byte;
            }
        }
}

} // namespace
} // namespace receiptnet::render
