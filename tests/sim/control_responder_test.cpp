// SPDX-License-Identifier: Apache-2.0
// A printer's answers, byte for byte, without sockets.

#include "sim/control_responder.h"

#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "support/bytes.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace receiptnet::sim {
namespace {

using namespace protocol;
using receiptnet::testing::bytes;

// Builds a fixed-width text field: the text followed by zero bytes up to width, and cut to width
// if it is longer, so "Chef" at width 256 is 4 letters and 252 zeros.
ByteString padded(std::string_view text, std::size_t width)
{
    ByteString out(text);
    out.resize(width, '\0');
    return out;
}

// Gives the wire bytes of a command; the ignored cases also use it to overwrite the command field
// of an otherwise valid datagram.
ByteString commandBytes(const Command& command)
{
    return toByteString(command);
}

// A reply as the wire carries it: "EPSON", kind, command, status, big-endian Data length, Data.
ByteString expectedReply(char kind, const Command& command, const ByteString& data, std::uint16_t status = 0)
{
    // Status and Data length each go high byte first, so a 256-byte Location field gives the
    // length bytes 0x01, 0x00 and an empty Data gives 0x00, 0x00.
    return "EPSON" + ByteString(1, kind) + commandBytes(command) + bytes({status >> 8, status & 0xFF})
        + bytes({static_cast<int>(data.size() >> 8), static_cast<int>(data.size() & 0xFF)}) + data;
}

// The printer's own MAC: every TCP/IP reply here carries these bytes, even after a set that sent
// another MAC.
const ByteString kMac = bytes({0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC});
// Ten bytes that the ConfigMode query returns verbatim, and that a mode set leaves as they are.
const ByteString kModeData = bytes({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x20, 0x07, 0x0A, 0x09});

// Each call builds a fresh printer, so a test can compare its printer's settings with a new copy
// to show that nothing changed.
ControlState testPrinter()
{
    VirtualPrinter p;
    p.address = "127.0.0.2";
    p.serialNumber = "TK3F012345";
    // In the probe reply the version goes low byte first: 0x0203 appears as 0x03, 0x02 and the
    // software version 0x1402 as 0x02, 0x14.
    p.hardwareVersion = 0x0203; // 3.02
    p.softwareVersion = 0x1402; // 2.20
    p.mac = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
    // These three values appear in the PrinterInfo reply as 0x20, 0x02, 0x07, after two zero bytes
    // and before the padded model name.
    p.printerId = 0x20;
    p.printerType = 0x02;
    p.romVersion = 0x07;
    p.modelName = "TM-T88V";
    // In the TcpIp reply the flags go low byte first, as 0x80, 0x08.
    p.configured.IPFlags = 0x0880; // DHCP off, PING on
    p.configured.IPAddress = "127.0.0.2";
    p.configured.SubnetMask = "255.255.255.0";
    p.configured.Gateway = "127.0.0.1";
    p.configured.Location = "Caisse 3";
    p.configured.Administrator = "Chef";
    p.modeData = kModeData;
    return {p};
}

// Keeps only the reply bytes and drops the rest of the result, such as newAddress; nullopt means
// the printer sent no answer.
std::optional<ByteString> answer(ControlState& printer, const ByteString& datagram)
{
    return answerDatagram(printer, asBytes(datagram)).reply;
}

// One request and the exact bytes the test printer must send back; name becomes the test's name.
struct ExchangeCase {
    const char* name;
    ByteString request;
    ByteString reply;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ExchangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Test names must be valid identifiers, so every case name is a single word without spaces.
constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

std::vector<ExchangeCase> queryCases()
{
    // The probe is answered with kind 'p' under cmdIdentity; every query is answered with 'q'
    // under its own command, and the two Finish queries carry zero-length Data.
    return {
        {"Probe", buildProbe(),
         expectedReply('p', cmdIdentity, padded("TK3F012345", 36) + bytes({0x03, 0x02, 0x02, 0x14}) + kMac)},
        {"PrinterInfo", BuildQuery(cmdPrinterInfo),
         expectedReply('q', cmdPrinterInfo, bytes({0x00, 0x00, 0x20, 0x02, 0x07}) + padded("TM-T88V", 128))},
        {"TcpIp", BuildQuery(cmdTcpIp),
         expectedReply('q', cmdTcpIp,
                       bytes({0x01}) + kMac
                           + bytes({0x80, 0x08, 127, 0, 0, 2, 255, 255, 255, 0, 127, 0, 0, 1}))},
        {"Location", BuildQuery(cmdLocation), expectedReply('q', cmdLocation, padded("Caisse 3", 256))},
        {"Administrator", BuildQuery(cmdAdministrator), expectedReply('q', cmdAdministrator, padded("Chef", 256))},
        {"ConfigMode", BuildQuery(cmdConfigMode), expectedReply('q', cmdConfigMode, kModeData)},
        {"FinishA", BuildQuery(cmdFinishA), expectedReply('q', cmdFinishA, {})},
        {"FinishB", BuildQuery(cmdFinishB), expectedReply('q', cmdFinishB, {})},
    };
}

// Checks each query against the reply built by hand from testPrinter's fields.
class QueryAnswer : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(QueryAnswer, CarriesTheLayoutOfItsCommand)
{
    ControlState printer = testPrinter();
    EXPECT_EQ(answer(printer, GetParam().request), GetParam().reply);
    // Answering a query must leave the settings exactly as a fresh printer has them.
    EXPECT_EQ(printer.settings, testPrinter().settings);
}

INSTANTIATE_TEST_SUITE_P(Commands, QueryAnswer, ::testing::ValuesIn(queryCases()), caseName);

// A set datagram and the Data the printer reports as in force, both in its set reply and in a
// later query.
struct SetCase {
    const char* name;
    Command command;
    ByteString set;
    ByteString dataInForce;
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<SetCase> setCases()
{
    TcpIpSettings dhcp;
    // The set's DHCP and APIPA flags come back as the flag bytes 0x00, 0x14 in place of 0x80,
    // 0x08, while the reply keeps kMac.
    dhcp.mac = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01}; // another printer's MAC: never stored
    dhcp.dhcp = true;
    dhcp.apipa = true;
    dhcp.address = {10, 0, 0, 9};
    dhcp.subnetMask = {255, 0, 0, 0};
    dhcp.gateway = {10, 0, 0, 1};
    return {
        {"Location", cmdLocation, buildLocationSet("Bar du port"), padded("Bar du port", 256)},
        {"LocationCutAtZeroByte", cmdLocation, buildLocationSet(std::string_view("Bar\0port", 8)), padded("Bar", 256)},
        {"LocationFillingTheField", cmdLocation, buildLocationSet(ByteString(256, 'x')), ByteString(256, 'x')},
        {"Administrator", cmdAdministrator, buildAdministratorSet("Marie"), padded("Marie", 256)},
        {"TcpIp", cmdTcpIp, buildTcpIpSet(dhcp),
         bytes({0x01}) + kMac + bytes({0x00, 0x14, 10, 0, 0, 9, 255, 0, 0, 0, 10, 0, 0, 1})},
    };
}

class SetAnswer : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetAnswer, ReportsAndKeepsTheNewSettings)
{
    const SetCase& c = GetParam();
    ControlState printer = testPrinter();
    // The set reply has kind 's' and already shows the new values.
    EXPECT_EQ(answer(printer, c.set), expectedReply('s', c.command, c.dataInForce));
    // A later query returns the same Data, so the set was stored and not only echoed.
    EXPECT_EQ(answer(printer, BuildQuery(c.command)), expectedReply('q', c.command, c.dataInForce));
}

INSTANTIATE_TEST_SUITE_P(Commands, SetAnswer, ::testing::ValuesIn(setCases()), caseName);

// Builds a mode set from the printer's own ConfigMode reply: the kind becomes Set and the two mode
// bytes are overwritten, so the rest of the set carries the current mode data. The query must be
// answered, because the reply is dereferenced.
ByteString modeSet(ControlState& printer, int firstModeByte, int secondModeByte)
{
    ByteString set = *answer(printer, BuildQuery(cmdConfigMode));
    set[kKindOffset] = static_cast<char>(kind::Set);
    set[mode::kFirstModeByte] = static_cast<char>(firstModeByte);
    set[mode::kSecondModeByte] = static_cast<char>(secondModeByte);
    return set;
}

TEST(ModeSetAnswer, EchoesTheSetAsItsReply)
{
    ControlState printer = testPrinter();
    ByteString set = modeSet(printer, 0xF0, 0x19);
    ByteString expected = set;
    // The reply is the set byte for byte, with only the kind changed to SetReply.
    expected[kKindOffset] = static_cast<char>(kind::SetReply);
    EXPECT_EQ(answer(printer, set), expected);
    // A later query still gives kModeData, so the mode set stored nothing.
    EXPECT_EQ(answer(printer, BuildQuery(cmdConfigMode)), expectedReply('q', cmdConfigMode, kModeData));
}

// The sets sent before the mode sequence, and the address the closing mode set must report, or
// nullopt if it must report none.
struct MoveCase {
    const char* name;
    std::vector<ByteString> beforeClosing;
    std::optional<std::string> newAddress;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Only the address and mask are filled in; the other fields keep their defaults.
TcpIpSettings fixedAddress(ipv4::Bytes address)
{
    TcpIpSettings settings;
    settings.address = address;
    settings.subnetMask = {255, 0, 0, 0};
    return settings;
}

std::vector<MoveCase> moveCases()
{
    return {
        {"NewAddress", {buildTcpIpSet(fixedAddress({127, 0, 0, 50}))}, "127.0.0.50"},
        {"NewAddressThenBack",
         {buildTcpIpSet(fixedAddress({127, 0, 0, 50})), buildTcpIpSet(fixedAddress({127, 0, 0, 2}))},
         std::nullopt},
        {"SameAddress", {buildTcpIpSet(fixedAddress({127, 0, 0, 2}))}, std::nullopt},
        {"LocationOnly", {buildLocationSet("Salle")}, std::nullopt},
    };
}

class ClosingModeSet : public ::testing::TestWithParam<MoveCase> {};

// Mode sets that open a sequence never move the printer, not even in a
// sequence started over after the TCP/IP set; the closing one moves it at
// most once.
TEST_P(ClosingModeSet, MovesThePrinterOnlyAfterAnAddressChange)
{
    ControlState printer = testPrinter();
    // The TCP/IP set alone never reports a new address.
    for (const ByteString& set : GetParam().beforeClosing)
        EXPECT_FALSE(answerDatagram(printer, asBytes(set)).newAddress);
    // These three mode sets open and restart the sequence, and none of them may report a move.
    for (const auto& [first, second] : {std::pair{0xF0, 0x19}, {0x20, 0x0A}, {0xF0, 0x64}})
        EXPECT_FALSE(answerDatagram(printer, asBytes(modeSet(printer, first, second))).newAddress);
    const ByteString closing = modeSet(printer, protocol::mode::kClosingModeSet.first, protocol::mode::kClosingModeSet.second);
    EXPECT_EQ(answerDatagram(printer, asBytes(closing)).newAddress, GetParam().newAddress);
    // A second closing set right after the first reports nothing, because the move was already
    // reported.
    EXPECT_FALSE(answerDatagram(printer, asBytes(closing)).newAddress);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ClosingModeSet, ::testing::ValuesIn(moveCases()), caseName);

struct IgnoredCase {
    const char* name;
    ByteString datagram;
};

void PrintTo(const IgnoredCase& c, std::ostream* os)
{
    *os << c.name;
}

// Overwrites replacement.size() bytes at offset and keeps the datagram's length, so one field is
// corrupted and the others stay valid.
ByteString with(ByteString datagram, std::size_t offset, std::string_view replacement)
{
    datagram.replace(offset, replacement.size(), replacement);
    return datagram;
}

std::vector<IgnoredCase> ignoredCases()
{
    // Each case below differs from a valid datagram by one field, or is cut short.
    const ByteString query = BuildQuery(cmdPrinterInfo);
    return {
        {"Empty", {}},
        {"CutInsideTheSignature", query.substr(0, 4)},
        {"WrongSignature", with(query, 4, "X")},
        {"LowerCaseSignature", with(query, 0, "epson")},
        {"ReplyKind", with(query, kKindOffset, "q")},
        {"UnknownKind", with(query, kKindOffset, "X")},
        {"NonZeroStatus", with(query, kStatusOffset + 1, "\x01")},
        {"UnknownQuery", BuildQuery({0x09, 0x09, 0x09, 0x09})},
        {"ProbeWithAnotherCommand", with(buildProbe(), kCommandOffset, commandBytes(cmdPrinterInfo))},
        {"SetOfPrinterInfo", with(buildLocationSet("x"), kCommandOffset, commandBytes(cmdPrinterInfo))},
        {"LocationSetWithLowerCaseKind", with(buildLocationSet("x"), kKindOffset, "s")},
    };
}

class IgnoredDatagram : public ::testing::TestWithParam<IgnoredCase> {};

// An ignored datagram gets no reply at all, not an error reply, and does not touch the settings.
TEST_P(IgnoredDatagram, GetsNoAnswerAndChangesNothing)
{
    ControlState printer = testPrinter();
    EXPECT_EQ(answer(printer, GetParam().datagram), std::nullopt);
    EXPECT_EQ(printer.settings, testPrinter().settings);
}

INSTANTIATE_TEST_SUITE_P(Datagrams, IgnoredDatagram, ::testing::ValuesIn(ignoredCases()), caseName);

// With a nonzero status the printer still answers: the set reply carries status 0x0102 as bytes
// 0x01, 0x02 and the old Location. A TCP/IP set reports no move, and neither the Location set nor
// the TCP/IP set is applied.
TEST(RefusingPrinter, ReportsItsStatusAndKeepsItsSettings)
{
    ControlState printer = testPrinter();
    printer.settings.status = 0x0102;
    EXPECT_EQ(answer(printer, buildLocationSet("Ailleurs")),
              expectedReply('s', cmdLocation, padded("Caisse 3", 256), 0x0102));
    EXPECT_FALSE(answerDatagram(printer, asBytes(buildTcpIpSet(fixedAddress({127, 0, 0, 50})))).newAddress);
    EXPECT_EQ(printer.settings.configured.Location, "Caisse 3");
    EXPECT_EQ(printer.settings.configured.IPAddress, "127.0.0.2");
}

// Silence covers both probes and sets, and a set sent while silent is not applied either.
TEST(SilentPrinter, NeitherAnswersNorTakesSets)
{
    ControlState printer = testPrinter();
    printer.settings.silent = true;
    EXPECT_EQ(answer(printer, buildProbe()), std::nullopt);
    EXPECT_EQ(answer(printer, buildLocationSet("Ailleurs")), std::nullopt);
    EXPECT_EQ(printer.settings.configured.Location, "Caisse 3");
}

} // namespace
} // namespace receiptnet::sim
