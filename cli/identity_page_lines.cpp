// SPDX-License-Identifier: Apache-2.0
#include "identity_page_lines.h"

#include "protocol/ip_flags.h"

namespace receiptnet::cli {

// The flags are decoded once from IPFlags. The lines come out in this fixed order, the three flags
// as "on" or "off" text.
std::vector<printing::IdentityLine> identityLines(const TPrinterInfo& p)
{
    const protocol::IpFlagMarks marks = protocol::ipFlagMarks(p.IPFlags);
    const auto onOff = [](bool on) { return ByteString(on ? "on" : "off"); };
    return {
        {"Model", p.ModelName},
        {"MAC", p.MACAddress},
        {"Serial", p.SerialNumber},
        {"Address", p.IPAddress},
        {"Mask", p.SubnetMask},
        {"Gateway", p.Gateway},
        {"Location", p.Location},
        {"Administrator", p.Administrator},
        // Named as the configuration dialog's check marks name them.
        {"DHCP", onOff(marks.dhcp)},
        {"APIPA", onOff(marks.apipa)},
        {"PING", onOff(marks.ping)},
    };
}

} // namespace receiptnet::cli
