// SPDX-License-Identifier: Apache-2.0
// The committed logo is what the raster print job sends; these checks hold
// it to the size and form the printers and the window expect.

#include "printing/bmp_reader.h"
#include "printing/bmp_format.h"
#include "printing/print_jobs.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>

namespace receiptnet::printing {
namespace {

using receiptnet::testing::bytes;

// The folder comes from RECEIPTNET_RESOURCES_DIR. A file that fails to open yields an empty
// string, which the size assertions then catch.
ByteString readFile(const char* name)
{
    std::ifstream in(std::string(RECEIPTNET_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BuiltInPictureTest, Is180By38At32BitsOnWhite)
{
    const ByteString file = readFile("logo.bmp");
    // This makes sure the bits-per-pixel field is inside the file before reading it. Only its low
    // byte is read, which is enough for 32.
    ASSERT_GT(file.size(), bmp::kBitsPerPixelOffset + 1);
    EXPECT_EQ(std::uint8_t(file[bmp::kBitsPerPixelOffset]), 32);
    const PixelImage picture = readBmp(asBytes(file));
    EXPECT_EQ(picture.width(), 180u);
    EXPECT_EQ(picture.height(), 38u);
    // Pixel (0, 0) is the top-left corner once the reader has set the rows upright.
    EXPECT_EQ(picture.pixel(0, 0), kWhite);
}

TEST(BuiltInPictureTest, RasterJobIs882BytesWithOneDotPerInkedPixel)
{
    const PixelImage picture = readBmp(asBytes(readFile("logo.bmp")));
    const ByteString command = buildFixedPrintJobs(picture).FBitmapCommand;
    ASSERT_EQ(command.size(), 882u);
    // 180 pixels need ceil(180/8) = 23 = 0x17 bytes a row, and there are 38 = 0x26 rows. That
    // makes 8 + 23 × 38 = 882 bytes.
    EXPECT_EQ(command.substr(0, 8), bytes({0x1D, 0x76, 0x30, 0x00, 0x17, 0x00, 0x26, 0x00}));

    std::size_t inked = 0;
    for (std::size_t y = 0; y < picture.height(); ++y)
        for (const Rgb pixel : picture.row(y))
            inked += pixel != kWhite;
    std::size_t dots = 0;
    for (const char byte : command.substr(8))
        dots += std::popcount(std::uint8_t(byte));
    // Counting set bits against non-white pixels shows each inked pixel gives exactly one dot and
    // nothing else does.
    EXPECT_EQ(dots, inked);
    // 180 = 22 x 8 + 4: the low four bits of each row's last byte lie past the edge.
    for (std::size_t row = 0; row < 38; ++row)
        EXPECT_EQ(std::uint8_t(command[8 + row * 23 + 22]) & 0x0F, 0) << "row " << row;
}

struct FlagCase {
    const char* file;
};

class FlagPictureTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagPictureTest, Is30By19At24Bits)
{
    const ByteString file = readFile(GetParam().file);
    ASSERT_GT(file.size(), bmp::kBitsPerPixelOffset + 1);
    EXPECT_EQ(std::uint8_t(file[bmp::kBitsPerPixelOffset]), 24);
    const PixelImage picture = readBmp(asBytes(file));
    EXPECT_EQ(picture.width(), 30u);
    EXPECT_EQ(picture.height(), 19u);
}

// Test names must be identifiers, so the first seven characters ("flag_fr", "flag_uk") drop the
// ".bmp".
INSTANTIATE_TEST_SUITE_P(Flags, FlagPictureTest, ::testing::Values(FlagCase{"flag_fr.bmp"}, FlagCase{"flag_uk.bmp"}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 7); });

} // namespace
} // namespace receiptnet::printing
