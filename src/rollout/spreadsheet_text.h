// SPDX-License-Identifier: Apache-2.0
#pragma once

// A CSV file as spreadsheets save it, made into UTF-8 text and its
// separator: Excel's "CSV UTF-8" starts with a byte-order mark, its plain
// "CSV" is Windows-1252 on Western Windows, and wherever the decimal
// separator is a comma (France included) its cells are separated by
// semicolons; "Unicode text" exports separate them by tabs.

#include <string>
#include <string_view>

namespace receiptnet::rollout {

/// What the file's bytes were read as.
enum class FileEncoding {
    Utf8,          // valid UTF-8 without a mark (ASCII included)
    Utf8WithMark,  // a UTF-8 byte-order mark, then valid UTF-8
    Windows1252,   // not valid UTF-8: read as a Western spreadsheet writes it
};

/// The UTF-8 byte-order mark, which spreadsheets look for to read a CSV file as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct SpreadsheetText {
    std::string utf8; // the text, without its mark
    FileEncoding encoding = FileEncoding::Utf8;
    char separator = ','; // , ; or tab
};

/// The file's text in UTF-8, and its separator: whichever of comma,
/// semicolon and tab the header line (its first line, outside quotes) holds
/// most of; a comma when it holds none.
SpreadsheetText spreadsheetText(std::string_view bytes);

} // namespace receiptnet::rollout
