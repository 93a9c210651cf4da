// SPDX-License-Identifier: Apache-2.0
#include "discovery/local_subnets.h"

#include "text/ipv4_text.h"

#include <algorithm>

namespace receiptnet::discovery {
namespace {

bool sameSubnet(const ipv4::Bytes& a, const LocalSubnet& subnet)
{
    const auto local = ipv4::parse(subnet.address);
    const auto mask = ipv4::parse(subnet.mask);
    if (!local || !mask)
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] & (*mask)[i]) != ((*local)[i] & (*mask)[i]))
            return false;
    return true;
}

} // namespace

bool inLocalSubnet(std::string_view address, std::string_view localAddress, const std::vector<LocalSubnet>& subnets)
{
    const auto bytes = ipv4::parse(address);
    if (!bytes)
        return false;
    const auto own = std::find_if(subnets.begin(), subnets.end(),
                                  [&](const LocalSubnet& subnet) { return subnet.address == localAddress; });
    // The interface the reply came in on decides alone, even when another interface's subnet would
    // contain the address.
    if (own != subnets.end())
        return sameSubnet(*bytes, *own);
    return std::any_of(subnets.begin(), subnets.end(), [&](const LocalSubnet& subnet) { return sameSubnet(*bytes, subnet); });
}

} // namespace receiptnet::discovery
