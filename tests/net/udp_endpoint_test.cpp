#include "net/udp_endpoint.h"

#include "net/socket_error.h"
#include "support/event_loop.h"
#include "udp_peer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace receiptnet;
using namespace receiptnet::net;
using receiptnet::testing::spinUntil;
using receiptnet::testing::UdpPeer;

namespace {

constexpr std::uint16_t kPeerPort = 3289;

TEST(UdpEndpointTest, SendOpensOnTheBindingAndCloseClearsIt)
{
    UdpPeer peer("127.0.0.2", kPeerPort);
    UdpEndpoint endpoint;
    EXPECT_FALSE(endpoint.isOpen());
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("hello", "127.0.0.2", kPeerPort);
    EXPECT_TRUE(endpoint.isOpen());
    EXPECT_EQ(endpoint.bindAddress(), "127.0.0.1");
    EXPECT_NE(endpoint.port(), 0);
    EXPECT_EQ(peer.receive(), "hello");

    const std::uint16_t firstPort = endpoint.port();
    endpoint.close();
    EXPECT_FALSE(endpoint.isOpen());
    EXPECT_EQ(endpoint.bindAddress(), "");
    EXPECT_EQ(endpoint.port(), 0);
    endpoint.close(); // closing a closed endpoint does nothing

    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("again", "127.0.0.2", kPeerPort);
    EXPECT_NE(endpoint.port(), firstPort) << "each opening takes a port chosen anew";
}

TEST(UdpEndpointTest, EmptyBindingListensOnAllInterfaces)
{
    UdpPeer peer("127.0.0.2", kPeerPort);
    UdpEndpoint endpoint;
    endpoint.send("x", "127.0.0.2", kPeerPort);
    EXPECT_EQ(endpoint.bindAddress(), "0.0.0.0");
}

TEST(UdpEndpointTest, BroadcastFromLoopbackReachesListeners)
{
    UdpPeer listener("0.0.0.0", kPeerPort);
    UdpEndpoint endpoint;
    endpoint.setBindAddress("127.0.0.1");
    endpoint.broadcast("probe", kPeerPort);
    EXPECT_EQ(listener.receive(), "probe");
}

struct BindFailure {
    const char* name;
    const char* address;
    int number;
};

class UdpEndpointBindTest : public ::testing::TestWithParam<BindFailure> {};

TEST_P(UdpEndpointBindTest, FailsWithTheSocketErrorAndStaysClosed)
{
    UdpEndpoint endpoint;
    endpoint.setBindAddress(GetParam().address);
    try {
        endpoint.send("x", "127.0.0.2", kPeerPort);
        FAIL() << "the send should have failed";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
    }
    EXPECT_FALSE(endpoint.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Addresses, UdpEndpointBindTest,
                         ::testing::Values(BindFailure{"NotOurs", "192.0.2.7", 10049},
                                           BindFailure{"NotAnAddress", "printer.local", 10049}),
                         [](const auto& info) { return info.param.name; });

TEST(UdpEndpointTest, SendWithoutRouteFails)
{
    UdpEndpoint endpoint;
    endpoint.setBindAddress("127.0.0.1");
    try {
        endpoint.send("x", "192.0.2.7", kPeerPort);
        FAIL() << "the send should have failed";
    } catch (const SocketError& error) {
        EXPECT_EQ(error.number(), 10051);
    }
}

TEST(UdpEndpointTest, DeliversInOrderWithTheSenderAndDropsEmptyDatagrams)
{
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    std::vector<IncomingDatagram> got;
    endpoint.setHandler([&](const IncomingDatagram& d) { got.push_back(d); });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9); // opens it; nobody listens there
    for (const char* text : {"one", "", "two", "three"})
        peer.sendTo(text, "127.0.0.1", endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return got.size() >= 3; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].bytes, "one");
    EXPECT_EQ(got[1].bytes, "two");
    EXPECT_EQ(got[2].bytes, "three");
    EXPECT_EQ(got[0].senderAddress, "127.0.0.3");
    EXPECT_NE(got[0].senderPort, 0);
}

// A handler that opens a modal box runs a nested event loop; datagrams that
// arrive meanwhile must wait for it instead of re-entering it.
TEST(UdpEndpointTest, NestedEventLoopDoesNotReenterTheHandler)
{
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    int depth = 0, deepest = 0;
    std::vector<ByteString> order;
    endpoint.setHandler([&](const IncomingDatagram& d) {
        ++depth;
        deepest = std::max(deepest, depth);
        order.push_back(d.bytes);
        if (d.bytes == "modal") {
            peer.sendTo("during", "127.0.0.1", endpoint.port());
            QEventLoop modal;
            QTimer::singleShot(200, &modal, &QEventLoop::quit);
            modal.exec();
        }
        --depth;
    });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    peer.sendTo("modal", "127.0.0.1", endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(order, (std::vector<ByteString>{"modal", "during"}));
}

// The receive thread empties the socket while the UI thread is busy, so a
// stream of replies far beyond the kernel's default buffer is not lost.
TEST(UdpEndpointTest, BurstWhileTheHandlerIsBusyIsKept)
{
    constexpr int kBurst = 2000;
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint(nullptr, 0); // the system's default buffer, as an ordinary user has it
    int received = 0;
    endpoint.setHandler([&](const IncomingDatagram&) { ++received; });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    const ByteString reply(270, 'r');
    for (int i = 0; i < kBurst; ++i) {
        peer.sendTo(reply, "127.0.0.1", endpoint.port());
        // Paced over some 400 ms, during which this (the UI) thread never
        // reads: several times what the kernel buffer holds, yet slow enough
        // that a receive thread keeps up even on a loaded machine.
        if (i % 5 == 4)
            usleep(1000);
    }
    EXPECT_TRUE(spinUntil([&] { return received == kBurst; })) << received << " of " << kBurst;
}

TEST(UdpEndpointTest, FloodWhileTheHandlerIsBusyIsCappedThenReceptionGoesOn)
{
    constexpr std::size_t kDatagram = 8192;
    constexpr std::size_t kFits = UdpEndpoint::kMaxQueuedBytes / kDatagram;
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    std::size_t received = 0;
    endpoint.setHandler([&](const IncomingDatagram&) { ++received; });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    const ByteString big(kDatagram, 'f');
    for (std::size_t i = 0; i < kFits + 500; ++i) {
        peer.sendTo(big, "127.0.0.1", endpoint.port());
        if (i % 20 == 19)
            usleep(1000);
    }
    usleep(200000); // the receive thread takes in what it can while this thread stays busy
    ASSERT_TRUE(spinUntil([&] { return received >= kFits; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(received, kFits);

    peer.sendTo("after", "127.0.0.1", endpoint.port());
    EXPECT_TRUE(spinUntil([&] { return received == kFits + 1; }));
}

TEST(UdpEndpointTest, CloseDropsWhatTheOldSocketQueued)
{
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    int received = 0;
    endpoint.setHandler([&](const IncomingDatagram&) { ++received; });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    peer.sendTo("stale", "127.0.0.1", endpoint.port());
    usleep(100000); // let the receive thread queue it; the UI thread has not run
    endpoint.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

} // namespace
