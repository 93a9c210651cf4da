// SPDX-License-Identifier: Apache-2.0
#pragma once

// Printers act on a real-time status request the moment it arrives, in the
// middle of a job, whatever command its bytes happen to fall in.

#include "printing/escpos_commands.h"
#include "printing/realtime_status.h"

#include <cstddef>
#include <cstdint>

namespace receiptnet::sim {

/// Spots DLE EOT n (n from 1 to 4) in a connection's bytes as they arrive,
/// however the reads cut them.
class StatusRequestScanner {
public:
    /// Calls request(n) for each DLE EOT n that ends in these bytes.
    template <typename Request>
    void scan(const char* data, std::size_t size, Request&& request)
    {
        constexpr auto& kPrefix = printing::escpos::command::kRealTimeStatus;
        for (std::size_t i = 0; i < size; ++i) {
            const char byte = data[i];
            if (matched_ == kPrefix.size()) {
                matched_ = 0;
                const auto n = static_cast<std::uint8_t>(byte);
                if (n >= 1 && n <= printing::kStatusRequests) {
                    request(n);
                    continue;
                }
            }
            matched_ = byte == kPrefix[matched_] ? matched_ + 1 : (byte == kPrefix[0] ? 1 : 0);
        }
    }

private:
    std::size_t matched_ = 0; // bytes of DLE EOT seen so far
};

} // namespace receiptnet::sim
