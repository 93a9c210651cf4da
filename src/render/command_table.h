// SPDX-License-Identifier: Apache-2.0
#pragma once

// The ESC/POS commands the renderer knows, as one table: the command's
// bytes, its name, how many parameter bytes follow, and what the printer
// does. Every command of the public command set is here, so that one the
// renderer does not draw is noted by name and read past by its length.

#include "render/receipt_printer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace receiptnet::render {

/// A command's parameter bytes, and the whole command for notes.
struct Parameters {
    std::span<const std::uint8_t> bytes;
    std::span<const std::uint8_t> command;

    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
    /// The 16-bit value whose low byte is at i, as ESC/POS sends them.
    std::size_t word(std::size_t i) const { return bytes[i] | std::size_t(bytes[i + 1]) << 8; }
};

/// For commands whose parameters carry their own length: given the bytes
/// after the command, the number of parameter bytes (more than are there when
/// the job is cut short), or nullopt for a form whose length is unknown.
using LengthRule = std::optional<std::size_t> (*)(std::span<const std::uint8_t> rest);

/// For commands whose parameters have a defined range: given the bytes after
/// the command (perhaps fewer than it takes), the place of the first
/// parameter outside its range, or nullopt when those there are all in it.
using RangeRule = std::optional<std::size_t> (*)(std::span<const std::uint8_t> rest);

struct CommandRow {
    std::string_view bytes;
    std::string_view name;
    std::size_t parameters;   ///< fixed count, when `length` is null
    LengthRule length;        ///< or the rule for the count
    void (*run)(ReceiptPrinter&, const Parameters&); ///< null: noted by name, not drawn
    /// Null when every value of every parameter is defined. The printer
    /// ignores a command with a parameter outside its range: it reads up to
    /// that parameter and takes what follows as ordinary data.
    RangeRule outOfRange = nullptr;
};

/// The row whose bytes start `job`, or null.
const CommandRow* findCommand(std::span<const std::uint8_t> job);

/// True when `job` is the start of some command's bytes (a job that ends
/// in the middle of a command).
bool startsSomeCommand(std::span<const std::uint8_t> job);

/// The bytes of a command as a note shows them: "1B 70 30 37 79".
std::string hexBytes(std::span<const std::uint8_t> bytes);

} // namespace receiptnet::render
