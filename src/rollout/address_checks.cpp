#include "rollout/address_checks.h"

#include "protocol/configuration_changes.h"
#include "protocol/ip_flags.h"
#include "text/ipv4_text.h"

namespace receiptnet::rollout {

std::optional<std::string> movedTo(const TPrinterInfo& printer, const PrinterSettings& edited)
{
    // Without a TCP/IP set the printer keeps whatever address it answers at,
    // even when its settings name another (a move whose end was never heard).
    if (protocol::ipFlagMarks(edited.IPFlags).dhcp || !protocol::tcpIpSetSent(printer, edited))
        return std::nullopt;
    const auto bytes = ipv4::parseAsInetAton(edited.IPAddress);
    if (!bytes)
        return std::nullopt;
    std::string address = ipv4::format(*bytes);
    if (address == printer.IP)
        return std::nullopt;
    return address;
}

bool holdsTcpIp(const TPrinterInfo& printer, const PrinterSettings& asked)
{
    const auto dotted = [](const std::string& text) {
        const auto bytes = ipv4::parseAsInetAton(text);
        return bytes ? ipv4::format(*bytes) : std::string();
    };
    return printer.IPFlags == asked.IPFlags && printer.IPAddress == dotted(asked.IPAddress)
           && printer.SubnetMask == dotted(asked.SubnetMask) && printer.Gateway == dotted(asked.Gateway);
}

bool outsideSubnet(const TPrinterInfo& printer, const std::string& address,
                   const std::vector<discovery::LocalSubnet>& subnets)
{
    return !discovery::inLocalSubnet(address, printer.LocalIP, subnets);
}

} // namespace receiptnet::rollout
