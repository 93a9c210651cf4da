// SPDX-License-Identifier: Apache-2.0
#include "rollout/spreadsheet_text.h"

#include "text/cp1252.h"

#include <array>
#include <cstdint>

namespace receiptnet::rollout {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
// A Windows-1252 file with accents is almost never valid UTF-8, since an
// accented letter is not followed by the continuation bytes UTF-8 needs.
bool validUtf8(std::string_view text)
{
    // Walks one sequence at a time; a lone continuation byte 80..BF or a lead from F8 up fails at
    // the else below.
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        std::size_t length = 0;
        std::uint32_t least = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, least = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, least = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, least = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails.
        if (at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), code points past U+10FFFF,
        // which leads F5..F7 give, and surrogates.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

constexpr std::array<char, 3> kSeparators{',', ';', '\t'};

char headerSeparator(std::string_view text)
{
    // Counts only the first record: a quote toggles, so separators or a line break inside a quoted
    // header name are passed over, and a doubled quote toggles twice and changes nothing.
    std::array<std::size_t, kSeparators.size()> counts{};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            for (std::size_t i = 0; i < kSeparators.size(); ++i)
                counts[i] += c == kSeparators[i];
    }
    std::size_t most = 0;
    // The strict > sends ties to the earlier separator, comma first: mac;ip,mask gives a comma.
    for (std::size_t i = 1; i < kSeparators.size(); ++i)
        if (counts[i] > counts[most])
            most = i;
    return kSeparators[most];
}

} // namespace

SpreadsheetText spreadsheetText(std::string_view bytes)
{
    SpreadsheetText out;
    // The mark is stripped before the check; if the rest is not valid UTF-8, Windows1252
    // overwrites Utf8WithMark.
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
        out.encoding = FileEncoding::Utf8WithMark;
    }
    if (validUtf8(bytes)) {
        out.utf8 = std::string(bytes);
    } else {
        // Every byte decodes to some character, so this branch always yields text.
        out.utf8 = cp1252::toUtf8(bytes);
        out.encoding = FileEncoding::Windows1252;
    }
    out.separator = headerSeparator(out.utf8);
    return out;
}

} // namespace receiptnet::rollout
