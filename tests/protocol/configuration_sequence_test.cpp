// SPDX-License-Identifier: Apache-2.0
#include "protocol/configuration_sequence.h"

#include "support/printer_replies.h"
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

// The changes as the exchange holds them, each with the group its command
// byte names.
std::vector<SettingChange> typed(const std::vector<ByteString>& datagrams)
{
    std::vector<SettingChange> changes;
    for (const ByteString& datagram : datagrams) {
        const char command = datagram.at(9);
        const SettingGroup group = command == 0x03   ? SettingGroup::Location
                                   : command == 0x04 ? SettingGroup::Administrator
                                                     : SettingGroup::TcpIp;
        changes.push_back({group, datagram});
    }
    return changes;
}

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { registry.FindOrAddPrinter(kOld, "192.168.1.10"); }
    TPrinterInfo& printer() { return registry.at(0); }

    void start(const std::vector<ByteString>& changes)
    {
        const OutgoingDatagram query = startConfiguration(printer(), typed(changes));
        EXPECT_EQ(query, (OutgoingDatagram{BuildQuery(cmdConfigMode), kOld}));
    }

    /// Feeds one printer reply and checks exactly what goes back.
    void exchange(const ByteString& received, const std::vector<ByteString>& expected, const char* from = kOld)
    {
        SCOPED_TRACE(from);
        const ReplyEffects effects = handleReply(registry, asBytes(received), from, "192.168.1.10");
        std::vector<ByteString> sent;
        for (const auto& out : effects.sends) {
            EXPECT_EQ(out.address, from);
            EXPECT_EQ(out.port, kControlPort);
            sent.push_back(out.bytes);
        }
        EXPECT_EQ(sent, expected);
    }

    Awaited awaited() { return configurationProgress(printer()).awaited; }

    PrinterRegistry registry;
};

TEST_F(ConfigurationTest, LocationAloneEndsInStepFiveAtTheSameAddress)
{
    const ByteString location = buildLocationSet("Caisse 2");
    EXPECT_EQ(configurationProgress(printer()), ConfigurationProgress{});
    start({location});
    EXPECT_EQ(awaited(), Awaited::ModeDatagram);
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    EXPECT_EQ(printer().ModePacket, kUnchanged);
    EXPECT_EQ(awaited(), Awaited::FirstModeSetReply);
    exchange(modeReply(kind::SetReply), {kUnchanged});
    EXPECT_EQ(awaited(), Awaited::SecondModeSetReply);
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    EXPECT_EQ(awaited(), Awaited::ThirdModeSetReply);
    exchange(modeReply(kind::SetReply), {location});
    EXPECT_EQ(configurationProgress(printer()), (ConfigurationProgress{.awaited = Awaited::ChangeReply, .change = SettingGroup::Location}));
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 2"), {modeSet(0x01, 0x64)});
    EXPECT_FALSE(printer().PendingChanges);
    EXPECT_EQ(printer().Location, "Caisse 2");
    EXPECT_EQ(configurationProgress(printer()), ConfigurationProgress{.awaited = Awaited::ClosingModeSetReply});
    exchange(modeReply(kind::SetReply), {});
    EXPECT_EQ(printer().ConfigStep, 5);
    EXPECT_EQ(printer().IP, kOld);
    const ConfigurationProgress over{.over = true};
    EXPECT_EQ(configurationProgress(printer()), over);
    exchange(modeReply(kind::SetReply), {}); // a late duplicate changes nothing
    EXPECT_EQ(printer().ConfigStep, 5);
    EXPECT_EQ(configurationProgress(printer()), over);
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
    EXPECT_EQ(configurationProgress(printer()).change, SettingGroup::Administrator);
    exchange(textData(kind::SetReply, cmdAdministrator, "Paul"), {tcpIp});
    EXPECT_EQ(configurationProgress(printer()).change, SettingGroup::TcpIp);
    exchange(tcpIpData(kind::SetReply, kNew), {modeSet(0x01, 0x64)});
    EXPECT_TRUE(printer().AddressChanged);
    EXPECT_EQ(printer().IP, kOld) << "the printer answers from its old address until the end";
    EXPECT_EQ(awaited(), Awaited::ClosingModeSetReply);
    exchange(modeReply(kind::SetReply), {BuildQuery(cmdFinishA), BuildQuery(cmdFinishB)});
    EXPECT_EQ(printer().ConfigStep, 6);
    EXPECT_EQ(configurationProgress(printer()), (ConfigurationProgress{.over = true, .tcpIpTaken = true, .addressChanged = true}));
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

// A reply off the exchange's path, met in a given state of the record.
struct OffPathCase {
    const char* name;
    std::int32_t step;
    bool changes;        // one change held, not sent yet
    bool changeSent;     // ...or sent already
    bool modePacket;     // a mode datagram kept
    ByteString received;
    std::vector<ByteString> sent;
    std::int32_t nextStep;
};

class OffPathReplyTest : public ConfigurationTest, public ::testing::WithParamInterface<OffPathCase> {};

// A reply the exchange does not await (a copy of an earlier one, a mode set
// reply where none was asked for) leaves the printer where it is: steps are
// sent again when their reply is late, so copies come, and one must never
// send a datagram the printer has not asked for. The record is
// always primed with a taken address change, which only the closing mode set's
// reply may act on.
TEST_P(OffPathReplyTest, SendsWhatTheStateCallsForAndNothingElse)
{
    const OffPathCase& c = GetParam();
    if (c.changes || c.changeSent)
        start({buildLocationSet("x")});
    printer().ConfigStep = c.step;
    printer().ChangeIndex = c.changeSent ? 1 : 0;
    if (c.modePacket)
        printer().ModePacket = kUnchanged;
    printer().AddressChanged = true;
    printer().IPAddress = "192.168.1.51";
    exchange(c.received, c.sent);
    EXPECT_EQ(printer().ConfigStep, c.nextStep);
    EXPECT_EQ(printer().ModePacket, c.modePacket ? kUnchanged : ByteString());
    EXPECT_EQ(printer().IP, kOld);
    EXPECT_EQ(configurationProgress(printer()).over, c.step >= 6) << "only a finished sequence reads as over";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffPathReplyTest,
    ::testing::Values(
        OffPathCase{"ModeSetReplyBeforeAnySequence", 0, false, false, true, modeReply(kind::SetReply), {}, 0},
        OffPathCase{"ModeSetReplyToTheModeQuery", 1, true, false, true, modeReply(kind::SetReply), {}, 1},
        OffPathCase{"ModeSetReplyAfterTheFinish", 6, false, false, true, modeReply(kind::SetReply), {}, 6},
        OffPathCase{"ModeSetReplyBeforeAnyModePacket", 0, false, false, false, modeReply(kind::SetReply), {}, 0},
        OffPathCase{"ModeReplyTooShortForItsModeBytes", 1, true, false, false,
                    reply(kind::QueryReply, cmdConfigMode, 8), {}, 1},
        OffPathCase{"ModeQueryReplyWithoutChanges", 1, false, false, false, modeReply(kind::QueryReply), {}, 1},
        OffPathCase{"DuplicateModeDatagram", 2, true, false, true, modeReply(kind::QueryReply), {}, 2},
        OffPathCase{"LateModeDatagram", 5, false, true, true, modeReply(kind::QueryReply), {}, 5},
        OffPathCase{"StepFourWithoutChanges", 4, false, false, true, modeReply(kind::SetReply), {}, 4},
        OffPathCase{"StepFourWithTheChangeSent", 4, false, true, true, modeReply(kind::SetReply), {}, 4},
        // A copy of an earlier mode set reply, come while the change is out.
        OffPathCase{"ModeSetReplyBeforeTheClosingModeSet", 5, false, true, true, modeReply(kind::SetReply), {}, 5},
        OffPathCase{"ModeReplyOfUnknownKind", 2, true, false, true, modeReply('x'), {}, 2},
        OffPathCase{"SetReplyWhileNotConfiguring", 0, false, false, true, textData(kind::SetReply, cmdLocation, "y"),
                    {}, 0},
        // The Location set awaits its reply: an Administrator reply is a stray.
        OffPathCase{"ReplyToAnotherSetThanTheOneSent", 5, true, true, true,
                    textData(kind::SetReply, cmdAdministrator, "y"), {}, 5},
        OffPathCase{"ChangeReplyBeforeAnyChangeWasSent", 4, true, false, true,
                    textData(kind::SetReply, cmdLocation, "y"), {}, 4}),
    [](const auto& info) { return info.param.name; });

// A move leaves AddressChanged set; a later sequence on the same record that
// changes only the location must end where it is, without finishing queries.
TEST_F(ConfigurationTest, SecondSequenceOnAMovedRecordEndsInPlace)
{
    const ByteString tcpIp = buildTcpIpSet({.address = {192, 168, 1, 51}});
    start({tcpIp});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    exchange(modeReply(kind::SetReply), {kUnchanged});
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    exchange(modeReply(kind::SetReply), {tcpIp});
    exchange(tcpIpData(kind::SetReply, kNew), {modeSet(0x01, 0x64)});
    exchange(modeReply(kind::SetReply), {BuildQuery(cmdFinishA), BuildQuery(cmdFinishB)});
    ASSERT_TRUE(configurationProgress(printer()).addressChanged);

    constexpr const char* kMoved = "192.168.1.51";
    const ByteString location = buildLocationSet("Caisse 3");
    const OutgoingDatagram query = startConfiguration(printer(), typed({location}));
    EXPECT_EQ(query.address, kMoved);
    EXPECT_EQ(configurationProgress(printer()), ConfigurationProgress{.awaited = Awaited::ModeDatagram});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)}, kMoved);
    EXPECT_FALSE(printer().AddressChanged) << "cleared as the new mode datagram is kept";
    exchange(modeReply(kind::SetReply), {kUnchanged}, kMoved);
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)}, kMoved);
    exchange(modeReply(kind::SetReply), {location}, kMoved);
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 3"), {modeSet(0x01, 0x64)}, kMoved);
    exchange(modeReply(kind::SetReply), {}, kMoved);
    EXPECT_EQ(printer().ConfigStep, 5);
    EXPECT_EQ(printer().IP, kMoved);
    EXPECT_EQ(configurationProgress(printer()), ConfigurationProgress{.over = true});
}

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

namespace {

// Each step keeps what it sent, so that a lost datagram or reply can be made
// good by sending it again unchanged; copies of the replies that a repeat
// brings never move the exchange on twice.
TEST_F(ConfigurationTest, EveryStepCanBeSentAgainAndCopiesOfItsReplyAdvanceItOnce)
{
    const ByteString location = buildLocationSet("Caisse 2");
    const ByteString administrator = buildAdministratorSet("Paul");
    start({location, administrator});
    const auto again = [&] {
        std::vector<ByteString> bytes;
        for (const OutgoingDatagram& out : repeatStep(printer())) {
            EXPECT_EQ(out.address, kOld);
            bytes.push_back(out.bytes);
        }
        return bytes;
    };
    EXPECT_EQ(again(), std::vector<ByteString>{BuildQuery(cmdConfigMode)});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    exchange(modeReply(kind::QueryReply), {}); // the repeat's answer
    EXPECT_EQ(again(), std::vector<ByteString>{modeSet(0xF0, 0x19)});
    exchange(modeReply(kind::SetReply), {kUnchanged});
    EXPECT_EQ(again(), std::vector<ByteString>{kUnchanged});
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    exchange(modeReply(kind::SetReply), {location});
    EXPECT_EQ(again(), std::vector<ByteString>{location});
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 2"), {administrator});
    exchange(textData(kind::SetReply, cmdLocation, "Caisse 2"), {}); // a copy: the Administrator set is not closed early
    EXPECT_EQ(again(), std::vector<ByteString>{administrator});
    exchange(textData(kind::SetReply, cmdAdministrator, "Paul"), {modeSet(0x01, 0x64)});
    EXPECT_EQ(again(), std::vector<ByteString>{modeSet(0x01, 0x64)});
    EXPECT_TRUE(configurationRunning(printer()));
    exchange(modeReply(kind::SetReply), {});
    EXPECT_FALSE(configurationRunning(printer()));
    EXPECT_TRUE(again().empty()) << "nothing is awaited once the exchange is over";
}

struct UnacknowledgedCase {
    const char* name;
    bool tcpIpTaken; // the printer acknowledged new TCP/IP settings
    bool closingSent;
    bool closes;
};

class CloseUnacknowledgedTest : public ConfigurationTest, public ::testing::WithParamInterface<UnacknowledgedCase> {};

// Only an exchange that sent its closing mode set after the printer took new
// TCP/IP settings is closed without the acknowledgement: the printer may
// have moved. The finishing queries then go where it answered before.
TEST_P(CloseUnacknowledgedTest, MovesTheRecordOnlyAfterATakenTcpIpSet)
{
    const UnacknowledgedCase& c = GetParam();
    const ByteString change = c.tcpIpTaken ? buildTcpIpSet({.address = {192, 168, 1, 51}}) : buildLocationSet("x");
    start({change});
    exchange(modeReply(kind::QueryReply), {modeSet(0xF0, 0x19)});
    exchange(modeReply(kind::SetReply), {kUnchanged});
    exchange(modeReply(kind::SetReply), {modeSet(0xF0, 0x64)});
    exchange(modeReply(kind::SetReply), {change});
    if (c.closingSent)
        exchange(c.tcpIpTaken ? tcpIpData(kind::SetReply, kNew) : textData(kind::SetReply, cmdLocation, "x"),
                 {modeSet(0x01, 0x64)});
    ReplyEffects effects;
    const auto old = closeUnacknowledged(registry, 0, effects);
    EXPECT_EQ(old.has_value(), c.closes);
    if (!c.closes) {
        EXPECT_TRUE(effects.sends.empty());
        EXPECT_EQ(printer().IP, kOld);
        EXPECT_TRUE(configurationRunning(printer()));
        return;
    }
    EXPECT_EQ(*old, kOld);
    EXPECT_EQ(printer().IP, "192.168.1.51");
    EXPECT_EQ(effects.sends, (std::vector<OutgoingDatagram>{{BuildQuery(cmdFinishA), kOld}, {BuildQuery(cmdFinishB), kOld}}));
    EXPECT_TRUE(configurationProgress(printer()).addressChanged);
    EXPECT_FALSE(configurationRunning(printer()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseUnacknowledgedTest,
                         ::testing::Values(UnacknowledgedCase{"ClosingAfterATakenMove", true, true, true},
                                           UnacknowledgedCase{"ClosingAfterALocation", false, true, false},
                                           UnacknowledgedCase{"TcpIpSetStillUnacknowledged", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two printers trade addresses: once A's record has moved to B's address, B's
// acknowledgements from that address still reach B's exchange, and A is
// sent nothing of it.
TEST(ConfigurationRoutingTest, RepliesReachTheExchangeThatAskedWhilePrintersTradeAddresses)
{
    constexpr const char* kA = "192.168.1.50";
    constexpr const char* kB = "192.168.1.51";
    PrinterRegistry registry;
    registry.FindOrAddPrinter(kA, "192.168.1.10");
    registry.FindOrAddPrinter(kB, "192.168.1.10");
    startConfiguration(registry.at(1), typed({buildLocationSet("B")}));
    // A has finished its move to B's address, and lists first.
    registry.setPrinterAddress(0, kB);
    registry.at(0).ConfigStep = 6;
    registry.at(0).ModePacket = kUnchanged;

    const ReplyEffects effects = handleReply(registry, asBytes(modeReply(kind::QueryReply)), kB, "192.168.1.10");
    ASSERT_TRUE(effects.changedRow);
    EXPECT_EQ(*effects.changedRow, 1u) << "B's exchange asked at this address";
    EXPECT_EQ(effects.sends, (std::vector<OutgoingDatagram>{{modeSet(0xF0, 0x19), kB}}));
    EXPECT_EQ(registry.at(0).ConfigStep, 6);

    // B's exchange over, a reply that names its printer by MAC still finds it.
    registry.at(0).MACAddress = "0026AB0A0B0C";
    registry.at(1).MACAddress = "0026AB010203"; // identityData's
    registry.at(1).StepDatagrams.clear();
    const ReplyEffects named = handleReply(registry, asBytes(identityData()), kB, "192.168.1.10");
    EXPECT_EQ(named.changedRow, std::optional<std::size_t>(1));
}

} // namespace

namespace {

struct MoveCheckCase {
    const char* name;
    ByteString reply;
    const char* from;
    MoveCheck after;
};

ByteString tcpIpReplyNaming(std::uint8_t kind, std::string_view mac)
{
    ByteString d = tcpIpData(kind, "\xC0\xA8\x01\x33");
    d.replace(tcp_ip::MACAddress.offset, mac.size(), mac);
    return d;
}

constexpr std::string_view kOwnMac{"\x00\x26\xAB\x01\x02\x03", 6};
constexpr std::string_view kOtherMac{"\x00\x26\xAB\x0A\x0B\x0C", 6};

class MoveCheckTest : public ::testing::TestWithParam<MoveCheckCase> {};

// After a move only the printer itself, answering the TCP/IP query from its
// new address, shows it is there: not a reply from where it was, nor one
// from another printer now at that address, nor an acknowledgement.
TEST_P(MoveCheckTest, OnlyTheMovedPrinterAnsweringFromThereCounts)
{
    const MoveCheckCase& c = GetParam();
    PrinterRegistry registry;
    registry.FindOrAddPrinter("192.168.1.50", "192.168.1.10");
    registry.at(0).MACAddress = "0026AB010203";
    registry.setPrinterAddress(0, "192.168.1.51");
    const OutgoingDatagram query = beginMoveCheck(registry.at(0));
    EXPECT_EQ(query, (OutgoingDatagram{BuildQuery(cmdTcpIp), "192.168.1.51"}));
    EXPECT_TRUE(registry.at(0).IPAddress.empty()) << "the acknowledgement's settings are forgotten";
    handleReply(registry, asBytes(c.reply), c.from, "192.168.1.10");
    EXPECT_EQ(registry.at(0).moveCheck, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MoveCheckTest,
    ::testing::Values(
        MoveCheckCase{"ItsOwnAnswerFromThere", tcpIpReplyNaming(kind::QueryReply, kOwnMac), "192.168.1.51",
                      MoveCheck::Answered},
        MoveCheckCase{"ItsOwnAnswerFromTheOldAddress", tcpIpReplyNaming(kind::QueryReply, kOwnMac), "192.168.1.50",
                      MoveCheck::Asked},
        MoveCheckCase{"AnotherPrinterAnsweringFromThere", tcpIpReplyNaming(kind::QueryReply, kOtherMac),
                      "192.168.1.51", MoveCheck::Asked},
        MoveCheckCase{"AnAcknowledgementFromThere", tcpIpReplyNaming(kind::SetReply, kOwnMac), "192.168.1.51",
                      MoveCheck::Asked},
        MoveCheckCase{"AnotherLinkFromThere", textData(kind::QueryReply, cmdLocation, "x"), "192.168.1.51",
                      MoveCheck::Asked}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
