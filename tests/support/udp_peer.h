// SPDX-License-Identifier: Apache-2.0
#pragma once

// A bare UDP socket for tests to play the far side of the code under test:
// a client of the simulated printers, or a printer that answers an endpoint.

#include "protocol/datagram_format.h"
#include "text/byte_string.h"
#include "text/ipv4_text.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace receiptnet::testing {

struct PeerDatagram {
    ByteString bytes;
    std::string from;
    std::uint16_t fromPort = 0;
};

class UdpPeer {
public:
    /// Binds address:port, the port of the system's choice when 0. The
    /// socket may broadcast (inside the test's own network only), and may
    /// share its address with a socket the code under test binds.
    explicit UdpPeer(const std::string& address = "127.0.0.1", std::uint16_t port = 0)
        : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        if (fd_ < 0)
            fail("socket");
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in local = toSockaddr(address, port);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0) {
            const int error = errno; // the destructor does not run for a throwing constructor
            ::close(fd_);
            errno = error;
            fail("bind " + address);
        }
        socklen_t length = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
    }
    ~UdpPeer() { ::close(fd_); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    /// The port the peer sends from.
    std::uint16_t port() const { return port_; }

    void send(const std::string& address, const ByteString& bytes,
              std::uint16_t port = protocol::kControlPort) const
    {
        const sockaddr_in destination = toSockaddr(address, port);
        if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
                     sizeof destination) < 0)
            fail("sendto " + address);
    }

    /// The next datagram to arrive, or nullopt when none comes within patience
    /// (0 looks without waiting).
    std::optional<PeerDatagram> receive(std::chrono::milliseconds patience = kPatience) const
    {
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(patience.count())) != 1)
            return std::nullopt;
        std::vector<char> buffer(65536);
        sockaddr_in source{};
        socklen_t length = sizeof source;
        const auto size =
            ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&source), &length);
        if (size < 0)
            return std::nullopt;
        return PeerDatagram{ByteString(buffer.data(), static_cast<std::size_t>(size)), ipv4::format(source.sin_addr),
                            ntohs(source.sin_port)};
    }

    /// The next datagram's bytes, empty when none comes within patience.
    ByteString receiveBytes(std::chrono::milliseconds patience = kPatience) const
    {
        const auto datagram = receive(patience);
        return datagram ? datagram->bytes : ByteString();
    }

    /// Only bounds a wait for something that should come at once; never a measure.
    static constexpr std::chrono::milliseconds kPatience{5000};

private:
    static sockaddr_in toSockaddr(const std::string& address, std::uint16_t port)
    {
        const auto bytes = ipv4::parse(address);
        if (!bytes)
            throw std::invalid_argument("test peer: not an IPv4 address: " + address);
        return ipv4::socketAddress(*bytes, port);
    }

    [[noreturn]] static void fail(const std::string& what)
    {
        throw std::runtime_error("test peer: " + what + ": " + std::strerror(errno));
    }

    int fd_;
    std::uint16_t port_ = 0;
};

} // namespace receiptnet::testing
