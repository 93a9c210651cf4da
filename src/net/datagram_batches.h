// SPDX-License-Identifier: Apache-2.0
#pragma once

// Datagrams moved between the program and the kernel many at a time: a
// thousand printers' replies and the queries that follow them cost one
// system call per batch rather than one per datagram.

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::net {

/// Datagrams waiting to leave together, each with its destination.
class SendBatch {
public:
    /// The most a batch holds; the caller sends it once it is full.
    static constexpr std::size_t kCapacity = 64;

    /// Adds a copy of the datagram; the batch must not be full. Returns
    /// whether it is full now.
    bool add(std::string_view datagram, const sockaddr_in& to);
    bool empty() const { return size_ == 0; }

    /// Sends every datagram held, in order, and empties the batch. One the
    /// kernel refuses is skipped, as the network would lose it: the rest
    /// still leave. Returns how many were refused.
    std::size_t sendOn(int fd);

private:
    // Kept between batches, so that a datagram's copy reuses the room an
    // earlier one took instead of allocating.
    std::array<std::string, kCapacity> bytes_;
    std::array<sockaddr_in, kCapacity> to_{};
    std::size_t size_ = 0;
};

/// Room for the datagrams one system call takes from a socket.
class ReceiveBatch {
public:
    /// The most datagrams taken in one call.
    static constexpr std::size_t kCapacity = 32;

    /// Each datagram is read into readSize bytes; a longer one arrives cut.
    explicit ReceiveBatch(std::size_t readSize);

    /// Takes what is waiting, up to kCapacity datagrams, without blocking.
    /// Returns how many, 0 when none; -1 with errno set on a socket error.
    int receiveFrom(int fd);

    /// The i-th datagram of the last call, and who sent it.
    std::string_view datagram(std::size_t i) const;
    const sockaddr_in& sender(std::size_t i) const { return senders_[i]; }
    /// How many datagrams the socket has dropped for want of buffer room,
    /// as of the last datagram taken; 0 unless SO_RXQ_OVFL is on.
    std::uint32_t socketDrops() const { return socketDrops_; }

private:
    std::size_t readSize_;
    std::vector<char> buffer_; // kCapacity slices of readSize_
    std::array<sockaddr_in, kCapacity> senders_{};
    std::array<iovec, kCapacity> pieces_{};
    std::array<mmsghdr, kCapacity> messages_{};
    std::array<std::array<char, CMSG_SPACE(sizeof(std::uint32_t))>, kCapacity> controls_{};
    std::uint32_t socketDrops_ = 0;
};

} // namespace receiptnet::net
