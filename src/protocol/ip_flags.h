// SPDX-License-Identifier: Apache-2.0
#pragma once

// The TCP/IP flag pair as the three check marks (DHCP, APIPA, PING) stand
// for it, both ways: what a printer's flags show, and the flags the marks
// make. Every front end reads and writes the flags through these two, so
// that bits the marks cannot show are dropped the same way everywhere.

#include <cstdint>

namespace receiptnet::protocol {

/// The three check marks of the TCP/IP settings.
struct IpFlagMarks {
    bool dhcp = false;
    bool apipa = false; // its bit is shown whatever DHCP says, but only written with DHCP on
    bool ping = false;

    friend bool operator==(const IpFlagMarks&, const IpFlagMarks&) = default;
};

/// What the check marks show for a printer's flags (low byte the first flag
/// byte): DHCP while the fixed-address bit is clear, APIPA and PING by their bits.
IpFlagMarks ipFlagMarks(std::uint16_t flags);

/// The 16-bit flag value the check boxes stand for: the first flag byte is its
/// low byte, the second its high byte, as the record's IPFlags holds them.
std::uint16_t composeIpFlags(bool dhcp, bool apipa, bool ping);

} // namespace receiptnet::protocol
