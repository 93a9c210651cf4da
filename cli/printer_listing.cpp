#include "printer_listing.h"

#include "discovery/record_fields.h"
#include "registry/version_text.h"
#include "text/cp1252.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace receiptnet::cli {
namespace {

void appendEscaped(std::string& out, unsigned code)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
}

} // namespace

// Printer texts are raw bytes that may hold anything, terminal controls
// included, C1 ones too (from the bytes Windows-1252 leaves undefined, which
// decode to U+0080..U+009F, two bytes C2 xx in UTF-8): JSON gets every
// control escaped.
std::string jsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                appendEscaped(out, c);
            } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
                appendEscaped(out, static_cast<unsigned char>(utf8[++i]));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string printerLine(const TPrinterInfo& p)
{
    std::string out = cp1252::toTerminalLine(PrinterCaption(p));
    if (!p.MACAddress.empty())
        out += "  MAC " + p.MACAddress + "  serial " + cp1252::toTerminalLine(p.SerialNumber) + "  hw "
               + versionText(p.HardwareVersion) + "  sw " + versionText(p.SoftwareVersion);
    if (!p.IPAddress.empty())
        out += "  address " + p.IPAddress + " mask " + p.SubnetMask + " gateway " + p.Gateway;
    return out + "  via " + p.LocalIP;
}

std::string fieldJson(const discovery::RecordField& field)
{
    switch (field.type) {
    case discovery::FieldType::Number: return field.value;
    case discovery::FieldType::Text: return jsonString(field.value);
    case discovery::FieldType::PrinterText: return jsonString(cp1252::toUtf8(field.value));
    }
    return {};
}

namespace {

// Every field a listing shows of a printer, in its order.
std::vector<discovery::RecordField> listedFields(const TPrinterInfo& p)
{
    std::vector<discovery::RecordField> fields = discovery::recordFields(p);
    // The versions were numbers (the two bytes as one little-endian word)
    // before they were written as people read them; scripts may still
    // compare those.
    fields.push_back({"HardwareVersionNumber", discovery::FieldType::Number, std::to_string(p.HardwareVersion)});
    fields.push_back({"SoftwareVersionNumber", discovery::FieldType::Number, std::to_string(p.SoftwareVersion)});
    return fields;
}

// The marks of a row, named as the listings show them.
std::vector<std::pair<const char*, bool>> namedMarks(const RowMarks& marks)
{
    return {{"Reachable", marks.reachable}, {"Complete", marks.complete}};
}

constexpr const char* kCsvLineEnd = "\r\n";

std::string csvValue(const discovery::RecordField& field)
{
    if (field.type != discovery::FieldType::PrinterText)
        return csvField(field.value);
    std::string text = cp1252::toUtf8(field.value);
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        text.insert(text.begin(), kFormulaGuard);
    return csvField(text);
}

} // namespace

std::string printerJson(const TPrinterInfo& p)
{
    std::string out = "{";
    for (const discovery::RecordField& field : listedFields(p))
        out += (out.size() > 1 ? ", \"" : "\"") + std::string(field.name) + "\": " + fieldJson(field);
    return out + "}";
}

std::string listingText(const PrinterRegistry& registry, const std::vector<RowMarks>& marks)
{
    std::string out;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        out += printerLine(registry.at(row));
        if (!marks.at(row).reachable)
            out += "  (outside the subnet of " + registry.at(row).LocalIP + ": print jobs to it will likely fail)";
        out += "\n";
    }
    return out;
}

std::string listingJson(const PrinterRegistry& registry, const std::vector<RowMarks>& marks)
{
    std::string out = "[";
    for (std::size_t row = 0; row < registry.size(); ++row) {
        std::string record = printerJson(registry.at(row));
        record.pop_back();
        for (const auto& [name, on] : namedMarks(marks.at(row)))
            record += std::string(", \"") + name + "\": " + (on ? "true" : "false");
        out += (row ? ",\n  " : "\n  ") + record + "}";
    }
    return out + (registry.empty() ? "]\n" : "\n]\n");
}

std::string csvField(const std::string& utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string out = "\"";
    for (const char c : utf8)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string listingCsv(const PrinterRegistry& registry, const std::vector<RowMarks>& marks)
{
    std::string out;
    for (const discovery::RecordField& field : listedFields(TPrinterInfo{}))
        out += std::string(out.empty() ? "" : ",") + std::string(field.name);
    for (const auto& [name, on] : namedMarks(RowMarks{}))
        out += std::string(",") + name;
    out += kCsvLineEnd;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        std::string line;
        for (const discovery::RecordField& field : listedFields(registry.at(row)))
            line += (line.empty() ? "" : ",") + csvValue(field);
        for (const auto& [name, on] : namedMarks(marks.at(row)))
            line += on ? ",true" : ",false";
        out += line + kCsvLineEnd;
    }
    return out;
}

} // namespace receiptnet::cli
