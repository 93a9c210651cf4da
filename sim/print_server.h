#pragma once

// The printers' raw print ports: a listening socket per printer on its own
// address, so that a printer that refuses jobs simply is not listening, and
// one thread that reads every connection until the client closes it.

#include "sim/file_descriptor.h"
#include "sim/printer_fleet.h"
#include "sim/wake_signal.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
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
    struct Listener {
        std::string address; // empty while not listening
        FileDescriptor socket;
    };
    struct Connection {
        std::size_t printer;
        FileDescriptor socket;
        ByteString job;
        bool ended = false;
    };
    enum class OnBindFailure { Throw, StayClosed };

    void run();
    bool mayListenAt(const std::string& address) const;
    void reconcile(OnBindFailure onFailure);
    void acceptWaiting(std::size_t printer);
    void readWaiting(Connection& connection);

    PrinterFleet& fleet_;
    std::uint16_t port_;
    bool loopbackSendersOnly_;
    std::vector<PrintPortPlan> plans_;
    std::vector<Listener> listeners_; // one per printer, same index as plans_
    std::vector<Connection> connections_;
    std::vector<char> buffer_;

    WakeSignal wake_;
    std::mutex syncMutex_;
    std::condition_variable synced_;
    std::uint64_t syncRequested_ = 0;
    std::uint64_t syncDone_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace receiptnet::sim
