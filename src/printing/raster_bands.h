// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/packed_dots.h"
#include "text/byte_string.h"

#include <cstddef>

namespace receiptnet::printing {

/// Bytes of picture data in one GS v 0 band: 8 KiB, 128 rows at the full
/// 512 dots. A printer of this family takes a whole raster command into its
/// image buffer before it prints; bands of this size fit every model's
/// buffer and still print a long picture without visible seams.
inline constexpr std::size_t kRasterBandBytes = 8192;

/// Rows in each band for dots of this width: as many as fit kRasterBandBytes,
/// at least one.
std::size_t rasterBandRows(std::size_t bytesPerRow);

/// The job that prints dots: one GS v 0 command per band of rasterBandRows()
/// rows, top band first, the last one shorter.
ByteString rasterBands(const PackedDots& dots);

} // namespace receiptnet::printing
