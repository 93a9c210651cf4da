// SPDX-License-Identifier: Apache-2.0
#include "printing/pixel_image.h"

#include <limits>
#include <stdexcept>

namespace receiptnet::printing {

// Checks width * height against size_t's maximum before multiplying, so an oversized picture
// throws instead of wrapping to a small buffer; a zero width skips the division.
PixelImage::PixelImage(std::size_t width, std::size_t height, Rgb fill)
    : width_(width)
    , height_(height)
{
    if (width != 0 && height > std::numeric_limits<std::size_t>::max() / width)
        throw std::length_error("PixelImage: too many pixels");
    pixels_.assign(width * height, fill);
}

std::span<const Rgb> PixelImage::row(std::size_t y) const
{
    if (y >= height_)
        throw std::out_of_range("PixelImage: row outside the picture");
    // Rows lie one after another, so row y starts at y * width_: at width 10, row 3 is pixels
    // 30..39.
    return std::span(pixels_).subspan(y * width_, width_);
}

std::span<Rgb> PixelImage::row(std::size_t y)
{
    if (y >= height_)
        throw std::out_of_range("PixelImage: row outside the picture");
    return std::span(pixels_).subspan(y * width_, width_);
}

Rgb PixelImage::pixel(std::size_t x, std::size_t y) const
{
    // row() checks only y; without this check an x past the width would reach into the next row.
    if (x >= width_)
        throw std::out_of_range("PixelImage: column outside the picture");
    return row(y)[x];
}

void PixelImage::setPixel(std::size_t x, std::size_t y, Rgb colour)
{
    if (x >= width_)
        throw std::out_of_range("PixelImage: column outside the picture");
    row(y)[x] = colour;
}

} // namespace receiptnet::printing
