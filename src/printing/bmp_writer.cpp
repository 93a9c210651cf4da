// SPDX-License-Identifier: Apache-2.0
#include "printing/bmp_writer.h"

#include "printing/bmp_format.h"

#include <cstdint>
#include <stdexcept>

namespace receiptnet::printing {
namespace {

// 72 dots per inch, what viewers assume anyway.
constexpr std::uint32_t kPixelsPerMetre = 2835;

void putU16(ByteString& file, std::size_t offset, std::uint16_t value)
{
    file[offset] = char(value & 0xFF);
    file[offset + 1] = char(value >> 8);
}

void putU32(ByteString& file, std::size_t offset, std::uint32_t value)
{
    // Writes the four bytes low first, so 2835 (0x0B13) becomes 13 0B 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        file[offset + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

ByteString writeBmp(const PixelImage& picture, BmpLayout layout)
{
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32)
        throw std::invalid_argument("writeBmp: only 24 and 32 bits per pixel");
    const std::size_t bytesPerPixel = std::size_t(layout.bitsPerPixel) / 8;
    const std::size_t stride = bmp::rowStride(picture.width(), bytesPerPixel);
    // The pixels follow the 54 bytes of headers directly, because BI_RGB needs no colour masks.
    const std::size_t dataOffset = bmp::kFileHeaderSize + bmp::kInfoHeaderSize;
    const std::size_t dataSize = stride * picture.height();

    // Zero-filled, so row padding and every header field not set below stay 0 without further
    // writes.
    ByteString file(dataOffset + dataSize, '\0');
    file.replace(0, bmp::kSignature.size(), bmp::kSignature);
    // The whole file length, headers included, as the file header's size field.
    putU32(file, bmp::kFileSizeOffset, std::uint32_t(file.size()));
    putU32(file, bmp::kPixelDataOffsetOffset, std::uint32_t(dataOffset));
    putU32(file, bmp::kInfoHeaderSizeOffset, bmp::kInfoHeaderSize);
    putU32(file, bmp::kWidthOffset, std::uint32_t(picture.width()));
    const auto height = std::int32_t(picture.height());
    // A top-down picture gets its height negated; a height of 100 is stored as 0xFFFFFF9C.
    putU32(file, bmp::kHeightOffset, std::uint32_t(layout.topDown ? -height : height));
    putU16(file, bmp::kPlanesOffset, 1);
    putU16(file, bmp::kBitsPerPixelOffset, std::uint16_t(layout.bitsPerPixel));
    putU32(file, bmp::kCompressionOffset, bmp::kCompressionRgb);
    // The pixel data size, padding included: a 3-pixel-wide, 2-row picture at 24 bits gives 12 x 2
    // = 24.
    putU32(file, bmp::kImageSizeOffset, std::uint32_t(dataSize));
    putU32(file, bmp::kXPixelsPerMetreOffset, kPixelsPerMetre);
    putU32(file, bmp::kYPixelsPerMetreOffset, kPixelsPerMetre);

    for (std::size_t y = 0; y < picture.height(); ++y) {
        // Same row mapping as readBmp, so a file written with either layout reads back with the
        // rows in displayed order.
        const std::size_t storedRow = layout.topDown ? y : picture.height() - 1 - y;
        const std::size_t rowStart = dataOffset + storedRow * stride;
        const auto row = picture.row(y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::size_t at = rowStart + x * bytesPerPixel;
            file[at + bmp::kBlueByte] = char(row[x].blue);
            file[at + bmp::kGreenByte] = char(row[x].green);
            file[at + bmp::kRedByte] = char(row[x].red);
        }
    }
    return file;
}

} // namespace receiptnet::printing
