// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>

namespace receiptnet::sim {

/// Raises this process's soft limit on open descriptors to its hard limit: a
/// thousand printers need a thousand listening sockets before a single client
/// connects, and the usual soft limit of 1024 is too tight.
void raiseOpenFileLimit();

/// How many printers one simulator can serve with the descriptors this
/// process may open once the limit is raised: one listening socket each,
/// with room kept for the connections, job files and the program itself.
std::size_t printerCapacity();

} // namespace receiptnet::sim
