// SPDX-License-Identifier: Apache-2.0
#include "printing/halftone.h"

#include <algorithm>

namespace receiptnet::printing {
namespace {

constexpr int kWhite = 255;
constexpr int kMiddleGrey = 128;
constexpr std::size_t kDotsPerByte = 8;

// Dots given in reading order become bytes as they come, appended into room
// reserved once: no byte is cleared first only to be overwritten, which on
// a tall picture costs as much as deciding the dots.
class DotRows {
public:
    explicit DotRows(const GrayImage& picture) : dots_{picture.width, picture.height, {}}
    {
        dots_.bytes.reserve(dots_.bytesPerRow() * dots_.height);
    }

    void add(bool printed)
    {
        byte_ = std::uint8_t(byte_ << 1 | std::uint8_t(printed));
        if (++filled_ == kDotsPerByte)
            flush();
    }

    // The last byte of a row that is not a whole number of bytes leaves
    // its low bits, past the edge, unprinted.
    void endRow()
    {
        if (filled_ == 0)
            return;
        byte_ = std::uint8_t(byte_ << (kDotsPerByte - filled_));
        flush();
    }

    // Eight dots at once, leftmost in the high bit, at the start of a byte.
    void addByte(std::uint8_t byte) { dots_.bytes.push_back(byte); }

    PackedDots take() { return std::move(dots_); }

private:
    void flush()
    {
        dots_.bytes.push_back(byte_);
        byte_ = 0;
        filled_ = 0;
    }

    PackedDots dots_;
    std::uint8_t byte_ = 0;
    std::size_t filled_ = 0;
};

} // namespace

PackedDots thresholdDots(const GrayImage& picture, std::uint8_t threshold)
{
    DotRows rows(picture);
    for (std::size_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* levels = picture.levels.data() + y * picture.width;
        for (std::size_t first = 0; first < picture.width; first += kDotsPerByte) {
            const std::size_t count = std::min(kDotsPerByte, picture.width - first);
            std::uint8_t byte = 0;
            for (std::size_t i = 0; i < count; ++i)
                byte |= std::uint8_t((levels[first + i] < threshold) << (kDotsPerByte - 1 - i));
            rows.addByte(byte);
        }
    }
    return rows.take();
}

PackedDots ditheredDots(const GrayImage& picture)
{
    DotRows rows(picture);
    // Errors in sixteenths, for this row and the next, with a spare column
    // on each side so the neighbours of the edges need no test.
    std::vector<int> current(picture.width + 2), next(picture.width + 2);
    for (std::size_t y = 0; y < picture.height; ++y) {
        std::fill(next.begin(), next.end(), 0);
        const std::uint8_t* levels = picture.levels.data() + y * picture.width;
        for (std::size_t x = 0; x < picture.width; ++x) {
            const int wanted = std::clamp(levels[x] + current[x + 1] / 16, 0, kWhite);
            const int printed = wanted < kMiddleGrey ? 0 : kWhite;
            rows.add(printed == 0);
            const int error = wanted - printed;
            current[x + 2] += error * 7;
            next[x] += error * 3;
            next[x + 1] += error * 5;
            next[x + 2] += error;
        }
        rows.endRow();
        std::swap(current, next);
    }
    return rows.take();
}

} // namespace receiptnet::printing
