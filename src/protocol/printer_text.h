#pragma once

// A printer stores its location and administrator as Windows-1252 text in a
// 256-byte field. Text typed elsewhere (a command line, a spreadsheet) is
// taken only when the printer can store it whole: a character it cannot
// hold would come back as "?", a longer text cut short, and the person told
// that it was configured.

#include "protocol/datagram_format.h"
#include "text/byte_string.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace receiptnet::protocol {

/// The longest text a printer stores, in bytes.
inline constexpr std::size_t kLongestPrinterText = kTextData.width;

/// Why a printer cannot store a text whole.
enum class TextFault {
    NotWindows1252, // a character outside Windows-1252
    TooLong,        // more than kLongestPrinterText bytes
};

/// The bytes a printer stores for a text given in UTF-8, or why it cannot.
std::variant<ByteString, TextFault> printerText(std::string_view utf8);

} // namespace receiptnet::protocol
