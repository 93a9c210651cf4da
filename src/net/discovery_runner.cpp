#include "net/discovery_runner.h"

#include "net/socket_error.h"

#include <algorithm>

namespace receiptnet::net {

using discovery::Clock;

DiscoveryRunner::DiscoveryRunner(PrinterRegistry& registry, discovery::DiscoveryPlan plan, QObject* parent,
                                 int receiveBufferBytes)
    : QObject(parent)
    , session_(registry, std::move(plan))
    , endpoint_(this, receiveBufferBytes)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DiscoveryRunner::onTimer);
    endpoint_.setHandler([this](const IncomingDatagram& datagram) { onDatagram(datagram); });
}

void DiscoveryRunner::start(const std::string& localAddress)
{
    endpoint_.close();
    endpoint_.setBindAddress(localAddress);
    std::vector<protocol::OutgoingDatagram> first = session_.startPass(Clock::now());
    passRunning_ = true;
    // The first send opens the endpoint: its failure is the caller's to report.
    if (!first.empty()) {
        endpoint_.send(first.front().bytes, first.front().address, first.front().port);
        first.erase(first.begin());
    }
    send(first);
    wakeBy(session_.nextWake());
}

void DiscoveryRunner::startPass()
{
    passRunning_ = true;
    send(session_.startPass(Clock::now()));
    wakeBy(session_.nextWake());
}

void DiscoveryRunner::onDatagram(const IncomingDatagram& datagram)
{
    const discovery::Time now = Clock::now();
    noteOwnDrops(now);
    const protocol::ReplyEffects effects =
        session_.onDatagram(now, asBytes(datagram.bytes), datagram.senderAddress, endpoint_.bindAddress());
    send(effects.sends);
    if (passRunning_)
        wakeBy(session_.nextWake());
}

void DiscoveryRunner::onTimer()
{
    if (!passRunning_)
        return;
    const discovery::Time now = Clock::now();
    noteOwnDrops(now);
    send(session_.onTimer(now, endpoint_.hasQueued()));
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
void DiscoveryRunner::send(const std::vector<protocol::OutgoingDatagram>& datagrams)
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

void DiscoveryRunner::noteOwnDrops(discovery::Time now)
{
    const std::uint64_t drops = endpoint_.receiveDrops();
    if (drops == ownDrops_)
        return;
    ownDrops_ = drops;
    session_.ownDropsSeen(now);
}

// Restarting the timer for every datagram of a burst would cost more than
// the datagram: only an earlier wake-up moves it.
void DiscoveryRunner::wakeBy(discovery::Time when)
{
    if (timer_.isActive() && wakeAt_ <= when)
        return;
    wakeAt_ = when;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    timer_.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 24 * 3600 * 1000)));
}

} // namespace receiptnet::net
