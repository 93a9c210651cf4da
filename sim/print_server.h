// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers' raw print ports: a listening socket per printer on its own
// address, so that a printer that refuses jobs simply is not listening, and
// one thread that reads every connection until the client closes it, with
// the habits each printer is given (talking back, reading slowly, hanging up).

#include "sim/file_descriptor.h"
#include "sim/printer_fleet.h"
#include "sim/status_requests.h"
#include "sim/wake_signal.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace receiptnet::sim {

class PrintServer {
public:
    /// Opens the print port of every printer that takes jobs and starts
    /// reading on a thread of its own; throws std::system_error when one
    /// cannot be bound.
    PrintServer(PrinterFleet& fleet, std::uint16_t port, bool loopbackSendersOnly);
    /// Closes every socket and joins the thread; jobs still arriving are dropped.
    ~PrintServer();

    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    /// Brings the listening sockets in line with the printers' addresses and
    /// print-port modes, returning once they are.
    void sync();

private:
    using Clock = std::chrono::steady_clock;

    struct Listener {
        std::string address; // empty while not listening
        std::size_t receiveBuffer = 0;
        FileDescriptor socket;
    };
    struct Connection {
        std::size_t printer;
        FileDescriptor socket;
        JobRecorder job;
        Clock::time_point opened;
        std::size_t sinceStatus = 0;
        StatusRequestScanner statusRequests{};
        bool ended = false;
        // Kept open and never read again: the job stays unfinished, as on a
        // printer that vanished, until the simulator stops.
        bool vanished = false;
    };
    enum class OnBindFailure { Throw, StayClosed };

    void run();
    bool mayListenAt(const std::string& address) const;
    void reconcile(OnBindFailure onFailure);
    void acceptWaiting(std::size_t printer);
    void readWaiting(Connection& connection);
    std::size_t readable(const Connection& connection, Clock::time_point now) const;
    std::optional<Clock::time_point> nextPacedRead(const Connection& connection) const;
    void talkBack(Connection& connection) const;
    void answerStatusRequest(Connection& connection, std::uint8_t n) const;
    void stopReading(Connection& connection);
    void hangUp(Connection& connection, bool reset);

    PrinterFleet& fleet_;
    std::uint16_t port_;
    bool loopbackSendersOnly_;
    std::vector<PrintPortPlan> plans_;
    std::vector<Listener> listeners_; // one per printer, same index as plans_
    std::vector<Connection> connections_;
    std::vector<char> buffer_;
    // Set when accept ran out of descriptors: the listeners stay readable,
    // so they are left out of the wait until then instead of spinning.
    Clock::time_point listenersPausedUntil_{};

    WakeSignal wake_;
    std::mutex syncMutex_;
    std::condition_variable synced_;
    std::uint64_t syncRequested_ = 0;
    std::uint64_t syncDone_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace receiptnet::sim
