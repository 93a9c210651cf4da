// SPDX-License-Identifier: Apache-2.0
#include "printing/raster_command.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace receiptnet::printing {
namespace {

using receiptnet::testing::bytes;

constexpr Rgb kRed{255, 0, 0};

// Fills the picture with the ground colour, then lets the optional callback draw on it.
PixelImage picture(std::size_t width, std::size_t height, Rgb ground, const std::function<void(PixelImage&)>& draw = {})
{
    PixelImage p(width, height, ground);
    if (draw)
        draw(p);
    return p;
}

struct RasterCase {
    const char* name;
    PixelImage picture;
    ByteString expected;
};

class RasterCommandTest : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterCommandTest, GivesExactBytes)
{
    EXPECT_EQ(rasterImageCommand(GetParam().picture), GetParam().expected);
}

// The header is GS v 0 0, then the bytes per row, ceil(width/8), and the row count, each low byte
// first. The cases show a uniform picture, even red, gives all-zero data. Bits past the right edge
// stay zero: at width 10, pixels 1 to 9 give 0x7F 0xC0.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RasterCommandTest,
    ::testing::Values(
        RasterCase{"SingleColourPrintsNothing", picture(9, 2, kRed),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x02, 0x00, 0, 0, 0, 0})},
        // Black ground: the white pixels are the ones that differ, so they print.
        RasterCase{"BlackGroundPrintsInverted",
                   picture(8, 1, kBlack,
                           [](PixelImage& p) {
                               // White at x = 1, 2, 5 and 7 sets bits 6, 5, 2 and 0: 0x65.
                               for (std::size_t x : {1, 2, 5, 7})
                                   p.setPixel(x, 0, kWhite);
                           }),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x01, 0x00, 0x65})},
        RasterCase{"WidthEightIsOneBytePerRowLeftmostInHighBit",
                   picture(8, 2, kWhite,
                           [](PixelImage& p) {
                               // (1, 0) is the second-highest bit of row 0's byte, 0x40. (7, 1) is
                               // the lowest bit of row 1's byte, 0x01.
                               p.setPixel(1, 0, kBlack);
                               p.setPixel(7, 1, kBlack);
                           }),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x02, 0x00, 0x40, 0x01})},
        RasterCase{"BitsPastTheRightEdgeStayZero",
                   picture(10, 1, kBlack, [](PixelImage& p) { p.setPixel(0, 0, kWhite); }),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x01, 0x00, 0x7F, 0xC0})},
        RasterCase{"PaleTintDiffersFromWhiteAndPrints",
                   picture(8, 1, kWhite, [](PixelImage& p) { p.setPixel(3, 0, {255, 255, 254}); }),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x01, 0x00, 0x10})},
        RasterCase{"RowsGoFromTheTopDown",
                   picture(8, 3, kWhite, [](PixelImage& p) { p.setPixel(0, 2, kRed); }),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x80})},
        RasterCase{"ZeroWidthIsHeaderOnly", picture(0, 3, kWhite),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x00, 0x00, 0x03, 0x00})},
        RasterCase{"ZeroHeightIsHeaderOnly", picture(16, 0, kWhite),
                   bytes({0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x00, 0x00})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterCommandTest, WritesBothBytesOfTheCounts)
{
    // 2049 pixels need 257 bytes a row (0x0101); 300 rows is 0x012C.
    const auto command = rasterImageCommand(PixelImage(2049, 300));
    // 2049/8 rounds up to 257 = 0x0101, and 300 = 0x012C; each is written low byte first.
    EXPECT_EQ(command.substr(0, 8), bytes({0x1D, 0x76, 0x30, 0x00, 0x01, 0x01, 0x2C, 0x01}));
    EXPECT_EQ(command.size(), 8u + 257u * 300u);
}

TEST(RasterCommandTest, RefusesCountsNoHeaderCanDeclare)
{
    // Both overloads must refuse a count one past kMaxRasterCount. The second takes the bytes per
    // row, the rows and the data, here one zeroed row.
    EXPECT_THROW(rasterImageCommand(PixelImage(1, kMaxRasterCount + 1)), std::length_error);
    const std::vector<std::uint8_t> row(kMaxRasterCount + 1);
    EXPECT_THROW(rasterImageCommand(row.size(), 1, row), std::length_error);
}

} // namespace
} // namespace receiptnet::printing
