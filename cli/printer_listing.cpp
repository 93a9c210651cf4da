#include "printer_listing.h"

#include "registry/version_text.h"
#include "text/cp1252.h"

#include <cstdio>

namespace receiptnet::cli {
namespace {

void appendEscaped(std::string& out, unsigned code)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
}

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

} // namespace

std::string listingText(const PrinterRegistry& registry)
{
    std::string out;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        const TPrinterInfo& p = registry.at(row);
        out += cp1252::toTerminalLine(PrinterCaption(p));
        if (!p.MACAddress.empty())
            out += "  MAC " + p.MACAddress + "  serial " + cp1252::toTerminalLine(p.SerialNumber) + "  hw "
                   + versionText(p.HardwareVersion) + "  sw " + versionText(p.SoftwareVersion);
        if (!p.IPAddress.empty())
            out += "  address " + p.IPAddress + " mask " + p.SubnetMask + " gateway " + p.Gateway;
        out += "  via " + p.LocalIP + "\n";
    }
    return out;
}

std::string listingJson(const PrinterRegistry& registry)
{
    std::string out = "[";
    for (std::size_t row = 0; row < registry.size(); ++row) {
        const TPrinterInfo& p = registry.at(row);
        auto text = [](const char* name, const std::string& utf8) { return std::string("\"") + name + "\": " + jsonString(utf8); };
        auto bytes = [&](const char* name, const ByteString& raw) { return text(name, cp1252::toUtf8(raw)); };
        auto number = [](const char* name, unsigned value) { return std::string("\"") + name + "\": " + std::to_string(value); };
        const std::string fields[] = {
            text("LocalIP", p.LocalIP),
            text("IP", p.IP),
            bytes("SerialNumber", p.SerialNumber),
            number("HardwareVersion", p.HardwareVersion),
            number("SoftwareVersion", p.SoftwareVersion),
            text("MACAddress", p.MACAddress),
            number("PrinterID", p.PrinterID),
            number("PrinterType", p.PrinterType),
            number("ROMVersion", p.ROMVersion),
            bytes("ModelName", p.ModelName),
            number("IPFlags", p.IPFlags),
            text("IPAddress", p.IPAddress),
            text("SubnetMask", p.SubnetMask),
            text("Gateway", p.Gateway),
            bytes("Location", p.Location),
            bytes("Administrator", p.Administrator),
        };
        out += row ? ",\n  {" : "\n  {";
        for (std::size_t i = 0; i < std::size(fields); ++i)
            out += (i ? ", " : "") + fields[i];
        out += "}";
    }
    return out + (registry.empty() ? "]\n" : "\n]\n");
}

} // namespace receiptnet::cli
