// SPDX-License-Identifier: Apache-2.0
#include "registry/printer_registry.h"
#include "registry/version_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace receiptnet;

namespace {

TEST(FindOrAddPrinterTest, SameAddressGivesOneRecord)
{
    PrinterRegistry registry;
    // FindOrAddPrinter returns the row index, whether a row was added, and a reference to the
    // record itself.
    auto first = registry.FindOrAddPrinter("10.0.0.5", "10.0.0.1");
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.row, 0u);
    EXPECT_EQ(first.printer.IP, "10.0.0.5");
    EXPECT_EQ(first.printer.LocalIP, "10.0.0.1");

    // The same address gives the same object; the new local address is ignored.
    auto again = registry.FindOrAddPrinter("10.0.0.5", "192.168.0.1");
    EXPECT_FALSE(again.added);
    EXPECT_EQ(&again.printer, &first.printer);
    EXPECT_EQ(again.printer.LocalIP, "10.0.0.1") << "an existing record keeps the interface it was found through";
    EXPECT_EQ(registry.size(), 1u);
}

TEST(FindOrAddPrinterTest, NewAddressesAppendInOrderOfFirstAnswer)
{
    PrinterRegistry registry;
    // The repeated address adds no row, and rows keep the order in which addresses first appeared.
    for (const char* ip : {"10.0.0.9", "10.0.0.2", "10.0.0.9", "10.0.0.10"})
        registry.FindOrAddPrinter(ip, "10.0.0.1");
    ASSERT_EQ(registry.size(), 3u);
    EXPECT_EQ(registry.at(0).IP, "10.0.0.9");
    EXPECT_EQ(registry.at(1).IP, "10.0.0.2");
    EXPECT_EQ(registry.at(2).IP, "10.0.0.10");
}

TEST(FindOrAddPrinterTest, AddressesCompareAsExactText)
{
    PrinterRegistry registry;
    registry.FindOrAddPrinter("10.0.0.5", "");
    // No address parsing is done, so a leading zero makes a second row.
    EXPECT_TRUE(registry.FindOrAddPrinter("10.0.0.05", "").added);
}

TEST(FindOrAddPrinterTest, FullRegistryFindsListedAddressesAndRefusesNewOnes)
{
    PrinterRegistry registry(2);
    registry.FindOrAddPrinter("10.0.0.1", "");
    // With one row free, any address is accepted.
    EXPECT_TRUE(registry.accepts("10.0.0.9"));
    registry.FindOrAddPrinter("10.0.0.2", "");

    EXPECT_TRUE(registry.accepts("10.0.0.1"));
    EXPECT_FALSE(registry.accepts("10.0.0.9"));
    // When full, a listed address still resolves to its row.
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.2", "").row, 1u);
    // An unlisted address throws std::length_error and adds nothing.
    EXPECT_THROW(registry.FindOrAddPrinter("10.0.0.9", ""), std::length_error);
    EXPECT_EQ(registry.size(), 2u);
    // A record moved by a configuration is found at its new address.
    registry.setPrinterAddress(0, "10.0.0.9");
    // accepts goes by current addresses: after row 0 moves, its new address counts as listed and
    // its old one does not.
    EXPECT_TRUE(registry.accepts("10.0.0.9"));
    EXPECT_FALSE(registry.accepts("10.0.0.1"));
}

TEST(FindOrAddPrinterTest, NewRecordIsEmpty)
{
    PrinterRegistry registry;
    // A new record has only IP and LocalIP set.
    const TPrinterInfo& p = registry.FindOrAddPrinter("10.0.0.5", "0.0.0.0").printer;
    EXPECT_TRUE(p.SerialNumber.empty() && p.ModelName.empty() && p.MACAddress.empty() && p.Location.empty());
    EXPECT_EQ(p.ConfigStep, 0);
    EXPECT_FALSE(p.PendingChanges.has_value());
    EXPECT_FALSE(p.AddressChanged);
}

TEST(SetPrinterAddressTest, MovedRecordIsFoundAtItsNewAddressAndTheOldOneMakesANewRow)
{
    PrinterRegistry registry;
    registry.FindOrAddPrinter("10.0.0.5", "10.0.0.1");
    // setPrinterAddress changes which address finds row 0; the old address no longer finds it and
    // makes a new row 1.
    registry.setPrinterAddress(0, "10.0.0.50");
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.50", "").row, 0u);
    auto old = registry.FindOrAddPrinter("10.0.0.5", "10.0.0.1");
    EXPECT_TRUE(old.added);
    EXPECT_EQ(old.row, 1u);
}

// Lookup gives the lowest-index row holding the address, re-decided after each move: rows 1 and 2
// share it, giving 1; row 0 joins, giving 0; row 0 leaves, giving 1; row 1 leaves, giving 2.
TEST(SetPrinterAddressTest, WhenTwoRecordsHoldOneAddressTheEarlierWins)
{
    PrinterRegistry registry;
    registry.FindOrAddPrinter("10.0.0.1", "");
    registry.FindOrAddPrinter("10.0.0.2", "");
    registry.FindOrAddPrinter("10.0.0.3", "");

    registry.setPrinterAddress(2, "10.0.0.2"); // rows 1 and 2 now share an address
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.2", "").row, 1u);

    registry.setPrinterAddress(0, "10.0.0.2"); // an earlier row joins them
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.2", "").row, 0u);

    registry.setPrinterAddress(0, "10.0.0.7"); // it leaves: the next holder is found
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.2", "").row, 1u);
    registry.setPrinterAddress(1, "10.0.0.8");
    EXPECT_EQ(registry.FindOrAddPrinter("10.0.0.2", "").row, 2u);
    EXPECT_EQ(registry.size(), 3u);
}

TEST(PrinterRegistryTest, RowsOutsideTheListThrow)
{
    PrinterRegistry registry;
    // at() throws std::out_of_range for an index past the end, here on an empty registry.
    EXPECT_THROW(registry.at(0), std::out_of_range);
}

struct CaptionCase {
    const char* name;
    const char* model;
    const char* location;
    const char* expected;
};

class PrinterCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(PrinterCaptionTest, ThreeForms)
{
    TPrinterInfo p;
    p.IP = "192.168.1.50";
    p.ModelName = GetParam().model;
    p.Location = GetParam().location;
    EXPECT_EQ(PrinterCaption(p), GetParam().expected);
}

// The IP alone shows when there is no model, ignoring any location. A model gives "model (IP)",
// and both give "location (model, IP)". Fields are used as given, spaces included.
INSTANTIATE_TEST_SUITE_P(
    Forms, PrinterCaptionTest,
    ::testing::Values(CaptionCase{"Bare", "", "", "192.168.1.50"},
                      CaptionCase{"LocationWithoutModel", "", "Caisse", "192.168.1.50"},
                      CaptionCase{"Model", "TM-T88V", "", "TM-T88V (192.168.1.50)"},
                      CaptionCase{"ModelAndLocation", "TM-T88V", "Caisse 2", "Caisse 2 (TM-T88V, 192.168.1.50)"},
                      CaptionCase{"NoTrimming", " TM ", " x ", " x  ( TM , 192.168.1.50)"}),
    [](const auto& info) { return info.param.name; });

// The low byte is the major version and the high byte the minor, written with at least two digits.
// 0x0501 gives 1.05, 0x1E02 gives 2 and 30, so 2.30, and 0xFFFF gives 255.255.
TEST(VersionTextTest, MajorIsTheLowByteAndMinorHasTwoDigits)
{
    EXPECT_EQ(versionText(0), "0.00");
    EXPECT_EQ(versionText(0x0501), "1.05");
    EXPECT_EQ(versionText(0x1E02), "2.30");
    EXPECT_EQ(versionText(0xFFFF), "255.255");
}

} // namespace
