// SPDX-License-Identifier: Apache-2.0
#pragma once

// Bytes written as numbers, so that a test states each one as a capture or a
// command reference shows it, or as a literal that keeps its zero bytes.

#include "text/byte_string.h"

#include <cstddef>
#include <initializer_list>

namespace receiptnet::testing {

inline ByteString bytes(std::initializer_list<int> values)
{
    ByteString out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

namespace byte_literals {

/// "\x1B!\x00"_b: every byte of the literal, the zeros within it included.
inline ByteString operator""_b(const char* text, std::size_t size)
{
    return ByteString(text, size);
}

} // namespace byte_literals

} // namespace receiptnet::testing
