#include "discovery/local_subnets.h"

#include "protocol/field_codec.h"

#include <algorithm>

namespace receiptnet::discovery {
namespace {

bool sameSubnet(const protocol::Ipv4Bytes& a, const LocalSubnet& subnet)
{
    const auto local = protocol::bytesFromDotted(subnet.address);
    const auto mask = protocol::bytesFromDotted(subnet.mask);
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
    const auto bytes = protocol::bytesFromDotted(address);
    if (!bytes)
        return false;
    const auto own = std::find_if(subnets.begin(), subnets.end(),
                                  [&](const LocalSubnet& subnet) { return subnet.address == localAddress; });
    if (own != subnets.end())
        return sameSubnet(*bytes, *own);
    return std::any_of(subnets.begin(), subnets.end(), [&](const LocalSubnet& subnet) { return sameSubnet(*bytes, subnet); });
}

} // namespace receiptnet::discovery
