// SPDX-License-Identifier: Apache-2.0
#pragma once

// The real-time status of many printers at once: a store's printers asked
// together, so that the silent ones cost one wait in all, not one each.

#include "net/status_enquiry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace receiptnet::net {

/// How one printer's enquiry ended: reached or not, and what it said.
struct StatusOutcome {
    bool reached = false;
    StatusEnquiry enquiry{};
    std::string failure{}; // not reached: the socket error, as the user sees it
};

/// Enquiries run at once by default: each is a blocked thread with one
/// connection, waiting mostly on silent printers; this many ask a thousand
/// printers with some silent in a few of their waits, far below any
/// process's thread and descriptor limits.
inline constexpr std::size_t kDefaultStatusesAtOnce = 64;
/// The most that may be asked for.
inline constexpr std::size_t kMostStatusesAtOnce = 512;

/// Asks every host (dotted) on `port` as askRealTimeStatus does, at most
/// atOnce (1 to kMostStatusesAtOnce) at a time, each wait bounded by
/// `bound`. Blocks until all are over; `finished` is called (from worker
/// threads, one call at a time) with each host's index as its enquiry ends.
/// Returns the outcomes in the order of hosts.
std::vector<StatusOutcome> surveyStatuses(const std::vector<std::string>& hosts, std::uint16_t port,
                                          std::chrono::milliseconds bound, std::size_t atOnce,
                                          const std::function<void(std::size_t)>& finished = {});

} // namespace receiptnet::net
