// SPDX-License-Identifier: Apache-2.0
#include "sim/control_server.h"

#include "sim/ipv4_address.h"
#include "text/ipv4_text.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <thread>

namespace receiptnet::sim {
namespace {

// Room for a whole burst of probes and queries from many clients at once:
// a small datagram costs some 800 bytes of it, so ten thousand printers'
// queries in flight fill 8 MiB. Past net.core.rmem_max only with
// CAP_NET_ADMIN.
constexpr int kReceiveBufferBytes = 32 << 20;
constexpr int kSendBufferBytes = 8 << 20;
// Datagrams taken in one system call.
constexpr std::size_t kReceiveBatch = 16;
// The pace of a broadcast's answers: a thousand printers answer within a few
// milliseconds, as on a busy shop network.
constexpr std::size_t kRepliesBeforeRest = 16;
constexpr auto kRest = std::chrono::microseconds(50);
// Replies waiting out a printer's delay, at most: a flood of requests to a
// slow printer costs a bounded amount of memory.
constexpr std::size_t kMostLateReplies = 65536;
// Large enough for any UDP datagram, so every one is recorded whole.
constexpr std::size_t kLargestDatagram = 65536;

FileDescriptor bindControlSocket(std::uint16_t port)
{
    FileDescriptor socket(orThrow(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "control socket"));
    const int on = 1;
    orThrow(::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), "SO_REUSEADDR");
    orThrow(::setsockopt(socket.get(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on), "IP_PKTINFO");
    orThrow(::setsockopt(socket.get(), SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on), "SO_RXQ_OVFL");
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBufferBytes, sizeof kReceiveBufferBytes) < 0)
        ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    orThrow(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any),
            "binding the control port " + std::to_string(port));
    return socket;
}

// Room for the control messages we use: the packet's local address, and on
// reception the socket's count of datagrams it dropped for want of room.
template <std::size_t Bytes>
struct alignas(cmsghdr) ControlSpace {
    std::array<char, Bytes> bytes{};
};
using SendControl = ControlSpace<CMSG_SPACE(sizeof(in_pktinfo))>;
using ReceiveControl = ControlSpace<CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(std::uint32_t))>;

// One datagram with its peer and its control messages, for receiving and sending alike.
template <std::size_t Bytes>
msghdr packetMessage(sockaddr_in& peer, iovec& data, ControlSpace<Bytes>& control)
{
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes.data();
    message.msg_controllen = control.bytes.size();
    return message;
}

} // namespace

ControlServer::ControlServer(PrinterFleet& fleet, std::uint16_t port, bool loopbackSendersOnly, bool pacedReplies,
                             std::function<void()> printersMoved)
    : fleet_(fleet)
    , loopbackSendersOnly_(loopbackSendersOnly)
    , pacedReplies_(pacedReplies)
    , printersMoved_(std::move(printersMoved))
    , socket_(bindControlSocket(port))
    , buffer_(kReceiveBatch * kLargestDatagram)
{
    thread_ = std::thread([this] { run(); });
}

ControlServer::~ControlServer()
{
    stopping_ = true;
    stop_.notify();
    thread_.join();
}

void ControlServer::run()
{
    for (;;) {
        std::array<pollfd, 2> watched{{{socket_.get(), POLLIN, 0}, {stop_.fd(), POLLIN, 0}}};
        ::poll(watched.data(), watched.size(), pollTimeout());
        if (watched[1].revents)
            return;
        if (watched[0].revents)
            receiveWaiting();
        sendDue();
    }
}

int ControlServer::pollTimeout() const
{
    if (late_.empty())
        return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(late_.begin()->first - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

// Drains the socket: a broadcast to a thousand printers is best answered in
// one sweep rather than one poll round per datagram.
void ControlServer::receiveWaiting()
{
    std::size_t sent = 0;
    for (;;) {
        std::array<sockaddr_in, kReceiveBatch> sources{};
        std::array<iovec, kReceiveBatch> pieces{};
        std::array<ReceiveControl, kReceiveBatch> controls{};
        std::array<mmsghdr, kReceiveBatch> messages{};
        for (std::size_t i = 0; i < kReceiveBatch; ++i) {
            pieces[i] = {buffer_.data() + i * kLargestDatagram, kLargestDatagram};
            messages[i].msg_hdr = packetMessage(sources[i], pieces[i], controls[i]);
        }
        const int taken = ::recvmmsg(socket_.get(), messages.data(), kReceiveBatch, MSG_DONTWAIT, nullptr);
        if (taken <= 0)
            return;
        for (std::size_t i = 0; i < static_cast<std::size_t>(taken); ++i)
            answer(messages[i].msg_hdr, messages[i].msg_len, sent);
    }
}

void ControlServer::answer(const msghdr& message, std::size_t length, std::size_t& sent)
{
    const auto& source = *static_cast<const sockaddr_in*>(message.msg_name);
    std::string destination;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(const_cast<msghdr*>(&message), header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            destination = ipv4::format(info.ipi_addr);
        } else if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SO_RXQ_OVFL) {
            std::uint32_t drops = 0;
            std::memcpy(&drops, CMSG_DATA(header), sizeof drops);
            drops_ = drops;
        }
    }
    if (loopbackSendersOnly_ && !ipv4::isLoopback(source.sin_addr))
        return;
    Delivery delivery = fleet_.deliver(ByteString(static_cast<const char*>(message.msg_iov->iov_base), length),
                                       ipv4::format(source.sin_addr), ntohs(source.sin_port), destination);
    // The new print port must be open before the client learns the move is done.
    if (delivery.printersMoved)
        printersMoved_();
    for (OutgoingReply& reply : delivery.replies) {
        if (reply.delay.count() > 0) {
            // Lost beyond the bound, as a printer's full queue would lose it.
            if (late_.size() < kMostLateReplies)
                late_.emplace(Clock::now() + reply.delay, std::move(reply));
            continue;
        }
        for (std::size_t copy = 0; copy < reply.copies && !stopping_; ++copy) {
            send(reply);
            // Real printers answer from processors of their own. Here the
            // whole fleet shares the computer with the program under test,
            // and the kernel likes to run the woken receiver on this very
            // CPU: a short rest now and then lets it in, where a thousand
            // replies in one go would overflow its buffer before it read one.
            if (pacedReplies_ && ++sent % kRepliesBeforeRest == 0)
                std::this_thread::sleep_for(kRest);
        }
    }
}

void ControlServer::sendDue()
{
    const auto now = Clock::now();
    while (!late_.empty() && late_.begin()->first <= now) {
        const OutgoingReply& reply = late_.begin()->second;
        for (std::size_t copy = 0; copy < reply.copies && !stopping_; ++copy)
            send(reply);
        late_.erase(late_.begin());
    }
}

// A reply the kernel cannot send (a source address that is not ours, for
// instance) is lost, as it would be on a real network.
void ControlServer::send(const OutgoingReply& reply) const
{
    sockaddr_in destination{};
    in_pktinfo info{};
    try {
        destination = socketAddress(reply.to, reply.toPort);
        info.ipi_spec_dst = socketAddress(reply.from, 0).sin_addr;
    } catch (const std::invalid_argument&) {
        return;
    }
    iovec data{const_cast<char*>(reply.bytes.data()), reply.bytes.size()};
    SendControl control{};
    msghdr message = packetMessage(destination, data, control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof info);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    ::sendmsg(socket_.get(), &message, 0);
}

} // namespace receiptnet::sim
