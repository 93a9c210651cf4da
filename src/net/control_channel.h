// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "discovery/discovery_session.h"
#include "net/udp_endpoint.h"
#include "protocol/datagram_format.h"
#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace receiptnet::net {

/// The control protocol on the network, for the window and the command line
/// alike: the one UDP endpoint, every datagram that reaches it run through
/// the discovery session (and so through the reply handler and the
/// configuration exchanges) against the registry, the follow-ups sent, and a
/// timer that wakes the session for its probe rounds, its resends and the
/// end of its pass. Lives on the thread it was made on.
class ControlChannel : public QObject {
    Q_OBJECT
public:
    explicit ControlChannel(PrinterRegistry& registry, discovery::DiscoveryPlan plan = {},
                            QObject* parent = nullptr, int receiveBufferBytes = kDefaultReceiveBufferBytes);

    /// Closes the endpoint, binds it to localAddress (empty: all interfaces)
    /// and starts a pass of discovery. Printers found earlier stay listed.
    /// Throws SocketError when the address cannot be bound or the first
    /// probe cannot leave; later sends that fail are lost like datagrams the
    /// network drops.
    void search(const std::string& localAddress);
    /// Starts another pass on the same socket, after passFinished.
    void startPass();

    /// Starts carrying set datagrams to the printer of a row: rebinds the
    /// endpoint to the interface the printer was found through (unless it is
    /// open there already) and asks the printer for its mode datagram; its
    /// replies carry the rest. Throws SocketError when that interface is gone
    /// or the query cannot be sent (the record has been prepared all the same).
    void configure(std::size_t row, std::vector<SettingChange> changes);

    /// Sends datagrams the caller decided (a step again, a query to where a
    /// printer moved). One that cannot leave is lost like one the network
    /// drops: the caller asks again or gives up in its own time.
    void sendAll(const std::vector<protocol::OutgoingDatagram>& datagrams);

    /// Takes the refusals (replies with a non-zero status) out of the
    /// datagrams still waiting for the reply handler; returns how many came
    /// from senders not told of yet (see protocolError).
    std::size_t dropWaitingRefusals();

    const discovery::DiscoverySession& session() const { return session_; }
    /// The replies with a non-zero status heard since the last call, by sender.
    discovery::RefusalTally takeRefusals() { return session_.takeRefusals(); }
    UdpEndpoint& endpoint() { return endpoint_; }

    /// Senders whose refusals are told once a pass: past this many, every
    /// refusal is told again. Any host can send refusals from forged
    /// addresses; this many cost a few MB.
    static constexpr std::size_t kMostRefusersKept = 65536;

signals:
    /// A printer answered with a non-zero status: tell the user. Told once
    /// for each sender from one search or configuration to the next, since
    /// probe rounds and resends ask a refusing printer again. Reception waits
    /// until the slots connected here have returned.
    void protocolError();
    /// A new row was appended to the registry.
    void printerAdded(std::size_t row);
    /// A row's fields were stored again.
    void printerChanged(std::size_t row);
    /// A reply answered one link of a row's information chain (emitted
    /// before printerAdded or printerChanged for the same reply).
    void linkStored(std::size_t row, protocol::Command link);
    /// The pass is complete and quiet, or out of time.
    void passFinished();

private:
    void onDatagram(const IncomingDatagram& datagram);
    void onTimer();
    void wakeBy(discovery::Time when);
    void noteOwnDrops(discovery::Time now);

    PrinterRegistry& registry_;
    discovery::DiscoverySession session_;
    UdpEndpoint endpoint_;
    QTimer timer_;
    discovery::Time wakeAt_{};
    bool passRunning_ = false;
    std::uint64_t ownDrops_ = 0; // the endpoint's receive drops the session has been told of
    std::unordered_set<std::string> refusers_; // senders told of since the last search
};

} // namespace receiptnet::net
