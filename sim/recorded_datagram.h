// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "text/byte_string.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace receiptnet::sim {

/// What a printer remembers of the datagrams it received: the most recent
/// ones, at most this many and this many bytes (the newest always, whatever
/// its size), so that a flood costs a bounded amount of memory. A broadcast
/// is held once for the whole fleet.
inline constexpr std::size_t kRecordedDatagrams = 32;
inline constexpr std::size_t kRecordedBytes = 16 * 1024;

/// A datagram as a simulated printer received it.
struct RecordedDatagram {
    ByteString bytes;          // exactly as received, whatever its length
    std::string from;          // dotted source address
    std::uint16_t fromPort = 0;
    std::string to;            // dotted destination: the printer's address or a broadcast address
    using Clock = std::chrono::steady_clock;
    Clock::time_point at{};    // when it arrived, for tests of a sender's pace

    // When it arrived is no part of what arrived.
    friend bool operator==(const RecordedDatagram& a, const RecordedDatagram& b)
    {
        return a.bytes == b.bytes && a.from == b.from && a.fromPort == b.fromPort && a.to == b.to;
    }
};

} // namespace receiptnet::sim
