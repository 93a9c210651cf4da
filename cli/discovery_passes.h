// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "status_options.h"

#include "discovery/discovery_session.h"

#include <optional>
#include <string>

namespace receiptnet::cli {

/// What `discover` was asked to do, its options read.
struct DiscoveryRequest {
    std::string localAddress; // empty: all interfaces
    discovery::DiscoveryPlan plan;
    std::optional<double> watchSeconds; // none: one pass, then the list
    bool json = false;
    bool csv = false; // the list as CSV; never with json or a watch
    bool byteOrderMark = true; // the CSV starts with UTF-8's mark, so spreadsheets read its accents right
    std::optional<StatusAsk> status{}; // each printer's real-time status too; never with a watch
};

/// Runs one pass and prints the list, or, when watching, runs a pass every
/// watchSeconds and prints each change until SIGINT or SIGTERM. Returns the
/// exit code: 0, or 1 when the network layer failed; with the status, the
/// status's exit codes, 1 too when no printer was found.
int runDiscoveryPasses(const DiscoveryRequest& request);

} // namespace receiptnet::cli
