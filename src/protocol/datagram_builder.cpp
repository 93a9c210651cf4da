// SPDX-License-Identifier: Apache-2.0
#include "protocol/datagram_builder.h"

#include "protocol/tcp_ip_data.h"

#include <algorithm>
#include <span>

namespace receiptnet::protocol {

ByteString buildDatagram(std::uint8_t kind, const Command& command, std::size_t dataLength, std::uint16_t status)
{
    // The buffer starts as all zero bytes, so Data stays zero until the caller fills a field.
    ByteString datagram(kHeaderSize + dataLength, '\0');
    std::copy(kSignature.begin(), kSignature.end(), datagram.begin() + kSignatureOffset);
    datagram[kKindOffset] = static_cast<char>(kind);
    std::copy(command.begin(), command.end(), datagram.begin() + kCommandOffset);
    // Status and Data length go most significant byte first.
    datagram[kStatusOffset] = static_cast<char>(status >> 8);
    datagram[kStatusOffset + 1] = static_cast<char>(status & 0xFF);
    // Example: dataLength 270 gives 0x01 then 0x0E; any bits above 16 are dropped by the masks.
    datagram[kDataLengthOffset] = static_cast<char>(dataLength >> 8 & 0xFF);
    datagram[kDataLengthOffset + 1] = static_cast<char>(dataLength & 0xFF);
    return datagram;
}

namespace {

std::span<std::uint8_t> field(ByteString& datagram, Field f)
{
    // A view into the datagram's own bytes at the field's offset and width; it stays valid only
    // while the datagram is not resized.
    return std::span(reinterpret_cast<std::uint8_t*>(datagram.data()), datagram.size()).subspan(f.offset, f.width);
}

ByteString buildTextSet(const Command& command, std::string_view text)
{
    // Data always takes the whole text field width, however short the text; writeTextField fills
    // the view in place.
    ByteString datagram = buildDatagram(kind::Set, command, kTextData.width);
    writeTextField(field(datagram, kTextData), text);
    return datagram;
}

} // namespace

ByteString BuildQuery(const Command& command)
{
    return buildDatagram(kind::Query, command, 0);
}

ByteString buildProbe()
{
    return buildDatagram(kind::Probe, cmdProbe, 0);
}

ByteString buildLocationSet(std::string_view location)
{
    return buildTextSet(cmdLocation, location);
}

ByteString buildAdministratorSet(std::string_view administrator)
{
    return buildTextSet(cmdAdministrator, administrator);
}

ByteString buildTcpIpSet(const TcpIpSettings& settings)
{
    // The flags are composed here from the three marks, so callers pass marks rather than raw
    // flags.
    ByteString datagram = buildDatagram(kind::Set, cmdTcpIp, tcp_ip::kDataSize);
    const TcpIpDataBytes data = encodeTcpIpData({
        .mac = settings.mac,
        .flags = composeIpFlags(settings.dhcp, settings.apipa, settings.ping),
        .address = settings.address,
        .subnetMask = settings.subnetMask,
        .gateway = settings.gateway,
    });
    // The encoded data goes straight after the header, where buildDatagram left zero bytes of
    // TCP/IP data size.
    std::copy(data.begin(), data.end(), datagram.begin() + kHeaderSize);
    return datagram;
}

} // namespace receiptnet::protocol
