// SPDX-License-Identifier: Apache-2.0
#include "rollout/csv_records.h"

namespace receiptnet::rollout {

// Returns every non-blank record with the line it starts on, or the first fault found; a quoted
// field may hold separators, line breaks and doubled quotes.
std::variant<std::vector<CsvRecord>, CsvError> readCsv(std::string_view text, std::size_t maxRecords,
                                                       std::size_t maxFields, std::size_t maxField, char separator)
{
    // The closing '\0' lets find_first_of read this as a C string of the separator, CR and LF.
    const char ends[] = {separator, '\r', '\n', '\0'};
    std::vector<CsvRecord> records;
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blank lines make no record but still count, so later line numbers match the text.
        if (text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            at += text[at] == '\r' ? 2 : 1; // a blank line
            ++line;
            continue;
        }
        // Checked before a record is read, so exactly maxRecords records are allowed.
        if (records.size() == maxRecords)
            return CsvError{line, CsvFault::TooManyRows, maxRecords};
        CsvRecord record{line, {}};
        for (;;) {
            if (record.fields.size() == maxFields)
                return CsvError{line, CsvFault::TooManyFields, maxFields};
            std::string field;
            // A quoted field can run over several lines; its faults are reported at the line it
            // began on.
            const std::size_t fieldLine = line;
            if (at < text.size() && text[at] == '"') {
                for (++at;; ++at) {
                    if (at == text.size())
                        return CsvError{fieldLine, CsvFault::QuoteNeverClosed};
                    if (text[at] == '"') {
                        // A doubled quote is one literal quote: "a""b" reads as a"b.
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    // Line breaks inside quotes still advance the count for the records after this
                    // one.
                    line += text[at] == '\n';
                    field += text[at];
                    if (field.size() > maxField)
                        return CsvError{fieldLine, CsvFault::FieldTooLong, maxField};
                }
                // Only a separator, a line end or the end of the text may follow the closing
                // quote, so "ab"c fails.
                if (at < text.size() && text[at] != separator && text[at] != '\r' && text[at] != '\n')
                    return CsvError{line, CsvFault::TextAfterQuote};
            } else {
                const std::size_t end = text.find_first_of(ends, at);
                field = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
                if (field.find('"') != std::string::npos)
                    return CsvError{line, CsvFault::QuoteInUnquoted};
                if (field.size() > maxField)
                    return CsvError{line, CsvFault::FieldTooLong, maxField};
                at = end == std::string_view::npos ? text.size() : end;
            }
            record.fields.push_back(std::move(field));
            // A trailing separator, as in the record a, ends with an empty last field: the loop
            // reads one more field at the end.
            if (at < text.size() && text[at] == separator) {
                ++at;
                continue;
            }
            break;
        }
        // The record's end: CR LF, LF, a lone CR, or the end of the text.
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
        ++line;
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

constexpr char kFormulaGuard = '\'';
// What makes a spreadsheet compute a cell, or turn it into something else.
constexpr std::string_view kFormulaLeaders = "=+-@\t\r";

// The guard is needed after any 's the text has of its own too: otherwise a
// text "'=x" would read back as "=x".
bool computedBySpreadsheets(std::string_view text)
{
    // Leading guards are skipped; text that is empty or only guards is never computed.
    const std::size_t start = text.find_first_not_of(kFormulaGuard);
    return start != std::string_view::npos && kFormulaLeaders.find(text[start]) != std::string_view::npos;
}

} // namespace

std::string guardedCell(std::string text)
{
    // For example "=1+1" becomes "'=1+1", and "'=x" becomes "''=x".
    if (computedBySpreadsheets(text))
        text.insert(text.begin(), kFormulaGuard);
    return text;
}

std::string unguardedCell(std::string cell)
{
    // Removes one guard only where guardedCell would have added it, so "''=x" reads back as "'=x"
    // and "'abc" stays as it is.
    if (!cell.empty() && cell.front() == kFormulaGuard && computedBySpreadsheets(std::string_view(cell).substr(1)))
        cell.erase(0, 1);
    return cell;
}

} // namespace receiptnet::rollout
