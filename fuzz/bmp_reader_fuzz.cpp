// SPDX-License-Identifier: Apache-2.0
// Any bytes as a BMP file, and whatever picture comes out as a raster
// command: a malformed file must be refused, never read past or blown up.

#include "printing/bmp_reader.h"
#include "printing/raster_command.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

using namespace receiptnet::printing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const PixelImage picture = readBmp(std::span(data, size));
        const auto command = rasterImageCommand(picture);
        if (command.size() != 8 + (picture.width() + 7) / 8 * picture.height())
            std::abort();
    } catch (const BmpError&) {
    } catch (const std::length_error&) {
        // 65536 rows: more than a raster header can declare.
    }
    return 0;
}
