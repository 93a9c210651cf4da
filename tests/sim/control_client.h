#pragma once

// The client side of the control protocol as the tests need it: a plain UDP
// socket on 127.0.0.1 that may broadcast.

#include "sim/file_descriptor.h"
#include "text/byte_string.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace receiptnet::sim::testing {

struct ClientDatagram {
    ByteString bytes;
    std::string from;
    std::uint16_t fromPort = 0;
};

class ControlClient {
public:
    /// Binds 127.0.0.1 on a port of the system's choice.
    ControlClient();

    /// The port the client sends from.
    std::uint16_t port() const { return port_; }
    /// Sends one datagram to address:port.
    void send(const std::string& address, const ByteString& bytes, std::uint16_t port = 3289) const;
    /// The next datagram to arrive, or nullopt when none comes within patience.
    std::optional<ClientDatagram> receive(std::chrono::milliseconds patience = kPatience) const;

    /// Only bounds a wait for something that should come at once; never a measure.
    static constexpr std::chrono::milliseconds kPatience{5000};

private:
    FileDescriptor socket_;
    std::uint16_t port_ = 0;
};

} // namespace receiptnet::sim::testing
