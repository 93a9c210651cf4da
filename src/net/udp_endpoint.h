// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "text/byte_string.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace receiptnet::net {

class ReceiveBatch;
class SendBatch;

/// The receive buffer the endpoint asks for unless told otherwise. The kernel
/// charges each datagram its own overhead besides the payload: measured on
/// loopback, 8 MiB holds about 20,000 replies of 60 bytes, 13,000 of the
/// largest (270 bytes).
inline constexpr int kDefaultReceiveBufferBytes = 8 << 20;

/// One datagram as it reached the endpoint.
struct IncomingDatagram {
    ByteString bytes;
    std::string senderAddress; // dotted
    std::uint16_t senderPort = 0;
};

/// The single UDP socket of the control protocol, with one binding.
///
/// Closed at first; any send through a closed endpoint opens it on the
/// binding's address and a port the system picks. While open, a receive
/// thread drains the socket without pause into a queue, because a thousand
/// printers answering one probe overflow any kernel buffer an ordinary user
/// can ask for; the handler is then called on the thread that owns the
/// endpoint (the UI thread), one datagram at a time, in arrival order, and is
/// never re-entered, also not from a nested event loop such as a modal box.
/// It is called in slices of at most kDeliverySlice, with the event loop
/// running between them, so that timers and painting go on under any flood.
/// Datagrams are taken from the kernel and, when posted, handed to it in
/// batches, one system call for many.
class UdpEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const IncomingDatagram&)>;

    /// receiveBufferBytes is asked of the kernel, which caps it at
    /// net.core.rmem_max for processes without CAP_NET_ADMIN; 0 keeps the
    /// system default.
    /// maxQueuedBytes bounds what waits for the handler (see kMaxQueuedBytes).
    explicit UdpEndpoint(QObject* parent = nullptr, int receiveBufferBytes = kDefaultReceiveBufferBytes,
                         std::size_t maxQueuedBytes = kMaxQueuedBytes);
    ~UdpEndpoint() override;

    /// Datagrams waiting for the handler cost at most this many bytes of
    /// memory, each charged its payload and kQueuedEntryCost; more are
    /// dropped, as a full kernel buffer would, so that a flood on the network
    /// cannot eat the computer's memory while the UI thread is busy (a modal
    /// box open, say).
    static constexpr std::size_t kMaxQueuedBytes = 16 << 20;
    /// What a waiting datagram costs beyond its payload: its entry, the
    /// sender's address, and the allocator's bookkeeping for the payload.
    static constexpr std::size_t kQueuedEntryCost = sizeof(IncomingDatagram) + 32;
    /// The longest the handler is called in one go before the event loop
    /// gets its turn again.
    static constexpr std::chrono::milliseconds kDeliverySlice{5};

    void setHandler(Handler handler) { handler_ = std::move(handler); }

    /// The binding's local address: empty binds to all interfaces. Takes
    /// effect at the next opening.
    void setBindAddress(const std::string& address) { bindAddress_ = address; }
    /// The binding's address: the socket's real one while open ("0.0.0.0"
    /// for all interfaces), empty after close() until set again.
    const std::string& bindAddress() const { return bindAddress_; }
    /// The binding's port: the socket's real one while open, else 0.
    std::uint16_t port() const { return port_; }
    bool isOpen() const { return fd_ >= 0; }
    /// Whether datagrams have arrived that the handler has not been given
    /// yet: in the queue, or still in the socket while the receive thread
    /// waits for a processor.
    bool hasQueued();
    /// How many datagrams arrived but were dropped for want of room, in the
    /// socket or the queue, since the endpoint was made.
    std::uint64_t receiveDrops() const { return socketDrops_ + queueDrops_; }

    /// While held, datagrams keep arriving and wait (within the queue's
    /// bound) but the handler is not given any; releasing hands over what
    /// waits, in arrival order. Survives close() and reopening.
    void setDeliveryHeld(bool held);
    /// Takes the waiting datagrams that `which` picks out of the queue, so
    /// they never reach the handler and free their room; returns how many.
    std::size_t dropQueued(const std::function<bool(const IncomingDatagram&)>& which);

    /// Stops reception, closes the socket and clears the binding's address
    /// and port. Queued datagrams of the old socket are dropped with it.
    void close();

    /// Sends to the limited broadcast (ipv4::kBroadcast). Throws SocketError.
    void broadcast(std::string_view datagram, std::uint16_t port);
    /// Sends to a dotted address, after whatever was posted. Throws SocketError.
    void send(std::string_view datagram, const std::string& address, std::uint16_t port);
    /// Sends to a dotted address with others in one system call: when a
    /// batch is full, at the end of the handler's slice, or at the event
    /// loop's next turn, whichever comes first. Throws SocketError when the
    /// address cannot be read or the endpoint cannot be opened; a datagram
    /// the kernel refuses later is lost, as one the network drops.
    void post(std::string_view datagram, const std::string& address, std::uint16_t port);

signals:
    /// Reception stopped on a socket error; it resumes at the next opening.
    void receptionEnded(const QString& message);

private:
    void open();
    void receiveLoop(int fd, int wakeFd, ReceiveBatch& batch);
    void deliverQueued();
    void sendPosted();

    Handler handler_;
    std::string bindAddress_;
    std::uint16_t port_ = 0;
    int receiveBufferBytes_;
    std::size_t maxQueuedBytes_;
    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::unique_ptr<ReceiveBatch> receiveBatch_; // the receive thread's while open
    std::thread receiver_;
    std::unique_ptr<SendBatch> posted_;
    bool sendScheduled_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> socketDrops_{0};
    std::atomic<std::uint64_t> queueDrops_{0};

    std::mutex queueMutex_;
    std::deque<IncomingDatagram> queue_;
    std::size_t queuedCost_ = 0;
    bool delivering_ = false;
    bool held_ = false;
};

} // namespace receiptnet::net
