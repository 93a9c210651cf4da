// SPDX-License-Identifier: Apache-2.0
#include "protocol/configuration_changes.h"

#include "support/bytes.h"
#include "support/discovered_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace receiptnet;
using namespace receiptnet::protocol;
using receiptnet::testing::bytes;
using receiptnet::testing::discoveredPrinter;

namespace {

// The expected datagrams are written out here, not taken from the builder.
ByteString textSet(int command, const ByteString& field256)
{
    // The expected text set: a 14-byte header whose tenth byte is the command, closing with 0x01
    // 0x00, the 256-byte field's length written high byte first, then that field as given.
    return bytes({'E', 'P', 'S', 'O', 'N', 'S', 0, 0, 0, command, 0, 0, 0x01, 0x00}) + field256;
}

// Callers pass at most 256 bytes, since the pad count is 256 minus the size: "Comptoir" (8 bytes)
// gets 248 zero bytes.
ByteString padded(const ByteString& text)
{
    return text + ByteString(256 - text.size(), '\0');
}

// The expected TCP/IP set: the header, with 0x00 0x15 as the data length (21), then 0x01, the six
// bytes of discoveredPrinter()'s MAC, the two flag bytes as given, and twelve address bytes:
// address, mask, gateway.
ByteString tcpIpSet(int first, int second, std::initializer_list<int> addresses)
{
    return bytes({'E', 'P', 'S', 'O', 'N', 'S', 0, 0, 0, 0x10, 0, 0, 0x00, 0x15, 0x01, 0x00, 0x11, 0x22, 0xAA, 0xBB,
                  0xCC, first, second})
           + bytes(addresses);
}

// discoveredPrinter()'s address, mask and gateway in the order a TCP/IP set carries them, which is
// how every set resends the addresses nobody edited.
const auto kStoredAddresses = {192, 168, 1, 50, 255, 255, 255, 0, 192, 168, 1, 1};

// The refusal for an address field whose text the C library would not read as an IPv4 address.
constexpr ChangesRefused unreadable(RefusedField field)
{
    return {field, RefusalReason::UnreadableAddress};
}
// The refusal when a TCP/IP set is needed but the record's MAC is empty or not twelve hex digits,
// as in the "00112233445G" case.
constexpr ChangesRefused kUnknownMac{RefusedField::MACAddress, RefusalReason::UnknownMAC};

// Only the bytes are compared, in the builder's order; each change's group is left out.
std::vector<ByteString> datagramsOf(const ChangeList& changes)
{
    std::vector<ByteString> datagrams;
    for (const SettingChange& change : changes)
        datagrams.push_back(change.datagram);
    return datagrams;
}

// A null record or edit leaves the discovered printer or its settings as they are. When refused is
// set, expected is not looked at.
struct OkCase {
    const char* name;
    std::function<void(TPrinterInfo&)> record; // how the record differs from discoveredPrinter()
    std::function<void(PrinterSettings&)> edit; // what the user changed
    std::vector<ByteString> expected;
    std::optional<ChangesRefused> refused = std::nullopt;
};

class OkTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(OkTest, BuildsTheChangedGroupsInOrderOrRefuses)
{
    const OkCase& c = GetParam();
    // Each case starts from the same discovered printer, so the expected datagrams can name its
    // stored addresses and MAC.
    TPrinterInfo printer = discoveredPrinter();
    if (c.record)
        c.record(printer);
    // The edited settings start as a copy of the record, so the only difference buildChanges sees
    // is the case's edit.
    PrinterSettings edited = printer;
    if (c.edit)
        c.edit(edited);

    const auto outcome = buildChanges(printer, edited);
    if (c.refused) {
        ASSERT_TRUE(std::holds_alternative<ChangesRefused>(outcome));
        EXPECT_EQ(std::get<ChangesRefused>(outcome), *c.refused);
        return;
    }
    // On failure this names the refused field, as a number.
    ASSERT_TRUE(std::holds_alternative<ChangeList>(outcome))
        << "refused field " << static_cast<int>(std::get<ChangesRefused>(outcome).field);
    EXPECT_EQ(datagramsOf(std::get<ChangeList>(outcome)), c.expected);
}

// Each case's name also names its test, through the lambda that ends this list.
INSTANTIATE_TEST_SUITE_P(
    Cases, OkTest,
    ::testing::Values(
        OkCase{"NothingEdited", nullptr, nullptr, {}},
        OkCase{"LocationOnly", nullptr, [](PrinterSettings& e) { e.Location = "Comptoir"; },
               {textSet(3, padded("Comptoir"))}},
        OkCase{"LocationAdministratorGatewayInThatOrder", nullptr,
               [](PrinterSettings& e) {
                   // The fields are edited gateway first, yet the expected list runs Location,
                   // Administrator, TCP/IP, so the order comes from the builder and not from the
                   // order of the edits.
                   e.Gateway = "192.168.1.254";
                   e.Administrator = "Marie";
                   e.Location = "Comptoir";
               },
               {textSet(3, padded("Comptoir")), textSet(4, padded("Marie")),
                tcpIpSet(0x80, 0x08, {192, 168, 1, 50, 255, 255, 255, 0, 192, 168, 1, 254})}},
        OkCase{"EmptiedLocationIs256ZeroBytes", nullptr, [](PrinterSettings& e) { e.Location.clear(); },
               {textSet(3, ByteString(256, '\0'))}},
        OkCase{"LocationOf300CharactersCutTo256", nullptr,
               [](PrinterSettings& e) { e.Location = ByteString(256, 'a') + ByteString(44, 'b'); },
               {textSet(3, ByteString(256, 'a'))}},
        OkCase{"AdministratorOf256CharactersHasNoTerminator", nullptr,
               [](PrinterSettings& e) { e.Administrator = ByteString(256, 'z'); }, {textSet(4, ByteString(256, 'z'))}},
        OkCase{"CaseOfTheLocationCounts", nullptr, [](PrinterSettings& e) { e.Location = "caisse 1"; },
               {textSet(3, padded("caisse 1"))}},
        // Differs only in form: a change, carrying what the C library reads.
        OkCase{"LeadingZerosReadAsOctal", nullptr, [](PrinterSettings& e) { e.IPAddress = "192.168.001.010"; },
               {tcpIpSet(0x80, 0x08, {192, 168, 1, 8, 255, 255, 255, 0, 192, 168, 1, 1})}},
        OkCase{"LeadingBlankReadPast", nullptr, [](PrinterSettings& e) { e.SubnetMask = " \t255.255.0.0"; },
               {tcpIpSet(0x80, 0x08, {192, 168, 1, 50, 255, 255, 0, 0, 192, 168, 1, 1})}},
        OkCase{"BroadcastAddressIsNotAFailure", nullptr, [](PrinterSettings& e) { e.Gateway = "255.255.255.255"; },
               {tcpIpSet(0x80, 0x08, {192, 168, 1, 50, 255, 255, 255, 0, 255, 255, 255, 255})}},
        OkCase{"MoveToAnotherAddress", nullptr, [](PrinterSettings& e) { e.IPAddress = "10.0.0.7"; },
               {tcpIpSet(0x80, 0x08, {10, 0, 0, 7, 255, 255, 255, 0, 192, 168, 1, 1})}},
        // A TCP/IP set carries the flags as the check marks read them: bits
        // they cannot stand for are not sent. (The dialog's OK then differs
        // from such flags: see the dialog's tests.)
        OkCase{"FlagBitsTheMarksCannotShowAreNotSent", [](TPrinterInfo& p) { p.IPFlags = 0x0881; },
               [](PrinterSettings& e) { e.Gateway = "192.168.1.254"; },
               {tcpIpSet(0x80, 0x08, {192, 168, 1, 50, 255, 255, 255, 0, 192, 168, 1, 254})}},
        OkCase{"LowerCaseMacIsDecoded", [](TPrinterInfo& p) { p.MACAddress = "001122aabbcc"; },
               [](PrinterSettings& e) { e.IPFlags = composeIpFlags(false, false, false); },
               {tcpIpSet(0x80, 0x00, kStoredAddresses)}},
        // No TCP/IP reply yet: flags 0 read as DHCP alone.
        OkCase{"NoTcpIpReplyYetWithAddressesTyped",
               [](TPrinterInfo& p) { p.IPFlags = 0, p.IPAddress.clear(), p.SubnetMask.clear(), p.Gateway.clear(); },
               [](PrinterSettings& e) {
                   // With flags 0 the marks read as DHCP alone, which composes to 0x0400, sent low
                   // byte first as 0x00 0x04 ahead of the typed addresses.
                   e.IPAddress = "192.168.1.60", e.SubnetMask = "255.255.255.0", e.Gateway = "192.168.1.1";
               },
               {tcpIpSet(0x00, 0x04, {192, 168, 1, 60, 255, 255, 255, 0, 192, 168, 1, 1})}},
        OkCase{"NoTcpIpReplyYetWithEmptyAddressesRefused",
               [](TPrinterInfo& p) { p.IPFlags = 0, p.IPAddress.clear(), p.SubnetMask.clear(), p.Gateway.clear(); },
               nullptr, {}, unreadable(RefusedField::IPAddress)},
        OkCase{"UnreadableAddressRefused", nullptr, [](PrinterSettings& e) { e.IPAddress = "192.168.1.300"; }, {}, unreadable(RefusedField::IPAddress)},
        OkCase{"OctalDigitOutOfRangeRefused", nullptr, [](PrinterSettings& e) { e.SubnetMask = "255.255.255.09"; }, {}, unreadable(RefusedField::SubnetMask)},
        OkCase{"WordsRefused", nullptr, [](PrinterSettings& e) { e.Gateway = "routeur"; }, {}, unreadable(RefusedField::Gateway)},
        OkCase{"BlanksOnlyRefused", nullptr, [](PrinterSettings& e) { e.Gateway = "   "; }, {}, unreadable(RefusedField::Gateway)},
        OkCase{"ZeroByteInsideRefused", nullptr,
               [](PrinterSettings& e) { e.IPAddress = std::string("10.0.0.1\0x", 10); }, {}, unreadable(RefusedField::IPAddress)},
        // Refused even when only the location changed: the texts are read first.
        OkCase{"UnreadableAddressStopsTheOtherChangesToo", nullptr,
               [](PrinterSettings& e) { e.Location = "Comptoir", e.IPAddress = "x"; }, {}, unreadable(RefusedField::IPAddress)},
        OkCase{"TcpIpChangeWithoutMacRefused", [](TPrinterInfo& p) { p.MACAddress.clear(); },
               [](PrinterSettings& e) { e.IPAddress = "192.168.1.60"; }, {}, kUnknownMac},
        OkCase{"TcpIpChangeWithMalformedMacRefused", [](TPrinterInfo& p) { p.MACAddress = "00112233445G"; },
               [](PrinterSettings& e) { e.IPFlags = composeIpFlags(true, false, true); }, {}, kUnknownMac},
        OkCase{"LocationChangeNeedsNoMac", [](TPrinterInfo& p) { p.MACAddress.clear(); },
               [](PrinterSettings& e) { e.Location = "Comptoir"; }, {textSet(3, padded("Comptoir"))}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a person's edits make of the printer: the groups sent and the
// address it is moved to, if any.
struct PlanCase {
    // Each PlanCase names its test through the lambda ending the list below.
    const char* name;
    std::function<void(TPrinterInfo&)> record;
    SettingEdits edits;
    std::vector<SettingGroup> groups;
    // The address the plan moves the record to, or nullopt when it stays where it answers.
    std::optional<std::string> newAddress;
};

class PlanConfigurationTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanConfigurationTest, SendsTheEditedGroupsAndMovesOnlyWithATcpIpSet)
{
    const PlanCase& c = GetParam();
    TPrinterInfo printer = discoveredPrinter();
    if (c.record)
        c.record(printer);
    // Each of these cases expects a plan, so a refusal fails at the next assertion.
    const auto outcome = planConfiguration(printer, c.edits);
    ASSERT_TRUE(std::holds_alternative<ConfigurationPlan>(outcome));
    const ConfigurationPlan& plan = std::get<ConfigurationPlan>(outcome);
    // Only the groups are compared here, in order; the datagrams' bytes are covered by OkTest.
    std::vector<SettingGroup> groups;
    for (const SettingChange& change : plan.changes)
        groups.push_back(change.group);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(plan.newAddress, c.newAddress);
}

// Answers at .5 while its settings name .9, as after a move whose end was
// never heard.
void settingsNameAnotherAddress(TPrinterInfo& p)
{
    // IP is where the printer answers and IPAddress is what its settings name. Typing .5 back is
    // no move, and a location change alone does not move it to .9.
    p.IP = "192.168.1.5";
    p.IPAddress = "192.168.1.9";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanConfigurationTest,
    ::testing::Values(
        PlanCase{"NothingAsked", nullptr, {}, {}, std::nullopt},
        PlanCase{"LocationAndAdministrator", nullptr, {.location = "Comptoir", .administrator = "Marie"},
                 {SettingGroup::Location, SettingGroup::Administrator}, std::nullopt},
        PlanCase{"NewAddress", nullptr, {.address = "10.0.0.7"}, {SettingGroup::TcpIp}, "10.0.0.7"},
        PlanCase{"NewAddressDottedAsThePrinterHoldsIt", nullptr, {.address = "192.168.001.010"},
                 {SettingGroup::TcpIp}, "192.168.1.8"},
        PlanCase{"PingOffKeepsTheAddress", nullptr, {.ping = false}, {SettingGroup::TcpIp}, std::nullopt},
        PlanCase{"DhcpOnIsNoMoveToTheTypedAddress", nullptr, {.dhcp = true, .address = "10.0.0.7"},
                 {SettingGroup::TcpIp}, std::nullopt},
        PlanCase{"LocationWhileTheSettingsNameAnotherAddressIsNoMove", settingsNameAnotherAddress,
                 {.location = "Comptoir"}, {SettingGroup::Location}, std::nullopt},
        PlanCase{"BackToTheAddressItAnswersAtIsNoMove", settingsNameAnotherAddress, {.address = "192.168.1.5"},
                 {SettingGroup::TcpIp}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The location edit alone could be sent, but the unreadable gateway refuses the whole plan, just
// as buildChanges refuses it.
TEST(PlanConfiguration, RefusesWhatCannotBeSent)
{
    const auto outcome = planConfiguration(discoveredPrinter(), {.location = "Comptoir", .gateway = "routeur"});
    ASSERT_TRUE(std::holds_alternative<ChangesRefused>(outcome));
    EXPECT_EQ(std::get<ChangesRefused>(outcome), unreadable(RefusedField::Gateway));
}

// composed is the flag value expected from the three marks.
struct FlagCase {
    const char* name;
    bool dhcp, apipa, ping;
    std::uint16_t composed;
};

class FlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTest, ComposesTheValueAndWritesItLowByteFirst)
{
    const FlagCase& c = GetParam();
    // Each row gives the value: DHCP off with ping is 0x0880, and APIPA is dropped whenever DHCP
    // is off, so both rows with DHCP off and APIPA checked match their rows without it.
    EXPECT_EQ(composeIpFlags(c.dhcp, c.apipa, c.ping), c.composed);
    // What the marks make they show again, so an unchanged dialog sends nothing.
    const IpFlagMarks shown = ipFlagMarks(c.composed);
    // Reading a composed value back and composing again must give the same value, or an unchanged
    // dialog would send a set.
    EXPECT_EQ(composeIpFlags(shown.dhcp, shown.apipa, shown.ping), c.composed);

    TPrinterInfo printer = discoveredPrinter();
    // None of the table's compositions is 0xFFFF, so each row's edit is a change and yields
    // exactly one TCP/IP set.
    printer.IPFlags = 0xFFFF; // differs from every composition
    PrinterSettings edited = printer;
    edited.IPFlags = composeIpFlags(c.dhcp, c.apipa, c.ping);
    const auto outcome = buildChanges(printer, edited);
    ASSERT_TRUE(std::holds_alternative<ChangeList>(outcome));
    // The flags go low byte first: 0x0880 is sent as 0x80 then 0x08, with the stored addresses
    // unchanged after them.
    EXPECT_EQ(datagramsOf(std::get<ChangeList>(outcome)),
              std::vector<ByteString>{tcpIpSet(c.composed & 0xFF, c.composed >> 8, kStoredAddresses)});
}

INSTANTIATE_TEST_SUITE_P(Combinations, FlagTest,
                         ::testing::Values(FlagCase{"DhcpOff", false, false, false, 0x0080},
                                           FlagCase{"DhcpOffApipaNotRead", false, true, false, 0x0080},
                                           FlagCase{"DhcpOffPing", false, false, true, 0x0880},
                                           FlagCase{"DhcpOffApipaNotReadPing", false, true, true, 0x0880},
                                           FlagCase{"Dhcp", true, false, false, 0x0400},
                                           FlagCase{"DhcpPing", true, false, true, 0x0C00},
                                           FlagCase{"DhcpApipa", true, true, false, 0x1400},
                                           FlagCase{"DhcpApipaPing", true, true, true, 0x1C00}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the check marks show for a printer's flags, as the dialog opens.
struct ShownCase {
    const char* name;
    // The flag value as the record holds it when the dialog opens.
    std::uint16_t ipFlags;
    bool dhcp, apipa, ping;
};

class ShownFlagsTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownFlagsTest, ReadsTheBoxesFromTheirBits)
{
    const ShownCase& c = GetParam();
    // The three marks are compared together, so a case fails if any one of them reads wrong.
    EXPECT_EQ(ipFlagMarks(c.ipFlags), (IpFlagMarks{.dhcp = c.dhcp, .apipa = c.apipa, .ping = c.ping}));
}

// The rows fix the readings: 0 reads as DHCP alone, while 0xFFFF reads DHCP off with APIPA and
// ping, as 0x0880 and 0x1080 read DHCP off.
INSTANTIATE_TEST_SUITE_P(Flags, ShownFlagsTest,
                         ::testing::Values(ShownCase{"NoReplyYet", 0x0000, true, false, false},
                                           ShownCase{"FixedAddressPing", 0x0880, false, false, true},
                                           ShownCase{"DhcpApipa", 0x1400, true, true, false},
                                           // APIPA's bit is shown even with DHCP off.
                                           ShownCase{"FixedAddressApipaBit", 0x1080, false, true, false},
                                           ShownCase{"EveryBit", 0xFFFF, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
