// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "discovery/local_subnets.h"

#include <string>
#include <vector>

namespace receiptnet::net {

/// This computer's own IPv4 addresses, dotted, in the system's order,
/// loopback included.
std::vector<std::string> localIpv4Addresses();

/// This computer's own IPv4 addresses with their subnet masks.
std::vector<discovery::LocalSubnet> localSubnets();

/// The address a search uses when none is given: the first that is not
/// loopback, else 127.0.0.1.
std::string defaultSearchAddress();

} // namespace receiptnet::net
