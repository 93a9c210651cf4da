// SPDX-License-Identifier: Apache-2.0
#pragma once

// Full replies of one made-up printer, with every field set, so that a test
// can tell which fields a datagram stored.

#include "support/captured_datagrams.h"
#include "protocol/datagram_format.h"

namespace receiptnet::testing {

// The identity reply carries 46 data bytes, each field put at its own offset. The MAC is given an
// explicit length of 6 because it starts with a zero byte, where a plain string_view would end.
inline ByteString identityData(std::uint8_t kind = protocol::kind::ProbeReply)
{
    using namespace protocol::identity;
    ByteString d = reply(kind, protocol::cmdIdentity, 46);
    put(d, SerialNumber.offset, "J7KF012345");
    put(d, HardwareVersion.offset, "\x01\x02");
    put(d, SoftwareVersion.offset, "\x03\x04");
    put(d, MACAddress.offset, std::string_view("\x00\x26\xAB\x01\x02\x03", 6));
    return d;
}

inline ByteString printerInfoData(std::uint8_t kind = protocol::kind::QueryReply)
{
    using namespace protocol::printer_info;
    // The printer-info reply carries 133 data bytes; only PrinterID and ModelName are filled in.
    ByteString d = reply(kind, protocol::cmdPrinterInfo, 133);
    put(d, PrinterID.offset, "\x20\x21\x22");
    put(d, ModelName.offset, "TM-T88V");
    return d;
}

// address is taken as four raw bytes, so a test can make the reply carry another address.
inline ByteString tcpIpData(std::uint8_t kind = protocol::kind::QueryReply, std::string_view address = "\xC0\xA8\x01\x32")
{
    using namespace protocol::tcp_ip;
    ByteString d = reply(kind, protocol::cmdTcpIp, kDataSize);
    put(d, LeadingByte.offset, "\x01");
    put(d, FirstFlags.offset, "\x80\x08");
    put(d, IPAddress.offset, address);
    put(d, SubnetMask.offset, "\xFF\xFF\xFF\x00");
    put(d, Gateway.offset, "\xC0\xA8\x01\x01");
    return d;
}

inline ByteString textData(std::uint8_t kind, const protocol::Command& command, std::string_view text)
{
    // The reply always declares the field's full width, whatever the text's length, and the text
    // is written from the field's start.
    ByteString d = reply(kind, command, protocol::kTextData.width);
    put(d, protocol::kTextData.offset, text);
    return d;
}

} // namespace receiptnet::testing
