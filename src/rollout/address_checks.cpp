// SPDX-License-Identifier: Apache-2.0
#include "rollout/address_checks.h"

#include "protocol/ip_flags.h"
#include "text/ipv4_text.h"

namespace receiptnet::rollout {

bool holdsTcpIp(const TPrinterInfo& printer, const PrinterSettings& asked)
{
    // The asked texts are parsed and formatted again, so each address is compared in the dotted
    // form the printer's record holds; text that does not parse becomes empty and can only match
    // an empty field.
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
    // The printer's LocalIP picks which subnet the address is checked against.
    return !discovery::inLocalSubnet(address, printer.LocalIP, subnets);
}

} // namespace receiptnet::rollout
