// SPDX-License-Identifier: Apache-2.0
#include "printing/raster_bands.h"

#include "printing/raster_command.h"

#include <algorithm>
#include <span>

namespace receiptnet::printing {

std::size_t rasterBandRows(std::size_t bytesPerRow)
{
    // The max guards a zero width against division by zero; at 64 bytes a row, 8192 / 64 = 128
    // rows, clamped to 1..65535 as GS v 0's row field allows.
    return std::clamp<std::size_t>(kRasterBandBytes / std::max<std::size_t>(bytesPerRow, 1), 1, kMaxRasterCount);
}

ByteString rasterBands(const PackedDots& dots)
{
    const std::size_t bytesPerRow = dots.bytesPerRow();
    const std::size_t bandRows = rasterBandRows(bytesPerRow);
    ByteString job;
    for (std::size_t top = 0; top < dots.height; top += bandRows) {
        // The last band takes only the rows left: 300 rows at 128 a band give 128, 128, 44.
        const std::size_t rows = std::min(bandRows, dots.height - top);
        job += rasterImageCommand(bytesPerRow, rows, std::span(dots.bytes).subspan(top * bytesPerRow, rows * bytesPerRow));
    }
    return job;
}

} // namespace receiptnet::printing
