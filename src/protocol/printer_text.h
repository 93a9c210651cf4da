// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer stores its location and administrator as Windows-1252 text in a
// 256-byte field. Text typed elsewhere (a command line, a spreadsheet) is
// taken only when the printer can store it whole: a character it cannot
// hold would come back as "?", a longer text cut short, a NUL would end the
// text where it stands, and the person told that it was configured.

#include "protocol/datagram_format.h"
#include "text/byte_string.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace receiptnet::protocol {

/// The longest text a printer stores, in bytes.
inline constexpr std::size_t kLongestPrinterText = kTextData.width;

/// Why a printer cannot store a text whole.
enum class TextFault {
    NotWindows1252,   // a character outside Windows-1252
    ControlCharacter, // NUL or another control besides tab and line breaks
    TooLong,          // more than kLongestPrinterText bytes
};

/// A text refused, with what the front end names: the character at fault
/// (UTF-8; for a control, its one byte) or the text's length in bytes.
struct TextRefused {
    TextFault reason = TextFault::NotWindows1252;
    std::string character{};
    std::size_t length = 0;

    friend bool operator==(const TextRefused&, const TextRefused&) = default;
};

/// The bytes a printer stores for a text given in UTF-8, or why it cannot.
/// Tab, CR and LF are taken: spreadsheet cells hold them, and printers keep them.
std::variant<ByteString, TextRefused> printerText(std::string_view utf8);

} // namespace receiptnet::protocol
