// SPDX-License-Identifier: Apache-2.0
// One printer configured over real UDP on loopback, against a simulated
// printer that behaves as real ones do: slow to answer after a move, answers
// that come twice, strangers sending from the printer's address.

#include "net/control_channel.h"
#include "net/printer_configuration.h"
#include "support/udp_peer.h"
#include "protocol/configuration_changes.h"
#include "protocol/datagram_builder.h"
#include "support/printer_replies.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/simulated_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace receiptnet;
using namespace std::chrono_literals;
using receiptnet::net::ConfigurationTiming;
using receiptnet::net::PrinterConfiguration;
using Outcome = receiptnet::net::PrinterConfiguration::Outcome;
using receiptnet::sim::VirtualPrinter;

namespace {

constexpr const char* kLocal = "127.0.0.1";
constexpr const char* kMovedTo = "127.0.0.60";

// Valid replies the exchange did not ask for. (A TCP/IP reply is left out:
// whatever address one carries is, by the exchange's rule, where the record
// moves at the end.)
std::vector<ByteString> forgedReplies()
{
    using namespace receiptnet::testing;
    return {identityData(), identityData(), printerInfoData(),
            textData(protocol::kind::QueryReply, protocol::cmdLocation, "x"),
            textData(protocol::kind::QueryReply, protocol::cmdAdministrator, "y")};
}

struct ConfigurationCase {
    const char* name;
    std::chrono::milliseconds applyDelay;
    bool duplicatesAnswers;
    bool forged; // every step of the exchange meets a burst of forged replies first
    bool move;   // to kMovedTo, with the location; else the location alone
    std::chrono::milliseconds moveBound;
    Outcome expected;
    double loss = 0; // share the printer loses of what it receives and, apart, of what it sends
    std::uint64_t seed = 0;
};

class PrinterConfigurationTest : public receiptnet::testing::SimulatedPrintersTest,
                                 public ::testing::WithParamInterface<ConfigurationCase> {
protected:
    void SetUp() override
    {
        const ConfigurationCase& c = GetParam();
        startPrinters(1, [&](std::size_t, VirtualPrinter& p) {
            p.applyDelay = c.applyDelay;
            p.duplicatesAnswers = c.duplicatesAnswers;
        });
        channel.search(kLocal);
        ASSERT_TRUE(waitUntilComplete(registry, 1));
        // Read whole on a clean network; the exchange itself meets the loss.
        simulator.modify(registry.at(0).IP, [&](VirtualPrinter& p) {
            p.lossShare = c.loss;
            p.lossSeed = c.seed;
        });
    }

    protocol::ChangeList changes(bool move)
    {
        protocol::SettingEdits edits{.location = "Comptoir"};
        if (move)
            edits.address = kMovedTo;
        return std::get<protocol::ConfigurationPlan>(protocol::planConfiguration(registry.at(0), edits)).changes;
    }

    PrinterRegistry registry;
    net::ControlChannel channel{registry};
};

TEST_P(PrinterConfigurationTest, EndsWhenThePrinterHasDoneWhatWasAsked)
{
    const ConfigurationCase& c = GetParam();
    const std::string old = registry.at(0).IP;
    ConfigurationTiming timing;
    timing.moveBound = c.moveBound;

    // Whenever the record shows a new step awaited, strangers speak first.
    receiptnet::testing::UdpPeer stranger(old);
    std::optional<protocol::ConfigurationProgress> seen;
    QObject::connect(&channel, &net::ControlChannel::printerChanged, [&](std::size_t row) {
        const protocol::ConfigurationProgress now = protocol::configurationProgress(registry.at(row));
        if (!c.forged || row != 0 || now == seen || now.over)
            return;
        seen = now;
        for (const ByteString& forged : forgedReplies())
            stranger.send(kLocal, forged, channel.endpoint().port());
    });

    PrinterConfiguration configuration(channel, registry, 0, changes(c.move), timing);
    if (c.forged) {
        seen = configuration.lastProgress();
        for (const ByteString& forged : forgedReplies())
            stranger.send(kLocal, forged, channel.endpoint().port());
    }
    bool finished = false;
    QObject::connect(&configuration, &PrinterConfiguration::finished, [&] { finished = true; });
    ASSERT_TRUE(receiptnet::testing::spinUntil([&] { return finished; }, 30000));

    EXPECT_EQ(configuration.outcome(), c.expected);
    EXPECT_TRUE(configuration.lastProgress().over);
    EXPECT_EQ(configuration.lastProgress().tcpIpTaken, c.move);
    EXPECT_EQ(configuration.addressChanged(), c.move);
    EXPECT_EQ(registry.at(0).IP, c.move ? kMovedTo : old);
    const VirtualPrinter printer = simulator.printer(old);
    EXPECT_EQ(printer.configured.Location, "Comptoir");
    EXPECT_EQ(printer.address, c.move ? kMovedTo : old);
    if (c.expected == Outcome::AnsweredThere) {
        EXPECT_EQ(registry.at(0).IPAddress, kMovedTo) << "filled again by the answer from there";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterConfigurationTest,
    ::testing::Values(
        ConfigurationCase{"LocationAlone", 2000ms, false, false, false, 15s, Outcome::Configured},
        ConfigurationCase{"LocationAloneAnsweredTwice", 2000ms, true, false, false, 15s, Outcome::Configured},
        ConfigurationCase{"LocationAloneAmongForgedReplies", 2000ms, false, true, false, 15s, Outcome::Configured},
        ConfigurationCase{"MoveAtOnce", 0ms, false, false, true, 1s, Outcome::AnsweredThere},
        ConfigurationCase{"MoveTakingTwoSeconds", 2000ms, false, false, true, 15s, Outcome::AnsweredThere},
        ConfigurationCase{"MoveTakingLongerThanTheBound", 2000ms, false, false, true, 500ms, Outcome::SilentThere},
        ConfigurationCase{"MoveAnsweredTwice", 2000ms, true, false, true, 15s, Outcome::AnsweredThere},
        ConfigurationCase{"MoveAmongForgedReplies", 0ms, false, true, true, 15s, Outcome::AnsweredThere},
        // Every step is sent again until its reply comes: a fifth lost each
        // way, other datagrams lost with each seed.
        ConfigurationCase{"LocationAloneAFifthLostSeed1", 2000ms, false, false, false, 15s, Outcome::Configured, 0.2, 1},
        ConfigurationCase{"LocationAloneAFifthLostSeed2", 2000ms, false, false, false, 15s, Outcome::Configured, 0.2, 2},
        ConfigurationCase{"LocationAloneAFifthLostSeed3", 2000ms, false, false, false, 15s, Outcome::Configured, 0.2, 3},
        ConfigurationCase{"LocationAloneAFifthLostAnsweredTwice", 2000ms, true, false, false, 15s, Outcome::Configured,
                          0.2, 4},
        ConfigurationCase{"MoveATenthLostSeed1", 2000ms, false, false, true, 15s, Outcome::AnsweredThere, 0.1, 1},
        ConfigurationCase{"MoveATenthLostSeed2", 2000ms, false, false, true, 15s, Outcome::AnsweredThere, 0.1, 2},
        ConfigurationCase{"MoveAFifthLostSeed3", 2000ms, false, false, true, 15s, Outcome::AnsweredThere, 0.2, 3},
        ConfigurationCase{"MoveAFifthLostAnsweredTwice", 0ms, true, false, true, 15s, Outcome::AnsweredThere, 0.2,
                          5}),
    [](const auto& info) { return std::string(info.param.name); });

struct SilenceCase {
    const char* name;
    std::size_t answersBeforeSilence; // datagrams of the exchange it answers before it goes silent
    protocol::Awaited givenUp;
};

class PrinterGoneSilentTest : public receiptnet::testing::SimulatedPrintersTest,
                              public ::testing::WithParamInterface<SilenceCase> {};

// A printer that stops answering mid-exchange: the step it left unanswered
// is sent again every resend interval, then given up and reported, within
// the stated bound of the step.
TEST_P(PrinterGoneSilentTest, GivesUpTheStepLeftUnansweredWithinItsBound)
{
    const SilenceCase& c = GetParam();
    PrinterRegistry registry;
    net::ControlChannel channel{registry};
    startPrinters(1);
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 1));
    const std::string address = registry.at(0).IP;
    simulator.modify(address, [&](VirtualPrinter& p) { p.condition.answersBeforeSilence = c.answersBeforeSilence; });

    ConfigurationTiming timing;
    timing.resendAfter = 50ms;
    timing.sendsPerStep = 4;
    const std::size_t receivedBefore = simulator.received(address).size();
    PrinterConfiguration configuration(channel, registry, 0, {{SettingGroup::Location, protocol::buildLocationSet("x")}},
                                       timing);
    ASSERT_TRUE(receiptnet::testing::spinUntil([&] { return configuration.outcome() != Outcome::Running; }, 10000));
    EXPECT_EQ(configuration.outcome(), Outcome::StepGivenUp);
    EXPECT_EQ(configuration.lastProgress().awaited, c.givenUp);
    // What it answered, once each, and the step left unanswered four times.
    EXPECT_EQ(simulator.received(address).size() - receivedBefore, c.answersBeforeSilence + timing.sendsPerStep);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrinterGoneSilentTest,
    ::testing::Values(SilenceCase{"BeforeTheModeQuery", 0, protocol::Awaited::ModeDatagram},
                      SilenceCase{"AfterTheFirstModeSet", 2, protocol::Awaited::SecondModeSetReply},
                      SilenceCase{"BeforeTheChange", 4, protocol::Awaited::ChangeReply},
                      SilenceCase{"BeforeTheClosingModeSet", 5, protocol::Awaited::ClosingModeSetReply}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
