// SPDX-License-Identifier: Apache-2.0
#include "plan_words.h"

#include "refusal_words.h"

#include "protocol/printer_text.h"

namespace receiptnet::cli {
namespace {

// Puts double quotes around the cell as it stands, so a cell abc shows as "abc". Quotes already
// inside the cell are left as they are.
std::string quoted(const std::string& cell)
{
    return "\"" + cell + "\"";
}

// Joins the line numbers with a comma and a space, so {3, 7} gives "3, 7" and an empty list gives
// an empty string.
std::string lineList(const std::vector<std::size_t>& lines)
{
    std::string out;
    for (const std::size_t line : lines)
        out += (out.empty() ? "" : ", ") + std::to_string(line);
    return out;
}

} // namespace

// Each enumerator maps to the name of its header column in lower case, except MAC, which is in
// capitals.
std::string columnName(rollout::Column column)
{
    switch (column) {
    case rollout::Column::Mac: return "MAC";
    case rollout::Column::Address: return "address";
    case rollout::Column::Mask: return "mask";
    case rollout::Column::Gateway: return "gateway";
    case rollout::Column::Dhcp: return "dhcp";
    case rollout::Column::Apipa: return "apipa";
    case rollout::Column::Ping: return "ping";
    case rollout::Column::Location: return "location";
    case rollout::Column::Administrator: return "administrator";
    }
    // This is reached only for a value outside the listed enumerators, such as one cast from an
    // integer, and gives an empty name.
    return {};
}

// Only the address and on/off faults quote the cell. The text faults go through textRefusalWords,
// so a cell is refused in the same words as protocol text.
std::string rowRefusalWords(const rollout::RowRefusal& refusal)
{
    using rollout::RowFault;
    switch (refusal.reason) {
    case RowFault::NotMac: return "not a MAC address of twelve hexadecimal digits";
    case RowFault::NotAddress: return quoted(refusal.cell) + " cannot be read as an IPv4 address";
    case RowFault::NotOnOff: return quoted(refusal.cell) + " is neither on nor off";
    case RowFault::NotWindows1252:
        return textRefusalWords({protocol::TextFault::NotWindows1252, refusal.cell});
    case RowFault::ControlCharacter:
        return textRefusalWords({protocol::TextFault::ControlCharacter, refusal.cell});
    // Passes no cell, only the row's length, so the wording depends on the length and not on the
    // text.
    case RowFault::TooLong: return textRefusalWords({protocol::TextFault::TooLong, {}, refusal.length});
    case RowFault::TooManyCells: return "more cells than the header has columns";
    case RowFault::NoMac: return "empty: the row names no printer";
    case RowFault::SamePrinter: return "the same printer as on line " + lineList(refusal.lines);
    case RowFault::SameAddress: return "the same address as on line " + lineList(refusal.lines);
    }
    return {};
}

std::string csvErrorWords(const rollout::CsvError& error)
{
    using rollout::CsvFault;
    const std::string limit = std::to_string(error.limit);
    std::string why;
    switch (error.reason) {
    case CsvFault::TooManyRows: why = "more than " + limit + " rows of data after the header"; break;
    case CsvFault::TooManyFields: why = "more than " + limit + " fields in a row"; break;
    case CsvFault::FieldTooLong: why = "a field longer than " + limit + " bytes"; break;
    case CsvFault::QuoteNeverClosed: why = "a quote is never closed"; break;
    case CsvFault::TextAfterQuote: why = "text after a closing quote"; break;
    case CsvFault::QuoteInUnquoted: why = "a quote inside a field that is not quoted"; break;
    case CsvFault::NoHeader: why = "no header line"; break;
    case CsvFault::NoRows: why = "a header but no row: the plan asks nothing"; break;
    case CsvFault::NoMacColumn: why = "the header names no MAC column"; break;
    }
    // For a reason outside the switch, why stays empty and the result ends in "line N: ".
    return "line " + std::to_string(error.line) + ": " + why;
}

} // namespace receiptnet::cli
