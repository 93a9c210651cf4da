// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/pixel_image.h"
#include "text/byte_string.h"

namespace receiptnet::printing {

/// How a picture is stored in a BMP file.
struct BmpLayout {
    /// 24 or 32; the fourth byte of a 32-bit pixel is written as 0.
    int bitsPerPixel = 32;
    /// Rows from the top down (negative height) instead of the usual bottom up.
    bool topDown = false;
};

/// An uncompressed (BI_RGB) BMP file of the picture with a 40-byte info
/// header. Throws std::invalid_argument for a depth other than 24 or 32.
ByteString writeBmp(const PixelImage& picture, BmpLayout layout = {});

} // namespace receiptnet::printing
