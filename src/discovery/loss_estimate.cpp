// SPDX-License-Identifier: Apache-2.0
#include "discovery/loss_estimate.h"

#include <algorithm>
#include <cmath>

namespace receiptnet::discovery {

double LossEstimate::lostShare() const
{
    // With no exchange seen, 1 makes triesFor() ask for kMostTries.
    if (exchanges_ == 0)
        return 1;
    return std::max(kLeastLostShare, static_cast<double>(lost_) / static_cast<double>(exchanges_));
}

// Example: lostShare 0.2 and missChance 1e-5 give a log ratio of about 7.15, so 8 tries, since
// 0.2^7 ≈ 1.3e-5 still exceeds missChance.
int triesFor(double lostShare, double missChance)
{
    if (lostShare <= 0)
        return 1;
    if (lostShare >= 1)
        return kMostTries;
    // lostShare^tries < missChance
    const double tries = std::floor(std::log(missChance) / std::log(lostShare)) + 1;
    return static_cast<int>(std::clamp(tries, 1.0, static_cast<double>(kMostTries)));
}

} // namespace receiptnet::discovery
