// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every simulated printer and what it has received, behind one lock: the
// control and print threads feed it, tests read it.

#include "sim/control_responder.h"
#include "sim/job_recorder.h"
#include "sim/recorded_datagram.h"
#include "sim/virtual_printer.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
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
    std::size_t copies = 1; // sent this many times over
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
    PrintPortHabits habits;
};

class PrinterFleet {
public:
    /// An empty fleet; jobs are also written to jobFolder unless it is empty,
    /// and the first keptJobBytes of each stay in memory for printJobs().
    explicit PrinterFleet(std::filesystem::path jobFolder,
                          std::size_t keptJobBytes = std::numeric_limits<std::size_t>::max(),
                          std::function<void(const std::filesystem::path&, JobEnd)> jobFiled = {});

    /// Adds a printer; throws std::invalid_argument when its address is taken.
    void add(VirtualPrinter printer);

    /// Records a datagram with every printer it reaches and collects their answers.
    Delivery deliver(const ByteString& bytes, const std::string& from, std::uint16_t fromPort, const std::string& to);

    /// Each printer's print port, indexed as addJob expects.
    std::vector<PrintPortPlan> printPorts() const;
    /// The real-time status of the printer at that index of printPorts(), as it is now.
    printing::RealTimeStatus realTimeStatus(std::size_t printer) const;
    /// Whether that printer answers real-time status requests now.
    bool answersStatus(std::size_t printer) const;
    /// A recorder for a job arriving now, writing to a file of its own in the job folder.
    JobRecorder startJob();
    /// Keeps a finished job for the printer at that index of printPorts(),
    /// and how it ended: its file takes the next number of that printer.
    void addJob(std::size_t printer, JobRecorder job, JobEnd end);

    /// See PrinterSimulator::received.
    std::vector<RecordedDatagram> received(const std::string& address) const;
    /// See PrinterSimulator::printJobs.
    std::vector<ByteString> printJobs(const std::string& address) const;
    /// See PrinterSimulator::jobEnds.
    std::vector<JobEnd> jobEnds(const std::string& address) const;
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
        std::deque<std::shared_ptr<const RecordedDatagram>> received;
        std::size_t receivedBytes = 0;
        std::size_t receivedCount = 0; // every datagram ever, also those no longer held
        std::vector<ByteString> jobs; // empty when no byte of a job is kept
        std::vector<JobEnd> jobEnds;  // one per kept job
        std::size_t jobCount = 0;
        std::uint64_t lossDraws = 0; // datagrams through the printer's link, lost or not
        RecordedDatagram::Clock::time_point deafUntil{}; // applying a move: hears nothing before then
    };

    std::size_t find(const std::string& address) const;
    void hear(std::size_t index, const std::shared_ptr<const RecordedDatagram>& datagram, Delivery& delivery);
    bool lostOnLink(Entry& entry);
    void reindex();
    std::filesystem::path jobFileName(const Entry& entry) const;
    bool waitUntil(const std::string& address, std::chrono::milliseconds timeout,
                   const std::function<bool(const Entry&)>& done) const;

    std::filesystem::path jobFolder_;
    std::size_t keptJobBytes_;
    std::function<void(const std::filesystem::path&, JobEnd)> jobFiled_; // see SimulatorOptions
    std::uint64_t jobsStarted_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::unordered_multimap<std::string, std::size_t> byAddress_;
};

} // namespace receiptnet::sim
