// SPDX-License-Identifier: Apache-2.0
// A parameter outside the range the command reference defines: the printer
// ignores the command, keeps what was set before, and reads on after the
// parameter, so that the parameters after a bad one print as ordinary data
// (the exception rules of the TM printers). Each case draws the same ink as
// the job the printer reads it as, and says what it ignored.

#include "support/paper_checks.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;

struct RangeCase {
    const char* name;
    ByteString job;
    ByteString readAs; ///< the job as the printer reads it
    const char* note;  ///< the start of the note about the ignored command
};

// The ink alone, from its first row and column: notes above it move it down
// and are drawn in another colour.
QImage inkOnly(const QImage& picture)
{
    const QRect bounds = inkBounds(picture);
    QImage ink(bounds.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < bounds.height(); ++y)
        for (int x = 0; x < bounds.width(); ++x)
            ink.setPixel(x, y, inked(picture, bounds.left() + x, bounds.top() + y));
    return ink;
}

class ParameterRangesTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ParameterRangesTest, IgnoredAndReadOnAsThePrinterReadsIt)
{
    const auto& c = GetParam();
    const auto receipt = renderReceipt(c.job);
    const auto expected = renderReceipt(c.readAs);
    ASSERT_FALSE(receipt.notes.empty());
    EXPECT_EQ(receipt.notes.front().text.rfind(c.note, 0), 0u) << allNotes(receipt);
    EXPECT_NE(receipt.notes.front().text.find("out of its range, ignored"), std::string::npos) << allNotes(receipt);
    EXPECT_EQ(receipt.notes.size(), expected.notes.size() + 1) << allNotes(receipt);
    EXPECT_FALSE(inkBounds(receipt.picture).isNull());
    EXPECT_EQ(inkOnly(receipt.picture), inkOnly(expected.picture));
}

const ByteString kCode39 = ByteString("\x1Dk\x04" "AB12", 8) + '\0';

INSTANTIATE_TEST_SUITE_P(
    Commands, ParameterRangesTest,
    ::testing::Values(
        // Commands of one parameter: ignored whole, the setting kept.
        RangeCase{"UnderlineThree", "\x1B-\x02\x1B-\x03" "A\n", "\x1B-\x02" "A\n", "1B 2D: underline"},
        RangeCase{"UnderlineAsciiThree", "\x1B-\x01\x1B-3A\n", "\x1B-\x01" "A\n", "1B 2D: underline"},
        RangeCase{"RotationThree", "\x1BV\x01\x1BV\x03" "AB\n", "\x1BV\x01" "AB\n", "1B 56: 90-degree rotation"},
        RangeCase{"FontSeven", "\x1BM\x01\x1BM\x07" "AB\n", "\x1BM\x01" "AB\n", "1B 4D: character font"},
        RangeCase{"JustificationThree", "\x1B" "a\x02\x1B" "a\x03" "AB\n", "\x1B" "a\x02" "AB\n",
                  "1B 61: justification"},
        RangeCase{"InternationalSetTwentyOne", "\x1BR\x15" "AB\n", "AB\n", "1B 52: international character set"},
        RangeCase{"CharacterSizeNineTimesWide", "\x1D!\x11\x1D!\x80" "AB\n", "\x1D!\x11" "AB\n",
                  "1D 21: character size"},
        RangeCase{"CharacterSizeNineTimesHigh", "\x1D!\x11\x1D!\x08" "AB\n", "\x1D!\x11" "AB\n",
                  "1D 21: character size"},
        RangeCase{"BarcodeHeightZero", "\x1Dh\x20\x1Dh" + ByteString(1, '\0') + kCode39, "\x1Dh\x20" + kCode39,
                  "1D 68: barcode height"},
        RangeCase{"BarcodeModuleSeven", "\x1Dw\x02\x1Dw\x07" + kCode39, "\x1Dw\x02" + kCode39,
                  "1D 77: barcode module width"},
        RangeCase{"HriPositionFour", "\x1DH\x02\x1DH\x04" + kCode39, "\x1DH\x02" + kCode39, "1D 48: HRI position"},
        RangeCase{"HriFontThree", "\x1DH\x02\x1D" "f\x01\x1D" "f\x03" + kCode39, "\x1DH\x02\x1D" "f\x01" + kCode39,
                  "1D 66: HRI font"},
        // Commands of several parameters: read up to the bad one, and what
        // follows it is data again.
        RangeCase{"DrawerPulsePinThreeLeavesItsTimesAsText", "\x1Bp\x03" "AB\n", "AB\n", "1B 70: drawer pulse"},
        RangeCase{"CutFormSevenReadsOn", "\x1DV\x07" "AB\n", "AB\n", "1D 56: cut"},
        RangeCase{"BitImageModeFiveLeavesItsSizeAsText", "\x1B*\x05" "AB\n", "AB\n", "1B 2A: bit image"},
        RangeCase{"RasterModeNineLeavesItsSizeAsText", "\x1Dv0\x09" "AB\n", "AB\n", "1D 76 30: raster image"},
        RangeCase{"BarcodeSymbologySevenLeavesItsDataAsText", ByteString("\x1Dk\x07" "AB\n", 6), "AB\n",
                  "1D 6B: barcode"}),
    [](const auto& info) { return std::string(info.param.name); });

// An encoder that sends the same bad value on every line gets one note,
// counted, whatever the values were.
TEST(ParameterRangesTest, OneKindOfBadCommandIsOneCountedNote)
{
    const auto receipt = renderReceipt("\x1B-\x03" "A\n\x1B-\x07" "B\n\x1B-\x03" "C\n");
    ASSERT_EQ(receipt.notes.size(), 1u) << allNotes(receipt);
    EXPECT_NE(receipt.notes[0].text.find("(3 times)"), std::string::npos) << allNotes(receipt);
}

} // namespace
} // namespace receiptnet::render
