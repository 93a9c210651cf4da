#include "rollout/csv_records.h"

namespace receiptnet::rollout {

std::variant<std::vector<CsvRecord>, CsvError> readCsv(std::string_view text, std::size_t maxRecords,
                                                       std::size_t maxFields, std::size_t maxField)
{
    std::vector<CsvRecord> records;
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            at += text[at] == '\r' ? 2 : 1; // a blank line
            ++line;
            continue;
        }
        if (records.size() == maxRecords)
            return CsvError{line, CsvFault::TooManyRows, maxRecords};
        CsvRecord record{line, {}};
        for (;;) {
            if (record.fields.size() == maxFields)
                return CsvError{line, CsvFault::TooManyFields, maxFields};
            std::string field;
            const std::size_t fieldLine = line;
            if (at < text.size() && text[at] == '"') {
                for (++at;; ++at) {
                    if (at == text.size())
                        return CsvError{fieldLine, CsvFault::QuoteNeverClosed};
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    line += text[at] == '\n';
                    field += text[at];
                    if (field.size() > maxField)
                        return CsvError{fieldLine, CsvFault::FieldTooLong, maxField};
                }
                if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n')
                    return CsvError{line, CsvFault::TextAfterQuote};
            } else {
                const std::size_t end = text.find_first_of(",\r\n", at);
                field = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
                if (field.find('"') != std::string::npos)
                    return CsvError{line, CsvFault::QuoteInUnquoted};
                if (field.size() > maxField)
                    return CsvError{line, CsvFault::FieldTooLong, maxField};
                at = end == std::string_view::npos ? text.size() : end;
            }
            record.fields.push_back(std::move(field));
            if (at < text.size() && text[at] == ',') {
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

} // namespace receiptnet::rollout
