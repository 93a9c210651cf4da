// SPDX-License-Identifier: Apache-2.0
// The control port over real sockets, from a plain UDP client on 127.0.0.1.
// Absence of an answer is shown without waiting: the simulator answers in
// the order datagrams arrive, so once a later witness query is answered, any
// earlier answer would already have come.

#include "support/udp_peer.h"

#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "protocol/received_datagram.h"
#include "sim/control_responder.h"
#include "sim/file_descriptor.h"
#include "sim/ipv4_address.h"
#include "sim/printer_simulator.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <set>

namespace receiptnet::sim {
namespace {

using namespace protocol;
using receiptnet::testing::PeerDatagram;
using receiptnet::testing::UdpPeer;
using namespace std::chrono_literals;

// Three loopback addresses, one simulated printer each. The witness only answers the queries that
// show nothing else is due.
const std::string kFirst = "127.0.0.2";
const std::string kSecond = "127.0.0.3";
const std::string kWitness = "127.0.0.4";
const std::set<std::string> kEveryPrinter{kFirst, kSecond, kWitness};

class ControlPortTest : public ::testing::Test {
protected:
    // One printer per address, made by index, is added before the simulator starts.
    void SetUp() override
    {
        for (std::size_t index = 0; index < kEveryPrinter.size(); ++index)
            simulator.addPrinter(PrinterSimulator::makePrinter(index));
        simulator.start();
    }

    // A missing datagram is recorded as a failure, and an empty one is returned so that the test
    // runs on.
    PeerDatagram next()
    {
        auto datagram = client.receive();
        EXPECT_TRUE(datagram) << "no datagram came";
        return datagram.value_or(PeerDatagram{});
    }

    // The next datagram answers a query sent now to the witness printer.
    void expectNothingElse()
    {
        // Any stray reply still due would arrive before the witness's, and the check on its sender
        // would fail.
        client.send(kWitness, BuildQuery(cmdFinishA));
        EXPECT_EQ(next().from, kWitness);
    }

    PeerDatagram exchange(const std::string& address, const ByteString& request)
    {
        client.send(address, request);
        return next();
    }

    void moveFirstPrinter(const std::string& moved);

    PrinterSimulator simulator;
    UdpPeer client;
};

struct ProbeCase {
    const char* name;
    std::string destination;
    std::set<std::string> responders;
};

void PrintTo(const ProbeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProbeTest : public ControlPortTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, EachPrinterReachedAnswersWithItsIdentity)
{
    const ProbeCase& c = GetParam();
    // One probe goes to the case's destination, and exactly as many replies are read as printers
    // should answer.
    client.send(c.destination, buildProbe());
    std::set<std::string> responders;
    for (std::size_t i = 0; i < c.responders.size(); ++i) {
        const PeerDatagram reply = next();
        responders.insert(reply.from);
        EXPECT_EQ(reply.fromPort, kControlPort);
        const ReceivedDatagram identity(asBytes(reply.bytes));
        const VirtualPrinter printer = simulator.printer(reply.from);
        EXPECT_EQ(identity.acceptance(), Acceptance::Accepted);
        EXPECT_EQ(identity.kind(), kind::ProbeReply);
        EXPECT_EQ(identity.command(), cmdIdentity);
        EXPECT_EQ(identity.text(identity::SerialNumber), printer.serialNumber);
        EXPECT_EQ(identity.mac(identity::MACAddress), macToHex(printer.mac));
    }
    EXPECT_EQ(responders, c.responders);
    expectNothingElse();
    // Each responder records the probe with the client as its source and the address it was sent
    // to. For a broadcast, that is the broadcast address rather than the printer's own.
    for (const std::string& address : c.responders) {
        EXPECT_EQ(simulator.received(address).front(),
                  (RecordedDatagram{buildProbe(), "127.0.0.1", client.port(), c.destination}));
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, ProbeTest,
                         ::testing::Values(ProbeCase{"LimitedBroadcast", "255.255.255.255", kEveryPrinter},
                                           ProbeCase{"LoopbackBroadcast", std::string(kLoopbackBroadcastAddress),
                                                     kEveryPrinter},
                                           ProbeCase{"OnePrinter", kSecond, {kSecond}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flood costs a bounded amount of memory: a printer remembers only its
// most recent datagrams, and counts every one.
TEST_F(ControlPortTest, RemembersOnlyTheMostRecentDatagramsButCountsThemAll)
{
    // Eight more than a printer keeps. Every eighth send waits for the witness, so the socket
    // buffer never overflows.
    constexpr std::size_t kSent = kRecordedDatagrams + 8;
    for (std::size_t i = 0; i < kSent; ++i) {
        client.send(kFirst, "noise " + std::to_string(i));
        if (i % 8 == 7)
            expectNothingElse(); // paced, so that the kernel keeps every one
    }
    ASSERT_TRUE(simulator.waitForDatagrams(kFirst, kSent, 5s));
    const auto kept = simulator.received(kFirst);
    ASSERT_EQ(kept.size(), kRecordedDatagrams);
    // kSent − kRecordedDatagrams is 8, so datagrams 0 to 7 were forgotten and "noise 8" is the
    // oldest kept.
    EXPECT_EQ(kept.front().bytes, "noise " + std::to_string(kSent - kRecordedDatagrams));
    EXPECT_EQ(kept.back().bytes, "noise " + std::to_string(kSent - 1));

    // A datagram of exactly the byte budget evicts everything before it.
    const ByteString large(kRecordedBytes, 'L');
    client.send(kFirst, large);
    expectNothingElse();
    EXPECT_EQ(simulator.received(kFirst), (std::vector{RecordedDatagram{large, "127.0.0.1", client.port(), kFirst}}))
        << "the newest is kept whatever its size, alone when it fills the bytes";
}

TEST_F(ControlPortTest, RecordsEveryDatagramWholeEvenUnanswered)
{
    const ByteString noise = "hello printer";
    // A query padded with 400 bytes, recorded whole whether answered or not.
    const ByteString oversized = BuildQuery(cmdLocation) + ByteString(400, 'z');
    client.send(kFirst, noise);
    client.send(kFirst, oversized);
    client.send("255.255.255.255", buildProbe());
    std::set<std::string> responders;
    // Four replies are read, yet their senders must be exactly the three printers.
    for (std::size_t i = 0; i < kEveryPrinter.size() + 1; ++i)
        responders.insert(next().from);
    EXPECT_EQ(responders, kEveryPrinter);
    expectNothingElse();

    const auto from = [&](const ByteString& bytes, const std::string& to) {
        return RecordedDatagram{bytes, "127.0.0.1", client.port(), to};
    };
    EXPECT_EQ(simulator.received(kFirst), (std::vector{from(noise, kFirst), from(oversized, kFirst),
                                                       from(buildProbe(), "255.255.255.255")}));
    EXPECT_EQ(simulator.received(kSecond), (std::vector{from(buildProbe(), "255.255.255.255")}));
}

// While the simulator is held up (here under its own lock), a flood larger
// than its socket's buffer is partly dropped by the kernel, and the
// simulator says how much once it reads again.
TEST_F(ControlPortTest, CountsWhatItsSocketDroppedForWantOfRoom)
{
    // The first datagram is waited for, so the drop count is known to be zero before the flood.
    client.send(kFirst, "before");
    ASSERT_TRUE(simulator.waitForDatagrams(kFirst, 1, 5s));
    EXPECT_EQ(simulator.controlDrops(), 0u);

    // Each near the largest datagram, so a few thousand outgrow any buffer
    // the socket may have.
    const ByteString large(60000, 'F');
    constexpr std::size_t kFlood = 3000;
    // `modify` holds the simulator's lock while the lambda runs. All 3000 datagrams of 60000
    // bytes, about 180 MB, are therefore sent while it cannot read.
    simulator.modify(kSecond, [&](VirtualPrinter&) {
        for (std::size_t i = 0; i < kFlood; ++i)
            client.send(kFirst, large);
    });
    expectNothingElse();
    EXPECT_GT(simulator.controlDrops(), 0u);
    // Some of the flood must have got through, so not all of it was dropped.
    EXPECT_LT(simulator.controlDrops(), kFlood);
}

// Takes the packet by value and overwrites only the two mode bytes.
ByteString withModeBytes(ByteString modeSet, std::uint8_t first, std::uint8_t second)
{
    modeSet[mode::kFirstModeByte] = static_cast<char>(first);
    modeSet[mode::kSecondModeByte] = static_cast<char>(second);
    return modeSet;
}

// Tries the print port over TCP. It returns 0 on connection, or errno read straight after the
// failed connect.
int connectError(const std::string& address)
{
    const sockaddr_in printPort = socketAddress(address, 9100);
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&printPort), sizeof printPort) == 0 ? 0 : errno;
}

// The system's whole configuration exchange for an address change, up to
// the closing mode set's acknowledgement: the printer keeps its old address
// until then.
void ControlPortTest::moveFirstPrinter(const std::string& moved)
{
    // The printer's reply to the mode query becomes a set by rewriting its kind byte, and is then
    // sent as three mode sets in this order.
    const PeerDatagram modeReply = exchange(kFirst, BuildQuery(cmdConfigMode));
    ASSERT_EQ(modeReply.from, kFirst);
    ByteString modePacket = modeReply.bytes;
    modePacket[kKindOffset] = static_cast<char>(kind::Set);

    for (const ByteString& modeSet : {withModeBytes(modePacket, 0xF0, 0x19), modePacket,
                                      withModeBytes(modePacket, 0xF0, 0x64)}) {
        const PeerDatagram ack = exchange(kFirst, modeSet);
        EXPECT_EQ(ack.from, kFirst);
        EXPECT_EQ(ReceivedDatagram(asBytes(ack.bytes)).command(), cmdConfigMode);
    }

    // The TCP/IP set carries the printer's own MAC. Its acknowledgement already reports the new
    // address.
    TcpIpSettings settings;
    settings.mac = simulator.printer(kFirst).mac;
    settings.address = *ipv4::parse(moved);
    settings.subnetMask = {255, 0, 0, 0};
    settings.gateway = {127, 0, 0, 1};
    const PeerDatagram tcpIpAck = exchange(kFirst, buildTcpIpSet(settings));
    EXPECT_EQ(tcpIpAck.from, kFirst);
    const ReceivedDatagram inForce(asBytes(tcpIpAck.bytes));
    EXPECT_EQ(inForce.kind(), kind::SetReply);
    EXPECT_EQ(inForce.command(), cmdTcpIp);
    EXPECT_EQ(inForce.dotted(tcp_ip::IPAddress), moved);

    // The query to the new address is sent first. The next datagram must still come from the old
    // address, so the new one has not answered, and the print port is only open at the old one.
    client.send(moved, BuildQuery(cmdPrinterInfo));
    EXPECT_EQ(exchange(kFirst, BuildQuery(cmdPrinterInfo)).from, kFirst);
    EXPECT_EQ(connectError(kFirst), 0);
    EXPECT_EQ(connectError(moved), ECONNREFUSED);

    // The closing mode set is still acknowledged from the old address.
    const PeerDatagram closingAck =
        exchange(kFirst, withModeBytes(modePacket, protocol::mode::kClosingModeSet.first, protocol::mode::kClosingModeSet.second));
    EXPECT_EQ(closingAck.from, kFirst);
    EXPECT_EQ(ReceivedDatagram(asBytes(closingAck.bytes)).command(), cmdConfigMode);
}

TEST_F(ControlPortTest, NewAddressTakesEffectOnlyAfterTheClosingModeSet)
{
    const std::string moved = "127.0.0.50";
    // With no apply delay, the move takes effect as soon as the closing set is acknowledged.
    simulator.modify(kFirst, [](VirtualPrinter& p) { p.applyDelay = 0ms; });
    moveFirstPrinter(moved);
    // The query to the old address must go unanswered. `expectNothingElse` would catch its reply
    // arriving late.
    client.send(kFirst, BuildQuery(cmdFinishA));
    EXPECT_EQ(exchange(moved, BuildQuery(cmdPrinterInfo)).from, moved);
    expectNothingElse();
    EXPECT_EQ(connectError(moved), 0);
    EXPECT_EQ(connectError(kFirst), ECONNREFUSED);
    // Looking the printer up by its old address still finds it, now at the new address.
    EXPECT_EQ(simulator.printer(kFirst).address, moved);
    EXPECT_EQ(simulator.printer(moved).configured.IPAddress, moved);
}

// Applying new settings takes a real printer a few seconds: it hears nothing
// at either address meanwhile, then answers at the new one.
TEST_F(ControlPortTest, MovedPrinterAnswersOnlyOnceItsApplyDelayHasPassed)
{
    const std::string moved = "127.0.0.50";
    constexpr auto kDelay = 1500ms;
    simulator.modify(kFirst, [&](VirtualPrinter& p) { p.applyDelay = kDelay; });
    moveFirstPrinter(moved);
    // Timing starts at the closing acknowledgement. Queries to both addresses within the delay
    // must go unanswered, as the witness shows.
    const auto acknowledged = std::chrono::steady_clock::now();
    client.send(moved, BuildQuery(cmdPrinterInfo));
    client.send(kFirst, BuildQuery(cmdPrinterInfo));
    expectNothingElse();

    std::optional<PeerDatagram> answer;
    // Re-asks up to 100 times, 100 ms each, then checks that at least the apply delay has passed.
    for (int attempt = 0; attempt < 100 && !answer; ++attempt) {
        client.send(moved, BuildQuery(cmdPrinterInfo));
        answer = client.receive(100ms);
    }
    ASSERT_TRUE(answer) << "no answer at the new address";
    EXPECT_EQ(answer->from, moved);
    EXPECT_GE(std::chrono::steady_clock::now() - acknowledged, kDelay);
}

// `misbehave` is applied to the first printer. `expectedReply` maps its well-behaved reply to the
// expected one, or to nullopt for silence. `late` puts the replies after the witness's. `copies`
// is how many identical replies arrive.
struct MisbehaviourCase {
    const char* name;
    std::function<void(VirtualPrinter&)> misbehave;
    std::function<std::optional<ByteString>(ByteString)> expectedReply; // from the well-behaved reply
    std::string expectedSource = kFirst;
    bool late = false;
    std::size_t copies = 1;
};

void PrintTo(const MisbehaviourCase& c, std::ostream* os)
{
    *os << c.name;
}

// Leaves the reply as it is; used by the cases that only change timing, source or count.
const auto kUnchanged = [](ByteString reply) { return std::optional(std::move(reply)); };

std::vector<MisbehaviourCase> misbehaviourCases()
{
    // Status writes 0x0001 high byte first at the status offset. ShortReply keeps 20 bytes, and
    // LongReply pads with zeros to 300. The 300 ms delays let the witness answer first.
    return {
        {"Status", [](VirtualPrinter& p) { p.status = 0x0001; },
         [](ByteString reply) { return std::optional(reply.replace(kStatusOffset, 2, ByteString("\x00\x01", 2))); }},
        {"ShortReply", [](VirtualPrinter& p) { p.replyLength = 20; },
         [](ByteString reply) { return std::optional(reply.substr(0, 20)); }},
        {"LongReply", [](VirtualPrinter& p) { p.replyLength = 300; },
         [](ByteString reply) { return std::optional(reply + ByteString(300 - reply.size(), '\0')); }},
        {"Silent", [](VirtualPrinter& p) { p.silent = true; },
         [](ByteString) { return std::optional<ByteString>(); }},
        {"Late", [](VirtualPrinter& p) { p.replyDelay = 300ms; }, kUnchanged, kFirst, true},
        {"UnexpectedSource", [](VirtualPrinter& p) { p.replyFrom = "127.0.0.99"; }, kUnchanged, "127.0.0.99"},
        {"DuplicatedAnswers", [](VirtualPrinter& p) { p.duplicatesAnswers = true; }, kUnchanged, kFirst, false, 2},
        {"LateDuplicatedAnswers", [](VirtualPrinter& p) { p.duplicatesAnswers = true; p.replyDelay = 300ms; },
         kUnchanged, kFirst, true, 2},
    };
}

class MisbehaviourTest : public ControlPortTest, public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehaviourTest, ShowsInTheReplyToAQuery)
{
    const MisbehaviourCase& c = GetParam();
    const ByteString query = BuildQuery(cmdPrinterInfo);
    // The baseline reply is taken before any misbehaviour is switched on.
    const ByteString wellBehaved = exchange(kFirst, query).bytes;
    simulator.modify(kFirst, c.misbehave);
    const std::optional<ByteString> expected = c.expectedReply(wellBehaved);

    client.send(kFirst, query);
    client.send(kWitness, query);
    const auto expectReplies = [&] {
        for (std::size_t copy = 0; copy < c.copies; ++copy) {
            const PeerDatagram reply = next();
            EXPECT_EQ(reply.bytes, *expected);
            EXPECT_EQ(reply.from, c.expectedSource);
        }
    };
    // Prompt replies must precede the witness's, and late ones follow it.
    if (expected && !c.late)
        expectReplies();
    EXPECT_EQ(next().from, kWitness);
    if (expected && c.late)
        expectReplies();
    expectNothingElse();
    // The baseline query and the one just sent; duplicated answers add nothing to what the printer
    // received.
    EXPECT_EQ(simulator.received(kFirst).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Switches, MisbehaviourTest, ::testing::ValuesIn(misbehaviourCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::sim
