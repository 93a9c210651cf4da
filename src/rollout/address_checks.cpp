#include "rollout/address_checks.h"

#include "protocol/datagram_builder.h"
#include "text/ipv4_text.h"

namespace receiptnet::rollout {

std::optional<std::string> movedTo(const TPrinterInfo& printer, const protocol::EditedSettings& edited)
{
    if (edited.dhcp)
        return std::nullopt;
    const auto bytes = ipv4::parseAsInetAton(edited.ipAddress);
    if (!bytes)
        return std::nullopt;
    std::string address = ipv4::format(*bytes);
    if (address == printer.IP)
        return std::nullopt;
    return address;
}

bool holdsTcpIp(const TPrinterInfo& printer, const protocol::EditedSettings& asked)
{
    const auto dotted = [](const std::string& text) {
        const auto bytes = ipv4::parseAsInetAton(text);
        return bytes ? ipv4::format(*bytes) : std::string();
    };
    return printer.IPFlags == protocol::composeIpFlags(asked.dhcp, asked.apipa, asked.ping)
           && printer.IPAddress == dotted(asked.ipAddress) && printer.SubnetMask == dotted(asked.subnetMask)
           && printer.Gateway == dotted(asked.gateway);
}

bool outsideSubnet(const TPrinterInfo& printer, const std::string& address,
                   const std::vector<discovery::LocalSubnet>& subnets)
{
    return !discovery::inLocalSubnet(address, printer.LocalIP, subnets);
}

} // namespace receiptnet::rollout
