// SPDX-License-Identifier: Apache-2.0
// Where simulated printers live, and which senders they hear.

#include "sim/ipv4_address.h"
#include "text/ipv4_text.h"
#include "sim/printer_simulator.h"

#include <gtest/gtest.h>

#include <set>

namespace receiptnet::sim {
namespace {

struct LoopbackCase {
    const char* address;
    bool loopback;
};

class LoopbackSender : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(LoopbackSender, IsHeardOnlyInside127Slash8)
{
    // socketAddress turns the text into a sockaddr_in with port 0; only its sin_addr reaches
    // isLoopback.
    EXPECT_EQ(ipv4::isLoopback(socketAddress(GetParam().address, 0).sin_addr), GetParam().loopback);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LoopbackSender,
                         ::testing::Values(LoopbackCase{"127.0.0.1", true}, LoopbackCase{"127.255.255.254", true},
                                           LoopbackCase{"127.0.0.0", true}, LoopbackCase{"126.255.255.255", false},
                                           LoopbackCase{"128.0.0.1", false}, LoopbackCase{"192.168.1.50", false},
                                           LoopbackCase{"0.0.0.0", false}, LoopbackCase{"255.255.255.255", false}));

struct NumberingCase {
    std::size_t index;
    const char* address;
};

class PrinterNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(PrinterNumbering, SkipsNetworkAndBroadcastHostBytes)
{
    EXPECT_EQ(PrinterSimulator::makePrinter(GetParam().index).address, GetParam().address);
}

// The last case traces the carry into the second octet: 253 + 255 × 254 = 65023 = 254 × 256 − 1.
// That uses up third octets 0 to 255, so index 65023 is the first printer of 127.1.0.1.
INSTANTIATE_TEST_SUITE_P(Indices, PrinterNumbering,
                         ::testing::Values(NumberingCase{0, "127.0.0.2"}, NumberingCase{252, "127.0.0.254"},
                                           NumberingCase{253, "127.0.1.1"}, NumberingCase{506, "127.0.1.254"},
                                           NumberingCase{507, "127.0.2.1"},
                                           NumberingCase{254 * 256 - 1, "127.1.0.1"}));

TEST(MadePrinters, AreToldApartByAddressSerialNumberAndMac)
{
    // 2000 printers span several third-octet blocks, so the set sizes below check uniqueness
    // across the block boundaries too.
    constexpr std::size_t kCount = 2000;
    std::set<std::string> addresses;
    std::set<ByteString> serials;
    std::set<protocol::MacBytes> macs;
    for (std::size_t index = 0; index < kCount; ++index) {
        const VirtualPrinter printer = PrinterSimulator::makePrinter(index);
        addresses.insert(printer.address);
        serials.insert(printer.serialNumber);
        macs.insert(printer.mac);
        // A freshly made printer's configured address is the one it answers at.
        EXPECT_EQ(printer.configured.IPAddress, printer.address);
        EXPECT_GE(printer.modeData.size(), 9u);
    }
    EXPECT_EQ(addresses.size(), kCount);
    EXPECT_EQ(serials.size(), kCount);
    EXPECT_EQ(macs.size(), kCount);
}

} // namespace
} // namespace receiptnet::sim
