// SPDX-License-Identifier: Apache-2.0
#include "protocol/reply_handler.h"

#include "support/printer_replies.h"
#include "protocol/datagram_builder.h"

#include <gtest/gtest.h>

using namespace receiptnet;
using namespace receiptnet::protocol;
using namespace receiptnet::testing;

namespace {

// kPrinter is the sender given to handleReply and the address every follow-up goes to; kLocal is
// stored as LocalIP.
constexpr const char* kPrinter = "192.168.1.50";
constexpr const char* kLocal = "192.168.1.10";

// Which block of TPrinterInfo fields a datagram should fill; None means the row is created and
// nothing else.
enum class Group { None, Identity, PrinterInfo, TcpIp, Location, Administrator };

struct ChainCase {
    const char* name;
    ByteString datagram;
    Group stores;
    std::optional<Command> sends;
    bool addressChanged = false;
    std::optional<Command> link = std::nullopt; // the chain link the datagram answers
};

// Every field is checked: the stored group must hold what the printer_replies helpers write, and
// all other groups must stay empty or zero, so a handler writing into the wrong group fails.
// IPFlags 0x0880 is first flag byte 0x80 low and second byte 0x08 high.
void expectGroup(const TPrinterInfo& p, Group stored)
{
    EXPECT_EQ(p.SerialNumber, stored == Group::Identity ? "J7KF012345" : "");
    EXPECT_EQ(p.HardwareVersion, stored == Group::Identity ? 0x0201 : 0);
    EXPECT_EQ(p.SoftwareVersion, stored == Group::Identity ? 0x0403 : 0);
    EXPECT_EQ(p.MACAddress, stored == Group::Identity ? "0026AB010203" : "");
    EXPECT_EQ(p.PrinterID, stored == Group::PrinterInfo ? 0x20 : 0);
    EXPECT_EQ(p.PrinterType, stored == Group::PrinterInfo ? 0x21 : 0);
    EXPECT_EQ(p.ROMVersion, stored == Group::PrinterInfo ? 0x22 : 0);
    EXPECT_EQ(p.ModelName, stored == Group::PrinterInfo ? "TM-T88V" : "");
    EXPECT_EQ(p.IPFlags, stored == Group::TcpIp ? 0x0880 : 0);
    EXPECT_EQ(p.IPAddress, stored == Group::TcpIp ? "192.168.1.50" : "");
    EXPECT_EQ(p.SubnetMask, stored == Group::TcpIp ? "255.255.255.0" : "");
    EXPECT_EQ(p.Gateway, stored == Group::TcpIp ? "192.168.1.1" : "");
    EXPECT_EQ(p.Location, stored == Group::Location ? "Caisse 1" : "");
    EXPECT_EQ(p.Administrator, stored == Group::Administrator ? "Marie" : "");
}

class ChainTableTest : public ::testing::TestWithParam<ChainCase> {};

// Every accepted datagram registers its sender; then its row stores its
// fields and sends the next query of the chain, if any, to the sender.
TEST_P(ChainTableTest, StoresThenFollowsUp)
{
    const ChainCase& c = GetParam();
    PrinterRegistry registry;
    // The default follow-up mode has handleReply put the next query into effects.sends itself.
    const ReplyEffects effects = handleReply(registry, asBytes(c.datagram), kPrinter, kLocal);

    // Each case starts from an empty registry, so the sender lands in row 0 with rowAdded set.
    ASSERT_EQ(registry.size(), 1u);
    const TPrinterInfo& p = registry.at(0);
    EXPECT_EQ(p.IP, kPrinter);
    EXPECT_EQ(p.LocalIP, kLocal);
    expectGroup(p, c.stores);
    EXPECT_EQ(p.AddressChanged, c.addressChanged);
    EXPECT_FALSE(effects.protocolError);
    EXPECT_EQ(effects.changedRow, 0u);
    EXPECT_TRUE(effects.rowAdded);
    if (c.sends) {
        ASSERT_EQ(effects.sends.size(), 1u);
        // A follow-up is exactly BuildQuery of the next command, sent to the sender's address on
        // kControlPort.
        EXPECT_EQ(effects.sends[0], (OutgoingDatagram{BuildQuery(*c.sends), kPrinter, kControlPort}));
    } else {
        EXPECT_TRUE(effects.sends.empty());
    }
    // chainLink is present only for a reply that advances a chain: answers names the command
    // replied to, and next is the following query, empty after Administrator.
    ASSERT_EQ(effects.chainLink.has_value(), c.link.has_value());
    if (c.link) {
        EXPECT_EQ(effects.chainLink->answers, *c.link);
        EXPECT_EQ(effects.chainLink->next, c.sends);
    }
}

// A caller that follows the chains itself gets the same link, and no query.
TEST_P(ChainTableTest, LeavesTheFollowUpToACallerThatAsks)
{
    const ChainCase& c = GetParam();
    PrinterRegistry registry;
    const ReplyEffects effects =
        handleReply(registry, asBytes(c.datagram), kPrinter, kLocal, ChainFollowUp::LeaveToCaller);
    expectGroup(registry.at(0), c.stores);
    EXPECT_TRUE(effects.sends.empty());
    ASSERT_EQ(effects.chainLink.has_value(), c.link.has_value());
    if (c.link) {
        EXPECT_EQ(effects.chainLink->next, c.sends);
    }
}

// The chain runs Identity, PrinterInfo, TcpIp, Location, Administrator, then ends. Identity
// continues it only from a probe reply, the others only from a query reply, and other kinds store
// without a follow-up. A TCP/IP reply of any kind but a query reply sets AddressChanged. Finish
// and unknown commands only register.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChainTableTest,
    ::testing::Values(
        ChainCase{"IdentityFromProbeReply", identityData(), Group::Identity, cmdPrinterInfo, false, cmdIdentity},
        ChainCase{"IdentityFromQueryReplyOnlyRegisters", identityData(kind::QueryReply), Group::None, std::nullopt},
        ChainCase{"IdentityFromSetReplyOnlyRegisters", identityData(kind::SetReply), Group::None, std::nullopt},
        ChainCase{"PrinterInfoQueryReply", printerInfoData(), Group::PrinterInfo, cmdTcpIp, false, cmdPrinterInfo},
        ChainCase{"PrinterInfoProbeReplyStoresOnly", printerInfoData(kind::ProbeReply), Group::PrinterInfo, std::nullopt},
        ChainCase{"PrinterInfoSetReplyStoresOnly", printerInfoData(kind::SetReply), Group::PrinterInfo, std::nullopt},
        ChainCase{"TcpIpQueryReply", tcpIpData(), Group::TcpIp, cmdLocation, false, cmdTcpIp},
        ChainCase{"TcpIpSetReplyMarksAddressChange", tcpIpData(kind::SetReply), Group::TcpIp, std::nullopt, true},
        ChainCase{"TcpIpOtherKindMarksAddressChange", tcpIpData(kind::ProbeReply), Group::TcpIp, std::nullopt, true},
        ChainCase{"LocationQueryReply", textData(kind::QueryReply, cmdLocation, "Caisse 1"), Group::Location,
                  cmdAdministrator, false, cmdLocation},
        ChainCase{"LocationSetReplyStoresOnly", textData(kind::SetReply, cmdLocation, "Caisse 1"), Group::Location,
                  std::nullopt},
        ChainCase{"AdministratorEndsTheChain", textData(kind::QueryReply, cmdAdministrator, "Marie"),
                  Group::Administrator, std::nullopt, false, cmdAdministrator},
        ChainCase{"FinishReplyOnlyRegisters", reply(kind::QueryReply, cmdFinishA), Group::None, std::nullopt},
        ChainCase{"UnknownCommandOnlyRegisters", reply(kind::QueryReply, Command{9, 9, 9, 9}), Group::None,
                  std::nullopt}),
    [](const auto& info) { return info.param.name; });

struct FullRegistryCase {
    const char* name;
    const char* sender;
    bool handled;
};

class FullRegistryTest : public ::testing::TestWithParam<FullRegistryCase> {};

// A registry at its bound still serves the printers it lists; a datagram from
// any other address leaves no record and sends nothing.
TEST_P(FullRegistryTest, OnlyListedSendersAreHandled)
{
    const FullRegistryCase& c = GetParam();
    // The registry is bounded at two rows, and both are filled before the datagram arrives.
    PrinterRegistry registry(2);
    registry.FindOrAddPrinter(kPrinter, kLocal);
    registry.FindOrAddPrinter("192.168.1.51", kLocal);
    // A guard that the bound is reached, so a third address is not accepted.
    ASSERT_FALSE(registry.accepts("192.168.1.52"));

    const ReplyEffects effects = handleReply(registry, asBytes(printerInfoData()), c.sender, kLocal);

    EXPECT_EQ(registry.size(), 2u);
    EXPECT_FALSE(effects.protocolError);
    EXPECT_FALSE(effects.rowAdded);
    if (c.handled) {
        // changedRow is an optional row index; here it points at the sender's existing row, not a
        // new one.
        ASSERT_TRUE(effects.changedRow);
        EXPECT_EQ(registry.at(*effects.changedRow).ModelName, "TM-T88V");
        ASSERT_EQ(effects.sends.size(), 1u);
        EXPECT_EQ(effects.sends[0], (OutgoingDatagram{BuildQuery(cmdTcpIp), c.sender, kControlPort}));
    } else {
        // A refused sender leaves both rows untouched and sends nothing.
        EXPECT_FALSE(effects.changedRow);
        EXPECT_TRUE(effects.sends.empty());
        EXPECT_EQ(registry.at(0).ModelName, "");
        EXPECT_EQ(registry.at(1).ModelName, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Senders, FullRegistryTest,
                         ::testing::Values(FullRegistryCase{"FirstListed", kPrinter, true},
                                           FullRegistryCase{"LastListed", "192.168.1.51", true},
                                           FullRegistryCase{"NewSenderDropped", "192.168.1.52", false},
                                           FullRegistryCase{"LookalikeAddressDropped", "192.168.1.050", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyHandlerTest, ShortReplyStoresZerosAndStillFollowsUp)
{
    PrinterRegistry registry;
    // A prior address is set so the test shows the short reply overwriting it with zeros rather
    // than leaving it.
    registry.FindOrAddPrinter(kPrinter, kLocal).printer.IPAddress = "10.9.9.9";
    // A header-only TCP/IP reply reads every field past the end as zero, and the chain still moves
    // on to the Location query.
    const ReplyEffects effects = handleReply(registry, asBytes(reply(kind::QueryReply, cmdTcpIp)), kPrinter, kLocal);
    EXPECT_EQ(registry.at(0).IPAddress, "0.0.0.0");
    EXPECT_EQ(registry.at(0).IPFlags, 0);
    ASSERT_EQ(effects.sends.size(), 1u);
    EXPECT_EQ(effects.sends[0].bytes, BuildQuery(cmdLocation));
    EXPECT_FALSE(effects.rowAdded);
}

TEST(ReplyHandlerTest, NonZeroStatusShowsProtocolErrorAndRegistersNothing)
{
    PrinterRegistry registry;
    const ReplyEffects effects =
        handleReply(registry, asBytes(reply(kind::ProbeReply, cmdIdentity, 46, 0x0001)), kPrinter, kLocal);
    EXPECT_TRUE(effects.protocolError);
    EXPECT_TRUE(effects.sends.empty());
    EXPECT_FALSE(effects.changedRow);
    EXPECT_TRUE(registry.empty());
}

TEST(ReplyHandlerTest, WrongSignatureIsDroppedWithoutTrace)
{
    PrinterRegistry registry;
    // The inputs are empty, four bytes short of the signature, and twelve bytes whose first byte
    // breaks it; the explicit length 12 keeps the inner zeros.
    for (const ByteString& junk : {ByteString(), ByteString("EPSO"), ByteString("XPSONq\0\0\0\x03\0\x01", 12)}) {
        const ReplyEffects effects = handleReply(registry, asBytes(junk), kPrinter, kLocal);
        EXPECT_FALSE(effects.protocolError);
        EXPECT_TRUE(effects.sends.empty());
        EXPECT_FALSE(effects.changedRow);
    }
    EXPECT_TRUE(registry.empty());
}

TEST(ReplyHandlerTest, RepeatedIdentityRestartsTheChainOnTheSameRow)
{
    PrinterRegistry registry;
    handleReply(registry, asBytes(identityData()), kPrinter, kLocal);
    handleReply(registry, asBytes(printerInfoData()), kPrinter, kLocal);
    // A second identity from the same sender, through another local address, reuses row 0. It
    // keeps the first LocalIP and the earlier fields, and the chain restarts with the PrinterInfo
    // query.
    const ReplyEffects again = handleReply(registry, asBytes(identityData()), kPrinter, "10.0.0.1");
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_FALSE(again.rowAdded);
    EXPECT_EQ(again.changedRow, 0u);
    EXPECT_EQ(registry.at(0).ModelName, "TM-T88V") << "fields of the earlier pass stay until refreshed";
    EXPECT_EQ(registry.at(0).LocalIP, kLocal);
    ASSERT_EQ(again.sends.size(), 1u);
    EXPECT_EQ(again.sends[0].bytes, BuildQuery(cmdPrinterInfo));
}

} // namespace
