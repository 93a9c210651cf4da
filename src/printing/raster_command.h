// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/pixel_image.h"
#include "text/byte_string.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace receiptnet::printing {

/// The largest byte and row count GS v 0's 16-bit fields hold.
inline constexpr std::size_t kMaxRasterCount = 0xFFFF;

/// The GS v 0 raster image command for rows of dots packed eight to a byte,
/// leftmost dot in the high bit: the header with both 16-bit counts, low
/// byte first, then the rows. Throws std::length_error past kMaxRasterCount
/// bytes a row or rows, which no header can declare.
ByteString rasterImageCommand(std::size_t bytesPerRow, std::size_t rows, std::span<const std::uint8_t> packedRows);

/// The GS v 0 raster image command for a picture: one dot for every pixel
/// whose colour differs in any of red, green and blue from the top-left
/// pixel's, rows of (width + 7) / 8 bytes from the top, leftmost pixel in the
/// high bit.
ByteString rasterImageCommand(const PixelImage& picture);

} // namespace receiptnet::printing
