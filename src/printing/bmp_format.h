// SPDX-License-Identifier: Apache-2.0
#pragma once

// The layout of a Windows BMP file, as far as the pictures of this program
// use it: a 14-byte file header, an info header of 40 bytes or one of its
// longer versions, optional colour masks, then the pixel rows. All numbers
// are little-endian.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiptnet::printing::bmp {

// File header.
inline constexpr std::string_view kSignature = "BM";
inline constexpr std::size_t kFileSizeOffset = 2;
inline constexpr std::size_t kPixelDataOffsetOffset = 10;
inline constexpr std::size_t kFileHeaderSize = 14;

// Info header, offsets from the start of the file.
inline constexpr std::size_t kInfoHeaderSizeOffset = 14;
inline constexpr std::size_t kWidthOffset = 18;
// Positive: rows stored bottom-up; negative: top-down.
inline constexpr std::size_t kHeightOffset = 22;
inline constexpr std::size_t kPlanesOffset = 26;
inline constexpr std::size_t kBitsPerPixelOffset = 28;
inline constexpr std::size_t kCompressionOffset = 30;
inline constexpr std::size_t kImageSizeOffset = 34;
inline constexpr std::size_t kXPixelsPerMetreOffset = 38;
inline constexpr std::size_t kYPixelsPerMetreOffset = 42;
// BITMAPINFOHEADER; the V2, V3, V4 and V5 headers only add fields after it.
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kInfoHeaderV2Size = 52;
inline constexpr std::uint32_t kInfoHeaderV3Size = 56;
inline constexpr std::uint32_t kInfoHeaderV4Size = 108;
inline constexpr std::uint32_t kInfoHeaderV5Size = 124;

// Colour masks of BI_BITFIELDS: inside the V2 and later headers, or right
// after a 40-byte one; either way they start here.
inline constexpr std::size_t kRedMaskOffset = 54;
inline constexpr std::size_t kGreenMaskOffset = 58;
inline constexpr std::size_t kBlueMaskOffset = 62;
inline constexpr std::size_t kColourMasksSize = 12;

inline constexpr std::uint32_t kCompressionRgb = 0;       // BI_RGB
inline constexpr std::uint32_t kCompressionBitfields = 3; // BI_BITFIELDS

// The one mask layout read: bytes blue, green, red, then an unused byte.
inline constexpr std::uint32_t kStandardRedMask = 0x00FF0000;
inline constexpr std::uint32_t kStandardGreenMask = 0x0000FF00;
inline constexpr std::uint32_t kStandardBlueMask = 0x000000FF;

// Pixels are stored blue, green, red (then the unused byte at 32 bits).
inline constexpr std::size_t kBlueByte = 0;
inline constexpr std::size_t kGreenByte = 1;
inline constexpr std::size_t kRedByte = 2;

// Every stored row is padded to a multiple of four bytes.
inline constexpr std::size_t kRowAlignment = 4;

/// Bytes one stored row of width pixels takes, padding included.
constexpr std::size_t rowStride(std::size_t width, std::size_t bytesPerPixel)
{
    return (width * bytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

} // namespace receiptnet::printing::bmp
