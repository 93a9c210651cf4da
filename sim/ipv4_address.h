// SPDX-License-Identifier: Apache-2.0
#pragma once

// IPv4 addresses as the simulator's sockets see them.

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace receiptnet::sim {

/// Loopback's own broadcast address: a probe sent there reaches every printer.
inline constexpr std::string_view kLoopbackBroadcastAddress = "127.255.255.255";

/// The socket address of a dotted address and port; throws std::invalid_argument when the text is no address.
sockaddr_in socketAddress(std::string_view dotted, std::uint16_t port);

/// True for the destinations every printer hears: the limited broadcast and loopback's broadcast.
bool isBroadcast(std::string_view dotted);

} // namespace receiptnet::sim
