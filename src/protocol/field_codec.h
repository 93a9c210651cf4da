// SPDX-License-Identifier: Apache-2.0
#pragma once

// The encodings of MAC addresses and texts inside control datagrams; IPv4
// addresses are text/ipv4_text.h's.

#include "text/byte_string.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace receiptnet::protocol {

using MacBytes = std::array<std::uint8_t, 6>;

/// Six bytes as twelve upper-case hexadecimal digits, no separators.
std::string macToHex(std::span<const std::uint8_t, 6> bytes);

/// Twelve hexadecimal digits (either case) back to six bytes; nullopt when
/// the text is not exactly that.
std::optional<MacBytes> macFromHex(std::string_view hex);

/// A text field's content: its bytes before the first zero byte, or all of
/// them when it holds none.
ByteString textFromField(std::span<const std::uint8_t> field);

/// Writes text into a zero-filled field, cut to the field's width.
void writeTextField(std::span<std::uint8_t> field, std::string_view text);

} // namespace receiptnet::protocol
