// SPDX-License-Identifier: Apache-2.0
#include "text/cp1252.h"

#include <array>

namespace receiptnet::cp1252 {
namespace {

// 80..9F are where Windows-1252 differs from Latin-1. The five holes map to
// the C1 control of the same value so that decoding never loses a byte.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char32_t c)
{
    // The inverse of decodeByte: below 80 and A0..FF the byte is the code point; the rest are
    // searched in the 32-entry table, so U+20AC gives 80 and a hole's U+0081 gives 81, while
    // U+0085, whose slot holds U+2026, gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

void appendUtf8(std::string& out, char32_t c)
{
    // Writes at most three bytes, since its input always comes from decodeByte, which gives
    // nothing above U+FFFF.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char16_t decodeByte(std::uint8_t b)
{
    // For example, 80 gives U+20AC and E9 gives U+00E9.
    return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t{b};
}

std::u16string decode(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += decodeByte(static_cast<std::uint8_t>(b));
    return out;
}

ByteString encode(std::u16string_view text)
{
    ByteString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A surrogate pair is one character outside the code page: one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i, c = 0xFFFD;
        // A lone surrogate, with no partner after it, is not in the table either and also gives
        // '?'.
        out += encodeChar(c);
    }
    return out;
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, decodeByte(static_cast<std::uint8_t>(b)));
    return out;
}

std::string toTerminalLine(std::string_view bytes)
{
    ByteString shown(bytes);
    for (char& b : shown) {
        const char16_t c = decodeByte(static_cast<std::uint8_t>(b));
        // The decoded character is tested, not the byte, so 80 (the euro sign) stays while 81, a
        // hole decoded to U+0081, shows as '?'.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            b = '?';
    }
    return toUtf8(shown);
}

ByteString fromUtf8(std::string_view utf8)
{
    ByteString out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // A length of 0 marks a byte no sequence starts with, such as a lone continuation byte.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool wellFormed = length != 0 && i + length <= utf8.size();
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // A bad sequence costs one '?' and one byte, so reading picks up again at the next byte; é
        // (C3 A9) gives E9, and a four-byte emoji decodes above U+FFFF and gives '?'.
        out += wellFormed ? encodeChar(c) : '?';
        i += wellFormed ? length : 1;
    }
    return out;
}

} // namespace receiptnet::cp1252
