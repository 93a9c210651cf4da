// SPDX-License-Identifier: Apache-2.0
#pragma once

namespace receiptnet::sim {

/// Ends the process unless it runs in a private network namespace, so that a
/// test run by hand can never broadcast on a real network. Interfaces the
/// tests create themselves are named "rn...".
void requirePrivateNetwork();

} // namespace receiptnet::sim
