// SPDX-License-Identifier: Apache-2.0
#pragma once

// The C library's own decoder of an 8-bit code page, the independent table
// the code page tests hold ours against.

#include <iconv.h>

#include <array>
#include <cstddef>
#include <optional>

namespace receiptnet::testing {

/// One code page as the C library's iconv knows it, decoded one byte at a
/// time: the character as UTF-32, or nothing for a byte the code page leaves
/// undefined.
class LibcDecoder {
public:
    /// name as iconv spells it ("CP1252", "SHIFT_JIS", ...).
    explicit LibcDecoder(const char* name) : converter_(iconv_open("UTF-32LE", name)) {}
    ~LibcDecoder()
    {
        if (available())
            iconv_close(converter_);
    }
    LibcDecoder(const LibcDecoder&) = delete;
    LibcDecoder& operator=(const LibcDecoder&) = delete;

    /// False when this C library has no converter for the code page.
    bool available() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

    /// The character byte decodes to, or nothing where the code page has none.
    std::optional<char32_t> decode(unsigned char byte) const
    {
        char in = static_cast<char>(byte);
        std::array<unsigned char, 8> out{};
        char* inAt = &in;
        auto* outAt = reinterpret_cast<char*>(out.data());
        std::size_t inLeft = 1, outLeft = out.size();
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        // CP1255 and CP1258 hold a letter back for the accent that may come
        // next; the second call lets it out.
        if (iconv(converter_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(converter_, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            outLeft != out.size() - 4)
            return std::nullopt;
        return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t converter_;
};

} // namespace receiptnet::testing
