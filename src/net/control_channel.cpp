// SPDX-License-Identifier: Apache-2.0
#include "net/control_channel.h"

#include "net/socket_error.h"
#include "protocol/configuration_sequence.h"
#include "protocol/received_datagram.h"

#include <algorithm>

namespace receiptnet::net {

using discovery::Clock;

ControlChannel::ControlChannel(PrinterRegistry& registry, discovery::DiscoveryPlan plan, QObject* parent,
                               int receiveBufferBytes)
    : QObject(parent)
    , registry_(registry)
    , session_(registry, std::move(plan))
    , endpoint_(this, receiveBufferBytes)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ControlChannel::onTimer);
    endpoint_.setHandler([this](const IncomingDatagram& datagram) { onDatagram(datagram); });
}

void ControlChannel::search(const std::string& localAddress)
{
    endpoint_.close();
    endpoint_.setBindAddress(localAddress);
    refusers_.clear();
    std::vector<protocol::OutgoingDatagram> first = session_.startPass(Clock::now());
    passRunning_ = true;
    // The first send opens the endpoint: its failure is the caller's to report.
    if (!first.empty()) {
        endpoint_.send(first.front().bytes, first.front().address, first.front().port);
        first.erase(first.begin());
    }
    sendAll(first);
    wakeBy(session_.nextWake());
}

void ControlChannel::startPass()
{
    passRunning_ = true;
    refusers_.clear();
    sendAll(session_.startPass(Clock::now()));
    wakeBy(session_.nextWake());
}

void ControlChannel::configure(std::size_t row, std::vector<SettingChange> changes)
{
    TPrinterInfo& printer = registry_.at(row);
    // Rebinding drops the socket and with it every reply still on its way
    // to the old port, which the other exchanges would then have to ask for
    // again. So the socket is kept when it is bound where the exchange must run.
    if (!endpoint_.isOpen() || endpoint_.bindAddress() != printer.LocalIP) {
        endpoint_.close();
        endpoint_.setBindAddress(printer.LocalIP);
    }
    refusers_.erase(printer.IP);
    const protocol::OutgoingDatagram query = protocol::startConfiguration(printer, std::move(changes));
    endpoint_.send(query.bytes, query.address, query.port);
}

std::size_t ControlChannel::dropWaitingRefusals()
{
    // Every waiting refusal goes; only those of senders not told of yet count.
    std::size_t fresh = 0;
    endpoint_.dropQueued([&](const IncomingDatagram& datagram) {
        if (protocol::ReceivedDatagram(asBytes(datagram.bytes)).acceptance() != protocol::Acceptance::ProtocolError)
            return false;
        fresh += refusers_.size() >= kMostRefusersKept || refusers_.insert(datagram.senderAddress).second;
        return true;
    });
    return fresh;
}

void ControlChannel::onDatagram(const IncomingDatagram& datagram)
{
    const discovery::Time now = Clock::now();
    noteOwnDrops(now);
    const protocol::ReplyEffects effects =
        session_.onDatagram(now, asBytes(datagram.bytes), datagram.senderAddress, endpoint_.bindAddress());
    sendAll(effects.sends);
    if (passRunning_)
        wakeBy(session_.nextWake());
    if (effects.protocolError) {
        const bool kept = refusers_.size() < kMostRefusersKept;
        if (!kept || refusers_.insert(datagram.senderAddress).second)
            emit protocolError();
    }
    if (effects.changedRow && effects.chainLink)
        emit linkStored(*effects.changedRow, effects.chainLink->answers);
    if (effects.changedRow)
        emit(effects.rowAdded ? printerAdded(*effects.changedRow) : printerChanged(*effects.changedRow));
}

void ControlChannel::onTimer()
{
    if (!passRunning_)
        return;
    const discovery::Time now = Clock::now();
    noteOwnDrops(now);
    sendAll(session_.onTimer(now, endpoint_.hasQueued()));
    if (session_.passOver(now)) {
        passRunning_ = false;
        emit passFinished();
        return;
    }
    wakeBy(session_.nextWake());
}

// Posted, so that the follow-ups a handler's slice decides leave in batches
// (sendmmsg): at 10,000 printers that made the list complete in 520 ms
// against 647 ms one datagram at a time. Batches can no longer outrun the
// printers, since the session keeps at most DiscoveryPlan::mostAwaited
// queries waiting for an answer.
void ControlChannel::sendAll(const std::vector<protocol::OutgoingDatagram>& datagrams)
{
    for (const auto& out : datagrams) {
        try {
            endpoint_.post(out.bytes, out.address, out.port);
        } catch (const SocketError&) {
            // Lost like a datagram the network drops: a resend or the next
            // probe round may still get through.
        }
    }
}

void ControlChannel::noteOwnDrops(discovery::Time now)
{
    const std::uint64_t drops = endpoint_.receiveDrops();
    if (drops == ownDrops_)
        return;
    ownDrops_ = drops;
    session_.ownDropsSeen(now);
}

// Restarting the timer for every datagram of a burst would cost more than
// the datagram: only an earlier wake-up moves it.
void ControlChannel::wakeBy(discovery::Time when)
{
    if (timer_.isActive() && wakeAt_ <= when)
        return;
    wakeAt_ = when;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    timer_.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 24 * 3600 * 1000)));
}

} // namespace receiptnet::net
