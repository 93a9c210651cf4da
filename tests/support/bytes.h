#pragma once

// Bytes written as numbers, so that a test states each one as a capture or a
// command reference shows it.

#include "text/byte_string.h"

#include <initializer_list>

namespace receiptnet::testing {

inline ByteString bytes(std::initializer_list<int> values)
{
    ByteString out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

} // namespace receiptnet::testing
