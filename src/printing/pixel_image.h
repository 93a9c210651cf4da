// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace receiptnet::printing {

/// A 24-bit colour. Pictures carry no transparency that matters to a printer.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

/// A picture as displayed: row 0 is the top row, pixel 0 of a row its left end.
class PixelImage {
public:
    PixelImage() = default;

    /// A width x height picture filled with one colour.
    PixelImage(std::size_t width, std::size_t height, Rgb fill = kWhite);

    /// Width in pixels.
    std::size_t width() const { return width_; }
    /// Height in pixels.
    std::size_t height() const { return height_; }

    /// Row y, left to right; throws std::out_of_range past the bottom row.
    std::span<const Rgb> row(std::size_t y) const;
    /// Row y, writable; throws std::out_of_range past the bottom row.
    std::span<Rgb> row(std::size_t y);

    /// The pixel at (x, y); throws std::out_of_range outside the picture.
    Rgb pixel(std::size_t x, std::size_t y) const;
    /// Sets the pixel at (x, y); throws std::out_of_range outside the picture.
    void setPixel(std::size_t x, std::size_t y, Rgb colour);

    friend bool operator==(const PixelImage&, const PixelImage&) = default;

private:
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    std::vector<Rgb> pixels_;
};

} // namespace receiptnet::printing
