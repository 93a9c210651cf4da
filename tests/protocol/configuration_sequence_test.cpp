#include "protocol/configuration_sequence.h"

#include "printer_replies.h"
#include "protocol/datagram_builder.h"
#include "protocol/reply_handler.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using namespace receiptnet::testing;

namespace {

constexpr const char* kOld = "192.168.1.50";
constexpr const char* kNew = "\xC0\xA8\x01\x33"; // 192.168.1.51

// The printer's mode datagram: 27 bytes with recognisable mode bytes.
ByteString modeReply(std::uint8_t kind)
{
    ByteString d = reply(kind, cmdConfigMode, 13);
    for (std::size_t i = 14; i < d.size(); ++i)
        d[i] = static_cast<char>(0xA0 + i);
    return d;
}

ByteString modeSet(int first, int second)
{
    ByteString d = modeReply(kind::Set);
    if (first >= 0) {
        d[20] = static_cast<char>(first);
        d[22] = static_cast<char>(second);
    }
    return d;
}

const ByteString kUnchanged = modeSet(-1, -1);

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { registry.FindOrAddPrinter(kOld, "192.168.1.10"); }
    TPrinterInfo& printer() { return registry.at(0); }

    void start(std::vector<ByteString> changes)
    {
        const OutgoingDatagram query = startConfiguration(printer(), std::move(changes));
        EXPECT_EQ(query, (OutgoingDatagram{BuildQuery(cmdConfigMode), kOld}));
    }

    /// Feeds one printer reply and checks exactly what goes back.
    void exchange(const ByteString& received, const std::vector<ByteString>& expected, const char* from = kOld)
    {
        const ReplyEffects effects = handleReply(registry, asBytes(received), from, "192.168.1.10");
        std::vector<ByteString> sent;
        for (const auto& out : effects.sends) {
            EXPECT_EQ(out.address, from);
            EXPECT_EQ(out.port, kControlPort);
            sent.push_back(out.bytes);
        }
        EXPECT_EQ(sent, expected);
    }

    PrinterRegistry registry;
};

TEST_F(ConfigurationTest, LocationAloneEndsInStepFiveAtTheSameAddress)
{
    const ByteString location = buildLocationSet("Caisse 2");
    start({location});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    EXPECT_EQ(printer().ModePacket, kUnchanged);
    exchange(modeReply(kind::SetReply), {kUnchanged});
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    exchange(modeReply(kind::SetReply), {location});
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 2"), {modeSet(0x01, 0x64)});
    EXPECT_FALSE(printer().PendingChanges);
    EXPECT_EQ(printer().Location, "Caisse 2");
    exchange(modeReply(kind::SetReply), {});
    EXPECT_EQ(printer().ConfigStep, 5);
    EXPECT_EQ(printer().IP, kOld);
    exchange(modeReply(kind::SetReply), {}); // a late duplicate changes nothing
    EXPECT_EQ(printer().ConfigStep, 5);
}

TEST_F(ConfigurationTest, ThreeChangesGoOneByOneAndAnAddressChangeMovesTheRecord)
{
    const ByteString location = buildLocationSet("Caisse 2");
    const ByteString administrator = buildAdministratorSet("Paul");
    const ByteString tcpIp = buildTcpIpSet({.address = {192, 168, 1, 51}});
    start({location, administrator, tcpIp});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    exchange(modeReply(kind::SetReply), {kUnchanged});
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    exchange(modeReply(kind::SetReply), {location});
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 2"), {administrator});
    exchange(textData(kind::SetReply, cmdAdministrator, "Paul"), {tcpIp});
    exchange(tcpIpData(kind::SetReply, kNew), {modeSet(0x01, 0x64)});
    EXPECT_TRUE(printer().AddressChanged);
    EXPECT_EQ(printer().IP, kOld) << "the printer answers from its old address until the end";
    exchange(modeReply(kind::SetReply), {BuildQuery(cmdFinishA), BuildQuery(cmdFinishB)});
    EXPECT_EQ(printer().ConfigStep, 6);
    EXPECT_EQ(printer().IP, "192.168.1.51");
    EXPECT_EQ(printer().LocalIP, "192.168.1.10");

    // A straggler from the old address is a new printer now.
    const ReplyEffects late = handleReply(registry, asBytes(textData(kind::QueryReply, cmdLocation, "x")), kOld, "");
    EXPECT_TRUE(late.rowAdded);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.FindOrAddPrinter("192.168.1.51", "").row, 0u);
}

TEST_F(ConfigurationTest, ModeSetsKeepTheReplyLengthCutTo270)
{
    ByteString longReply = reply(kind::QueryReply, cmdConfigMode, 256) + ByteString(40, '\x77');
    start({buildLocationSet("x")});
    const ReplyEffects effects = handleReply(registry, asBytes(longReply), kOld, "");
    ASSERT_EQ(effects.sends.size(), 1u);
    ByteString expected = longReply.substr(0, 270);
    expected[5] = 'S';
    expected[20] = '\xF0';
    expected[22] = '\x19';
    EXPECT_EQ(effects.sends[0].bytes, expected);
}

struct IgnoredCase {
    const char* name;
    std::int32_t step;
    bool pending;
    ByteString received;
};

class IgnoredReplyTest : public ConfigurationTest, public ::testing::WithParamInterface<IgnoredCase> {};

// Replies the exchange cannot use leave the printer where it is rather than
// sending something made up.
TEST_P(IgnoredReplyTest, SendsNothingAndKeepsTheStep)
{
    const IgnoredCase& c = GetParam();
    if (c.pending)
        start({buildLocationSet("x")});
    printer().ConfigStep = c.step;
    exchange(c.received, {});
    EXPECT_EQ(printer().ConfigStep, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredReplyTest,
    ::testing::Values(IgnoredCase{"ModeReplyTooShortForItsModeBytes", 1, true, reply(kind::QueryReply, cmdConfigMode, 8)},
                      IgnoredCase{"ModeQueryReplyWithoutChanges", 1, false, modeReply(kind::QueryReply)},
                      IgnoredCase{"DuplicateModeQueryReply", 3, true, modeReply(kind::QueryReply)},
                      IgnoredCase{"ModeSetReplyBeforeAnyModePacket", 0, false, modeReply(kind::SetReply)},
                      IgnoredCase{"StepFourWithoutChanges", 4, false, modeReply(kind::SetReply)},
                      IgnoredCase{"ModeReplyOfUnknownKind", 2, true, modeReply('x')},
                      IgnoredCase{"SetReplyWhileNotConfiguring", 0, false, textData(kind::SetReply, cmdLocation, "y")}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConfigurationTest, RestartReplacesLeftoverChanges)
{
    start({buildLocationSet("a"), buildAdministratorSet("b")});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    start({buildAdministratorSet("c")});
    EXPECT_EQ(printer().ConfigStep, 1);
    EXPECT_EQ(printer().ChangeIndex, 0);
    ASSERT_TRUE(printer().PendingChanges);
    EXPECT_EQ(printer().PendingChanges->size(), 1u);
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
}

} // namespace
