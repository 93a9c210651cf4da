#include "protocol/datagram_builder.h"

#include <algorithm>
#include <span>

namespace receiptnet::protocol {

ByteString buildDatagram(std::uint8_t kind, const Command& command, std::size_t dataLength, std::uint16_t status)
{
    ByteString datagram(kHeaderSize + dataLength, '\0');
    std::copy(kSignature.begin(), kSignature.end(), datagram.begin() + kSignatureOffset);
    datagram[kKindOffset] = static_cast<char>(kind);
    std::copy(command.begin(), command.end(), datagram.begin() + kCommandOffset);
    // Status and Data length go most significant byte first.
    datagram[kStatusOffset] = static_cast<char>(status >> 8);
    datagram[kStatusOffset + 1] = static_cast<char>(status & 0xFF);
    datagram[kDataLengthOffset] = static_cast<char>(dataLength >> 8 & 0xFF);
    datagram[kDataLengthOffset + 1] = static_cast<char>(dataLength & 0xFF);
    return datagram;
}

namespace {

std::span<std::uint8_t> field(ByteString& datagram, Field f)
{
    return std::span(reinterpret_cast<std::uint8_t*>(datagram.data()), datagram.size()).subspan(f.offset, f.width);
}

void writeBytes(ByteString& datagram, Field f, std::span<const std::uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), field(datagram, f).begin());
}

ByteString buildTextSet(const Command& command, std::string_view text)
{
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
    using namespace tcp_ip;
    ByteString datagram = buildDatagram(kind::Set, cmdTcpIp, kDataSize);
    const std::uint16_t composed = composeIpFlags(settings.dhcp, settings.apipa, settings.ping);
    const std::uint8_t flags[] = {static_cast<std::uint8_t>(composed & 0xFF), static_cast<std::uint8_t>(composed >> 8)};
    const std::uint8_t leading[] = {kLeadingByteValue};
    writeBytes(datagram, LeadingByte, leading);
    writeBytes(datagram, MACAddress, settings.mac);
    writeBytes(datagram, FirstFlags, std::span(flags).first<1>());
    writeBytes(datagram, SecondFlags, std::span(flags).last<1>());
    writeBytes(datagram, IPAddress, settings.address);
    writeBytes(datagram, SubnetMask, settings.subnetMask);
    writeBytes(datagram, Gateway, settings.gateway);
    return datagram;
}

} // namespace receiptnet::protocol
