// SPDX-License-Identifier: Apache-2.0
#pragma once

// Form text resources written out by hand for the tests, piece by piece, so
// that each case states its bytes: an entry per row, its level giving the
// nesting, and each value with its type chosen by the row.

#include "text/byte_string.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::testing::form_text {

inline ByteString shortString(std::string_view s)
{
    return ByteString(1, char(s.size())) + ByteString(s);
}

/// Type 0x06: one length byte, then the bytes.
inline ByteString shortText(std::string_view s)
{
    return "\x06" + shortString(s);
}

/// Type 0x14: a 4-byte little-endian length, then the UTF-8 bytes.
inline ByteString utf8Text(std::string_view s)
{
    ByteString out = "\x14";
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((s.size() >> shift) & 0xFF));
    return out + ByteString(s);
}

/// Type 0x01: the items, then an end marker.
inline ByteString textList(std::initializer_list<ByteString> items)
{
    ByteString out = "\x01";
    for (const ByteString& item : items)
        out += item;
    return out + ByteString(1, '\0');
}

inline ByteString property(std::string_view path, const ByteString& value)
{
    return shortString(path) + value;
}

struct Row {
    int level;
    std::string className;
    std::string name;
    std::vector<ByteString> properties = {};
    ByteString prefix = {};
};

/// The signature, then the rows as entries: a row one level deeper than the
/// one before is its child; end markers close what each row leaves behind.
inline ByteString resource(const std::vector<Row>& rows, std::string_view signature = "TPF0")
{
    ByteString out(signature);
    int open = 0;
    const auto closeTo = [&](int level) {
        for (; open > level; --open)
            out.push_back('\0');
    };
    for (const Row& row : rows) {
        closeTo(row.level);
        out += row.prefix + shortString(row.className) + shortString(row.name);
        for (const ByteString& p : row.properties)
            out += p;
        out.push_back('\0');
        ++open;
    }
    closeTo(0);
    return out;
}

inline ByteString caption(const ByteString& value)
{
    return property("Caption", value);
}

} // namespace receiptnet::testing::form_text
