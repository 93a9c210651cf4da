// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace receiptnet {

/// A printer version as people read it: major, a point, minor with at least
/// two digits (0x0501 -> "1.05"; the low byte is the major number).
inline std::string versionText(std::uint16_t version)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", unsigned(version & 0xFF), unsigned(version >> 8));
    return text;
}

} // namespace receiptnet
