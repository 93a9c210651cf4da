// SPDX-License-Identifier: Apache-2.0
// A follow-up query that cannot leave (no route to the printer that asked
// for it) stops that printer's chain and nothing else: reception and every
// other chain go on.

#include "net/control_channel.h"
#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "sim/control_responder.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/udp_peer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace receiptnet;
using receiptnet::testing::spinUntil;
using receiptnet::testing::UdpPeer;

namespace {

// What a printer answers to the probe.
ByteString identityReply(std::size_t printer)
{
    sim::ControlState state{sim::PrinterSimulator::makePrinter(printer)};
    return *sim::answerDatagram(state, asBytes(protocol::buildProbe())).reply;
}

// Sends a datagram to a local port with a source address this namespace has
// no route back to, as only a raw socket can (we are root in the test's own
// namespace).
void sendFromUnreachable(const ByteString& payload, const char* source, std::uint16_t port)
{
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW);
    ASSERT_GE(raw, 0) << "no raw socket: " << std::strerror(errno);
    std::vector<char> packet(sizeof(iphdr) + sizeof(udphdr) + payload.size());
    iphdr ip{};
    ip.version = 4;
    ip.ihl = sizeof ip / 4;
    ip.ttl = 64;
    ip.protocol = IPPROTO_UDP;
    ip.tot_len = htons(std::uint16_t(packet.size()));
    ::inet_pton(AF_INET, source, &ip.saddr);
    ::inet_pton(AF_INET, "127.0.0.1", &ip.daddr);
    udphdr udp{};
    udp.source = htons(protocol::kControlPort);
    udp.dest = htons(port);
    udp.len = htons(std::uint16_t(sizeof udp + payload.size()));
    std::memcpy(packet.data(), &ip, sizeof ip);
    std::memcpy(packet.data() + sizeof ip, &udp, sizeof udp);
    std::memcpy(packet.data() + sizeof ip + sizeof udp, payload.data(), payload.size());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = ip.daddr;
    EXPECT_EQ(::sendto(raw, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              ssize_t(packet.size()));
    ::close(raw);
}

TEST(FollowUpFailureTest, UnsendableFollowUpEndsOnlyThatChain)
{
    PrinterRegistry registry;
    net::ControlChannel channel(registry);
    UdpPeer reachable("127.0.0.3", protocol::kControlPort);
    channel.search("127.0.0.1");

    sendFromUnreachable(identityReply(0), "192.0.2.7", channel.endpoint().port());
    ASSERT_TRUE(spinUntil([&] { return registry.size() == 1; }));
    EXPECT_EQ(registry.at(0).IP, "192.0.2.7") << "registered, though its follow-up cannot leave";

    reachable.send("127.0.0.1", identityReply(1), channel.endpoint().port());
    ASSERT_TRUE(spinUntil([&] { return registry.size() == 2; }));
    EXPECT_EQ(registry.at(1).IP, "127.0.0.3");
    EXPECT_EQ(reachable.receiveBytes(), protocol::BuildQuery(protocol::cmdPrinterInfo)) << "the next chain still gets its follow-up";
}

} // namespace
