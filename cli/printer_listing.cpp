#include "printer_listing.h"

#include "registry/version_text.h"
#include "text/cp1252.h"

#include <cstdio>

namespace receiptnet::cli {
namespace {

std::string jsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Printer texts are raw bytes that may hold anything, terminal controls
// included: show them decoded, with control characters made visible.
std::string displayText(const ByteString& bytes)
{
    std::string out;
    for (char c : cp1252::toUtf8(bytes))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return out;
}

} // namespace

std::string listingText(const PrinterRegistry& registry)
{
    std::string out;
    for (std::size_t row = 0; row < registry.size(); ++row) {
        const TPrinterInfo& p = registry.at(row);
        out += displayText(PrinterCaption(p));
        if (!p.MACAddress.empty())
            out += "  MAC " + p.MACAddress + "  serial " + displayText(p.SerialNumber) + "  hw "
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
