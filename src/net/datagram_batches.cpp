// SPDX-License-Identifier: Apache-2.0
#include "net/datagram_batches.h"

#include <cassert>
#include <cerrno>
#include <cstring>

namespace receiptnet::net {

bool SendBatch::add(std::string_view datagram, const sockaddr_in& to)
{
    // The arrays hold kCapacity entries, so adding to a full batch would write past them: the
    // caller must send once add has returned true.
    assert(size_ < kCapacity);
    // assign reuses the room this slot's string kept from an earlier batch.
    bytes_[size_].assign(datagram);
    to_[size_] = to;
    // True just as the 64th datagram goes in, when size_ goes from 63 to 64.
    return ++size_ == kCapacity;
}

std::size_t SendBatch::sendOn(int fd)
{
    // The headers point into bytes_ and to_, so they are built afresh for each send and valid only
    // until the batch changes.
    std::array<iovec, kCapacity> pieces{};
    std::array<mmsghdr, kCapacity> messages{};
    for (std::size_t i = 0; i < size_; ++i) {
        pieces[i] = {bytes_[i].data(), bytes_[i].size()};
        messages[i].msg_hdr.msg_name = &to_[i];
        messages[i].msg_hdr.msg_namelen = sizeof to_[i];
        messages[i].msg_hdr.msg_iov = &pieces[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    std::size_t refused = 0;
    // The kernel stops a batch at the first datagram it refuses (no route to
    // that one printer, say) and reports that one alone when it is first.
    for (std::size_t next = 0; next < size_;) {
        // Each call resumes at next: with five datagrams and the third refused, the calls return
        // 2, then -1 (refused becomes 1, next becomes 3), then 2.
        const int sent = ::sendmmsg(fd, &messages[next], static_cast<unsigned>(size_ - next), MSG_NOSIGNAL);
        if (sent > 0) {
            next += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            ++refused;
            ++next;
        }
    }
    // Emptied even when some were refused; those datagrams are gone.
    size_ = 0;
    return refused;
}

ReceiveBatch::ReceiveBatch(std::size_t readSize)
    : readSize_(readSize)
    , buffer_(kCapacity * readSize)
{
    for (std::size_t i = 0; i < kCapacity; ++i)
        pieces_[i] = {buffer_.data() + i * readSize_, readSize_};
}

int ReceiveBatch::receiveFrom(int fd)
{
    for (std::size_t i = 0; i < kCapacity; ++i) {
        // The headers are reset on every call, since recvmmsg overwrites each one's name and
        // control lengths and msg_len.
        messages_[i] = {};
        messages_[i].msg_hdr.msg_name = &senders_[i];
        messages_[i].msg_hdr.msg_namelen = sizeof senders_[i];
        messages_[i].msg_hdr.msg_iov = &pieces_[i];
        messages_[i].msg_hdr.msg_iovlen = 1;
        messages_[i].msg_hdr.msg_control = controls_[i].data();
        messages_[i].msg_hdr.msg_controllen = controls_[i].size();
    }
    const int taken = ::recvmmsg(fd, messages_.data(), kCapacity, MSG_DONTWAIT, nullptr);
    // An empty queue is 0; any other failure returns -1 with errno still set.
    if (taken < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    for (int i = 0; i < taken; ++i) {
        msghdr& message = messages_[static_cast<std::size_t>(i)].msg_hdr;
        // The count is the socket's running total, so the last datagram carrying it is the one
        // kept.
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SO_RXQ_OVFL)
                std::memcpy(&socketDrops_, CMSG_DATA(header), sizeof socketDrops_);
    }
    return taken;
}

std::string_view ReceiveBatch::datagram(std::size_t i) const
{
    // msg_len is what was read into this datagram's slice, at most readSize_.
    return {buffer_.data() + i * readSize_, messages_[i].msg_len};
}

} // namespace receiptnet::net
