// SPDX-License-Identifier: Apache-2.0
#pragma once

// IPv4 addresses as text, read and written once for every layer: the
// protocol's address fields, the sockets, the command line, the dialog and
// the simulated printers.

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace receiptnet::ipv4 {

/// An address as the network carries it: four bytes, most significant first.
using Bytes = std::array<std::uint8_t, 4>;

/// The limited broadcast: every host of the local link hears it.
inline constexpr std::string_view kBroadcast = "255.255.255.255";

/// Strict dotted decimal: four numbers 0-255 without leading zeros, nothing
/// before or after; nullopt otherwise. What every address the program is
/// given on its command line or takes from its sockets must be.
std::optional<Bytes> parse(std::string_view text);

/// Read the way the C library reads it (inet_aton: octal after a leading
/// zero, hex after 0x, fewer than four parts allowed), after skipping
/// leading blanks; nullopt when it cannot be read. What a printer's settings
/// typed into the dialog have always been read as.
std::optional<Bytes> parseAsInetAton(std::string_view text);

/// Whether dotted text names this host's loopback network, 127.0.0.0/8.
bool isLoopback(std::string_view text);
/// Whether a socket's address lies in the loopback network.
bool isLoopback(const in_addr& address);

/// Dotted decimal ("0.0.0.0" for zeros).
std::string format(std::span<const std::uint8_t, 4> bytes);

/// A socket's address as dotted decimal.
std::string format(const in_addr& address);

/// The address as a number whose most significant byte comes first, for
/// arithmetic on ranges and subnets.
std::uint32_t hostOrder(const Bytes& bytes);

/// The inverse of hostOrder.
Bytes fromHostOrder(std::uint32_t address);

/// The socket address of an address and port.
sockaddr_in socketAddress(const Bytes& address, std::uint16_t port);

} // namespace receiptnet::ipv4
