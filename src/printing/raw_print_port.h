// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

namespace receiptnet::printing {

/// The TCP port on which the printers take raw print jobs.
inline constexpr std::uint16_t kRawPrintPort = 9100;

} // namespace receiptnet::printing
