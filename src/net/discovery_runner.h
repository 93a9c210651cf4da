#pragma once

#include "discovery/discovery_session.h"
#include "net/udp_endpoint.h"
#include "registry/printer_registry.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

namespace receiptnet::net {

/// Runs discovery passes on the network: one UDP endpoint, the session fed
/// with every datagram that reaches it and woken by a timer when it has
/// something to send or its pass may end. Lives on the thread it was made on.
class DiscoveryRunner : public QObject {
    Q_OBJECT
public:
    DiscoveryRunner(PrinterRegistry& registry, discovery::DiscoveryPlan plan, QObject* parent = nullptr,
                    int receiveBufferBytes = kDefaultReceiveBufferBytes);

    /// Binds the endpoint to localAddress (empty: all interfaces) and starts
    /// the first pass. Throws SocketError when the address cannot be bound or
    /// the first probe cannot leave; later sends that fail are lost like
    /// datagrams the network drops.
    void start(const std::string& localAddress);
    /// Starts another pass on the same socket, after passFinished.
    void startPass();

    const discovery::DiscoverySession& session() const { return session_; }
    /// The replies with a non-zero status heard since the last call, by sender.
    discovery::RefusalTally takeRefusals() { return session_.takeRefusals(); }
    UdpEndpoint& endpoint() { return endpoint_; }

signals:
    /// The pass is complete and quiet, or out of time.
    void passFinished();

private:
    void onDatagram(const IncomingDatagram& datagram);
    void onTimer();
    void send(const std::vector<protocol::OutgoingDatagram>& datagrams);
    void wakeBy(discovery::Time when);
    void noteOwnDrops(discovery::Time now);

    discovery::DiscoverySession session_;
    UdpEndpoint endpoint_;
    QTimer timer_;
    discovery::Time wakeAt_{};
    bool passRunning_ = false;
    std::uint64_t ownDrops_ = 0; // the endpoint's receive drops the session has been told of
};

} // namespace receiptnet::net
