// SPDX-License-Identifier: Apache-2.0
#include "net/udp_endpoint.h"

#include "net/datagram_batches.h"
#include "net/socket_error.h"
#include "text/ipv4_text.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace receiptnet::net {
namespace {

// The largest datagram read; longer ones arrive cut to this size, which is
// far beyond any control datagram.
constexpr std::size_t kReadSize = 8192;
// The receive thread looks at its stop flag at least this often even when the
// wake-up pipe is somehow lost.
constexpr int kStopCheckMilliseconds = 1000;
sockaddr_in toSockaddr(const std::string& address, std::uint16_t port)
{
    if (address.empty())
        return ipv4::socketAddress(ipv4::fromHostOrder(INADDR_ANY), port);
    const auto bytes = ipv4::parse(address);
    // Address text no interface can hold, whatever it says.
    if (!bytes)
        throw SocketError(WSAEADDRNOTAVAIL);
    return ipv4::socketAddress(*bytes, port);
}

} // namespace

UdpEndpoint::UdpEndpoint(QObject* parent, int receiveBufferBytes, std::size_t maxQueuedBytes)
    : QObject(parent)
    , receiveBufferBytes_(receiveBufferBytes)
    , maxQueuedBytes_(maxQueuedBytes)
    , posted_(std::make_unique<SendBatch>())
{
}

UdpEndpoint::~UdpEndpoint()
{
    close();
}

void UdpEndpoint::open()
{
    const sockaddr_in local = toSockaddr(bindAddress_, 0);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw socketErrorFromErrno(errno);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    // Past net.core.rmem_max only with CAP_NET_ADMIN; everyone else gets
    // what that limit allows.
    if (receiveBufferBytes_ > 0
        && ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBufferBytes_, sizeof receiveBufferBytes_) < 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes_, sizeof receiveBufferBytes_);
    sockaddr_in bound{};
    socklen_t boundSize = sizeof bound;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundSize) < 0
        || ::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        throw socketErrorFromErrno(error);
    }
    fd_ = fd;
    bindAddress_ = ipv4::format(bound.sin_addr);
    port_ = ntohs(bound.sin_port);
    stopping_ = false;
    receiveBatch_ = std::make_unique<ReceiveBatch>(kReadSize);
    receiver_ = std::thread(&UdpEndpoint::receiveLoop, this, fd_, wakePipe_[0], std::ref(*receiveBatch_));
}

bool UdpEndpoint::hasQueued()
{
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty())
            return true;
    }
    pollfd socket{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&socket, 1, 0) > 0 && (socket.revents & POLLIN);
}

void UdpEndpoint::setDeliveryHeld(bool held)
{
    held_ = held;
    if (!held_)
        QMetaObject::invokeMethod(this, &UdpEndpoint::deliverQueued, Qt::QueuedConnection);
}

std::size_t UdpEndpoint::dropQueued(const std::function<bool(const IncomingDatagram&)>& which)
{
    std::lock_guard lock(queueMutex_);
    return std::erase_if(queue_, [&](const IncomingDatagram& datagram) {
        if (!which(datagram))
            return false;
        queuedCost_ -= datagram.bytes.size() + kQueuedEntryCost;
        return true;
    });
}

void UdpEndpoint::close()
{
    if (!isOpen())
        return;
    sendPosted();
    stopping_ = true;
    [[maybe_unused]] auto written = ::write(wakePipe_[1], "x", 1);
    receiver_.join();
    receiveBatch_.reset();
    ::close(fd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    fd_ = -1;
    wakePipe_[0] = wakePipe_[1] = -1;
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
        queuedCost_ = 0;
    }
    bindAddress_.clear();
    port_ = 0;
}

void UdpEndpoint::broadcast(std::string_view datagram, std::uint16_t port)
{
    send(datagram, std::string(ipv4::kBroadcast), port);
}

void UdpEndpoint::send(std::string_view datagram, const std::string& address, std::uint16_t port)
{
    const sockaddr_in to = toSockaddr(address, port);
    if (!isOpen())
        open();
    sendPosted();
    if (::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to)
        < 0)
        throw socketErrorFromErrno(errno);
}

void UdpEndpoint::post(std::string_view datagram, const std::string& address, std::uint16_t port)
{
    const sockaddr_in to = toSockaddr(address, port);
    if (!isOpen())
        open();
    if (posted_->add(datagram, to)) {
        sendPosted();
        return;
    }
    // The handler's slice sends what it posted as it ends; this covers posts
    // from timers, and a handler that spins a modal box's event loop.
    if (!sendScheduled_) {
        sendScheduled_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                sendScheduled_ = false;
                sendPosted();
            },
            Qt::QueuedConnection);
    }
}

void UdpEndpoint::sendPosted()
{
    if (isOpen() && !posted_->empty())
        posted_->sendOn(fd_);
}

void UdpEndpoint::receiveLoop(int fd, int wakeFd, ReceiveBatch& batch)
{
    std::array<pollfd, 2> waits{{{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
    std::uint32_t socketDropsSeen = 0;
    while (!stopping_) {
        if (::poll(waits.data(), waits.size(), kStopCheckMilliseconds) < 0 && errno != EINTR)
            break;
        if (stopping_ || !(waits[0].revents & (POLLIN | POLLERR)))
            continue;
        // Take everything the socket holds before sleeping again, so the
        // kernel buffer never fills while the UI thread is busy.
        for (;;) {
            const int taken = batch.receiveFrom(fd);
            if (taken == 0)
                break;
            if (taken < 0) {
                if (errno == EINTR)
                    continue;
                const QString message = QString::fromStdString(socketErrorFromErrno(errno).what());
                QMetaObject::invokeMethod(this, [this, message] { emit receptionEnded(message); }, Qt::QueuedConnection);
                return;
            }
            socketDrops_ += batch.socketDrops() - socketDropsSeen;
            socketDropsSeen = batch.socketDrops();
            bool queueStarted = false;
            {
                std::lock_guard lock(queueMutex_);
                const bool wasEmpty = queue_.empty();
                for (std::size_t i = 0; i < static_cast<std::size_t>(taken); ++i) {
                    const std::string_view bytes = batch.datagram(i);
                    // An empty datagram carries nothing, not even a signature;
                    // it is dropped like any other too short to be a printer's.
                    if (bytes.empty())
                        continue;
                    if (queuedCost_ + bytes.size() + kQueuedEntryCost > maxQueuedBytes_) {
                        ++queueDrops_;
                        continue;
                    }
                    queuedCost_ += bytes.size() + kQueuedEntryCost;
                    const sockaddr_in& from = batch.sender(i);
                    queue_.push_back({ByteString(bytes), ipv4::format(from.sin_addr), ntohs(from.sin_port)});
                }
                queueStarted = wasEmpty && !queue_.empty();
            }
            if (queueStarted)
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliverQueued, Qt::QueuedConnection);
        }
    }
}

void UdpEndpoint::deliverQueued()
{
    // A handler that opens a modal box spins a nested event loop, which may
    // call us again: the outer call goes on once the handler returns.
    if (delivering_ || held_)
        return;
    delivering_ = true;
    // What the handler posted leaves as the slice ends, in batches.
    struct EndSlice {
        UdpEndpoint& endpoint;
        ~EndSlice()
        {
            endpoint.delivering_ = false;
            endpoint.sendPosted();
        }
    } endSlice{*this};
    const auto sliceEnd = std::chrono::steady_clock::now() + kDeliverySlice;
    for (;;) {
        IncomingDatagram datagram;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty())
                return;
            // The receive thread asks for delivery only when the queue was
            // empty, so a slice that leaves some behind asks for the next.
            if (std::chrono::steady_clock::now() >= sliceEnd) {
                QMetaObject::invokeMethod(this, &UdpEndpoint::deliverQueued, Qt::QueuedConnection);
                return;
            }
            datagram = std::move(queue_.front());
            queue_.pop_front();
            queuedCost_ -= datagram.bytes.size() + kQueuedEntryCost;
        }
        if (handler_)
            handler_(datagram);
        // The handler may have held delivery; what remains waits for release.
        if (held_)
            return;
    }
}

} // namespace receiptnet::net
