// SPDX-License-Identifier: Apache-2.0
#include "sim/ipv4_address.h"

#include "text/ipv4_text.h"

#include <stdexcept>

namespace receiptnet::sim {

sockaddr_in socketAddress(std::string_view dotted, std::uint16_t port)
{
    const auto bytes = ipv4::parse(dotted);
    // A parse failure throws instead of giving a default address, so callers must catch
    // std::invalid_argument.
    if (!bytes)
        throw std::invalid_argument("not an IPv4 address: " + std::string(dotted));
    return ipv4::socketAddress(*bytes, port);
}

bool isBroadcast(std::string_view dotted)
{
    // This is an exact text comparison, so the address must be spelled just as these constants
    // are.
    return dotted == ipv4::kBroadcast || dotted == kLoopbackBroadcastAddress;
}

} // namespace receiptnet::sim
