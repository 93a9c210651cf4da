// SPDX-License-Identifier: Apache-2.0
#pragma once

// One printer's record read over its control port, as a search aimed at its
// address alone reads it.

#include "discovery/discovery_session.h"
#include "registry/printer_info.h"

#include <chrono>
#include <optional>
#include <string>

namespace receiptnet::net {
class ControlChannel;
}

namespace receiptnet::cli {

/// A search aimed at one dotted address by unicast alone, its chain asked
/// again for what the network loses, until it is read whole or bound passes.
discovery::DiscoveryPlan unicastReading(const std::string& address, std::chrono::milliseconds bound);

/// Runs the channel's search from `local` to its end, or until its socket fails.
void runReading(net::ControlChannel& channel, const std::string& local);

/// The record of the printer at `address`, searched for from `local` (empty:
/// every interface) by unicast alone until it is read whole or `bound`
/// passes; none when it did not answer. Refusals heard are told on standard
/// error, one line per printer. Throws net::NetworkError when the socket
/// cannot be opened.
std::optional<TPrinterInfo> readPrinter(const std::string& address, const std::string& local,
                                        std::chrono::milliseconds bound);

} // namespace receiptnet::cli
