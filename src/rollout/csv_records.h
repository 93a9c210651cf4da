// SPDX-License-Identifier: Apache-2.0
#pragma once

// CSV as RFC 4180 has it (and spreadsheets write it): fields separated by
// commas (or the separator the file uses), quoted fields that may hold commas, doubled quotes and line
// breaks, records ending in CR LF or LF alone.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace receiptnet::rollout {

struct CsvRecord {
    std::size_t line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

/// What makes a text no CSV, or no plan (the words are the front end's).
enum class CsvFault {
    TooManyRows,          // more than limit records
    TooManyFields,        // more than limit fields in one record
    FieldTooLong,         // a field longer than limit bytes
    QuoteNeverClosed,
    TextAfterQuote,       // a closing quote not followed by a comma or the record's end
    QuoteInUnquoted,      // a quote inside a field that does not start with one
    NoHeader,             // a plan without even its header line
    NoRows,               // a plan with its header line but no row
    NoMacColumn,          // a plan whose header names no MAC column
};

/// A text refused, with the line where reading stopped (from 1) and, for
/// the faults that have one, the bound that was passed.
struct CsvError {
    std::size_t line = 0;
    CsvFault reason = CsvFault::NoHeader;
    std::size_t limit = 0;

    friend bool operator==(const CsvError&, const CsvError&) = default;
};

/// Every record of the text; blank lines are skipped. Refuses a quote left
/// open or text after a closing quote, and stops once more than maxRecords
/// records, a record of more than maxFields fields or a field longer than
/// maxField bytes come: a line of commas alone would otherwise cost a string
/// per byte.
std::variant<std::vector<CsvRecord>, CsvError> readCsv(std::string_view text, std::size_t maxRecords,
                                                       std::size_t maxFields, std::size_t maxField,
                                                       char separator = ',');

/// A printer text as an inventory cell: with a ' before it when a
/// spreadsheet would compute it (it starts, after any 's of its own, with
/// =, +, -, @, a tab or a CR), so that spreadsheets show it as text and
/// unguardedCell gives it back exactly.
std::string guardedCell(std::string text);

/// The printer text an inventory cell holds: guardedCell's ' taken off, a
/// cell that was never guarded left as it is.
std::string unguardedCell(std::string cell);

} // namespace receiptnet::rollout
