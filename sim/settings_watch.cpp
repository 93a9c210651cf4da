// SPDX-License-Identifier: Apache-2.0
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
    const PrinterSettings& s = printer.configured;
    // ipFlagMarks splits the IPFlags byte into the three on/off marks spelled out below, so the
    // line shows DHCP, APIPA and PING rather than the raw flags.
    const protocol::IpFlagMarks marks = protocol::ipFlagMarks(s.IPFlags);
    // A printer not yet added may still hold no address of its own: it
    // stands for the one it answers at.
    const std::string ipAddress = s.IPAddress.empty() ? printer.address : s.IPAddress;
    // Location and Administrator pass through cp1252::toTerminalLine, so stored bytes can be shown
    // on one terminal line.
    return addedAs + " settings: answers at " + printer.address + "; address " + ipAddress + " mask " + s.SubnetMask
           + " gateway " + s.Gateway + "; DHCP " + onOff(marks.dhcp) + " APIPA " + onOff(marks.apipa) + " PING "
           + onOff(marks.ping) + "; location \"" + cp1252::toTerminalLine(s.Location) + "\"; administrator \""
           + cp1252::toTerminalLine(s.Administrator) + "\"";
}

// Each printer starts out seen as it was added, keyed by its added address, so the first look
// reports only printers that changed after being added.
SettingsWatch::SettingsWatch(const std::vector<VirtualPrinter>& printers)
{
    seen_.reserve(printers.size());
    for (const VirtualPrinter& printer : printers)
        seen_.push_back({printer.address, {printer.address, printer.configured}});
}

std::vector<std::string> SettingsWatch::look(const std::function<VirtualPrinter(const std::string&)>& now)
{
    std::vector<std::string> lines;
    for (Seen& seen : seen_) {
        // now() is asked by the added address, so a printer that has moved to a new address is
        // still found and compared.
        const VirtualPrinter printer = now(seen.addedAs);
        Configuration configuration{printer.address, printer.configured};
        // The comparison covers where the printer answers as well as its settings, so a move alone
        // is enough to produce a line.
        if (configuration == seen.configuration)
            continue;
        // Storing the new configuration means each change is reported once, not on every later
        // look.
        seen.configuration = std::move(configuration);
        lines.push_back(settingsLine(seen.addedAs, printer));
    }
    return lines;
}

} // namespace receiptnet::sim
