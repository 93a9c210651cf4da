// SPDX-License-Identifier: Apache-2.0
#include "printing/bmp_reader.h"

#include "printing/bmp_format.h"
#include "printing/bmp_writer.h"
#include "support/bytes.h"
#include "text/byte_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace receiptnet::printing {
namespace {

using receiptnet::testing::bytes;

// Views the ByteString through asBytes so tests can hand readBmp any built-up file.
PixelImage read(std::string_view file)
{
    return readBmp(asBytes(file));
}

// Every pixel a different colour, so any flip or shift shows.
PixelImage asymmetricPicture()
{
    // Red is 10x+1 (1 to 41), green is 100+y and blue is 200+x+y (at most 206), so no channel
    // overflows a byte and no two pixels match. At 24 bits a 5-pixel row is 15 bytes, not a
    // multiple of four, so row padding is exercised.
    PixelImage p(5, 3);
    for (std::size_t y = 0; y < p.height(); ++y)
        for (std::size_t x = 0; x < p.width(); ++x)
            p.setPixel(x, y, {std::uint8_t(10 * x + 1), std::uint8_t(100 + y), std::uint8_t(200 + x + y)});
    return p;
}

// Writes least significant byte first, so 0x00FF0000 lands as 00 00 FF 00. The four bytes must
// already exist, because indexing does not grow the string.
void putU32(ByteString& file, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        file[offset + i] = char(value >> (8 * i));
}

void putU16(ByteString& file, std::size_t offset, std::uint16_t value)
{
    file[offset] = char(value);
    file[offset + 1] = char(value >> 8);
}

// The same file as BI_BITFIELDS with the given masks after its 40-byte header.
ByteString withColourMasks(ByteString file, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    ByteString masks(bmp::kColourMasksSize, '\0');
    putU32(masks, 0, red);
    putU32(masks, 4, green);
    putU32(masks, 8, blue);
    // Inserting the masks shifts the pixels, so the data-offset field is rewritten to point past
    // them. The info header's own size field stays 40, so the masks sit directly after it.
    file.insert(bmp::kFileHeaderSize + bmp::kInfoHeaderSize, masks);
    putU32(file, bmp::kPixelDataOffsetOffset, bmp::kFileHeaderSize + bmp::kInfoHeaderSize + bmp::kColourMasksSize);
    putU32(file, bmp::kCompressionOffset, bmp::kCompressionBitfields);
    return file;
}

TEST(BmpReaderTest, BottomUpFileComesOutTheRightWayUp)
{
    // 2 x 2, 24 bits, stored bottom row first; each row 6 pixel bytes + 2 padding.
    const ByteString file = bytes({
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // size, width, height, planes, bits
        0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         // BI_RGB, image size, resolution
        0, 0, 0, 0, 0, 0, 0, 0,                                  // colours used, important
        0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,                // bottom row: (1,2,3) (4,5,6)
        0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0,                // top row: (16,32,48) (64,80,96)
    });
    const PixelImage picture = read(file);
    ASSERT_EQ(picture.width(), 2u);
    ASSERT_EQ(picture.height(), 2u);
    // The second stored row is the top one, and its bytes are blue, green, red, so 0x30 0x20 0x10
    // reads as {0x10, 0x20, 0x30}.
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgb{0x40, 0x50, 0x60}));
    EXPECT_EQ(picture.pixel(0, 1), (Rgb{0x01, 0x02, 0x03}));
    EXPECT_EQ(picture.pixel(1, 1), (Rgb{0x04, 0x05, 0x06}));
}

struct LayoutCase {
    const char* name;
    BmpLayout layout;
};

class BmpLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayoutTest, ReadsBackWhatWasWritten)
{
    const PixelImage picture = asymmetricPicture();
    // A round trip through writeBmp in both bit depths and both row orders; equality compares
    // every pixel.
    EXPECT_EQ(read(writeBmp(picture, GetParam().layout)), picture);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpLayoutTest,
                         ::testing::Values(LayoutCase{"Bits24BottomUp", {24, false}},
                                           LayoutCase{"Bits24TopDown", {24, true}},
                                           LayoutCase{"Bits32BottomUp", {32, false}},
                                           LayoutCase{"Bits32TopDown", {32, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpReaderTest, IgnoresTheFourthByteOf32BitPixels)
{
    const PixelImage picture = asymmetricPicture();
    ByteString file = writeBmp(picture, {32, false});
    // This starts at the first pixel's fourth byte and steps by four. That works because 32-bit
    // rows need no padding and the writer puts data right after the 40-byte header. The at*7
    // values vary, so any use of that byte shows.
    for (std::size_t at = bmp::kFileHeaderSize + bmp::kInfoHeaderSize + 3; at < file.size(); at += 4)
        file[at] = char(at * 7);
    EXPECT_EQ(read(file), picture);
}

TEST(BmpReaderTest, ReadsBitfieldsWithTheStandardMasks)
{
    const PixelImage picture = asymmetricPicture();
    // The standard masks match the blue, green, red, spare byte order the writer uses, so the
    // pixels must read back unchanged.
    EXPECT_EQ(read(withColourMasks(writeBmp(picture, {32, true}), 0x00FF0000, 0x0000FF00, 0x000000FF)), picture);
}

TEST(BmpReaderTest, IgnoresTrailingBytes)
{
    const PixelImage picture = asymmetricPicture();
    // Nine extra 0xAA bytes follow the pixel data; the reader must stop at the declared rows.
    EXPECT_EQ(read(writeBmp(picture, {24, false}) + ByteString(9, '\xAA')), picture);
}

TEST(BmpReaderTest, RejectsEveryTruncation)
{
    const ByteString file = writeBmp(asymmetricPicture(), {24, false});
    // Every prefix, from zero bytes to one short of the whole file, must raise BmpError.
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_THROW(read(file.substr(0, length)), BmpError) << "cut to " << length << " bytes";
}

struct MalformedCase {
    const char* name;
    std::function<void(ByteString&)> spoil;
};

class MalformedBmpTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBmpTest, IsRejected)
{
    // Each case spoils one thing in a valid 32-bit bottom-up file.
    ByteString file = writeBmp(asymmetricPicture(), {32, false});
    GetParam().spoil(file);
    EXPECT_THROW(read(file), BmpError);
}

// Height 0x80000000 is the most negative 32-bit value, and its negation does not fit. Offset
// 0xFFFFFFF0 plus the data size passes 2^32. Height 4 asks for one more row than the three
// written. Header size 124 with the file cut to 100 bytes puts the header's end at 138. Size 12 is
// the older core header.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedBmpTest,
    ::testing::Values(
        MalformedCase{"NoSignature", [](ByteString& f) { f[1] = 'A'; }},
        MalformedCase{"CoreHeader", [](ByteString& f) { putU32(f, bmp::kInfoHeaderSizeOffset, 12); }},
        MalformedCase{"HeaderLongerThanFile", [](ByteString& f) { putU32(f, bmp::kInfoHeaderSizeOffset, 124); f.resize(100); }},
        MalformedCase{"TwoPlanes", [](ByteString& f) { putU16(f, bmp::kPlanesOffset, 2); }},
        MalformedCase{"EightBits", [](ByteString& f) { putU16(f, bmp::kBitsPerPixelOffset, 8); }},
        MalformedCase{"SixteenBits", [](ByteString& f) { putU16(f, bmp::kBitsPerPixelOffset, 16); }},
        MalformedCase{"RunLengthCompressed", [](ByteString& f) { putU32(f, bmp::kCompressionOffset, 1); }},
        MalformedCase{"Bitfields24Bits",
                      [](ByteString& f) {
                          // The whole file is replaced by a 24-bit one carrying bitfields, which
                          // must be refused even with the standard masks.
                          f = withColourMasks(writeBmp(asymmetricPicture(), {24, false}), 0xFF0000, 0xFF00, 0xFF);
                      }},
        MalformedCase{"OtherMasks",
                      [](ByteString& f) { f = withColourMasks(f, 0x000000FF, 0x0000FF00, 0x00FF0000); }},
        MalformedCase{"NegativeWidth", [](ByteString& f) { putU32(f, bmp::kWidthOffset, std::uint32_t(-5)); }},
        MalformedCase{"MostNegativeHeight", [](ByteString& f) { putU32(f, bmp::kHeightOffset, 0x80000000); }},
        MalformedCase{"HugeWidth", [](ByteString& f) { putU32(f, bmp::kWidthOffset, 0x7FFFFFFF); }},
        MalformedCase{"HugeTopDownHeight", [](ByteString& f) { putU32(f, bmp::kHeightOffset, std::uint32_t(-70000)); }},
        MalformedCase{"TallerThanItsData", [](ByteString& f) { putU32(f, bmp::kHeightOffset, 4); }},
        MalformedCase{"DataOffsetPastTheEnd", [](ByteString& f) { putU32(f, bmp::kPixelDataOffsetOffset, 0xFFFFFFF0); }},
        MalformedCase{"DataOffsetInsideTheHeader", [](ByteString& f) { putU32(f, bmp::kPixelDataOffsetOffset, 20); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::printing
