// SPDX-License-Identifier: Apache-2.0
#include "net/local_addresses.h"

#include "text/ipv4_text.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

namespace receiptnet::net {
namespace {

// Each IPv4 address of an interface that is up, in the order the system lists
// them (by interface, loopback first), with its mask.
std::vector<discovery::LocalSubnet> interfaceAddresses()
{
    ifaddrs* list = nullptr;
    // On failure the list is empty, and defaultSearchAddress then gives 127.0.0.1.
    if (getifaddrs(&list) != 0)
        return {};
    // The list is freed on every path out, including a throw from format or push_back.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    std::vector<discovery::LocalSubnet> subnets;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Down interfaces and non-IPv4 entries, and those without an address or mask, are skipped
        // before the casts below, which assume sockaddr_in.
        if (!(entry->ifa_flags & IFF_UP) || !entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            !entry->ifa_netmask)
            continue;
        const auto address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        const auto mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr;
        // An interface with several IPv4 addresses gives one entry for each.
        subnets.push_back({ipv4::format(address), ipv4::format(mask)});
    }
    return subnets;
}

} // namespace

std::vector<std::string> localIpv4Addresses()
{
    std::vector<std::string> addresses;
    for (discovery::LocalSubnet& subnet : interfaceAddresses())
        addresses.push_back(std::move(subnet.address));
    return addresses;
}

std::vector<discovery::LocalSubnet> localSubnets()
{
    // Nothing is cached: every call asks the system again.
    return interfaceAddresses();
}

std::string defaultSearchAddress()
{
    for (const std::string& address : localIpv4Addresses())
        if (!ipv4::isLoopback(address))
            return address;
    return "127.0.0.1";
}

} // namespace receiptnet::net
