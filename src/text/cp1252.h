// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "text/byte_string.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace receiptnet::cp1252 {

/// Decodes 8-bit text as Windows-1252. The five bytes the code page leaves
/// undefined (81 8D 8F 90 9D) become the C1 controls of the same value, so
/// every byte has a character and encode(decode(b)) == b for any b.
std::u16string decode(std::string_view bytes);

/// decode() of a single byte.
char16_t decodeByte(std::uint8_t byte);

/// Encodes UTF-16 text as Windows-1252, one byte per character; a character
/// the code page cannot hold becomes "?".
ByteString encode(std::u16string_view text);

/// decode() straight to UTF-8, for terminals and JSON.
std::string toUtf8(std::string_view bytes);

/// toUtf8() for a terminal line: every control character of either range
/// (C0, DEL, C1), which terminals would act on, shows as "?".
std::string toTerminalLine(std::string_view bytes);

/// UTF-8 (as typed on a command line) straight to Windows-1252 bytes.
/// Malformed UTF-8 sequences become "?".
ByteString fromUtf8(std::string_view utf8);

} // namespace receiptnet::cp1252
