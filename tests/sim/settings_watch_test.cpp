// SPDX-License-Identifier: Apache-2.0
// What the simulator tells about its printers' configuration.

#include "sim/printer_simulator.h"
#include "sim/settings_watch.h"

#include <gtest/gtest.h>

#include <map>

namespace receiptnet::sim {
namespace {

TEST(SettingsLineTest, SpellsOutEverySetting)
{
    VirtualPrinter printer = PrinterSimulator::makePrinter(0);
    // The first argument is the address the printer was added as; the line then gives the address
    // it answers at, followed by printer 0's default settings.
    EXPECT_EQ(settingsLine("127.0.0.2", printer),
              "127.0.0.2 settings: answers at 127.0.0.2; address 127.0.0.2 mask 255.0.0.0 gateway 127.0.0.1; "
              "DHCP off APIPA off PING on; location \"Caisse 1\"; administrator \"admin\"");
    // With flags 0x1400 the line reads DHCP on, APIPA on and PING off. In the location, the escape
    // byte shows as "?" and byte E9 as é.
    printer.configured.IPFlags = 0x1400;
    printer.configured.Location = "\x1B[2J\xE9";
    EXPECT_NE(settingsLine("127.0.0.2", printer).find("DHCP on APIPA on PING off; location \"?[2J\u00E9\""),
              std::string::npos);
}

TEST(SettingsWatchTest, TellsOnlyWhatChangedSinceTheLastLook)
{
    std::map<std::string, VirtualPrinter> fleet;
    std::vector<VirtualPrinter> added;
    for (std::size_t i = 0; i < 3; ++i) {
        added.push_back(PrinterSimulator::makePrinter(i));
        fleet[added.back().address] = added.back();
    }
    // The watch keys printers by the address each was added as, and now looks them up by that key.
    // Nothing has changed yet, so the first look reports nothing.
    SettingsWatch watch(added);
    const auto now = [&](const std::string& addedAs) { return fleet.at(addedAs); };
    EXPECT_TRUE(watch.look(now).empty());

    fleet["127.0.0.4"].configured.Administrator = "Marie";
    fleet["127.0.0.3"].address = fleet["127.0.0.3"].configured.IPAddress = "127.0.0.60";
    const auto lines = watch.look(now);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("127.0.0.3 settings: answers at 127.0.0.60; address 127.0.0.60 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("administrator \"Marie\""), std::string::npos) << lines[1];
    // Each look becomes the new baseline, so a look with no further change is empty.
    EXPECT_TRUE(watch.look(now).empty());

    // replyDelay is not among the settings the line spells out, so changing it reports nothing.
    fleet["127.0.0.2"].replyDelay = std::chrono::milliseconds(5); // not a setting
    EXPECT_TRUE(watch.look(now).empty());
}

} // namespace
} // namespace receiptnet::sim
