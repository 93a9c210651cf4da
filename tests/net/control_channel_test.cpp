// SPDX-License-Identifier: Apache-2.0
// The control channel over real UDP on loopback, against simulated printers:
// searches, refusals, and a configuration that moves a printer.

#include "net/control_channel.h"
#include "net/socket_error.h"
#include "protocol/datagram_builder.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/records_complete.h"
#include "support/simulated_printers.h"

#include <gtest/gtest.h>


using namespace receiptnet;
using receiptnet::sim::PrinterSimulator;
using receiptnet::sim::VirtualPrinter;
using receiptnet::testing::recordsComplete;
using receiptnet::testing::SimulatedPrintersTest;
using receiptnet::testing::spinFor;
using receiptnet::testing::spinUntil;

namespace {

// Loopback interface that every search runs from, unless stated otherwise. It is also the LocalIP
// each found record is expected to keep.
constexpr const char* kLocal = "127.0.0.1";

// Builds on SimulatedPrintersTest, which provides the simulator, startPrinters and
// waitUntilComplete. registry is declared before channel, so the channel is constructed after the
// registry it is given and destroyed before it.
class ControlChannelTest : public SimulatedPrintersTest {
protected:
    // Checks every field of a found record against the simulated printer it came from. This covers
    // identity fields, configured network fields and the LocalIP of the interface that searched.
    void expectMatches(const TPrinterInfo& record, const VirtualPrinter& printer)
    {
        EXPECT_EQ(record.IP, printer.address);
        EXPECT_EQ(record.LocalIP, kLocal);
        EXPECT_EQ(record.SerialNumber, printer.serialNumber);
        EXPECT_EQ(record.HardwareVersion, printer.hardwareVersion);
        EXPECT_EQ(record.SoftwareVersion, printer.softwareVersion);
        // The record holds the MAC as hex text, so the printer's raw bytes go through macToHex
        // before comparing.
        EXPECT_EQ(record.MACAddress, protocol::macToHex(printer.mac));
        EXPECT_EQ(record.PrinterID, printer.printerId);
        EXPECT_EQ(record.PrinterType, printer.printerType);
        EXPECT_EQ(record.ROMVersion, printer.romVersion);
        EXPECT_EQ(record.ModelName, printer.modelName);
        EXPECT_EQ(record.IPFlags, printer.configured.IPFlags);
        // No address of its own: the printer reports the one it answers at.
        const std::string& ownAddress = printer.configured.IPAddress;
        EXPECT_EQ(record.IPAddress, ownAddress.empty() ? printer.address : ownAddress);
        EXPECT_EQ(record.SubnetMask, printer.configured.SubnetMask);
        EXPECT_EQ(record.Gateway, printer.configured.Gateway);
        EXPECT_EQ(record.Location, printer.configured.Location);
        EXPECT_EQ(record.Administrator, printer.configured.Administrator);
    }

    PrinterRegistry registry;
    net::ControlChannel channel{registry};
};

TEST_F(ControlChannelTest, TwoPrintersAnsweringOneProbeEndComplete)
{
    startPrinters(2);
    std::vector<std::size_t> added;
    // Rows are reported in the order they are added, so two printers must give rows 0 and 1 with
    // no gaps or repeats.
    QObject::connect(&channel, &net::ControlChannel::printerAdded, [&](std::size_t row) { added.push_back(row); });
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 2));
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(added, (std::vector<std::size_t>{0, 1}));
    for (std::size_t row = 0; row < 2; ++row) {
        const VirtualPrinter printer = simulator.printer(registry.at(row).IP);
        expectMatches(registry.at(row), printer);
        // The probe, then one query per link of the chain, all from our endpoint.
        const auto got = simulator.received(printer.address);
        // Five datagrams per printer: the probe and four chain queries. More would mean a query
        // was repeated; fewer would mean the chain stopped early.
        ASSERT_EQ(got.size(), 5u);
        for (const auto& d : got) {
            EXPECT_EQ(d.from, kLocal);
            // Every datagram must come from the channel's single endpoint port, not from a socket
            // opened per printer or per query.
            EXPECT_EQ(d.fromPort, channel.endpoint().port());
        }
    }
}

TEST_F(ControlChannelTest, SecondSearchRefreshesWithoutDuplicates)
{
    startPrinters(2);
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 2));
    const std::string moved = registry.at(1).IP;
    // Only Location changes, so a second search has to update row 1 in place rather than append a
    // row for the same address.
    simulator.modify(moved, [](VirtualPrinter& p) { p.configured.Location = "Arriere-boutique"; });

    channel.search(kLocal);
    ASSERT_TRUE(spinUntil([&] { return registry.at(1).Location == "Arriere-boutique"; }));
    // Gives late replies from the second search time to arrive, so a duplicate row would show up
    // in the size check that follows.
    spinFor(100);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.at(1).IP, moved);
}

TEST_F(ControlChannelTest, SearchFromAnotherInterfaceKeepsEachRecordsInterface)
{
    startPrinters(2);
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 2));
    channel.search("127.0.0.100");
    const std::string first = registry.at(0).IP;
    // Ten datagrams means five from each search: the probe plus four queries, twice. The last one
    // must come from the second interface.
    ASSERT_TRUE(spinUntil([&] { return simulator.received(first).size() == 10; }));
    EXPECT_EQ(simulator.received(first).back().from, "127.0.0.100");
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.at(0).LocalIP, kLocal);
    EXPECT_EQ(registry.at(1).LocalIP, kLocal);
}

TEST_F(ControlChannelTest, NonZeroStatusShowsProtocolErrorAndRegistersNothing)
{
    // A nonzero status in the reply must raise exactly one protocolError and add no row. The
    // spinFor afterwards lets a second error show up if one were sent.
    startPrinters(1, [](std::size_t, VirtualPrinter& p) { p.status = 0x0001; });
    int errors = 0;
    QObject::connect(&channel, &net::ControlChannel::protocolError, [&] { ++errors; });
    channel.search(kLocal);
    ASSERT_TRUE(spinUntil([&] { return errors == 1; }));
    spinFor(100);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(registry.empty());
}

TEST_F(ControlChannelTest, ShortRepliesStoreZerosAndTheChainGoesOn)
{
    startPrinters(1, [](std::size_t, VirtualPrinter& p) { p.replyLength = protocol::kHeaderSize; });
    channel.search(kLocal);
    // The address is taken from the simulator's own recipe for printer 0, because the registry is
    // checked only after waiting.
    const std::string address = PrinterSimulator::makePrinter(0).address;
    // Header-only replies still drive the whole chain: probe and four queries.
    ASSERT_TRUE(spinUntil([&] { return simulator.received(address).size() == 5; }));
    spinFor(100);
    ASSERT_EQ(registry.size(), 1u);
    const TPrinterInfo& p = registry.at(0);
    EXPECT_EQ(p.SerialNumber, "");
    EXPECT_EQ(p.MACAddress, "000000000000");
    EXPECT_EQ(p.ModelName, "");
    EXPECT_EQ(p.IPAddress, "0.0.0.0");
    EXPECT_EQ(p.Gateway, "0.0.0.0");
}

TEST_F(ControlChannelTest, ReplyFromAnotherAddressRegistersThatAddress)
{
    startPrinters(1, [](std::size_t, VirtualPrinter& p) { p.replyFrom = "127.0.9.9"; });
    channel.search(kLocal);
    // Waits until the row has a MAC, that is, until the identity part of the record is filled from
    // the probe reply.
    ASSERT_TRUE(spinUntil([&] { return registry.size() == 1 && !registry.at(0).MACAddress.empty(); }));
    spinFor(100);
    // Registered under the address the reply came from; the follow-up goes
    // there too, where no printer listens, so the chain ends at once.
    EXPECT_EQ(registry.at(0).IP, "127.0.9.9");
    EXPECT_EQ(registry.at(0).ModelName, "");
    EXPECT_EQ(simulator.received("127.0.0.2").size(), 1u);
}

TEST_F(ControlChannelTest, SilentPrinterIsNeverListed)
{
    startPrinters(2, [](std::size_t, VirtualPrinter& p) { p.silent = p.address == "127.0.0.2"; });
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 1));
    spinFor(100);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.at(0).IP, "127.0.0.3");
}

TEST_F(ControlChannelTest, SearchFromAnAddressThatIsNotOursFails)
{
    // The search must throw SocketError with number 10049 when bound to an address that is not
    // local, and leave the registry empty.
    startPrinters(1);
    try {
        channel.search("192.0.2.1");
        FAIL() << "the search should have failed";
    } catch (const net::SocketError& error) {
        EXPECT_EQ(error.number(), 10049);
    }
    EXPECT_TRUE(registry.empty());
}

// The whole configuration exchange against a printer that behaves like the
// real ones: it keeps its old address until the closing mode set.
TEST_F(ControlChannelTest, ConfigurationMovesThePrinterAndItsRecord)
{
    // Searched again at once after the move: it must be listening by then.
    startPrinters(2, [](std::size_t, VirtualPrinter& p) { p.applyDelay = std::chrono::milliseconds(0); });
    channel.search(kLocal);
    ASSERT_TRUE(waitUntilComplete(registry, 2));
    const std::string old = registry.at(0).IP;

    protocol::TcpIpSettings settings;
    // The MAC is parsed back from the record's hex text, so the settings address the same printer
    // that was found.
    settings.mac = *protocol::macFromHex(registry.at(0).MACAddress);
    settings.address = {127, 0, 0, 50};
    settings.subnetMask = {255, 0, 0, 0};
    settings.gateway = {127, 0, 0, 1};
    // Row 0 gets two setting groups in one exchange: a new Location and new TCP/IP settings that
    // move it to 127.0.0.50.
    channel.configure(0, {{SettingGroup::Location, protocol::buildLocationSet("Comptoir")},
                          {SettingGroup::TcpIp, protocol::buildTcpIpSet(settings)}});
    // The test waits for ConfigStep to reach 6 before it checks that the record followed the
    // printer to its new address.
    ASSERT_TRUE(spinUntil([&] { return registry.at(0).ConfigStep == 6; }));

    EXPECT_EQ(registry.at(0).IP, "127.0.0.50");
    EXPECT_EQ(registry.at(0).Location, "Comptoir");
    EXPECT_EQ(registry.at(0).LocalIP, kLocal);
    EXPECT_FALSE(registry.at(0).PendingChanges);
    const VirtualPrinter moved = simulator.printer("127.0.0.50");
    EXPECT_EQ(moved.configured.Location, "Comptoir");
    EXPECT_EQ(moved.configured.IPFlags & 0xFF, 0x80) << "a fixed address";

    channel.search(kLocal);
    // Waits for all records to be complete and for row 0 to carry the moved printer's serial. The
    // row keeps its place, and no third row is created for the new address.
    ASSERT_TRUE(spinUntil([&] { return recordsComplete(registry, 2) && registry.at(0).SerialNumber == moved.serialNumber; }));
    spinFor(100);
    EXPECT_EQ(registry.size(), 2u) << "found again at its new address, under its own record";
    EXPECT_NE(registry.at(0).IP, old);
}

// A thousand printers answer one probe at once; every chain must end
// complete. (How this fares with the kernel's default buffer on a loaded
// machine is measured by the discovery benchmark.)
TEST_F(ControlChannelTest, ThousandPrintersAnsweringAtOnceAllEndComplete)
{
    constexpr std::size_t kPrinters = 1000;
    // Print ports refuse, since only searching is exercised. A separate registry and channel hold
    // the thousand rows apart from the fixture's own, and the wait allows 20000 ms.
    startPrinters(kPrinters, [](std::size_t, VirtualPrinter& p) { p.printPort = sim::PrintPort::Refuse; });
    PrinterRegistry bigRegistry;
    net::ControlChannel bigChannel(bigRegistry);
    bigChannel.search(kLocal);
    const bool allComplete = waitUntilComplete(bigRegistry, kPrinters, 20000);
    EXPECT_TRUE(allComplete) << bigRegistry.size() << " printers listed";
}

} // namespace
