#pragma once

// CSV as RFC 4180 has it (and spreadsheets write it): fields separated by
// commas, quoted fields that may hold commas, doubled quotes and line
// breaks, records ending in CR LF or LF alone.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::rollout {

struct CsvRecord {
    std::size_t line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

/// A file that is not CSV, with the line where reading stopped.
class CsvError : public std::runtime_error {
public:
    CsvError(std::size_t line, const std::string& why)
        : std::runtime_error("line " + std::to_string(line) + ": " + why), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

/// Every record of the text; blank lines are skipped. Throws CsvError for
/// a quote left open or text after a closing quote, or once more than
/// maxRecords records, a record of more than maxFields fields or a field
/// longer than maxField bytes come: a line of commas alone would otherwise
/// cost a string per byte.
std::vector<CsvRecord> readCsv(std::string_view text, std::size_t maxRecords, std::size_t maxFields,
                               std::size_t maxField);

} // namespace receiptnet::rollout
