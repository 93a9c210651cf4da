// SPDX-License-Identifier: Apache-2.0
#pragma once

// How lossy the network is, as a pass of discovery sees it: the share of
// exchanges (a datagram out and its answer back) that came to nothing. On
// Wi-Fi a tenth to a fifth of broadcasts is lost each way, on a wire next to
// none; how often to probe and to ask again follows from what was seen.

#include <cstdint>

namespace receiptnet::discovery {

/// The most tries triesFor() asks for: past some 40 % lost each way no
/// number of tries within a search gives certainty, and the search's
/// bound ends it anyway.
inline constexpr int kMostTries = 30;

/// The least share of exchanges taken to be lost, however clean the network
/// looked: a pass that saw no loss still probes twice.
inline constexpr double kLeastLostShare = 0.001;

class LossEstimate {
public:
    void answered(std::uint64_t exchanges = 1) { exchanges_ += exchanges; }
    void unanswered(std::uint64_t exchanges = 1)
    {
        exchanges_ += exchanges;
        lost_ += exchanges;
    }

    /// The share of exchanges lost so far, at least kLeastLostShare; 1 while
    /// none has been seen, when nothing is known.
    double lostShare() const;
    bool empty() const { return exchanges_ == 0; }

private:
    std::uint64_t exchanges_ = 0;
    std::uint64_t lost_ = 0;
};

/// How many independent tries, each lost with the chance lostShare, make the
/// chance that every one of them is lost smaller than missChance: at least
/// 1, at most kMostTries.
int triesFor(double lostShare, double missChance);

} // namespace receiptnet::discovery
