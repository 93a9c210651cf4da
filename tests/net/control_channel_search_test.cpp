// SPDX-License-Identifier: Apache-2.0
// Discovery passes over real UDP on loopback, against simulated printers
// that lose datagrams, ignore broadcasts, move or fall silent on demand.

#include "discovery/watch_diff.h"
#include "net/control_channel.h"
#include "protocol/datagram_builder.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/simulated_printers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <set>

using namespace receiptnet;
using namespace std::chrono_literals;
using receiptnet::discovery::ChainState;
using receiptnet::discovery::DiscoveryPlan;
using receiptnet::discovery::WatchEvent;
using receiptnet::sim::VirtualPrinter;
using receiptnet::testing::SimulatedPrintersTest;
using receiptnet::testing::spinUntil;

namespace {

constexpr const char* kLocal = "127.0.0.1";

class ControlChannelSearchTest : public SimulatedPrintersTest {
protected:
    // Printers that only answer searches: their print ports refuse.
    void addPrinters(std::size_t count, const std::function<void(std::size_t, VirtualPrinter&)>& adjust = {})
    {
        startPrinters(count, [&](std::size_t i, VirtualPrinter& p) {
            p.printPort = sim::PrintPort::Refuse;
            if (adjust)
                adjust(i, p);
        });
    }

    std::size_t complete(const net::ControlChannel& channel) const
    {
        std::size_t n = 0;
        for (std::size_t row = 0; row < registry.size(); ++row)
            n += channel.session().chainState(row) == ChainState::Complete;
        return n;
    }

    // Runs a pass to its end; returns false when it did not end in time.
    bool runPass(net::ControlChannel& channel, bool first = true, int limitMs = 15000)
    {
        bool finished = false;
        const auto connection = QObject::connect(&channel, &net::ControlChannel::passFinished, [&] { finished = true; });
        first ? channel.search(kLocal) : channel.startPass();
        const bool ended = spinUntil([&] { return finished; }, limitMs);
        QObject::disconnect(connection);
        return ended;
    }

    void expectOneRowPerAddress() const
    {
        std::set<std::string> addresses;
        for (std::size_t row = 0; row < registry.size(); ++row)
            EXPECT_TRUE(addresses.insert(registry.at(row).IP).second) << "listed twice: " << registry.at(row).IP;
    }

    PrinterRegistry registry;
};

TEST_F(ControlChannelSearchTest, EndsWithinTheQuietPeriodAfterTheLastChain)
{
    addPrinters(3);
    DiscoveryPlan plan;
    plan.quiet = 300ms;
    // Nothing is lost, so two rounds are enough (three, should the printers'
    // first answers come after the second); they go out at once, so that
    // the quiet period follows the last chain, not the last round.
    plan.probeRounds = {0ms, 1ms};
    plan.laterRoundsEvery = 1ms;
    net::ControlChannel channel(registry, plan);
    QElapsedTimer clock;
    qint64 completeAt = -1;
    bool finished = false;
    QObject::connect(&channel, &net::ControlChannel::passFinished, [&] { finished = true; });
    clock.start();
    channel.search(kLocal);
    // Polled every millisecond: the moment the last chain completed, within a tick.
    ASSERT_TRUE(spinUntil([&] {
        if (completeAt < 0 && complete(channel) == 3)
            completeAt = clock.elapsed();
        return finished;
    }));
    const qint64 finishedAt = clock.elapsed();
    ASSERT_GE(completeAt, 0);
    // The exact moment is the in-memory tests' business; here the polling
    // itself may notice the last chain late on a loaded machine.
    EXPECT_GE(finishedAt - completeAt, 300 - 100);
    EXPECT_LE(finishedAt - completeAt, 300 + 200) << "a loaded machine may be late, never by a whole quiet period";
    EXPECT_EQ(registry.size(), 3u);
}

TEST_F(ControlChannelSearchTest, WithNoAnswerWaitsTheWholeBound)
{
    addPrinters(0);
    DiscoveryPlan plan;
    plan.bound = 700ms;
    net::ControlChannel channel(registry, plan);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runPass(channel));
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_TRUE(registry.empty());
}

// A tenth of what each printer receives and of what it sends is lost.
TEST_F(ControlChannelSearchTest, WithTenPercentLossEveryRecordCompletes)
{
    addPrinters(200, [](std::size_t i, VirtualPrinter& p) {
        p.lossShare = 0.10;
        p.lossSeed = 1000 + i;
    });
    net::ControlChannel channel(registry, {});
    ASSERT_TRUE(runPass(channel));
    EXPECT_GE(registry.size(), 190u);
    EXPECT_EQ(complete(channel), registry.size());
    expectOneRowPerAddress();
}

// Every probe answered three times, and three probe rounds: nine identity
// replies from each printer.
TEST_F(ControlChannelSearchTest, RepeatedAnswersMakeOneRowEach)
{
    addPrinters(20, [](std::size_t, VirtualPrinter& p) { p.probeAnswerCopies = 3; });
    DiscoveryPlan plan;
    plan.quiet = 800ms; // past the last probe round
    net::ControlChannel channel(registry, plan);
    ASSERT_TRUE(runPass(channel));
    EXPECT_EQ(registry.size(), 20u);
    EXPECT_EQ(complete(channel), 20u);
    expectOneRowPerAddress();
    for (std::size_t i = 0; i < 20; ++i) {
        const auto got = simulator.received(address(i));
        EXPECT_EQ(std::count_if(got.begin(), got.end(),
                                [](const auto& d) { return d.bytes == protocol::BuildQuery(protocol::cmdPrinterInfo); }),
                  1)
            << "printer " << i << ": its chain walked once";
    }
}

TEST_F(ControlChannelSearchTest, TargetsFindPrintersThatNeverHearTheBroadcast)
{
    addPrinters(6, [](std::size_t i, VirtualPrinter& p) { p.ignoresBroadcast = i >= 3; });
    DiscoveryPlan plan;
    plan.broadcast = false;
    // .4 to .7: printers 2 to 5
    plan.targets = {std::get<discovery::AddressRange>(discovery::parseAddressRange("127.0.0.4/30"))};
    net::ControlChannel channel(registry, plan);
    ASSERT_TRUE(runPass(channel));

    std::set<std::string> found;
    for (std::size_t row = 0; row < registry.size(); ++row)
        found.insert(registry.at(row).IP);
    EXPECT_EQ(found, (std::set<std::string>{"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"}));
    EXPECT_EQ(complete(channel), 4u);
    for (const auto& d : simulator.received("127.0.0.2"))
        ADD_FAILURE() << "printer 0 is outside the targets and got a datagram for " << d.to;
}

// Silent printers record every probe with its arrival time, so that the
// sim's clock, not ours, measures the pace.
TEST_F(ControlChannelSearchTest, TargetProbesKeepToTheRate)
{
    constexpr double kRate = 200;
    addPrinters(400, [](std::size_t, VirtualPrinter& p) { p.silent = true; });
    DiscoveryPlan plan;
    plan.broadcast = false;
    plan.targets = {std::get<discovery::AddressRange>(discovery::parseAddressRange("127.0.0.2-127.0.1.150"))};
    plan.targetsPerSecond = kRate;
    plan.bound = 1500ms;
    net::ControlChannel channel(registry, plan);
    ASSERT_TRUE(runPass(channel));

    std::vector<sim::RecordedDatagram::Clock::time_point> arrivals;
    for (std::size_t i = 0; i < 400; ++i)
        for (const auto& d : simulator.received(address(i)))
            arrivals.push_back(d.at);
    std::sort(arrivals.begin(), arrivals.end());
    ASSERT_GE(arrivals.size(), 200u) << "the sweep ran";
    // Generous: the burst, and datagrams that queued on the way and arrive bunched.
    const double allowed = kRate * 1.1 + 10;
    for (std::size_t first = 0, last = 0; last < arrivals.size(); ++last) {
        while (arrivals[last] - arrivals[first] >= 1s)
            ++first;
        ASSERT_LE(static_cast<double>(last - first + 1), allowed) << "in the second before arrival " << last;
    }
}

// Printers 0 and 1 refuse everything, each probe twenty times over;
// printer 2 answers as usual.
TEST_F(ControlChannelSearchTest, RefusalsAreCountedOncePerSender)
{
    addPrinters(3, [](std::size_t i, VirtualPrinter& p) {
        if (i < 2) {
            p.status = 0x0100;
            p.probeAnswerCopies = 20;
        }
    });
    net::ControlChannel channel(registry, {});
    ASSERT_TRUE(runPass(channel));

    const discovery::RefusalTally refusals = channel.takeRefusals();
    std::set<std::string> senders;
    for (const auto& sender : refusals.senders()) {
        senders.insert(sender.address);
        EXPECT_GE(sender.refusals, 20u) << sender.address;
    }
    EXPECT_EQ(senders, (std::set<std::string>{"127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(refusals.otherRefusals(), 0u);
    ASSERT_EQ(registry.size(), 1u) << "a refusing printer is not listed";
    EXPECT_EQ(complete(channel), 1u);
    EXPECT_TRUE(channel.takeRefusals().senders().empty()) << "taken once";
}

// Printer 2 answers from the second pass on, printer 0 moves to another
// address, printer 1 falls silent.
TEST_F(ControlChannelSearchTest, WatchingReportsAddedMovedAndSilentPrinters)
{
    addPrinters(3, [](std::size_t i, VirtualPrinter& p) { p.silent = i == 2; });
    DiscoveryPlan plan;
    plan.quiet = 100ms;
    plan.bound = 1000ms;
    net::ControlChannel channel(registry, plan);
    discovery::WatchDiff diff;
    const auto pass = [&](bool first) {
        EXPECT_TRUE(runPass(channel, first));
        std::vector<const TPrinterInfo*> heard;
        for (const std::size_t row : channel.session().heardRows())
            heard.push_back(&registry.at(row));
        std::vector<std::string> events;
        for (const WatchEvent& e : diff.afterPass(heard)) {
            switch (e.kind) {
            case WatchEvent::Kind::Added: events.push_back("added " + e.printer.IP); break;
            case WatchEvent::Kind::Silent: events.push_back("silent " + e.printer.IP); break;
            case WatchEvent::Kind::Changed:
                events.push_back("changed " + std::string(e.before.name) + " " + e.before.value + " " + e.after.value);
                break;
            }
        }
        return events;
    };

    EXPECT_EQ(pass(true), (std::vector<std::string>{"added 127.0.0.2", "added 127.0.0.3"}));
    simulator.modify("127.0.0.4", [](VirtualPrinter& p) { p.silent = false; });
    simulator.modify("127.0.0.2", [](VirtualPrinter& p) { p.address = p.configured.IPAddress = "127.0.0.50"; });
    simulator.modify("127.0.0.3", [](VirtualPrinter& p) { p.silent = true; });
    auto second = pass(false);
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<std::string>{"added 127.0.0.4", "changed IP 127.0.0.2 127.0.0.50",
                                                "changed IPAddress 127.0.0.2 127.0.0.50"}));
    EXPECT_EQ(pass(false), (std::vector<std::string>{"silent 127.0.0.3"}));
}

// Printer 0 answers every pass with a new MAC, past the watch table's bound
// (made small here); printer 1 starts answering afterwards and is reported.
TEST_F(ControlChannelSearchTest, WatchingReportsANewPrinterAfterMacChurnFilledTheTable)
{
    constexpr std::size_t kTable = 3;
    addPrinters(2, [](std::size_t i, VirtualPrinter& p) { p.silent = i == 1; });
    DiscoveryPlan plan;
    plan.quiet = 50ms;
    plan.bound = 1000ms;
    net::ControlChannel channel(registry, plan);
    discovery::WatchDiff diff(kTable);
    const auto added = [&](bool first) {
        EXPECT_TRUE(runPass(channel, first));
        std::vector<const TPrinterInfo*> heard;
        for (const std::size_t row : channel.session().heardRows())
            heard.push_back(&registry.at(row));
        std::vector<std::string> out;
        for (const WatchEvent& e : diff.afterPass(heard))
            if (e.kind == WatchEvent::Kind::Added)
                out.push_back(e.printer.IP + " " + e.key);
        return out;
    };

    std::set<std::string> churned;
    for (std::uint8_t pass = 0; pass < 2 * kTable; ++pass) {
        simulator.modify("127.0.0.2", [&](VirtualPrinter& p) { p.mac[5] = pass; });
        const auto events = added(pass == 0);
        ASSERT_EQ(events.size(), 1u) << "pass " << int(pass);
        EXPECT_EQ(events[0].rfind("127.0.0.2 ", 0), 0u) << events[0];
        churned.insert(events[0]);
    }
    EXPECT_EQ(churned.size(), 2 * kTable) << "a new MAC every pass";
    simulator.modify("127.0.0.3", [](VirtualPrinter& p) { p.silent = false; });
    const auto last = added(false);
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_NE(std::find(last.begin(), last.end(), "127.0.0.3 " + registry.at(1).MACAddress), last.end());
}

} // namespace
