#include "sim/ipv4_address.h"

#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"

#include <algorithm>
#include <stdexcept>

namespace receiptnet::sim {

sockaddr_in socketAddress(std::string_view dotted, std::uint16_t port)
{
    const auto bytes = protocol::bytesFromDotted(dotted);
    if (!bytes)
        throw std::invalid_argument("not an IPv4 address: " + std::string(dotted));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<std::uint8_t*>(&address.sin_addr));
    return address;
}

std::string dottedAddress(const in_addr& address)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
    return protocol::dottedFromBytes(std::span<const std::uint8_t, 4>(bytes, 4));
}

bool isLoopback(const in_addr& address)
{
    return ntohl(address.s_addr) >> 24 == IN_LOOPBACKNET;
}

bool isBroadcast(std::string_view dotted)
{
    return dotted == protocol::kBroadcastAddress || dotted == kLoopbackBroadcastAddress;
}

} // namespace receiptnet::sim
