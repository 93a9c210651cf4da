#include "sim/settings_watch.h"

#include "protocol/ip_flags.h"
#include "text/cp1252.h"

namespace receiptnet::sim {
namespace {

std::string onOff(bool on)
{
    return on ? "on" : "off";
}

} // namespace

std::string settingsLine(const std::string& addedAs, const VirtualPrinter& printer)
{
    const protocol::IpFlagMarks marks = protocol::ipFlagMarks(printer.ipFlags);
    const std::string ipAddress = printer.ipAddress.empty() ? printer.address : printer.ipAddress;
    return addedAs + " settings: answers at " + printer.address + "; address " + ipAddress + " mask "
           + printer.subnetMask + " gateway " + printer.gateway + "; DHCP " + onOff(marks.dhcp)
           + " APIPA " + onOff(marks.apipa) + " PING " + onOff(marks.ping) + "; location \""
           + cp1252::toTerminalLine(printer.location) + "\"; administrator \""
           + cp1252::toTerminalLine(printer.administrator) + "\"";
}

SettingsWatch::Configuration::Configuration(const VirtualPrinter& printer)
    : address(printer.address)
    , ipFlags(printer.ipFlags)
    , ipAddress(printer.ipAddress)
    , subnetMask(printer.subnetMask)
    , gateway(printer.gateway)
    , location(printer.location)
    , administrator(printer.administrator)
{
}

SettingsWatch::SettingsWatch(const std::vector<VirtualPrinter>& printers)
{
    seen_.reserve(printers.size());
    for (const VirtualPrinter& printer : printers)
        seen_.push_back({printer.address, Configuration(printer)});
}

std::vector<std::string> SettingsWatch::look(const std::function<VirtualPrinter(const std::string&)>& now)
{
    std::vector<std::string> lines;
    for (Seen& seen : seen_) {
        const VirtualPrinter printer = now(seen.addedAs);
        Configuration configuration(printer);
        if (configuration == seen.configuration)
            continue;
        seen.configuration = std::move(configuration);
        lines.push_back(settingsLine(seen.addedAs, printer));
    }
    return lines;
}

} // namespace receiptnet::sim
