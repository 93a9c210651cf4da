// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>

namespace receiptnet::job_sources {

/// How a picture becomes dots: Floyd-Steinberg dithering, or a plain
/// brightness threshold when one is given.
struct PictureOptions {
    int width = 512;                       ///< dots across; the height keeps the proportions
    std::optional<std::uint8_t> threshold; ///< grey levels below it print
};

} // namespace receiptnet::job_sources
