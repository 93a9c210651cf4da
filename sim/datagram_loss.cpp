// SPDX-License-Identifier: Apache-2.0
#include "sim/datagram_loss.h"

namespace receiptnet::sim {
namespace {

// SplitMix64: one multiply-xorshift round per draw is random enough for a
// coin and needs no generator state.
std::uint64_t mix(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

bool lostOnTheWay(double share, std::uint64_t seed, std::uint64_t draw)
{
    if (share <= 0)
        return false;
    const double coin = static_cast<double>(mix(mix(seed) + draw) >> 11) * 0x1.0p-53;
    return coin < share;
}

std::uint64_t printerLossSeed(std::uint64_t runSeed, std::uint64_t printer)
{
    return mix(runSeed) ^ printer;
}

} // namespace receiptnet::sim
