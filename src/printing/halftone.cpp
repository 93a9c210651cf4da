#include "printing/halftone.h"

#include <algorithm>

namespace receiptnet::printing {
namespace {

constexpr std::uint8_t kLeftmostDot = 0x80;
constexpr int kWhite = 255;
constexpr int kMiddleGrey = 128;

PackedDots blankDots(const GrayImage& picture)
{
    PackedDots dots{picture.width, picture.height, {}};
    dots.bytes.assign(dots.bytesPerRow() * dots.height, 0);
    return dots;
}

void setDot(PackedDots& dots, std::size_t x, std::size_t y)
{
    dots.bytes[y * dots.bytesPerRow() + x / 8] |= std::uint8_t(kLeftmostDot >> (x % 8));
}

} // namespace

PackedDots thresholdDots(const GrayImage& picture, std::uint8_t threshold)
{
    PackedDots dots = blankDots(picture);
    for (std::size_t y = 0; y < picture.height; ++y)
        for (std::size_t x = 0; x < picture.width; ++x)
            if (picture.levels[y * picture.width + x] < threshold)
                setDot(dots, x, y);
    return dots;
}

PackedDots ditheredDots(const GrayImage& picture)
{
    PackedDots dots = blankDots(picture);
    // Errors in sixteenths, for this row and the next, with a spare column
    // on each side so the neighbours of the edges need no test.
    std::vector<int> current(picture.width + 2), next(picture.width + 2);
    for (std::size_t y = 0; y < picture.height; ++y) {
        std::fill(next.begin(), next.end(), 0);
        const std::uint8_t* levels = picture.levels.data() + y * picture.width;
        for (std::size_t x = 0; x < picture.width; ++x) {
            const int wanted = std::clamp(levels[x] + current[x + 1] / 16, 0, kWhite);
            const int printed = wanted < kMiddleGrey ? 0 : kWhite;
            if (printed == 0)
                setDot(dots, x, y);
            const int error = wanted - printed;
            current[x + 2] += error * 7;
            next[x] += error * 3;
            next[x + 1] += error * 5;
            next[x + 2] += error;
        }
        std::swap(current, next);
    }
    return dots;
}

} // namespace receiptnet::printing
