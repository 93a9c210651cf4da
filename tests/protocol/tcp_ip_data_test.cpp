// SPDX-License-Identifier: Apache-2.0
// The TCP/IP Data both ways, against Data bytes written out as a capture
// shows them.

#include "protocol/tcp_ip_data.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using receiptnet::testing::bytes;

namespace {

// A fixed address that answers ping, with bits no check mark shows (0x01 in
// the first flag byte, 0x40 in the second): they are kept as they came.
const ByteString kData = bytes({
    0x01,                               // leading byte
    0x00, 0x26, 0xAB, 0x5C, 0x81, 0xF0, // MAC address
    0x81, 0x48,                         // flag pair, first byte first
    0xC0, 0xA8, 0x01, 0x32,             // address
    0xFF, 0xFF, 0xFE, 0x00,             // subnet mask
    0xC0, 0xA8, 0x01, 0x01,             // gateway
});

const TcpIpData kDecoded{
    .mac = {0x00, 0x26, 0xAB, 0x5C, 0x81, 0xF0},
    .flags = 0x4881,
    .address = {192, 168, 1, 50},
    .subnetMask = {255, 255, 254, 0},
    .gateway = {192, 168, 1, 1},
};

TEST(TcpIpDataTest, DecodesEveryFieldFromItsBytes)
{
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(kData.data()), kData.size());
    EXPECT_EQ(decodeTcpIpData(data.first<tcp_ip::kDataSize>()), kDecoded);
}

TEST(TcpIpDataTest, EncodesEveryFieldToItsBytes)
{
    EXPECT_EQ(toByteString(encodeTcpIpData(kDecoded)), kData);
}

TEST(TcpIpDataTest, StoresTheFlagsAsTheyCameAndTheAddressesDotted)
{
    PrinterSettings settings;
    storeTcpIpSettings(settings, kDecoded);
    EXPECT_EQ(settings.IPFlags, 0x4881);
    EXPECT_EQ(settings.IPAddress, "192.168.1.50");
    EXPECT_EQ(settings.SubnetMask, "255.255.254.0");
    EXPECT_EQ(settings.Gateway, "192.168.1.1");
}

} // namespace
