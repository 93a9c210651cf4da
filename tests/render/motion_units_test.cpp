// SPDX-License-Identifier: Apache-2.0
// Feeds and positions in the printer's motion units: 1/360 inch down and
// 1/180 inch across on the 180-dpi models until GS P sets others, and ESC @
// brings those back. Column pictures sent in 24-dot bands under ESC 3 36
// (18 dots) must meet without white stripes between the bands.

#include "support/bytes.h"
#include "support/paper_checks.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;
using namespace receiptnet::testing::byte_literals;

struct MotionCase {
    const char* name;
    ByteString job;
    double paperInches;   ///< paper fed, in inches
    double inkLeftInches; ///< where the leftmost ink is, in inches from the print area's left
    std::string_view model = "tm-t88";
};

// A 24-dot column picture of one column, all black: a mark as tall as a line
// of font A whose ink starts where it is placed.
const ByteString kMark = "\x1B*\x21\x01\x00\xFF\xFF\xFF"_b;
const ByteString kBand = kMark + "\n";

// The cut mark the preview draws below the cut: a margin, the dashes, a margin.
constexpr int kCutMarkRows = 6 + 2 + 6;

class MotionUnitsTest : public ::testing::TestWithParam<MotionCase> {};

TEST_P(MotionUnitsTest, FeedsAndPositionsInTheCurrentUnit)
{
    const auto& c = GetParam();
    const PrinterModel* model = findPrinterModel(c.model);
    ASSERT_TRUE(model) << c.model;
    const auto receipt = renderReceipt(c.job, *model);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    const bool cuts = c.job.find("\x1DV") != ByteString::npos;
    EXPECT_EQ(receipt.picture.height(), inchesToDots(c.paperInches, *model) + (cuts ? kCutMarkRows : 0));
    EXPECT_EQ(inkBounds(receipt.picture).left(), inchesToDots(c.inkLeftInches, *model));
}

INSTANTIATE_TEST_SUITE_P(
    Units, MotionUnitsTest,
    ::testing::Values(
        MotionCase{"Esc3InThreeHundredSixtieths", "\x1B\x33\x3C"_b + kBand + kBand, 2 * 60.0 / 360, 0},
        MotionCase{"EscJInThreeHundredSixtieths", kMark + "\x1BJ\xB4"_b, 180.0 / 360, 0},
        MotionCase{"GsVFeedAndCutInThreeHundredSixtieths", kBand + "\x1DVA\xB4"_b, 1.0 / 6 + 180.0 / 360, 0},
        MotionCase{"GsVFeedAndPartialCutInThreeHundredSixtieths", kBand + "\x1DVB\x5A"_b, 1.0 / 6 + 90.0 / 360, 0},
        MotionCase{"GsPSetsTheVerticalUnit", "\x1DP\x00\x5A\x1B\x33\x3C"_b + kBand + kBand, 2 * 60.0 / 90, 0},
        MotionCase{"GsPSetsTheUnitOfEscJ", kMark + "\x1DP\x00\x5A\x1BJ\x5A"_b, 1.0, 0},
        MotionCase{"GsPLeavesTheSpacingAlreadySet", "\x1B\x33\x3C\x1DP\x00\x5A"_b + kBand + kBand, 2 * 60.0 / 360, 0},
        MotionCase{"GsPZeroKeepsThePrintersOwnUnit", kMark + "\x1DP\x00\x00\x1BJ\xB4"_b, 180.0 / 360, 0},
        MotionCase{"EscAtBringsTheUnitsBack", "\x1DP\x5A\x5A\x1B@\x1BJ\xB4\x1B$\x5A\x00"_b + kBand,
                   180.0 / 360 + 1.0 / 6, 90.0 / 180},
        MotionCase{"EscDollarInOneHundredEightieths", "\x1B$\x5A\x00"_b + kBand, 1.0 / 6, 90.0 / 180},
        MotionCase{"GsPSetsTheHorizontalUnit", "\x1DP\x5A\x00\x1B$\x2D\x00"_b + kBand, 1.0 / 6, 45.0 / 90},
        MotionCase{"GsPSetsTheUnitOfEscBackslash", "\x1DP\x5A\x00\x1B\\\x2D\x00"_b + kBand, 1.0 / 6, 45.0 / 90},
        MotionCase{"GsPSetsTheUnitOfTheLeftMargin", "\x1DP\x5A\x00\x1DL\x2D\x00"_b + kBand, 1.0 / 6, 45.0 / 90},
        MotionCase{"GsPSetsTheUnitOfCharacterSpacing", "\x1DP\x5A\x00\x1B \x06 "_b + kBand, 1.0 / 6,
                   (12 + 12) / 180.0},
        // Three bands of 24 dots under ESC 3 36: 24 rows each, 72 in all.
        MotionCase{"ColumnPictureBandsMeet", "\x1B\x33\x24"_b + kBand + kBand + kBand, 3 * 24.0 / 180, 0},
        // The 203-dpi models: 1/406 inch down, 1/203 across, lines 30 dots apart.
        MotionCase{"Esc3InFourHundredSixthsAt203Dpi", "\x1B\x33\x3C"_b + kBand + kBand, 2 * 60.0 / 406, 0, "tm-t20"},
        MotionCase{"EscJInFourHundredSixthsAt203Dpi", kMark + "\x1BJ\xCC"_b, 204.0 / 406, 0, "tm-t20"},
        MotionCase{"EscDollarInTwoHundredThirdsAt203Dpi", "\x1B$\x5A\x00"_b + kBand, 30.0 / 203, 90.0 / 203, "tm-t20"},
        MotionCase{"GsPSetsTheVerticalUnitAt203Dpi", "\x1DP\x00\xCB\x1B\x33\x3C"_b + kBand + kBand, 2 * 60.0 / 203, 0,
                   "tm-t20-58"},
        MotionCase{"EscAtBringsThe58mmModelsUnitsBack", "\x1DP\x5A\x5A\x1B@\x1BJ\xB4"_b + kBand, 180.0 / 360 + 1.0 / 6, 0,
                   "tm-t88-58"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::render
