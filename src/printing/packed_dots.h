// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace receiptnet::printing {

/// Black and white dots as the raster command carries them: rows from the
/// top, eight dots a byte, leftmost dot in the high bit, 1 printed.
struct PackedDots {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> bytes; ///< height x bytesPerRow()

    std::size_t bytesPerRow() const { return (width + 7) / 8; }
};

/// A picture in grey levels, rows from the top, 0 black to 255 white.
struct GrayImage {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> levels; ///< height x width
};

} // namespace receiptnet::printing
