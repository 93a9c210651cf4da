// SPDX-License-Identifier: Apache-2.0
#pragma once

// Whether a printer is on the same subnet as the interface it answered on.
// A printer outside it answered a broadcast (or a unicast probe through a
// router) but is likely unreachable for print jobs: its own idea of the
// subnet differs from ours, which is what a wrong fixed address looks like.

#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::discovery {

/// One of this computer's IPv4 addresses with its subnet mask, dotted.
struct LocalSubnet {
    std::string address;
    std::string mask;
};

/// Whether address lies in the subnet of the interface at localAddress; when
/// localAddress is empty or none of subnets (all interfaces were used),
/// whether it lies in the subnet of any of them. An address that cannot be
/// read lies in none.
bool inLocalSubnet(std::string_view address, std::string_view localAddress, const std::vector<LocalSubnet>& subnets);

} // namespace receiptnet::discovery
