// SPDX-License-Identifier: Apache-2.0
#include "printing/raster_command.h"

#include "printing/escpos_commands.h"

#include <stdexcept>
#include <vector>

namespace receiptnet::printing {
namespace {

constexpr std::size_t kPixelsPerByte = 8;
constexpr std::uint8_t kLeftmostPixelBit = 0x80;

void appendCount(ByteString& command, std::size_t value)
{
    command += char(value & 0xFF);
    command += char(value >> 8);
}

} // namespace

ByteString rasterImageCommand(std::size_t bytesPerRow, std::size_t rows, std::span<const std::uint8_t> packedRows)
{
    if (bytesPerRow > kMaxRasterCount || rows > kMaxRasterCount)
        throw std::length_error("GS v 0 declares at most 65535 bytes a row and 65535 rows");
    if (packedRows.size() != bytesPerRow * rows)
        throw std::invalid_argument("GS v 0 data must be bytes per row times rows");
    ByteString command(escpos::command::kRasterImage);
    command.reserve(escpos::kRasterHeaderSize + packedRows.size());
    command += escpos::kRasterNormalSize;
    // The full 16-bit counts: a printer reading xH = yH = 0 for a tall
    // picture would take the rest of its rows for text.
    appendCount(command, bytesPerRow);
    appendCount(command, rows);
    command.append(reinterpret_cast<const char*>(packedRows.data()), packedRows.size());
    return command;
}

ByteString rasterImageCommand(const PixelImage& picture)
{
    const std::size_t bytesPerRow = (picture.width() + kPixelsPerByte - 1) / kPixelsPerByte;
    std::vector<std::uint8_t> data(bytesPerRow * picture.height());
    if (picture.width() != 0 && picture.height() != 0) {
        // Exact equality, no threshold: the pictures are drawn for this, and
        // a pale anti-aliasing tint should still print as a dot.
        const Rgb background = picture.pixel(0, 0);
        for (std::size_t y = 0; y < picture.height(); ++y) {
            const auto row = picture.row(y);
            std::uint8_t* bytes = data.data() + y * bytesPerRow;
            for (std::size_t x = 0; x < row.size(); ++x)
                if (row[x] != background)
                    bytes[x / kPixelsPerByte] |= std::uint8_t(kLeftmostPixelBit >> (x % kPixelsPerByte));
        }
    }
    return rasterImageCommand(bytesPerRow, picture.height(), data);
}

} // namespace receiptnet::printing
