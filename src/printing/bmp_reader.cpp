// SPDX-License-Identifier: Apache-2.0
#include "printing/bmp_reader.h"

#include "printing/bmp_format.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace receiptnet::printing {
namespace {

// Little-endian, so bytes 0x34 0x12 read as 0x1234.
std::uint16_t readU16(std::span<const std::uint8_t> file, std::size_t offset)
{
    return std::uint16_t(file[offset] | file[offset + 1] << 8);
}

std::uint32_t readU32(std::span<const std::uint8_t> file, std::size_t offset)
{
    // Assembles four bytes low first; each byte is widened to 32 bits before shifting, so the
    // shift by 24 stays unsigned.
    return std::uint32_t(file[offset]) | std::uint32_t(file[offset + 1]) << 8 | std::uint32_t(file[offset + 2]) << 16
        | std::uint32_t(file[offset + 3]) << 24;
}

std::int32_t readI32(std::span<const std::uint8_t> file, std::size_t offset)
{
    // Reinterprets the unsigned value in two's complement, so bytes FF FF FF FF read as -1; the
    // top-down sign of the height depends on this.
    return static_cast<std::int32_t>(readU32(file, offset));
}

bool isKnownInfoHeaderSize(std::uint32_t size)
{
    // Only the five sizes from 40 to 124 bytes pass; readBmp rejects every other size before
    // reading any info header field.
    return size == bmp::kInfoHeaderSize || size == bmp::kInfoHeaderV2Size || size == bmp::kInfoHeaderV3Size
        || size == bmp::kInfoHeaderV4Size || size == bmp::kInfoHeaderV5Size;
}

// Where the colour masks end, for a BI_BITFIELDS file; the pixel data may
// not start before.
std::size_t checkColourMasks(std::span<const std::uint8_t> file, std::uint32_t infoHeaderSize)
{
    const std::size_t masksEnd = bmp::kRedMaskOffset + bmp::kColourMasksSize;
    if (file.size() < masksEnd)
        throw BmpError("BMP: file ends inside the colour masks");
    // Only the blue, green, red byte order is accepted, because the pixel loop in readBmp takes
    // bytes at fixed positions rather than applying masks.
    if (readU32(file, bmp::kRedMaskOffset) != bmp::kStandardRedMask
        || readU32(file, bmp::kGreenMaskOffset) != bmp::kStandardGreenMask
        || readU32(file, bmp::kBlueMaskOffset) != bmp::kStandardBlueMask)
        throw BmpError("BMP: colour masks other than 8 bits each of red, green and blue are not supported");
    // With a 40-byte header the masks follow it and end at 66; a 108-byte V4 header contains them,
    // so the headers end at 122, the larger value.
    return std::max<std::size_t>(masksEnd, bmp::kFileHeaderSize + infoHeaderSize);
}

} // namespace

PixelImage readBmp(std::span<const std::uint8_t> file)
{
    // Eighteen bytes cover the signature and the info header size, the only fields read before the
    // header size is known.
    if (file.size() < bmp::kInfoHeaderSizeOffset + 4)
        throw BmpError("BMP: file too short for its headers");
    if (!std::equal(bmp::kSignature.begin(), bmp::kSignature.end(), file.begin()))
        throw BmpError("BMP: no BM signature");
    const std::uint32_t infoHeaderSize = readU32(file, bmp::kInfoHeaderSizeOffset);
    if (!isKnownInfoHeaderSize(infoHeaderSize))
        throw BmpError("BMP: unsupported info header size " + std::to_string(infoHeaderSize));
    if (file.size() < bmp::kFileHeaderSize + infoHeaderSize)
        throw BmpError("BMP: file ends inside the info header");

    const std::int32_t storedWidth = readI32(file, bmp::kWidthOffset);
    const std::int32_t storedHeight = readI32(file, bmp::kHeightOffset);
    const std::uint16_t planes = readU16(file, bmp::kPlanesOffset);
    const std::uint16_t bitsPerPixel = readU16(file, bmp::kBitsPerPixelOffset);
    const std::uint32_t compression = readU32(file, bmp::kCompressionOffset);
    const std::uint32_t pixelDataOffset = readU32(file, bmp::kPixelDataOffsetOffset);

    if (planes != 1)
        throw BmpError("BMP: plane count must be 1");
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw BmpError("BMP: only 24 and 32 bits per pixel are supported, not " + std::to_string(bitsPerPixel));
    std::size_t headersEnd = bmp::kFileHeaderSize + infoHeaderSize;
    // Masks are accepted only at 32 bits; a 24-bit BI_BITFIELDS file falls to the next test and
    // throws.
    if (compression == bmp::kCompressionBitfields && bitsPerPixel == 32)
        headersEnd = checkColourMasks(file, infoHeaderSize);
    else if (compression != bmp::kCompressionRgb)
        throw BmpError("BMP: compressed or unsupported pixel format " + std::to_string(compression));

    // INT32_MIN has no positive counterpart, so it is out of range along
    // with every other height beyond the bound.
    if (storedWidth < 0)
        throw BmpError("BMP: negative width");
    const bool topDown = storedHeight < 0;
    // Widened to 64 bits so that negating INT32_MIN gives 2147483648, which then fails the size
    // test instead of overflowing.
    const std::int64_t absoluteHeight = topDown ? -std::int64_t(storedHeight) : std::int64_t(storedHeight);
    const auto width = std::size_t(storedWidth);
    if (width > kMaxBmpDimension || absoluteHeight > std::int64_t(kMaxBmpDimension))
        throw BmpError("BMP: picture larger than " + std::to_string(kMaxBmpDimension) + " pixels a side");
    const auto height = std::size_t(absoluteHeight);

    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    const std::size_t stride = bmp::rowStride(width, bytesPerPixel);
    // The data may not overlap the headers or masks, and an offset inside the file keeps the
    // subtraction below from wrapping.
    if (pixelDataOffset < headersEnd || pixelDataOffset > file.size())
        throw BmpError("BMP: pixel data offset outside the file");
    // Both factors are bounded above, so the product cannot overflow.
    if (file.size() - pixelDataOffset < stride * height)
        throw BmpError("BMP: file ends inside the pixel data");

    PixelImage picture(width, height);
    for (std::size_t y = 0; y < height; ++y) {
        // Bottom-up files store the displayed top row last, so with height 4 output row 0 comes
        // from stored row 3.
        const std::size_t storedRow = topDown ? y : height - 1 - y;
        // Only the pixel bytes are taken and the row padding is left out; the size check above
        // keeps this inside the file.
        const auto source = file.subspan(pixelDataOffset + storedRow * stride, width * bytesPerPixel);
        auto target = picture.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            const auto pixel = source.subspan(x * bytesPerPixel, bytesPerPixel);
            target[x] = Rgb{pixel[bmp::kRedByte], pixel[bmp::kGreenByte], pixel[bmp::kBlueByte]};
        }
    }
    return picture;
}

} // namespace receiptnet::printing
