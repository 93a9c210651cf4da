// SPDX-License-Identifier: Apache-2.0
#pragma once

// Many simulated EPSON TM network printers in one process, each at its own
// loopback address, answering the UDP control protocol and taking raw print
// jobs, so that discovery, configuration and printing can be tested without
// a single real printer or network.

#include "printing/raw_print_port.h"
#include "protocol/datagram_format.h"
#include "sim/recorded_datagram.h"
#include "sim/virtual_printer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace receiptnet::sim {

class ControlServer;
class PrintServer;
class PrinterFleet;

struct SimulatorOptions {
    std::uint16_t controlPort = protocol::kControlPort;
    std::uint16_t printPort = printing::kRawPrintPort;
    // Ignore every datagram and connection from outside 127.0.0.0/8, so the
    // simulator can never be heard on a real network.
    bool loopbackSendersOnly = true;
    // When set, every finished job is also written to <folder>/<address>-<nnnn>.bin.
    std::filesystem::path jobFolder;
    // How many bytes of each job stay in memory for printJobs(); the rest
    // only goes to the job file. 0 keeps no job in memory at all.
    std::size_t keptJobBytes = std::numeric_limits<std::size_t>::max();
    // Rest a moment after every few replies, so that a client sharing the
    // computer gets the CPU to read them. Off, the fleet answers as fast as
    // it can, and a benchmark shows the client's own ceiling instead.
    bool pacedReplies = true;
    // Called on the print port's thread once a finished job's file is in
    // place under its final name, with how its connection ended, e.g. to draw
    // a picture of it beside. Every print port waits while it runs, so it
    // must be quick: a JobDrawer draws apart.
    std::function<void(const std::filesystem::path& jobFile, JobEnd end)> jobFiled{};
};

/// Runs its own threads once started. Observing and modify() are safe from
/// any thread; addPrinter, start and stop belong to the owner and must not
/// overlap a modify(). Printers are named by the address they answer at now
/// or by the one they were added with.
class PrinterSimulator {
public:
    /// A simulator with no printers yet.
    explicit PrinterSimulator(SimulatorOptions options = {});
    /// Stops the threads and closes every socket.
    ~PrinterSimulator();

    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    /// Adds a printer before start(); throws std::invalid_argument when its address is taken.
    void addPrinter(VirtualPrinter printer);
    /// Opens the control and print ports; throws std::system_error when one
    /// cannot be bound or the job folder cannot take files.
    void start();
    /// Closes every socket and joins the threads; late replies not yet sent are dropped.
    void stop();

    /// The datagrams the printer received, in order, broadcasts included: the
    /// most recent ones, within kRecordedDatagrams and kRecordedBytes.
    std::vector<RecordedDatagram> received(const std::string& printerAddress) const;
    /// The bytes of each connection to the printer's print port that has ended,
    /// in order, each cut to SimulatorOptions::keptJobBytes.
    std::vector<ByteString> printJobs(const std::string& printerAddress) const;
    /// How each of those connections ended, in the same order.
    std::vector<JobEnd> jobEnds(const std::string& printerAddress) const;
    /// Waits until the printer has received at least count datagrams in all; false on time-out.
    bool waitForDatagrams(const std::string& printerAddress, std::size_t count,
                          std::chrono::milliseconds timeout) const;
    /// Waits until the printer holds at least count print jobs; false on time-out.
    bool waitForPrintJobs(const std::string& printerAddress, std::size_t count,
                          std::chrono::milliseconds timeout) const;
    /// The printer's settings now, after any sets it took.
    VirtualPrinter printer(const std::string& printerAddress) const;
    /// Changes a printer while running; its print port follows before this returns.
    /// change runs under the simulator's lock and must not call back into it.
    void modify(const std::string& printerAddress, const std::function<void(VirtualPrinter&)>& change);

    /// Datagrams the control port dropped for want of buffer room since it
    /// opened, as of the latest one it took: a benchmark whose simulator
    /// drops measures the simulator, not the client.
    std::uint32_t controlDrops() const;

    /// A plausible TM-T88V numbered index: 127.0.0.2 for 0, then upwards through
    /// 127/8 skipping host bytes 0 and 255, with its own serial number and MAC.
    static VirtualPrinter makePrinter(std::size_t index);

private:
    SimulatorOptions options_;
    std::unique_ptr<PrinterFleet> fleet_;
    std::unique_ptr<PrintServer> printServer_;
    std::unique_ptr<ControlServer> controlServer_;
};

} // namespace receiptnet::sim
