/*
 * A bound IPv4 datagram socket that lets a test act as the far side of a UDP exchange: it sends
 * byte strings to any address and port, and it reads single datagrams. Reads either wait up to the
 * two-second receive timeout set in the constructor or return at once. Each object owns its
 * descriptor and closes it on destruction. Copying is deleted so the descriptor is closed only
 * once.
 */
#pragma once

// A bare UDP socket for tests to play the far side of the endpoint.

#include "text/byte_string.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace receiptnet::testing {

class UdpPeer {
public:
    // Port 0 asks the kernel for a free ephemeral port. Construction throws if the bind fails.
    explicit UdpPeer(const std::string& address, std::uint16_t port = 0)
        : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in sa = toSockaddr(address, port);
        // SO_REUSEADDR must be set before bind so that a test can rebind a port that was just
        // released.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0)
            throw std::runtime_error("test peer cannot bind " + address);
        // receive() relies on this timeout: once it expires, recv returns -1 and the result is an
        // empty string.
        timeval timeout{2, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~UdpPeer() { ::close(fd_); }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    void sendTo(const ByteString& bytes, const std::string& address, std::uint16_t port) const
    {
        sockaddr_in sa = toSockaddr(address, port);
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }

    /// Waits up to two seconds; empty when nothing came.
    ByteString receive() const
    {
        // Datagrams longer than 9000 bytes come back cut to the buffer size. A zero-length
        // datagram is indistinguishable from a timeout here.
        char buffer[9000];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n < 0 ? ByteString() : ByteString(buffer, static_cast<std::size_t>(n));
    }

    /// What has arrived, without waiting; empty when nothing has.
    std::optional<ByteString> receiveNow() const
    {
        char buffer[9000];
        // With MSG_DONTWAIT, an empty queue makes recv fail at once, giving nullopt. A zero-length
        // datagram gives an engaged, empty string instead.
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        return n < 0 ? std::nullopt : std::optional(ByteString(buffer, static_cast<std::size_t>(n)));
    }

private:
    static sockaddr_in toSockaddr(const std::string& address, std::uint16_t port)
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        // The port goes into network byte order and the text address is parsed as dotted IPv4.
        sa.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
        return sa;
    }

    int fd_;
};

} // namespace receiptnet::testing
