// SPDX-License-Identifier: Apache-2.0
#pragma once

// Keeps a sweep of unicast probes under a rate, so that probing a whole
// subnet neither floods the routers on the way nor looks like a port scan
// to whoever watches them.

#include <chrono>
#include <cstddef>

namespace receiptnet::discovery {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;

/// A token bucket: at most perSecond datagrams a second on average, with
/// bursts of at most a hundredth of a second's worth (at least one), so that
/// the sender may wake up a hundred times a second rather than at every
/// datagram. Over any span T it allows at most burst() + perSecond * T.
class SendPacer {
public:
    /// perSecond must be positive and finite; the bucket starts full.
    SendPacer(double perSecond, Time start);

    /// How many datagrams may leave now.
    std::size_t available(Time now);
    /// Takes count datagrams out of what available() allowed.
    void spend(std::size_t count);
    /// The earliest time at which one more datagram may leave.
    Time nextAllowed() const;

    double burst() const { return burst_; }

private:
    double perSecond_;
    double burst_;
    double tokens_;
    Time refilled_;
};

} // namespace receiptnet::discovery
