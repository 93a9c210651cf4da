// SPDX-License-Identifier: Apache-2.0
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

/// The seed of one printer of a fleet, from the seed of the whole run: the
/// same run seed loses the same datagrams again, another run seed loses
/// others, and no two printers of a run lose in step.
std::uint64_t printerLossSeed(std::uint64_t runSeed, std::uint64_t printer);

} // namespace receiptnet::sim
