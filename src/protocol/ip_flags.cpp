// SPDX-License-Identifier: Apache-2.0
#include "protocol/ip_flags.h"

#include "protocol/datagram_format.h"
#include "protocol/tcp_ip_data.h"

namespace receiptnet::protocol {

// DHCP is read only from the first byte's fixed-address bit, not from the second byte's kDhcpOn,
// and APIPA shows whatever DHCP says.
IpFlagMarks ipFlagMarks(std::uint16_t flags)
{
    using namespace tcp_ip;
    const IpFlagPair pair = splitIpFlags(flags);
    return {
        .dhcp = (pair.first & kFixedAddress) == 0,
        .apipa = (pair.second & kApipa) != 0,
        .ping = (pair.second & kPing) != 0,
    };
}

// APIPA is dropped with DHCP off: on, on, off gives 0x1400, while off, on, on gives 0x0880.
std::uint16_t composeIpFlags(bool dhcp, bool apipa, bool ping)
{
    using namespace tcp_ip;
    IpFlagPair pair{.first = dhcp ? std::uint8_t{0} : kFixedAddress};
    if (dhcp)
        pair.second |= kDhcpOn | (apipa ? kApipa : 0);
    if (ping)
        pair.second |= kPing;
    return joinIpFlags(pair);
}

} // namespace receiptnet::protocol
