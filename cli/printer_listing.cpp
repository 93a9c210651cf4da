// SPDX-License-Identifier: Apache-2.0
#include "printer_listing.h"

#include "json_lines.h"
#include "status_columns.h"

#include "discovery/record_fields.h"
#include "rollout/csv_records.h"
#include "rollout/spreadsheet_text.h"
#include "registry/version_text.h"
#include "text/cp1252.h"

#include <string_view>
#include <utility>

namespace receiptnet::cli {
std::string printerLine(const TPrinterInfo& p)
{
    // The caption and the serial number are printer texts, so both pass through
    // cp1252::toTerminalLine before they are joined with the plain ASCII parts.
    std::string out = cp1252::toTerminalLine(PrinterCaption(p));
    if (!p.MACAddress.empty())
        out += "  MAC " + p.MACAddress + "  serial " + cp1252::toTerminalLine(p.SerialNumber) + "  hw "
               + versionText(p.HardwareVersion) + "  sw " + versionText(p.SoftwareVersion);
    if (!p.IPAddress.empty())
        out += "  address " + p.IPAddress + " mask " + p.SubnetMask + " gateway " + p.Gateway;
    return out + "  via " + p.LocalIP;
}

// Picks the JSON type from the field's type, not from its text. A Number is parsed with
// QString::toLongLong, which yields 0 when the text is not a number. A PrinterText is decoded from
// Windows-1252 to UTF-8 before it becomes a QString.
QJsonValue fieldJson(const discovery::RecordField& field)
{
    switch (field.type) {
    case discovery::FieldType::Number: return QString::fromStdString(field.value).toLongLong();
    case discovery::FieldType::Text: return QString::fromStdString(field.value);
    case discovery::FieldType::PrinterText: return QString::fromStdString(cp1252::toUtf8(field.value));
    }
    // Reached only by a type outside the three cases, which gives a null JSON value.
    return {};
}

namespace {

// Every field a listing shows of a printer, in its order.
std::vector<discovery::RecordField> listedFields(const TPrinterInfo& p)
{
    // Starts from discovery's own list, so the order of the listings follows recordFields and the
    // two numeric version fields always come last. For example, HardwareVersion is written by
    // std::to_string as its plain decimal value.
    std::vector<discovery::RecordField> fields = discovery::recordFields(p);
    // The versions were numbers (the two bytes as one little-endian word)
    // before they were written as people read them; scripts may still
    // compare those.
    fields.push_back({"hardwareVersionNumber", discovery::FieldType::Number, std::to_string(p.HardwareVersion)});
    fields.push_back({"softwareVersionNumber", discovery::FieldType::Number, std::to_string(p.SoftwareVersion)});
    return fields;
}

// The marks of a row, named as the listings show them.
std::vector<std::pair<const char*, bool>> namedMarks(const RowMarks& marks)
{
    // Both listingJson and listingCsv take the names and the values from this one list, so the CSV
    // header and its cells stay in the same order: reachable, then complete.
    return {{"reachable", marks.reachable}, {"complete", marks.complete}};
}

// RFC 4180 ends every CSV record, the header included, with CR LF.
constexpr const char* kCsvLineEnd = "\r\n";

// Only printer texts are decoded from Windows-1252 and guarded against being read as a formula.
// Numbers and plain texts go to csvField unchanged.
std::string csvValue(const discovery::RecordField& field)
{
    if (field.type != discovery::FieldType::PrinterText)
        return csvField(field.value);
    return csvField(rollout::guardedCell(cp1252::toUtf8(field.value)));
}

} // namespace

// Each field becomes one key, named by jsonKey. A name that appears twice would keep only its last
// value.
QJsonObject printerJson(const TPrinterInfo& p)
{
    QJsonObject out;
    for (const discovery::RecordField& field : listedFields(p))
        out[jsonKey(field.name)] = fieldJson(field);
    return out;
}

// Both registry and marks are indexed by row, and marks uses vector::at, so a marks vector shorter
// than the registry throws std::out_of_range.
std::string listingText(const PrinterRegistry& registry, const std::vector<RowMarks>& marks)
{
    std::string out;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        out += printerLine(registry.at(row));
        if (!marks.at(row).reachable)
            out += "  (outside the subnet of " + registry.at(row).LocalIP + ": print jobs to it will likely fail)";
        // A status is added only when the row's optional holds one. Its wait is passed on because
        // the verdict for an unanswered request quotes it.
        if (const auto& status = marks.at(row).status)
            out += "  status: " + statusVerdict(*status, marks.at(row).statusWait);
        out += "\n";
    }
    return out;
}

// One printer a line between the brackets, as the listing has always been
// laid out, so that line tools still take one printer at a time.
std::string listingJson(const PrinterRegistry& registry, const std::vector<RowMarks>& marks)
{
    // The array is built by hand so that each printer's compact object sits on its own line. Two
    // printers give "[\n  {…},\n  {…}\n]\n", and an empty registry gives "[]\n".
    std::string out = "[";
    for (std::size_t row = 0; row < registry.size(); ++row) {
        QJsonObject record = printerJson(registry.at(row));
        // The marks are written after the record's fields, so a mark overwrites any field that has
        // the same key.
        for (const auto& [name, on] : namedMarks(marks.at(row)))
            record[jsonKey(name)] = on;
        if (const auto& status = marks.at(row).status) {
            // The status columns are merged into the same object, after the marks.
            const QJsonObject columns = statusJson(*status);
            for (auto it = columns.begin(); it != columns.end(); ++it)
                record[it.key()] = it.value();
        }
        // Only the first row goes without the leading comma.
        out += (row ? ",\n  " : "\n  ") + compactJson(record);
    }
    return out + (registry.empty() ? "]\n" : "\n]\n");
}

std::string csvStart(bool byteOrderMark)
{
    return byteOrderMark ? std::string(rollout::kUtf8ByteOrderMark) : std::string();
}

std::string csvField(const std::string& utf8)
{
    // A text with none of comma, quote, CR or LF is returned as it is, the empty text included.
    // Otherwise the text is wrapped in quotes and each quote is doubled, so ab"c becomes "ab""c".
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string out = "\"";
    for (const char c : utf8)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The header takes its names from a default record and default marks. It matches the rows only as
// long as recordFields yields the same fields, in the same order, for every printer.
std::string listingCsv(const PrinterRegistry& registry, const std::vector<RowMarks>& marks, bool withStatus)
{
    std::string out;
    for (const discovery::RecordField& field : listedFields(TPrinterInfo{}))
        out += std::string(out.empty() ? "" : ",") + std::string(field.name);
    // Only the names are used here; the default values are ignored.
    for (const auto& [name, on] : namedMarks(RowMarks{}))
        out += std::string(",") + name;
    if (withStatus)
        out += statusCsvHeader();
    out += kCsvLineEnd;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        std::string line;
        for (const discovery::RecordField& field : listedFields(registry.at(row)))
            line += (line.empty() ? "" : ",") + csvValue(field);
        for (const auto& [name, on] : namedMarks(marks.at(row)))
            line += on ? ",true" : ",false";
        if (withStatus)
            line += statusCsvCells(marks.at(row).status.value());
        out += line + kCsvLineEnd;
    }
    return out;
}

} // namespace receiptnet::cli
