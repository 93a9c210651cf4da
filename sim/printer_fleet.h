#pragma once

// Every simulated printer and what it has received, behind one lock: the
// control and print threads feed it, tests read it.

#include "sim/control_responder.h"
#include "sim/recorded_datagram.h"
#include "sim/virtual_printer.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace receiptnet::sim {

/// A reply ready to leave: from which address, to whom, and how late.
struct OutgoingReply {
    ByteString bytes;
    std::string from;
    std::string to;
    std::uint16_t toPort = 0;
    std::chrono::milliseconds delay{0};
};

/// What one received datagram led to.
struct Delivery {
    std::vector<OutgoingReply> replies;
    bool printersMoved = false; // a printer now answers at a new address
};

/// Where one printer's print port is and how it behaves.
struct PrintPortPlan {
    std::string address;
    PrintPort mode = PrintPort::Listen;
};

class PrinterFleet {
public:
    /// An empty fleet; jobs are also written to jobFolder unless it is empty.
    explicit PrinterFleet(std::filesystem::path jobFolder);

    /// Adds a printer; throws std::invalid_argument when its address is taken.
    void add(VirtualPrinter printer);

    /// Records a datagram with every printer it reaches and collects their answers.
    Delivery deliver(const ByteString& bytes, const std::string& from, std::uint16_t fromPort, const std::string& to);

    /// Each printer's print port, indexed as addJob expects.
    std::vector<PrintPortPlan> printPorts() const;
    /// Keeps a finished job for the printer at that index of printPorts().
    void addJob(std::size_t printer, ByteString job);

    /// See PrinterSimulator::received.
    std::vector<RecordedDatagram> received(const std::string& address) const;
    /// See PrinterSimulator::printJobs.
    std::vector<ByteString> printJobs(const std::string& address) const;
    /// See PrinterSimulator::waitForDatagrams.
    bool waitForDatagrams(const std::string& address, std::size_t count, std::chrono::milliseconds timeout) const;
    /// See PrinterSimulator::waitForPrintJobs.
    bool waitForPrintJobs(const std::string& address, std::size_t count, std::chrono::milliseconds timeout) const;
    /// See PrinterSimulator::printer.
    VirtualPrinter printer(const std::string& address) const;
    /// See PrinterSimulator::modify.
    void modify(const std::string& address, const std::function<void(VirtualPrinter&)>& change);

private:
    struct Entry {
        ControlState control;
        std::string addedAs;
        std::vector<RecordedDatagram> received;
        std::vector<ByteString> jobs;
    };

    std::size_t find(const std::string& address) const;
    void hear(std::size_t index, const RecordedDatagram& datagram, Delivery& delivery);
    void reindex();
    void writeJobFile(const Entry& entry) const;
    bool waitUntil(const std::string& address, std::chrono::milliseconds timeout,
                   const std::function<bool(const Entry&)>& done) const;

    std::filesystem::path jobFolder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::unordered_multimap<std::string, std::size_t> byAddress_;
};

} // namespace receiptnet::sim
