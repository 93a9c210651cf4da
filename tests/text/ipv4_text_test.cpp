// SPDX-License-Identifier: Apache-2.0
// Addresses as text: every text read both ways, the strict reading that the
// command line and the sockets use and the C library's that the dialog uses,
// and the forms the layers keep them in.

#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <optional>
#include <string>

namespace receiptnet::ipv4 {
namespace {

using namespace std::string_literals;

struct ReadingCase {
    const char* name;
    std::string text;
    std::optional<Bytes> strict;
    std::optional<Bytes> asInetAton;
};

class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, StrictAndAsTheCLibrary)
{
    EXPECT_EQ(parse(GetParam().text), GetParam().strict);
    EXPECT_EQ(parseAsInetAton(GetParam().text), GetParam().asInetAton);
}

constexpr Bytes k192_168_1_50{192, 168, 1, 50};

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadingTest,
    ::testing::Values(ReadingCase{"Dotted", "192.168.1.50", k192_168_1_50, k192_168_1_50},
                      ReadingCase{"Zeros", "0.0.0.0", Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 0}},
                      ReadingCase{"Broadcast", std::string(kBroadcast), Bytes{255, 255, 255, 255},
                                  Bytes{255, 255, 255, 255}},
                      ReadingCase{"PartTooLarge", "256.1.1.1", std::nullopt, std::nullopt},
                      ReadingCase{"LastPartTooLarge", "192.168.1.256", std::nullopt, std::nullopt},
                      // The C library takes the last part for the remaining bytes.
                      ReadingCase{"ThreeParts", "1.2.3", std::nullopt, Bytes{1, 2, 0, 3}},
                      ReadingCase{"HexTwoParts", "0x7f.1", std::nullopt, Bytes{127, 0, 0, 1}},
                      ReadingCase{"FiveParts", "1.2.3.4.5", std::nullopt, std::nullopt},
                      ReadingCase{"TrailingDot", "1.2.3.", std::nullopt, std::nullopt},
                      // A leading zero means octal to the C library, and is no
                      // address at all to the strict reading.
                      ReadingCase{"LeadingZero", "010.0.0.1", std::nullopt, Bytes{8, 0, 0, 1}},
                      ReadingCase{"LeadingBlanks", "  10.0.0.1", std::nullopt, Bytes{10, 0, 0, 1}},
                      ReadingCase{"TrailingLetter", "1.2.3.4x", std::nullopt, std::nullopt},
                      ReadingCase{"Name", "printer.local", std::nullopt, std::nullopt},
                      ReadingCase{"ZeroInside", "1.2.3.4\0.5"s, std::nullopt, std::nullopt},
                      ReadingCase{"Empty", "", std::nullopt, std::nullopt},
                      ReadingCase{"BlanksOnly", "  ", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatTest, WritesPartsWithoutLeadingZeros)
{
    EXPECT_EQ(format(Bytes{10, 0, 200, 7}), "10.0.200.7");
    in_addr socket{};
    ::inet_pton(AF_INET, "10.0.200.7", &socket);
    EXPECT_EQ(format(socket), "10.0.200.7");
}

TEST(FormsTest, HostOrderPutsTheFirstByteHighest)
{
    EXPECT_EQ(hostOrder(k192_168_1_50), 0xC0A80132u);
    EXPECT_EQ(fromHostOrder(0xC0A80132u), k192_168_1_50);
}

TEST(FormsTest, SocketAddressHoldsTheBytesAndPortInNetworkOrder)
{
    const sockaddr_in socket = socketAddress(k192_168_1_50, 9100);
    EXPECT_EQ(socket.sin_family, AF_INET);
    EXPECT_EQ(ntohs(socket.sin_port), 9100);
    EXPECT_EQ(ntohl(socket.sin_addr.s_addr), 0xC0A80132u);
}

TEST(FormsTest, LoopbackIsTheWhole127Network)
{
    for (const char* address : {"127.0.0.1", "127.255.0.9"})
        EXPECT_TRUE(isLoopback(address)) << address;
    for (const char* address : {"128.0.0.1", "10.127.0.1", "0127.0.0.1", "", "localhost"})
        EXPECT_FALSE(isLoopback(address)) << address;
}

} // namespace
} // namespace receiptnet::ipv4
