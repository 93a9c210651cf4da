// SPDX-License-Identifier: Apache-2.0
#include "discovery/send_pacer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace receiptnet::discovery {

namespace {
// Burst size is floor(perSecond * kBurstSeconds), at least 1: 1000 a second gives 10, 50 a second
// gives 1.
constexpr double kBurstSeconds = 0.01;
}

SendPacer::SendPacer(double perSecond, Time start)
    : perSecond_(perSecond)
    , burst_(std::max(1.0, std::floor(perSecond * kBurstSeconds)))
    , tokens_(burst_)
    , refilled_(start)
{
    if (!(perSecond > 0) || !std::isfinite(perSecond))
        throw std::invalid_argument("a send rate is a positive number");
}

std::size_t SendPacer::available(Time now)
{
    // A time at or before refilled_ adds nothing and leaves refilled_ in place.
    if (now > refilled_) {
        const double seconds = std::chrono::duration<double>(now - refilled_).count();
        tokens_ = std::min(burst_, tokens_ + seconds * perSecond_);
        refilled_ = now;
    }
    return static_cast<std::size_t>(std::max(0.0, std::floor(tokens_)));
}

void SendPacer::spend(std::size_t count)
{
    tokens_ -= static_cast<double>(count);
}

Time SendPacer::nextAllowed() const
{
    // It does not refill, so refilled_ may already lie in the past.
    if (tokens_ >= 1)
        return refilled_;
    // Example: 0.4 tokens at 1000 a second wait 0.6 ms, rounded up to a whole clock tick so the
    // token is surely there by then.
    const std::chrono::duration<double> wait((1 - tokens_) / perSecond_);
    return refilled_ + std::chrono::ceil<Clock::duration>(wait);
}

} // namespace receiptnet::discovery
