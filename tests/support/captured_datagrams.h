// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writing datagrams in tests the way they appear in a capture.

#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "text/byte_string.h"

#include <cstdint>
#include <string_view>

namespace receiptnet::testing {

/// A reply as a printer sends it: header, then Data laid out at its offsets.
inline ByteString reply(std::uint8_t kind, const protocol::Command& command, std::size_t dataLength = 0,
                        std::uint16_t status = 0)
{
    return protocol::buildDatagram(kind, command, dataLength, status);
}

/// Writes bytes at a datagram offset, growing it when needed.
inline void put(ByteString& datagram, std::size_t offset, std::string_view what)
{
    if (datagram.size() < offset + what.size())
        datagram.resize(offset + what.size(), '\0');
    datagram.replace(offset, what.size(), what);
}

} // namespace receiptnet::testing
