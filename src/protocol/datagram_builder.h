// SPDX-License-Identifier: Apache-2.0
#pragma once

// The datagrams the system sends, byte for byte.

#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"
#include "protocol/ip_flags.h"
#include "text/ipv4_text.h"

#include <string_view>

namespace receiptnet::protocol {

/// A datagram of a kind for a command: the 14-byte header (signature, kind,
/// command, status, Data length) and Data of dataLength zero bytes for the
/// caller to fill. Requests carry status 0; replies carry the printer's.
ByteString buildDatagram(std::uint8_t kind, const Command& command, std::size_t dataLength, std::uint16_t status = 0);

/// The 14-byte query for a command: "EPSON" "Q" command, status 0, no Data.
ByteString BuildQuery(const Command& command);

/// The 14-byte broadcast probe.
ByteString buildProbe();

/// The 270-byte Location set; the text is cut to 256 bytes.
ByteString buildLocationSet(std::string_view location);

/// The 270-byte Administrator set; the text is cut to 256 bytes.
ByteString buildAdministratorSet(std::string_view administrator);

/// What a TCP/IP set carries besides its fixed bytes.
struct TcpIpSettings {
    MacBytes mac{};
    bool dhcp = false;
    bool apipa = false; // only written when DHCP is on
    bool ping = false;
    ipv4::Bytes address{};
    ipv4::Bytes subnetMask{};
    ipv4::Bytes gateway{};
};

/// The 35-byte TCP/IP set.
ByteString buildTcpIpSet(const TcpIpSettings& settings);

} // namespace receiptnet::protocol
