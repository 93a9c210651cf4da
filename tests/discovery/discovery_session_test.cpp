// SPDX-License-Identifier: Apache-2.0
// The discovery session against printers wired to it in memory, on a clock
// the test drives, so that times can be checked to the millisecond.

#include "in_memory_network.h"

#include "discovery/discovery_session.h"
#include "protocol/datagram_builder.h"
#include "protocol/received_datagram.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace receiptnet;
using namespace receiptnet::discovery;
using receiptnet::testing::InMemoryNetwork;

namespace {

const Time kStart{};

std::size_t countComplete(const DiscoverySession& session, const PrinterRegistry& registry)
{
    std::size_t n = 0;
    for (std::size_t row = 0; row < registry.size(); ++row)
        n += session.chainState(row) == ChainState::Complete;
    return n;
}

std::vector<Time> sendTimes(const InMemoryNetwork& network, const std::function<bool(const protocol::OutgoingDatagram&)>& which)
{
    std::vector<Time> times;
    for (const auto& sent : network.sent())
        if (which(sent.datagram))
            times.push_back(sent.at);
    return times;
}

bool isProbe(const protocol::OutgoingDatagram& d) { return d.bytes == protocol::buildProbe(); }

struct EndCase {
    const char* name;
    std::size_t printers;
    std::chrono::milliseconds quiet;
    std::chrono::milliseconds bound;
    std::chrono::milliseconds expectedEnd;
};

class DiscoverySessionEnd : public ::testing::TestWithParam<EndCase> {};

// Every link takes a millisecond there and back, so the last chain completes
// at 5 ms. Nothing is lost, so the second round, at 250 ms, is the last: it
// finds no one new, and its answers get a quiet period.
TEST_P(DiscoverySessionEnd, EndsAQuietPeriodAfterTheLastChainOrAtTheBound)
{
    const EndCase& c = GetParam();
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.quiet = c.quiet;
    plan.bound = c.bound;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(c.printers);

    const Time end = network.runPass(session, kStart);

    EXPECT_EQ(end - kStart, c.expectedEnd);
    EXPECT_EQ(registry.size(), c.printers);
    EXPECT_EQ(countComplete(session, registry), c.printers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoverySessionEnd,
    ::testing::Values(EndCase{"DefaultQuiet", 3, 300ms, 2000ms, 550ms},
                      EndCase{"ShortQuiet", 3, 20ms, 2000ms, 270ms},
                      EndCase{"LongQuiet", 3, 1000ms, 2000ms, 1250ms},
                      EndCase{"BoundCutsTheQuiet", 3, 3000ms, 2000ms, 2000ms},
                      EndCase{"NoAnswerWaitsTheWholeBound", 0, 300ms, 2000ms, 2000ms},
                      EndCase{"NoAnswerShortBound", 0, 300ms, 100ms, 100ms}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing to tell how lossy the network is: a printer may still be missing.
TEST(DiscoverySession, ProbesAtEveryRoundWhileNothingAnswers)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.bound = 2s;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(0);
    network.runPass(session, kStart);
    EXPECT_EQ(sendTimes(network, isProbe),
              (std::vector<Time>{kStart, kStart + 250ms, kStart + 750ms, kStart + 1250ms, kStart + 1750ms}));
    for (const auto& sent : network.sent())
        EXPECT_EQ(sent.datagram.address, ipv4::kBroadcast);
}

// Nothing is lost but probes: printer 1 misses the first, printer 0 the
// first two. The second round finds printer 1, so a third goes out and
// finds printer 0, so a fourth goes out, which finds no one new.
TEST(DiscoverySession, ARoundThatStillFindsPrintersIsFollowedByAnother)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.quiet = 1000ms;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(3);
    std::map<std::string, int> probesToLose{{"127.0.0.2", 2}, {"127.0.0.3", 1}};
    network.setLoss([&](InMemoryNetwork::Direction direction, const std::string& printer, const ByteString& bytes) {
        return direction == InMemoryNetwork::Direction::ToPrinter && bytes == protocol::buildProbe()
               && probesToLose[printer]-- > 0;
    });

    const Time end = network.runPass(session, kStart);

    EXPECT_EQ(registry.size(), 3u);
    EXPECT_EQ(countComplete(session, registry), 3u);
    EXPECT_EQ(sendTimes(network, isProbe),
              (std::vector<Time>{kStart, kStart + 250ms, kStart + 750ms, kStart + 1250ms}));
    EXPECT_EQ(end - kStart, 2250ms) << "a quiet period after the last round";
}

struct LossCase {
    const char* name;
    double lostEachWay;
    std::size_t fewestRounds, mostRounds;
};

class DiscoverySessionRounds : public ::testing::TestWithParam<LossCase> {};

// Two hundred printers, and each datagram lost by chance. One exchange in
// five fails at a tenth lost each way: seven rounds make the chance that
// a printer misses them all 1 in 100,000; at a fifth, one in three fails
// and it takes twelve. A round that still found someone adds one.
TEST_P(DiscoverySessionRounds, TheLossierTheNetworkTheMoreRounds)
{
    const LossCase& c = GetParam();
    for (unsigned seed = 1; seed <= 4; ++seed) {
        PrinterRegistry registry;
        DiscoveryPlan plan;
        plan.bound = 10s;
        DiscoverySession session(registry, plan);
        InMemoryNetwork network(200);
        std::mt19937 random(seed);
        std::bernoulli_distribution lost(c.lostEachWay);
        network.setLoss([&](auto, const std::string&, const ByteString&) { return lost(random); });

        network.runPass(session, kStart);

        const std::size_t rounds = sendTimes(network, isProbe).size();
        EXPECT_GE(rounds, c.fewestRounds) << "seed " << seed;
        EXPECT_LE(rounds, c.mostRounds) << "seed " << seed;
        EXPECT_EQ(registry.size(), 200u) << "seed " << seed;
        EXPECT_EQ(countComplete(session, registry), 200u) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscoverySessionRounds,
                         ::testing::Values(LossCase{"Clean", 0.0, 2, 2}, LossCase{"TenPercent", 0.10, 6, 9},
                                           LossCase{"TwentyPercent", 0.20, 10, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten percent lost each way: the repeated probes find the printers, the
// resent queries carry every chain found to its end.
class DiscoverySessionLoss : public ::testing::TestWithParam<unsigned> {};

TEST_P(DiscoverySessionLoss, EveryRecordCompletesAndNoneIsListedTwice)
{
    PrinterRegistry registry;
    DiscoverySession session(registry, {});
    InMemoryNetwork network(200);
    std::mt19937 random(GetParam());
    std::bernoulli_distribution lost(0.10);
    network.setLoss([&](auto, const std::string&, const ByteString&) { return lost(random); });

    network.runPass(session, kStart);

    EXPECT_GE(registry.size(), 190u) << "a printer is missed only when every probe round or its answer was lost";
    EXPECT_EQ(countComplete(session, registry), registry.size());
    std::set<std::string> addresses;
    for (std::size_t row = 0; row < registry.size(); ++row)
        EXPECT_TRUE(addresses.insert(registry.at(row).IP).second) << registry.at(row).IP;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DiscoverySessionLoss, ::testing::Range(1u, 9u));

// Everything arrives twice each way, so every printer answers each probe
// four times: one row each, and each chain walked once.
TEST(DiscoverySession, DuplicatesMakeNoSecondRowAndNoSecondChain)
{
    PrinterRegistry registry;
    DiscoverySession session(registry, {});
    InMemoryNetwork network(5);
    network.setRepeats(2);
    network.runPass(session, kStart);

    ASSERT_EQ(registry.size(), 5u);
    EXPECT_EQ(countComplete(session, registry), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        for (const auto& command : {protocol::cmdPrinterInfo, protocol::cmdTcpIp, protocol::cmdLocation,
                                    protocol::cmdAdministrator})
            EXPECT_EQ(network.queriesReceived(i, command), 2u) << "printer " << i << ": one query, doubled on the way";
    }
}

struct ResendCase {
    const char* name;
    std::size_t queriesLost;
    ChainState expected;
    std::size_t expectedSends;
};

class DiscoverySessionResend : public ::testing::TestWithParam<ResendCase> {};

TEST_P(DiscoverySessionResend, AnUnansweredLinkIsAskedAgainThenGivenUp)
{
    const ResendCase& c = GetParam();
    PrinterRegistry registry;
    DiscoverySession session(registry, {});
    InMemoryNetwork network(2);
    const std::string deaf = network.printer(0).settings.address;
    std::size_t lostSoFar = 0;
    network.setLoss([&](InMemoryNetwork::Direction direction, const std::string& printer, const ByteString& bytes) {
        return direction == InMemoryNetwork::Direction::ToPrinter && printer == deaf
               && bytes == protocol::BuildQuery(protocol::cmdTcpIp) && lostSoFar++ < c.queriesLost;
    });

    const Time end = network.runPass(session, kStart);

    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(session.chainState(0), c.expected);
    EXPECT_EQ(session.chainState(1), ChainState::Complete);
    const auto queries = sendTimes(network, [&](const protocol::OutgoingDatagram& d) {
        return d.address == deaf && d.bytes == protocol::BuildQuery(protocol::cmdTcpIp);
    });
    ASSERT_EQ(queries.size(), c.expectedSends);
    for (std::size_t i = 1; i < queries.size(); ++i)
        EXPECT_EQ(queries[i] - queries[i - 1], 150ms);
    if (c.expected == ChainState::GivenUp) { // the other chain was done long before: no quiet period to wait
        EXPECT_EQ(end, queries.back() + 150ms);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscoverySessionResend,
                         ::testing::Values(ResendCase{"FirstLost", 1, ChainState::Complete, 2},
                                           ResendCase{"EightLost", 8, ChainState::Complete, 9},
                                           ResendCase{"AllLost", 100, ChainState::GivenUp, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first TCP/IP query is lost while, for a second, replies wait in the
// client's own queue: the resend waits for the backlog to clear.
TEST(DiscoverySession, NothingIsResentWhileRepliesWaitToBeRead)
{
    PrinterRegistry registry;
    DiscoverySession session(registry, {});
    InMemoryNetwork network(1);
    bool lostOne = false;
    network.setLoss([&](InMemoryNetwork::Direction direction, const std::string&, const ByteString& bytes) {
        const bool lose = direction == InMemoryNetwork::Direction::ToPrinter && !lostOne
                          && bytes == protocol::BuildQuery(protocol::cmdTcpIp);
        lostOne = lostOne || lose;
        return lose;
    });
    network.setBacklogUntil(kStart + 1s);
    network.runPass(session, kStart);

    EXPECT_EQ(session.chainState(0), ChainState::Complete);
    const auto queries = sendTimes(network, [](const protocol::OutgoingDatagram& d) {
        return d.bytes == protocol::BuildQuery(protocol::cmdTcpIp);
    });
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_GE(queries[1], kStart + 1s);
    EXPECT_LT(queries[1], kStart + 1s + 150ms);
}

struct OwnDropCase {
    const char* name;
    protocol::Command dropped; // each printer's first reply of this kind goes missing
    bool told;                 // by our own receive path, which says so; else by the network
    std::size_t fewestRounds, mostRounds;
};

class DiscoverySessionOwnDrops : public ::testing::TestWithParam<OwnDropCase> {};

// The network loses only the first probe to one printer, so that a third
// round goes out and the second is judged. Besides, a fifth of the
// exchanges goes missing: the TCP/IP reply, or the answer to the second
// round. Lost on the way, that asks for more rounds; dropped by our own
// full receive path, it is asked again but says nothing of the network,
// and three rounds remain enough.
TEST_P(DiscoverySessionOwnDrops, RepliesWeDroppedOurselvesAreNotTheNetworksLoss)
{
    const OwnDropCase& c = GetParam();
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.bound = 10s;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(200);
    bool firstProbeLost = false;
    network.setLoss([&](InMemoryNetwork::Direction direction, const std::string&, const ByteString& bytes) {
        const bool lose = direction == InMemoryNetwork::Direction::ToPrinter && bytes == protocol::buildProbe()
                          && !firstProbeLost;
        firstProbeLost = firstProbeLost || lose;
        return lose;
    });
    std::map<std::string, int> seen;
    const int nth = c.dropped == protocol::cmdIdentity ? 2 : 1;
    network.setClientDrops(
        [&](const std::string& printer, const ByteString& bytes) {
            return protocol::ReceivedDatagram(asBytes(bytes)).command() == c.dropped && ++seen[printer] == nth;
        },
        c.told);

    network.runPass(session, kStart);

    EXPECT_EQ(registry.size(), 200u);
    EXPECT_EQ(countComplete(session, registry), 200u);
    const std::size_t rounds = sendTimes(network, isProbe).size();
    EXPECT_GE(rounds, c.fewestRounds);
    EXPECT_LE(rounds, c.mostRounds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoverySessionOwnDrops,
    ::testing::Values(OwnDropCase{"QueryReplyDroppedByUs", protocol::cmdTcpIp, true, 3, 3},
                      OwnDropCase{"QueryReplyLostOnTheWay", protocol::cmdTcpIp, false, 6, 30},
                      OwnDropCase{"RoundAnswerDroppedByUs", protocol::cmdIdentity, true, 3, 3},
                      OwnDropCase{"RoundAnswerLostOnTheWay", protocol::cmdIdentity, false, 6, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// Two queries at most await their answer. Printer 0 never hears its TCP/IP
// query and holds one turn until it is given up; the others take turns
// with the one left, and every chain but the deaf one completes.
TEST(DiscoverySession, NoMoreQueriesAwaitTheirAnswerThanAllowed)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.mostAwaited = 2;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(10);
    const std::string deaf = network.printer(0).settings.address;
    network.setLoss([&](InMemoryNetwork::Direction direction, const std::string& printer, const ByteString& bytes) {
        return direction == InMemoryNetwork::Direction::ToPrinter && printer == deaf
               && bytes == protocol::BuildQuery(protocol::cmdTcpIp);
    });

    network.runPass(session, kStart);

    ASSERT_EQ(registry.size(), 10u);
    EXPECT_EQ(session.chainState(0), ChainState::GivenUp);
    EXPECT_EQ(countComplete(session, registry), 9u);
    // Every reply comes back a millisecond after its query, so the queries
    // sent at one instant are all that await an answer then.
    std::map<Time, std::size_t> queriesAt;
    for (const auto& sent : network.sent())
        if (!isProbe(sent.datagram))
            ++queriesAt[sent.at];
    for (const auto& [at, n] : queriesAt)
        EXPECT_LE(n, 2u) << "at " << (at - kStart).count() << " ns";
}

// Printers 2 to 4 (127.0.0.4 to .6) never hear a broadcast; the targets reach them.
TEST(DiscoverySession, TargetsReachPrintersThatIgnoreBroadcasts)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.targets = {std::get<AddressRange>(parseAddressRange("127.0.0.4-127.0.0.6")),
                    std::get<AddressRange>(parseAddressRange("127.0.1.0/24"))};
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(5);
    network.setIgnoresBroadcast([](std::size_t i) { return i >= 2; });
    network.runPass(session, kStart);

    EXPECT_EQ(registry.size(), 5u);
    EXPECT_EQ(countComplete(session, registry), 5u);
    const auto probesTo = [&](const std::string& address) {
        return sendTimes(network, [&](const auto& d) { return isProbe(d) && d.address == address; }).size();
    };
    EXPECT_EQ(probesTo("127.0.0.5"), 1u) << "an address that answered is not probed again";
    EXPECT_GE(probesTo("127.0.1.7"), 2u) << "one that did not is probed at the next round";
}

TEST(DiscoverySession, WithoutBroadcastOnlyTheTargetsAreProbed)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.broadcast = false;
    plan.targets = {std::get<AddressRange>(parseAddressRange("127.0.0.3"))};
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(3);
    network.runPass(session, kStart);

    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.at(0).IP, "127.0.0.3");
    for (const auto& sent : network.sent())
        EXPECT_NE(sent.datagram.address, ipv4::kBroadcast);
}

struct RateCase {
    const char* name;
    double perSecond;
    const char* range;
};

class DiscoverySessionRate : public ::testing::TestWithParam<RateCase> {};

// No answers: every round sweeps the whole range again, so the sweep runs
// for the whole bound at the rate.
TEST_P(DiscoverySessionRate, NoSecondHoldsMoreProbesThanTheRateAndOneBurst)
{
    const RateCase& c = GetParam();
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.broadcast = false;
    plan.targets = {std::get<AddressRange>(parseAddressRange(c.range))};
    plan.targetsPerSecond = c.perSecond;
    plan.bound = 3s;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(0);
    network.runPass(session, kStart);

    const auto times = sendTimes(network, isProbe);
    const double burst = std::max(1.0, std::floor(c.perSecond / 100));
    for (std::size_t first = 0, last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= 1s)
            ++first;
        ASSERT_LE(static_cast<double>(last - first + 1), c.perSecond + burst) << "window ending at probe " << last;
    }
    EXPECT_GE(static_cast<double>(times.size()), c.perSecond * 2.9) << "the sweep kept up its rate";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscoverySessionRate,
                         ::testing::Values(RateCase{"Slow", 50, "127.0.0.0/24"},
                                           RateCase{"Default", 1000, "127.0.4.0/22"},
                                           RateCase{"Fast", 20000, "127.1.0.0/16"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The printer-info reply comes back at 2 ms, just as the pass runs out.
TEST(DiscoverySession, AReplyAfterThePassIsStoredButFollowedByNothing)
{
    PrinterRegistry registry;
    DiscoveryPlan plan;
    plan.bound = 2ms;
    DiscoverySession session(registry, plan);
    InMemoryNetwork network(1);
    network.runPass(session, kStart);

    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.at(0).ModelName, "TM-T88V");
    EXPECT_EQ(session.chainState(0), ChainState::Running) << "the chain stopped where the pass ended";
    EXPECT_EQ(network.queriesReceived(0, protocol::cmdTcpIp), 0u);
    EXPECT_TRUE(session.onTimer(kStart + 1s).empty()) << "and nothing is resent for it";
}

TEST(DiscoverySession, EachPassWalksEveryChainAgain)
{
    PrinterRegistry registry;
    DiscoverySession session(registry, {});
    InMemoryNetwork network(2);
    const Time firstEnd = network.runPass(session, kStart);
    network.printer(1).settings.configured.Location = "Terrasse";

    network.runPass(session, firstEnd + 10s);

    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.at(1).Location, "Terrasse");
    EXPECT_EQ(session.heardRows(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(countComplete(session, registry), 2u);
    EXPECT_EQ(network.queriesReceived(1, protocol::cmdLocation), 2u);
}

} // namespace
