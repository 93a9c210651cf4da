// SPDX-License-Identifier: Apache-2.0
#pragma once

// The TCP/IP Data (cmdTcpIp), read and written here alone: a printer's
// reply and a set carry the same 21 bytes, and both the client and the
// simulated printers go through these functions, so the two sides cannot
// drift apart on where a field lies or which flag byte travels first.

#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"
#include "registry/printer_settings.h"
#include "text/ipv4_text.h"

#include <array>
#include <cstdint>
#include <span>

namespace receiptnet::protocol {

/// The two flag bytes in the order they travel.
struct IpFlagPair {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

/// The flag pair of a 16-bit flag value as the record's IPFlags holds it.
IpFlagPair splitIpFlags(std::uint16_t flags);

/// The 16-bit flag value of a flag pair, as the record's IPFlags holds it.
std::uint16_t joinIpFlags(IpFlagPair pair);

/// What the TCP/IP Data carries besides its fixed leading byte.
struct TcpIpData {
    MacBytes mac{};
    std::uint16_t flags = 0; // as the record's IPFlags holds them
    ipv4::Bytes address{};
    ipv4::Bytes subnetMask{};
    ipv4::Bytes gateway{};

    friend bool operator==(const TcpIpData&, const TcpIpData&) = default;
};

/// The Data bytes of a TCP/IP reply or set.
using TcpIpDataBytes = std::array<std::uint8_t, tcp_ip::kDataSize>;

/// The Data bytes of a TCP/IP reply or set, leading byte included.
TcpIpDataBytes encodeTcpIpData(const TcpIpData& data);

/// The fields of a TCP/IP reply's or set's Data. The leading byte is not
/// looked at: a reply is taken whatever it holds there.
TcpIpData decodeTcpIpData(std::span<const std::uint8_t, tcp_ip::kDataSize> data);

/// Stores decoded Data in the settings' TCP/IP fields: the flags as they
/// came, bits no check mark shows included, and the addresses dotted.
void storeTcpIpSettings(PrinterSettings& settings, const TcpIpData& data);

} // namespace receiptnet::protocol
