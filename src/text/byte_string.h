// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace receiptnet {

// Datagrams, print jobs and the texts printers send are counted 8-bit byte
// sequences that may hold zero bytes; std::string keeps the length and never
// stops at a zero byte.
using ByteString = std::string;

/// Views a byte string as unsigned bytes, the form the codecs work on.
inline std::span<const std::uint8_t> asBytes(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

/// Makes a byte string from unsigned bytes.
inline ByteString toByteString(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace receiptnet
