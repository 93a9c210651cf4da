#include "printing/raster_command.h"

#include "printing/escpos_commands.h"

#include <cstdint>

namespace receiptnet::printing {
namespace {

constexpr std::size_t kPixelsPerByte = 8;
constexpr std::uint8_t kLeftmostPixelBit = 0x80;

char lowByte(std::size_t value)
{
    return char(value & 0xFF);
}

} // namespace

ByteString rasterImageCommand(const PixelImage& picture)
{
    const std::size_t bytesPerRow = (picture.width() + kPixelsPerByte - 1) / kPixelsPerByte;

    ByteString command(escpos::kRasterImage);
    // xH and yH are always 00: the pictures this program prints are small
    // logos, well inside 2040 x 255 pixels.
    command += lowByte(bytesPerRow);
    command += '\0';
    command += lowByte(picture.height());
    command += '\0';
    command.resize(escpos::kRasterHeaderSize + bytesPerRow * picture.height(), '\0');
    if (picture.width() == 0 || picture.height() == 0)
        return command;

    // Exact equality, no threshold: the pictures are drawn for this, and a
    // pale anti-aliasing tint should still print as a dot.
    const Rgb background = picture.pixel(0, 0);
    auto* data = reinterpret_cast<std::uint8_t*>(command.data() + escpos::kRasterHeaderSize);
    for (std::size_t y = 0; y < picture.height(); ++y, data += bytesPerRow) {
        const auto row = picture.row(y);
        for (std::size_t x = 0; x < row.size(); ++x)
            if (row[x] != background)
                data[x / kPixelsPerByte] |= std::uint8_t(kLeftmostPixelBit >> (x % kPixelsPerByte));
    }
    return command;
}

} // namespace receiptnet::printing
