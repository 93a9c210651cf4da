// SPDX-License-Identifier: Apache-2.0
#include "protocol/tcp_ip_data.h"

#include <algorithm>

namespace receiptnet::protocol {
namespace {

using namespace tcp_ip;

// The widths take<6> and take<4> copy must match the fields, and the Gateway must end exactly at
// the Data's end: 31 + 4 - 14 = 21.
static_assert(MACAddress.width == std::tuple_size_v<MacBytes>);
static_assert(IPAddress.width == 4 && SubnetMask.width == 4 && Gateway.width == 4);
static_assert(Gateway.offset + Gateway.width - kHeaderSize == kDataSize);

// The fields are named by their place in the datagram; the Data starts after the header.
std::size_t dataOffset(Field field)
{
    // For example, IPAddress at datagram offset 23 lies at Data index 9.
    return field.offset - kHeaderSize;
}

// Copies exactly field.width bytes, so bytes must hold at least that many; each caller passes an
// array of the field's width.
void put(TcpIpDataBytes& data, Field field, std::span<const std::uint8_t> bytes)
{
    std::copy_n(bytes.begin(), field.width, data.begin() + dataOffset(field));
}

template <std::size_t Width>
std::array<std::uint8_t, Width> take(std::span<const std::uint8_t, kDataSize> data, Field field)
{
    std::array<std::uint8_t, Width> bytes{};
    std::copy_n(data.begin() + dataOffset(field), Width, bytes.begin());
    return bytes;
}

} // namespace

// The first flag byte is the low byte: 0x1400 splits into first 0x00 and second 0x14.
IpFlagPair splitIpFlags(std::uint16_t flags)
{
    return {.first = static_cast<std::uint8_t>(flags & 0xFF), .second = static_cast<std::uint8_t>(flags >> 8)};
}

std::uint16_t joinIpFlags(IpFlagPair pair)
{
    return static_cast<std::uint16_t>(pair.first | pair.second << 8);
}

TcpIpDataBytes encodeTcpIpData(const TcpIpData& data)
{
    // The leading byte, 0x01, goes to Data index 0, and every byte is written by the puts that
    // follow.
    TcpIpDataBytes bytes{};
    const IpFlagPair flags = splitIpFlags(data.flags);
    put(bytes, LeadingByte, std::array{kLeadingByteValue});
    put(bytes, MACAddress, data.mac);
    put(bytes, FirstFlags, std::array{flags.first});
    put(bytes, SecondFlags, std::array{flags.second});
    put(bytes, IPAddress, data.address);
    put(bytes, SubnetMask, data.subnetMask);
    put(bytes, Gateway, data.gateway);
    return bytes;
}

// Data index 0, the leading byte, is skipped, so a reply is decoded whatever it holds there.
TcpIpData decodeTcpIpData(std::span<const std::uint8_t, kDataSize> data)
{
    return {
        .mac = take<6>(data, MACAddress),
        .flags = joinIpFlags({.first = data[dataOffset(FirstFlags)], .second = data[dataOffset(SecondFlags)]}),
        .address = take<4>(data, IPAddress),
        .subnetMask = take<4>(data, SubnetMask),
        .gateway = take<4>(data, Gateway),
    };
}

// The flags are stored unmasked, so bits no check mark shows stay in IPFlags.
void storeTcpIpSettings(PrinterSettings& settings, const TcpIpData& data)
{
    settings.IPFlags = data.flags;
    settings.IPAddress = ipv4::format(data.address);
    settings.SubnetMask = ipv4::format(data.subnetMask);
    settings.Gateway = ipv4::format(data.gateway);
}

} // namespace receiptnet::protocol
