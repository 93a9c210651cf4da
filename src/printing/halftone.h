// SPDX-License-Identifier: Apache-2.0
#pragma once

// Grey pictures turned into the on-or-off dots of a thermal head.

#include "printing/packed_dots.h"

#include <cstdint>

namespace receiptnet::printing {

/// A dot wherever the grey level is darker than `threshold`.
PackedDots thresholdDots(const GrayImage& picture, std::uint8_t threshold);

/// Floyd-Steinberg error diffusion: each pixel's rounding error goes to its
/// unvisited neighbours (7/16 right, 3/16 below left, 5/16 below, 1/16 below
/// right), so any patch keeps its average darkness.
PackedDots ditheredDots(const GrayImage& picture);

} // namespace receiptnet::printing
