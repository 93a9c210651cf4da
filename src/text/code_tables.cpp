// SPDX-License-Identifier: Apache-2.0
#include "text/code_tables.h"

#include <algorithm>
#include <cassert>

namespace receiptnet::code_tables {

const CodeTable* find(std::uint8_t number)
{
    const auto tables = all();
    // A linear search in which the first table with the number wins.
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const CodeTable& t) { return t.number == number; });
    return found == tables.end() ? nullptr : &*found;
}

const CodeTable& standard()
{
    return all().front();
}

char16_t decodeByte(const CodeTable& table, std::uint8_t byte)
{
    // Only drawn tables can decode; 7F is tested before the ASCII range, so it gives the house
    // symbol although it lies in the lower half.
    assert(table.upper);
    constexpr std::uint8_t kDelete = 0x7F;
    if (byte == kDelete)
        return u'\u2302';
    return byte < 0x80 ? char16_t{byte} : (*table.upper)[byte - 0x80];
}

} // namespace receiptnet::code_tables
