// SPDX-License-Identifier: Apache-2.0
// Grey pictures to dots, and dots to banded raster commands.

#include "printing/halftone.h"
#include "printing/raster_bands.h"
#include "printing/raster_command.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <bit>

namespace receiptnet::printing {
namespace {

using receiptnet::testing::bytes;

GrayImage flat(std::size_t width, std::size_t height, std::uint8_t level)
{
    // Row-major, with width × height bytes all at one level; 0 is black.
    return {width, height, std::vector<std::uint8_t>(width * height, level)};
}

std::size_t dotCount(const PackedDots& dots)
{
    std::size_t count = 0;
    for (const std::uint8_t byte : dots.bytes)
        count += std::size_t(std::popcount(byte));
    return count;
}

TEST(HalftoneTest, ThresholdPrintsWhatIsDarker)
{
    const GrayImage row{10, 1, {0, 50, 99, 100, 101, 200, 255, 0, 0, 0}};
    const PackedDots dots = thresholdDots(row, 100);
    EXPECT_EQ(dots.bytesPerRow(), 2u);
    // With threshold 100, only values below 100 print. Pixels 0, 1, 2 and 7 set bits 7, 6, 5 and
    // 0, giving 0xE1. Pixels 8 and 9 give 0xC0.
    EXPECT_EQ(dots.bytes, (std::vector<std::uint8_t>{0xE1, 0xC0})) << "the last six bits lie past the edge";
}

// Rows that are no whole number of bytes each end on a byte of their own,
// the next row starting afresh; black is every dot, thresholded or dithered.
struct BlackRowsCase {
    const char* name;
    // A plain function pointer: capture-less lambdas and ditheredDots both convert to it.
    PackedDots (*toDots)(const GrayImage&);
};

class BlackRowsTest : public ::testing::TestWithParam<BlackRowsCase> {};

TEST_P(BlackRowsTest, EachRowStartsOnANewByte)
{
    const PackedDots dots = GetParam().toDots(flat(9, 3, 0));
    // Width 9 fills one byte, then puts the ninth dot in the high bit of a second byte, 0x80.
    EXPECT_EQ(dots.bytes, (std::vector<std::uint8_t>{0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80}));
}

INSTANTIATE_TEST_SUITE_P(Halftones, BlackRowsTest,
                         ::testing::Values(BlackRowsCase{"Threshold", [](const GrayImage& g) { return thresholdDots(g, 128); }},
                                           BlackRowsCase{"Dithered", ditheredDots}),
                         [](const auto& info) { return std::string(info.param.name); });

class DitherTest : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(DitherTest, KeepsTheAverageDarkness)
{
    const std::uint8_t level = GetParam();
    const PackedDots dots = ditheredDots(flat(200, 100, level));
    const double inked = double(dotCount(dots)) / (200.0 * 100.0);
    // For example, level 64 expects 1 − 64/255 ≈ 0.749 of the 20000 dots inked, about 14980, give
    // or take 200.
    EXPECT_NEAR(inked, 1.0 - level / 255.0, 0.01);
}

// Includes both extremes and the levels one step inside them.
INSTANTIATE_TEST_SUITE_P(Levels, DitherTest, ::testing::Values(0, 1, 32, 64, 128, 192, 254, 255));

TEST(DitherTest, EmptyPictureGivesNoDots)
{
    EXPECT_TRUE(ditheredDots({}).bytes.empty());
}

TEST(RasterBandsTest, TallPictureGoesInBandsWithFullCounts)
{
    // 512 dots are 64 bytes a row: 128 rows a band, and 300 rows make
    // 128 + 128 + 44.
    PackedDots dots{512, 300, std::vector<std::uint8_t>(64 * 300, 0x55)};
    // Three 8-byte headers plus 64 × 300 data bytes. Band k starts at k × (8 + 64 × 128). Each
    // header gives 0x40 bytes a row, then 0x80 rows, or 0x2C (44) rows for the last band.
    const ByteString job = rasterBands(dots);
    ASSERT_EQ(job.size(), 3 * 8 + 64u * 300u);
    EXPECT_EQ(job.substr(0, 8), bytes({0x1D, 0x76, 0x30, 0x00, 0x40, 0x00, 0x80, 0x00}));
    EXPECT_EQ(job.substr(8 + 64 * 128, 8), bytes({0x1D, 0x76, 0x30, 0x00, 0x40, 0x00, 0x80, 0x00}));
    EXPECT_EQ(job.substr(2 * (8 + 64 * 128), 8), bytes({0x1D, 0x76, 0x30, 0x00, 0x40, 0x00, 0x2C, 0x00}));
}

TEST(RasterBandsTest, NarrowPicturesTakeMoreRowsABand)
{
    // The counts fit floor(8192 / bytes per row): 8192/64 = 128, and 8192/23 = 356, since 357 × 23
    // = 8211. A row wider than 8192 bytes still gets one row.
    EXPECT_EQ(rasterBandRows(64), 128u);
    EXPECT_EQ(rasterBandRows(23), 356u);
    EXPECT_EQ(rasterBandRows(100000), 1u);
}

TEST(RasterBandsTest, NothingToPrintIsAnEmptyJob)
{
    // No dots means no header is written either.
    EXPECT_TRUE(rasterBands({}).empty());
}

} // namespace
} // namespace receiptnet::printing
