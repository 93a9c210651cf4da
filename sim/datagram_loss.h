#pragma once

// Losing datagrams on purpose, as Wi-Fi and busy switches do, but the same
// ones in every run, so that a test of a lossy network is repeatable.

#include <cstdint>

namespace receiptnet::sim {

/// Whether the draw-th datagram through a printer's link is lost, for a
/// share of losses between 0 and 1. Each printer draws from its own seed,
/// so its losses do not depend on how its datagrams interleave with other
/// printers' datagrams.
bool lostOnTheWay(double share, std::uint64_t seed, std::uint64_t draw);

} // namespace receiptnet::sim
