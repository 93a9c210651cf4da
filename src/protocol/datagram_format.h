// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every byte layout of the printers' UDP control protocol, named once.
// Offsets count from the first byte of the datagram.

#include "registry/exchange_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiptnet::protocol {

inline constexpr std::uint16_t kControlPort = 3289;

// Header: "EPSON", kind letter, 4 command bytes, 2 status bytes, big-endian
// data length. Printers never send more than 256 Data bytes.
inline constexpr std::string_view kSignature = "EPSON";
inline constexpr std::size_t kSignatureOffset = 0;
inline constexpr std::size_t kKindOffset = 5;
inline constexpr std::size_t kCommandOffset = 6;
inline constexpr std::size_t kStatusOffset = 10;
inline constexpr std::size_t kDataLengthOffset = 12;
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::size_t kMaxDataSize = 256;
inline constexpr std::size_t kMaxDatagramSize = kHeaderSize + kMaxDataSize;

// Upper case goes to the printer, lower case comes back.
namespace kind {
inline constexpr std::uint8_t Probe = 'P';
inline constexpr std::uint8_t ProbeReply = 'p';
inline constexpr std::uint8_t Query = 'Q';
inline constexpr std::uint8_t QueryReply = 'q';
inline constexpr std::uint8_t Set = 'S';
inline constexpr std::uint8_t SetReply = 's';
} // namespace kind

/// The four command bytes, in the order they travel.
using Command = std::array<std::uint8_t, 4>;

inline constexpr Command cmdProbe{0x00, 0xFF, 0x00, 0x00};
inline constexpr Command cmdIdentity{0x00, 0x00, 0x00, 0x00};
inline constexpr Command cmdPrinterInfo{0x03, 0x00, 0x00, 0x00};
inline constexpr Command cmdTcpIp{0x00, 0x00, 0x00, 0x10};
inline constexpr Command cmdLocation{0x00, 0x00, 0x00, 0x03};
inline constexpr Command cmdAdministrator{0x00, 0x00, 0x00, 0x04};
inline constexpr Command cmdConfigMode{0x00, 0x00, 0x01, 0x00};
inline constexpr Command cmdFinishA{0x03, 0x00, 0x00, 0x10};
inline constexpr Command cmdFinishB{0x03, 0x00, 0x00, 0x17};

/// The command that sets, and whose "s" reply acknowledges, a group.
constexpr Command commandOf(SettingGroup group)
{
    switch (group) {
    case SettingGroup::Location: return cmdLocation;
    case SettingGroup::Administrator: return cmdAdministrator;
    case SettingGroup::TcpIp: break;
    }
    return cmdTcpIp;
}

/// A field's place in the datagram.
struct Field {
    std::size_t offset;
    std::size_t width;
};

// Identity Data ("p" cmdIdentity).
namespace identity {
inline constexpr Field SerialNumber{14, 36};
inline constexpr Field HardwareVersion{50, 2};
inline constexpr Field SoftwareVersion{52, 2};
inline constexpr Field MACAddress{54, 6};
} // namespace identity

// Printer-info Data (cmdPrinterInfo); Data bytes 0 and 1 carry nothing we use.
namespace printer_info {
inline constexpr Field PrinterID{16, 1};
inline constexpr Field PrinterType{17, 1};
inline constexpr Field ROMVersion{18, 1};
inline constexpr Field ModelName{19, 128};
} // namespace printer_info

// TCP/IP Data (cmdTcpIp): one layout for the reply and for the set.
namespace tcp_ip {
inline constexpr std::size_t kDataSize = 21;
inline constexpr Field LeadingByte{14, 1};
inline constexpr Field MACAddress{15, 6};
inline constexpr Field FirstFlags{21, 1};
inline constexpr Field SecondFlags{22, 1};
inline constexpr Field IPAddress{23, 4};
inline constexpr Field SubnetMask{27, 4};
inline constexpr Field Gateway{31, 4};
inline constexpr std::uint8_t kLeadingByteValue = 0x01;

// Flag bits. The first byte's 0x80 means a fixed address (DHCP off).
inline constexpr std::uint8_t kFixedAddress = 0x80; // first flag byte
inline constexpr std::uint8_t kDhcpOn = 0x04;       // second flag byte
inline constexpr std::uint8_t kPing = 0x08;         // second flag byte
inline constexpr std::uint8_t kApipa = 0x10;        // second flag byte
} // namespace tcp_ip

// Text Data (cmdLocation, cmdAdministrator): one 256-byte text field.
inline constexpr Field kTextData{14, 256};

// Mode Data (cmdConfigMode): only the two mode bytes mean anything to us.
namespace mode {
inline constexpr std::size_t kFirstModeByte = 20;
inline constexpr std::size_t kSecondModeByte = 22;
inline constexpr std::size_t kMinimumSize = kSecondModeByte + 1;

/// The values a configuration writes into the printer's own mode datagram
/// before echoing it back (the second mode set echoes it unchanged).
struct ModeBytes {
    std::uint8_t first;
    std::uint8_t second;
};
inline constexpr ModeBytes kFirstModeSet{0xF0, 0x19};
inline constexpr ModeBytes kThirdModeSet{0xF0, 0x64};
// Its acknowledgement ends the configuration; a new address takes effect then.
inline constexpr ModeBytes kClosingModeSet{0x01, 0x64};
} // namespace mode

} // namespace receiptnet::protocol
