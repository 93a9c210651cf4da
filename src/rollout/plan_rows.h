// SPDX-License-Identifier: Apache-2.0
#pragma once

// A roll-out plan as people write it in a spreadsheet: one row per printer,
// keyed by its MAC address, with the settings it is to get. A cell left
// empty leaves that setting as the printer has it.

#include "rollout/csv_records.h"
#include "rollout/spreadsheet_text.h"
#include "text/byte_string.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace receiptnet::rollout {

/// What one row asks of one printer.
struct PlanRow {
    std::size_t line = 0;
    std::string mac; // twelve upper-case hex digits
    // Dotted as the printer will hold them (typed text is read as configure reads it).
    std::optional<std::string> address{};
    std::optional<std::string> mask{};
    std::optional<std::string> gateway{};
    std::optional<bool> dhcp{};
    std::optional<bool> apipa{};
    std::optional<bool> ping{};
    std::optional<ByteString> location{}; // Windows-1252, as sent
    std::optional<ByteString> administrator{};
};

/// The settings a plan's columns give.
enum class Column { Mac, Address, Mask, Gateway, Dhcp, Apipa, Ping, Location, Administrator };

/// Why a row cannot go ahead (the words are the front end's).
enum class RowFault {
    NotMac,          // the cell is not twelve hexadecimal digits
    NotAddress,      // the cell cannot be read as an IPv4 address
    NotOnOff,        // the cell is neither on nor off
    NotWindows1252,  // a character the printer cannot store (cell: that character)
    ControlCharacter, // NUL or another control the printer would not keep (cell: that byte)
    TooLong,         // more than protocol::kLongestPrinterText bytes (length: the text's)
    TooManyCells,    // more cells than the header has columns
    NoMac,           // the MAC cell is empty
    SamePrinter,     // other rows name the same MAC address: see lines
    SameAddress,     // other rows give the same address: see lines
};

/// A row refused before anything is sent: its line, the column at fault
/// (none for the row as a whole), why, the cell as written (or the
/// character at fault) where the front end shows it, the other lines of a
/// clash, and the length of a text too long.
struct RowRefusal {
    std::size_t line = 0;
    std::optional<Column> column{};
    RowFault reason = RowFault::NoMac;
    std::string cell{};
    std::vector<std::size_t> lines{};
    std::size_t length = 0;

    friend bool operator==(const RowRefusal&, const RowRefusal&) = default;
};

struct Plan {
    std::vector<PlanRow> rows; // in the file's order, those that may go ahead
    std::vector<RowRefusal> refused;
};

/// Rows of data in a plan at most (the header not counted): as many
/// printers as one run keeps.
inline constexpr std::size_t kMostPlanRows = 65536;
/// Cells in a row at most: far more than a plan's columns and the rest of an
/// inventory from `discover --csv`.
inline constexpr std::size_t kMostCells = 256;
/// The longest cell read.
inline constexpr std::size_t kLongestCell = 4096;

/// Reads a plan: a header line naming the columns (case ignored): MAC or
/// MACAddress, and any of address (IPAddress), mask (SubnetMask), gateway,
/// dhcp, apipa, ping, location, administrator; other columns, such as the
/// rest of an inventory from `discover --csv`, are ignored. Every cell is
/// checked; a row with a bad cell, rows naming one MAC address twice and
/// rows giving one address to two printers are all refused. Text that is
/// not CSV, a header with no MAC column, no row at all or more than
/// kMostPlanRows rows (the limit given in rows of data) refuse the whole plan.
std::variant<Plan, CsvError> readPlan(const SpreadsheetText& text);

} // namespace receiptnet::rollout
