#include "protocol/ip_flags.h"

#include "protocol/datagram_format.h"

namespace receiptnet::protocol {

IpFlagMarks ipFlagMarks(std::uint16_t flags)
{
    using namespace tcp_ip;
    const std::uint8_t first = flags & 0xFF;
    const std::uint8_t second = flags >> 8;
    return {
        .dhcp = (first & kFixedAddress) == 0,
        .apipa = (second & kApipa) != 0,
        .ping = (second & kPing) != 0,
    };
}

std::uint16_t composeIpFlags(bool dhcp, bool apipa, bool ping)
{
    using namespace tcp_ip;
    std::uint8_t second = 0;
    if (dhcp)
        second |= kDhcpOn | (apipa ? kApipa : 0);
    if (ping)
        second |= kPing;
    const std::uint8_t first = dhcp ? 0 : kFixedAddress;
    return static_cast<std::uint16_t>(first | second << 8);
}

} // namespace receiptnet::protocol
