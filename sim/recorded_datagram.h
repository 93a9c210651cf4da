#pragma once

#include "text/byte_string.h"

#include <cstdint>
#include <string>

namespace receiptnet::sim {

/// A datagram as a simulated printer received it.
struct RecordedDatagram {
    ByteString bytes;          // exactly as received, whatever its length
    std::string from;          // dotted source address
    std::uint16_t fromPort = 0;
    std::string to;            // dotted destination: the printer's address or a broadcast address

    friend bool operator==(const RecordedDatagram&, const RecordedDatagram&) = default;
};

} // namespace receiptnet::sim
