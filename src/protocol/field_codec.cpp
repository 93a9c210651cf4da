// SPDX-License-Identifier: Apache-2.0
#include "protocol/field_codec.h"

#include <algorithm>

namespace receiptnet::protocol {

// Each byte becomes two digits, high nibble first, so byte 0x3A gives "3A"; the fixed six-byte
// span makes the result exactly 12 characters, as reserved.
std::string macToHex(std::span<const std::uint8_t, 6> bytes)
{
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string out;
    out.reserve(12);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::optional<MacBytes> macFromHex(std::string_view hex)
{
    if (hex.size() != 12)
        return std::nullopt;
    // Any character outside 0-9, A-F and a-f gives -1, which makes the whole text fail rather than
    // skipping that digit.
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    MacBytes out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = nibble(hex[2 * i]);
        const int low = nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit of a pair is the high nibble: "3a" gives 3 << 4 | 10 = 0x3A.
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return out;
}

ByteString textFromField(std::span<const std::uint8_t> field)
{
    // With no zero byte, find returns end, so the whole field is taken.
    const auto zero = std::find(field.begin(), field.end(), std::uint8_t{0});
    return toByteString(field.first(static_cast<std::size_t>(zero - field.begin())));
}

void writeTextField(std::span<std::uint8_t> field, std::string_view text)
{
    // Zero-filling first means a shorter text leaves nothing of earlier content and ends at a zero
    // that textFromField stops on; a text of the full width has no zero after it and reads back
    // whole.
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    const auto bytes = asBytes(text.substr(0, field.size()));
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

} // namespace receiptnet::protocol
