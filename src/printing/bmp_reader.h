// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/pixel_image.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace receiptnet::printing {

/// A file that is not a BMP picture this reader takes; what() says why.
class BmpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The largest width or height read. Receipts are at most a few hundred dots
/// wide; the bound keeps a hostile header from asking for gigabytes.
inline constexpr std::size_t kMaxBmpDimension = 1 << 16;

/// Reads an uncompressed 24 or 32 bits per pixel BMP file (BI_RGB, or
/// BI_BITFIELDS with the standard masks), stored bottom-up or top-down, into
/// pixels as displayed. The unused fourth byte of 32-bit pixels is ignored.
/// Throws BmpError for anything else, never reading past the given bytes.
PixelImage readBmp(std::span<const std::uint8_t> file);

} // namespace receiptnet::printing
