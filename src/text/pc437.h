#pragma once

#include <cstdint>

namespace receiptnet::pc437 {

/// The character that code page 437, the printers' default table, prints
/// for a byte from 20 up (7F is the house symbol, 80..FF accented letters,
/// box drawing and Greek).
char16_t decodeByte(std::uint8_t byte);

} // namespace receiptnet::pc437
