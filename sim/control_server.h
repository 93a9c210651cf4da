// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers' UDP control port. One socket on the wildcard address serves
// every printer: the destination of each datagram says which printer it is
// for (or all of them, for a broadcast), and each reply is sent with the
// printer's own address as its source.

#include "sim/file_descriptor.h"
#include "sim/printer_fleet.h"
#include "sim/wake_signal.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace receiptnet::sim {

class ControlServer {
public:
    /// Binds the control port and starts answering on a thread of its own;
    /// printersMoved runs on that thread after a printer has taken a new
    /// address and before its acknowledgement leaves. Throws std::system_error
    /// when the port cannot be bound. pacedReplies: see SimulatorOptions.
    ControlServer(PrinterFleet& fleet, std::uint16_t port, bool loopbackSendersOnly, bool pacedReplies,
                  std::function<void()> printersMoved);
    /// Stops answering and joins the thread; replies still waiting out their delay are dropped.
    ~ControlServer();

    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    /// Datagrams the socket dropped for want of room since it opened, as of
    /// the latest one it took.
    std::uint32_t drops() const { return drops_; }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void receiveWaiting();
    void answer(const msghdr& message, std::size_t length, std::size_t& sent);
    void sendDue();
    void send(const OutgoingReply& reply) const;
    int pollTimeout() const;

    PrinterFleet& fleet_;
    bool loopbackSendersOnly_;
    bool pacedReplies_;
    std::function<void()> printersMoved_;
    FileDescriptor socket_;
    WakeSignal stop_;
    std::atomic<bool> stopping_{false}; // also looked at between the copies of a flood
    std::atomic<std::uint32_t> drops_{0};
    std::vector<char> buffer_;
    std::multimap<Clock::time_point, OutgoingReply> late_;
    std::thread thread_;
};

} // namespace receiptnet::sim
