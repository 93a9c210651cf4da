// SPDX-License-Identifier: Apache-2.0
#pragma once

// The bytes of a form text resource, named once for the reader and for the
// tool that writes the built-in resources. All numbers are little-endian.

#include <array>
#include <cstdint>
#include <string_view>

namespace receiptnet::ui::form_text {

/// Every resource starts with these four letters.
inline constexpr std::string_view kSignature = "TPF0";

/// Ends the property records of an entry, its child entries and a text list.
inline constexpr std::uint8_t kEndMarker = 0x00;

/// A byte whose upper four bits are all set opens an entry with a prefix;
/// its lower four bits are flags.
inline constexpr std::uint8_t kPrefixMask = 0xF0;
/// The prefix flag that says an integer follows the prefix byte.
inline constexpr std::uint8_t kPrefixHasInteger = 0x02;

/// Value type bytes.
inline constexpr std::uint8_t kTextList = 0x01;  ///< values up to an end marker
inline constexpr std::uint8_t kInt8 = 0x02;      ///< 1 signed byte
inline constexpr std::uint8_t kInt16 = 0x03;     ///< 2 bytes
inline constexpr std::uint8_t kInt32 = 0x04;     ///< 4 bytes
inline constexpr std::uint8_t kShortText = 0x06; ///< 1 length byte, then 8-bit text
inline constexpr std::uint8_t kUtf8Text = 0x14;  ///< 4-byte length, then UTF-8

/// Separates the parts of a property path ("Lines.Strings").
inline constexpr char kPathSeparator = '.';

} // namespace receiptnet::ui::form_text
