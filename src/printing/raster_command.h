#pragma once

#include "printing/pixel_image.h"
#include "text/byte_string.h"

namespace receiptnet::printing {

/// The GS v 0 raster image command for a picture: one dot for every pixel
/// whose colour differs in any of red, green and blue from the top-left
/// pixel's, rows of (width + 7) / 8 bytes from the top, leftmost pixel in the
/// high bit. Only the low bytes of the byte and row counts are written, so
/// the header is right for pictures up to 2040 x 255 pixels.
ByteString rasterImageCommand(const PixelImage& picture);

} // namespace receiptnet::printing
