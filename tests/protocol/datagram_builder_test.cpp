// SPDX-License-Identifier: Apache-2.0
#include "protocol/datagram_builder.h"
#include "text/ipv4_text.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using receiptnet::testing::bytes;

namespace {

// One row of the BuildQuery table: the name becomes the gtest instance name, and expected is the
// whole datagram the command must produce.
struct QueryCase {
    const char* name;
    Command command;
    ByteString expected;
};

class BuildQueryTest : public ::testing::TestWithParam<QueryCase> {};

// A query is the 14-byte header alone: five signature bytes, the kind byte, the four command
// bytes, then status and Data length both zero, so no Data follows.
TEST_P(BuildQueryTest, IsFourteenBytesWithTheCommand)
{
    EXPECT_EQ(BuildQuery(GetParam().command), GetParam().expected);
}

// The naming lambda makes each instance report under its case name, e.g.
// Commands/BuildQueryTest.IsFourteenBytesWithTheCommand/TcpIp; gtest needs these names to be plain
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Commands, BuildQueryTest,
    ::testing::Values(
        QueryCase{"PrinterInfo", cmdPrinterInfo, bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 0x03, 0, 0, 0, 0, 0, 0, 0})},
        QueryCase{"TcpIp", cmdTcpIp, bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 0, 0, 0, 0x10, 0, 0, 0, 0})},
        QueryCase{"ConfigMode", cmdConfigMode, bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 0, 0, 1, 0, 0, 0, 0, 0})},
        QueryCase{"FinishB", cmdFinishB, bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 3, 0, 0, 0x17, 0, 0, 0, 0})}),
    [](const auto& info) { return info.param.name; });

// The probe has a different kind byte from the queries and carries 0x00 0xFF in the first two
// command bytes; it takes no argument.
TEST(ProbeTest, IsTheFixedBroadcastDatagram)
{
    EXPECT_EQ(buildProbe(), bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x50, 0x00, 0xFF, 0, 0, 0, 0, 0, 0}));
}

// A printer's reply as the simulated printers write it: status and Data
// length most significant byte first, both past 255 so that the order shows.
TEST(DatagramTest, HeaderCarriesStatusAndDataLengthBigEndian)
{
    // The third argument is the Data length: 0x0123 = 291 zero bytes follow the header. The fourth
    // is the status. Both are above 255, so a low-byte-first write would show as 0x23 0x01 and
    // 0x01 0x02.
    const ByteString reply = buildDatagram(kind::QueryReply, cmdTcpIp, 0x0123, 0x0201);
    ASSERT_EQ(reply.size(), 14u + 0x0123);
    EXPECT_EQ(reply.substr(0, 14), bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x71, 0, 0, 0, 0x10, 0x02, 0x01, 0x01, 0x23}));
    // find_first_not_of from offset 14 returning npos proves that all 291 Data bytes are zero.
    EXPECT_EQ(reply.find_first_not_of('\0', 14), ByteString::npos);
}

TEST(TextSetTest, ShortTextIsZeroFilledTo270Bytes)
{
    // A text set declares a Data length of 256 (0x01 0x00) whatever the text length: 8 text bytes
    // plus 248 zero bytes give 14 + 256 = 270.
    const ByteString set = buildLocationSet("Caisse 1");
    ASSERT_EQ(set.size(), 270u);
    EXPECT_EQ(set.substr(0, 14), bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x53, 0, 0, 0, 3, 0, 0, 0x01, 0x00}));
    EXPECT_EQ(set.substr(14, 8), "Caisse 1");
    EXPECT_EQ(set.substr(22), ByteString(248, '\0'));
}

TEST(TextSetTest, TextIsCutTo256BytesAndFillsTheFieldWithoutTerminator)
{
    // A text of exactly 256 bytes fills the field with no terminating zero added.
    const ByteString exact(256, 'x');
    EXPECT_EQ(buildAdministratorSet(exact).substr(14), exact);
    const ByteString longer = exact + "overflow";
    const ByteString set = buildAdministratorSet(longer);
    EXPECT_EQ(set.size(), 270u);
    // The eight bytes past 256 are dropped and the size stays 270.
    EXPECT_EQ(set.substr(14), exact);
    // Byte 9 is the last command byte: 0x04 tells this Administrator set from the Location set,
    // which has 0x03.
    EXPECT_EQ(set[9], 0x04);
}

TEST(TextSetTest, ZeroBytesInsideTheTextTravelAsTheyAre)
{
    // The explicit length 3 keeps the inner zero in the string; the builder copies by length, not
    // up to the first zero.
    const ByteString text("a\0b", 3);
    EXPECT_EQ(buildLocationSet(text).substr(14, 3), text);
}

// The three settings to build from, and the two flag bytes expected at offsets 21 and 22.
struct TcpIpCase {
    const char* name;
    bool dhcp, apipa, ping;
    int first, second;
};

class TcpIpSetFlagsTest : public ::testing::TestWithParam<TcpIpCase> {};

TEST_P(TcpIpSetFlagsTest, WritesTheFlagPair)
{
    const auto& c = GetParam();
    const ByteString set = buildTcpIpSet({.dhcp = c.dhcp, .apipa = c.apipa, .ping = c.ping});
    // Offset 21 is 14 header bytes plus one leading Data byte plus six MAC bytes.
    EXPECT_EQ(static_cast<std::uint8_t>(set[21]), c.first);
    EXPECT_EQ(static_cast<std::uint8_t>(set[22]), c.second);
}

// The first byte is 0x80 for a fixed address and 0x00 with DHCP. In the second byte, 0x04 is DHCP,
// 0x08 is ping, and 0x10 is APIPA only when DHCP is on (FixedApipaIgnored). For example,
// DhcpApipaPing gives 0x04 | 0x10 | 0x08 = 0x1C.
INSTANTIATE_TEST_SUITE_P(Flags, TcpIpSetFlagsTest,
                         ::testing::Values(TcpIpCase{"Fixed", false, false, false, 0x80, 0x00},
                                           TcpIpCase{"FixedApipaIgnored", false, true, false, 0x80, 0x00},
                                           TcpIpCase{"Dhcp", true, false, false, 0x00, 0x04},
                                           TcpIpCase{"DhcpApipa", true, true, false, 0x00, 0x14},
                                           TcpIpCase{"FixedPing", false, false, true, 0x80, 0x08},
                                           TcpIpCase{"DhcpPing", true, false, true, 0x00, 0x0C},
                                           TcpIpCase{"DhcpApipaPing", true, true, true, 0x00, 0x1C}),
                         [](const auto& info) { return info.param.name; });

TEST(TcpIpSetTest, CarriesMacAndAddressesInNetworkOrder)
{
    TcpIpSettings settings;
    settings.mac = *macFromHex("001122AABBCC");
    settings.ping = true;
    settings.address = *ipv4::parse("192.168.1.50");
    settings.subnetMask = *ipv4::parse("255.255.255.0");
    settings.gateway = *ipv4::parse("192.168.1.1");
    const ByteString set = buildTcpIpSet(settings);
    // The TCP/IP set reuses the TCP/IP query's command bytes with a Data length of 0x15 = 21, so
    // it is 35 bytes long and not padded like the text sets.
    EXPECT_EQ(set.substr(0, 14), bytes({0x45, 0x50, 0x53, 0x4F, 0x4E, 0x53, 0, 0, 0, 0x10, 0, 0, 0x00, 0x15}));
    EXPECT_EQ(set.substr(14), bytes({0x01, 0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 0x80, 0x08, 0xC0, 0xA8, 0x01, 0x32,
                                     0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01}));
}

} // namespace
