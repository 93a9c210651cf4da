// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace receiptnet::code_tables {

/// The characters of bytes 80..FF; below 80 every table is ASCII.
using UpperHalf = std::array<char16_t, 128>;

/// A character code table as ESC t numbers it.
struct CodeTable {
    std::uint8_t number;
    std::string_view name;
    const UpperHalf* upper; ///< null for a table the printers offer that is not drawn
};

/// Every table the printers of this family offer, by ESC t number.
std::span<const CodeTable> all();

/// The table ESC t `number` selects, or null when no printer of this family
/// has one by that number.
const CodeTable* find(std::uint8_t number);

/// The power-on table, PC437.
const CodeTable& standard();

/// The character a byte from 20 up prints in a table that is drawn. 7F is
/// the house symbol in every table, as the printers draw it; a byte the
/// code page leaves undefined prints as a space.
char16_t decodeByte(const CodeTable& table, std::uint8_t byte);

} // namespace receiptnet::code_tables
