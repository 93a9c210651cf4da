// SPDX-License-Identifier: Apache-2.0
#include "net/udp_endpoint.h"

#include "net/socket_error.h"
#include "support/event_loop.h"
#include "support/udp_peer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace receiptnet;
using namespace receiptnet::net;
using receiptnet::testing::spinFor;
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
    EXPECT_EQ(peer.receiveBytes(), "hello");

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
    EXPECT_EQ(listener.receiveBytes(), "probe");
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
        peer.send("127.0.0.1", text, endpoint.port());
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
            peer.send("127.0.0.1", "during", endpoint.port());
            QEventLoop modal;
            QTimer::singleShot(200, &modal, &QEventLoop::quit);
            modal.exec();
        }
        --depth;
    });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    peer.send("127.0.0.1", "modal", endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(order, (std::vector<ByteString>{"modal", "during"}));
}

// Held delivery: what arrives waits, datagrams picked out of the wait never
// reach the handler, and releasing hands over the rest in arrival order, the
// handler itself holding again midway.
TEST(UdpEndpointTest, HeldDeliveryWaitsDropsWhatIsPickedAndResumesInOrder)
{
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    std::vector<ByteString> got;
    endpoint.setHandler([&](const IncomingDatagram& d) {
        got.push_back(d.bytes);
        if (d.bytes == "hold")
            endpoint.setDeliveryHeld(true);
    });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    endpoint.setDeliveryHeld(true);
    for (const char* text : {"one", "drop", "hold", "drop", "two"})
        peer.send("127.0.0.1", text, endpoint.port());
    // Counts what waits by looking at every datagram and taking none.
    const auto waiting = [&] {
        std::size_t count = 0;
        endpoint.dropQueued([&](const IncomingDatagram&) { return ++count, false; });
        return count;
    };
    ASSERT_TRUE(spinUntil([&] { return waiting() == 5; }));
    EXPECT_TRUE(got.empty());

    EXPECT_EQ(endpoint.dropQueued([](const IncomingDatagram& d) { return d.bytes == "drop"; }), 2u);
    endpoint.setDeliveryHeld(false);
    ASSERT_TRUE(spinUntil([&] { return got.size() == 2; }));
    spinFor(50);
    EXPECT_EQ(got, (std::vector<ByteString>{"one", "hold"}));
    EXPECT_EQ(waiting(), 1u);

    endpoint.setDeliveryHeld(false);
    ASSERT_TRUE(spinUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got.back(), "two");
}

// Numbered datagrams, so that the order they reach the handler in shows.
ByteString numbered(std::uint32_t number, std::size_t size)
{
    ByteString bytes(std::max<std::size_t>(size, sizeof number), 'n');
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

std::uint32_t numberOf(const ByteString& bytes)
{
    std::uint32_t number = 0;
    std::memcpy(&number, bytes.data(), std::min(bytes.size(), sizeof number));
    return number;
}

// Every datagram the peer has been sent, until count arrived or a while passed.
std::vector<ByteString> receiveAll(const UdpPeer& peer, std::size_t count)
{
    std::vector<ByteString> got;
    spinUntil([&] {
        while (const auto datagram = peer.receive(std::chrono::milliseconds(0)))
            got.push_back(datagram->bytes);
        return got.size() >= count;
    });
    return got;
}

std::vector<ByteString> numberedRange(std::uint32_t first, std::uint32_t last)
{
    std::vector<ByteString> all;
    for (std::uint32_t i = first; i <= last; ++i)
        all.push_back(numbered(i, 14));
    return all;
}

// Posted datagrams leave in the order posted, across full batches, with a
// send after them, and at the event loop's next turn when the batch is not
// full. One the kernel refuses (no route) is lost alone.
TEST(UdpEndpointPostTest, PostedDatagramsLeaveInOrderAndARefusedOneIsLostAlone)
{
    UdpPeer peer("127.0.0.2", kPeerPort);
    UdpEndpoint endpoint;
    endpoint.setBindAddress("127.0.0.1");
    constexpr std::uint32_t kPosted = 150; // two full batches and part of a third
    for (std::uint32_t i = 1; i <= kPosted; ++i) {
        endpoint.post(numbered(i, 14), "127.0.0.2", kPeerPort);
        if (i == 70)
            endpoint.post("nowhere", "192.0.2.7", kPeerPort);
    }
    endpoint.send(numbered(kPosted + 1, 14), "127.0.0.2", kPeerPort);
    EXPECT_EQ(receiveAll(peer, kPosted + 1), numberedRange(1, kPosted + 1));

    for (std::uint32_t i = kPosted + 2; i <= kPosted + 4; ++i)
        endpoint.post(numbered(i, 14), "127.0.0.2", kPeerPort);
    EXPECT_EQ(receiveAll(peer, 3), numberedRange(kPosted + 2, kPosted + 4));
}

TEST(UdpEndpointPostTest, PostToAnUnreadableAddressThrowsAtOnce)
{
    UdpEndpoint endpoint;
    endpoint.setBindAddress("127.0.0.1");
    EXPECT_THROW(endpoint.post("x", "printer.local", kPeerPort), SocketError);
}

// A handler that posts its answer and then holds a modal box open must not
// keep that answer back until the box closes.
TEST(UdpEndpointPostTest, AnswerPostedBeforeAModalBoxLeavesWhileItIsOpen)
{
    UdpPeer peer("127.0.0.2", kPeerPort);
    UdpEndpoint endpoint;
    bool answered = false;
    endpoint.setHandler([&](const IncomingDatagram& d) {
        endpoint.post("answer to " + d.bytes, d.senderAddress, d.senderPort);
        QEventLoop modal;
        QTimer::singleShot(20000, &modal, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if ((answered = peer.receiveBytes(std::chrono::milliseconds(0)) == "answer to question"))
                modal.quit();
        });
        poll.start(5);
        modal.exec();
    });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    peer.send("127.0.0.1", "question", endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return answered; }, 25000));
}

struct ReceivedSize {
    const char* name;
    std::size_t sent;
    std::size_t delivered;
};

// Datagrams taken from the kernel together each keep their own length, and
// one longer than the read size arrives cut to it.
TEST(UdpEndpointTest, DatagramsTakenTogetherKeepTheirLengthsAndLongOnesAreCut)
{
    constexpr ReceivedSize kSizes[] = {
        {"number alone", 4, 4},  {"control reply", 270, 270}, {"read size", 8192, 8192},
        {"beyond it", 9000, 8192}, {"small after", 14, 14},
    };
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    std::vector<ByteString> got;
    endpoint.setHandler([&](const IncomingDatagram& d) { got.push_back(d.bytes); });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    // Sent while this thread stays away from the event loop, so that the
    // receive thread finds several waiting at once.
    std::uint32_t number = 0;
    for (const ReceivedSize& size : kSizes)
        peer.send("127.0.0.1", numbered(++number, size.sent), endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return got.size() == std::size(kSizes); }));
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        EXPECT_EQ(numberOf(got[i]), i + 1) << kSizes[i].name;
        EXPECT_EQ(got[i].size(), kSizes[i].delivered) << kSizes[i].name;
    }
}

// Sends datagrams numbered from 1 to the endpoint while this (the UI) thread
// never returns to the event loop, as when a handler is busy, then lets the
// handler run. What arrived must come in sending order, none twice; how many
// arrive is up to the kernel, which drops what it has no room for on a busy
// machine, so that is never asserted exactly.
class UdpEndpointFloodTest : public ::testing::Test {
protected:
    void open(UdpEndpoint& endpoint)
    {
        endpoint.setHandler([this](const IncomingDatagram& d) { numbers.push_back(numberOf(d.bytes)); });
        endpoint.setBindAddress("127.0.0.1");
        endpoint.send("open", "127.0.0.3", 9); // opens it; nobody listens there
    }

    void expectInOrderAndReceptionGoesOn(UdpEndpoint& endpoint, std::uint32_t last)
    {
        // Until the last one arrived, or nothing more comes: it may have been dropped.
        for (std::size_t seen = SIZE_MAX; seen != numbers.size() && (numbers.empty() || numbers.back() != last);) {
            seen = numbers.size();
            spinFor(100);
        }
        for (std::size_t i = 1; i < numbers.size(); ++i)
            ASSERT_LT(numbers[i - 1], numbers[i]) << "delivered twice or out of order at " << i;
        peer.send("127.0.0.1", numbered(last + 1, 4), endpoint.port());
        EXPECT_TRUE(spinUntil([&] { return !numbers.empty() && numbers.back() == last + 1; }));
    }

    UdpPeer peer{"127.0.0.3", 0};
    std::vector<std::uint32_t> numbers;
};

// The receive thread empties the socket while the UI thread is busy, so a
// stream of replies several times what the kernel's default buffer holds is
// kept: far more of it arrives than that buffer alone could have saved.
TEST_F(UdpEndpointFloodTest, BurstWhileTheHandlerIsBusyIsKept)
{
    constexpr std::uint32_t kBurst = 2000;
    UdpEndpoint endpoint(nullptr, 0); // the system's default buffer, as an ordinary user has it
    open(endpoint);
    for (std::uint32_t i = 1; i <= kBurst; ++i) {
        peer.send("127.0.0.1", numbered(i, 270), endpoint.port());
        if (i % 5 == 0)
            usleep(1000); // some 400 ms in all, slow enough for a receive thread on a loaded machine
    }
    expectInOrderAndReceptionGoesOn(endpoint, kBurst);
    // The kernel buffer alone holds some 160 of these; a receive thread that
    // falls behind on a loaded machine still saves far more.
    EXPECT_GT(numbers.size(), kBurst / 4);
}

// Held delivery and a small queue, with the system's default socket buffer:
// the flood overflows both, and every datagram that reached us is either
// handed over or counted as dropped, wherever it was dropped. The count
// comes with the datagrams that follow, so one more is sent and awaited.
TEST_F(UdpEndpointFloodTest, WhatIsNotDeliveredIsCountedAsDropped)
{
    constexpr std::uint32_t kFlood = 4000;
    UdpEndpoint endpoint(nullptr, 0, 64 << 10);
    open(endpoint);
    endpoint.setDeliveryHeld(true);
    for (std::uint32_t i = 1; i <= kFlood; ++i)
        peer.send("127.0.0.1", numbered(i, 100), endpoint.port());
    spinFor(200);
    endpoint.setDeliveryHeld(false);
    ASSERT_TRUE(spinUntil([&] { return !endpoint.hasQueued(); }));
    peer.send("127.0.0.1", numbered(kFlood + 1, 100), endpoint.port());
    ASSERT_TRUE(spinUntil([&] { return !numbers.empty() && numbers.back() == kFlood + 1; }));

    EXPECT_GT(endpoint.receiveDrops(), 0u);
    EXPECT_EQ(numbers.size() + endpoint.receiveDrops(), kFlood + 1);
}

// The cap charges each datagram its true cost: the smallest datagrams, whose
// entries cost far more than their payload, cannot hold more memory than it.
TEST_F(UdpEndpointFloodTest, FloodOfTinyDatagramsHoldsNoMoreMemoryThanTheCap)
{
    constexpr std::size_t kCap = 1 << 20;
    // Enough to fill the cap many times over were only payloads charged.
    constexpr std::uint32_t kFlood = 40000;
    // Whatever else this process allocates meanwhile.
    constexpr std::size_t kSlack = 256 << 10;
    UdpEndpoint endpoint(nullptr, kDefaultReceiveBufferBytes, kCap);
    open(endpoint);
    const std::size_t before = mallinfo2().uordblks;
    std::size_t mostHeld = 0;
    for (std::uint32_t i = 1; i <= kFlood; ++i) {
        peer.send("127.0.0.1", numbered(i, 4), endpoint.port());
        if (i % 50 == 0) {
            usleep(200);
            mostHeld = std::max(mostHeld, mallinfo2().uordblks - before);
        }
    }
    usleep(200000); // the receive thread takes in what it can while this thread stays busy
    mostHeld = std::max(mostHeld, mallinfo2().uordblks - before);
    EXPECT_LE(mostHeld, kCap + kSlack);
    expectInOrderAndReceptionGoesOn(endpoint, kFlood);
}

// While datagrams arrive faster than the handler takes them, the event loop
// still runs its timers between slices.
TEST_F(UdpEndpointFloodTest, TimersRunDuringAFloodTheHandlerCannotKeepUpWith)
{
    UdpEndpoint endpoint;
    open(endpoint);
    endpoint.setHandler([this](const IncomingDatagram& d) {
        numbers.push_back(numberOf(d.bytes));
        usleep(100); // slower than the flood
    });
    for (std::uint32_t i = 1; i <= 20000; ++i)
        peer.send("127.0.0.1", numbered(i, 270), endpoint.port());
    usleep(100000);
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    ASSERT_TRUE(spinUntil([&] { return timerRan; }, 20000));
    EXPECT_LT(numbers.size(), 20000u) << "the timer waited for the whole queue";
}

TEST(UdpEndpointTest, CloseDropsWhatTheOldSocketQueued)
{
    UdpPeer peer("127.0.0.3", 0);
    UdpEndpoint endpoint;
    int received = 0;
    endpoint.setHandler([&](const IncomingDatagram&) { ++received; });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    peer.send("127.0.0.1", "stale", endpoint.port());
    usleep(100000); // let the receive thread queue it; the UI thread has not run
    endpoint.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

} // namespace
