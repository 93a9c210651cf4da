// SPDX-License-Identifier: Apache-2.0
#include "protocol/printer_text.h"

#include "text/cp1252.h"

namespace receiptnet::protocol {
namespace {

// NUL is refused because it lies below 0x20, and DEL is refused alongside it.
bool refusedControl(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// The first whole UTF-8 sequence of text that Windows-1252 does not hold.
std::string firstUnstorable(std::string_view utf8)
{
    // A character is its lead byte plus the continuation bytes (10xxxxxx) after it. Each one goes
    // through the round trip alone, and the result is empty when every character survives.
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
            ++length;
        const std::string_view character = utf8.substr(at, length);
        if (cp1252::toUtf8(cp1252::fromUtf8(character)) != character)
            return std::string(character);
        at += length;
    }
    return {};
}

} // namespace

std::variant<ByteString, TextRefused> printerText(std::string_view utf8)
{
    // The check runs byte by byte before conversion, so the reported character is the raw byte;
    // bytes of multi-byte UTF-8 are 0x80 or above and never count as controls.
    for (const char c : utf8)
        if (refusedControl(static_cast<unsigned char>(c)))
            return TextRefused{TextFault::ControlCharacter, std::string(1, c)};
    ByteString bytes = cp1252::fromUtf8(utf8);
    // What cannot be written comes back as something else.
    if (cp1252::toUtf8(bytes) != utf8)
        return TextRefused{TextFault::NotWindows1252, firstUnstorable(utf8)};
    // The length is counted in stored Windows-1252 bytes, not UTF-8: "é" is two bytes in but one
    // stored. A stored size of 256 passes, and 257 is refused with length 257.
    if (bytes.size() > kLongestPrinterText)
        return TextRefused{TextFault::TooLong, {}, bytes.size()};
    return bytes;
}

} // namespace receiptnet::protocol
