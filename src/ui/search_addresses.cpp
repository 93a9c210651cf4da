// SPDX-License-Identifier: Apache-2.0
#include "ui/search_addresses.h"

#include "net/local_addresses.h"
#include "text/ipv4_text.h"

#include <algorithm>

namespace receiptnet::ui {

std::vector<std::string> loopbackLast(std::vector<std::string> addresses)
{
    std::stable_partition(addresses.begin(), addresses.end(), [](const std::string& address) {
        return !ipv4::isLoopback(address);
    });
    return addresses;
}

std::vector<std::string> searchAddresses(SearchScope scope)
{
    // This scope never reads the interface table.
    if (scope == SearchScope::LoopbackOnly)
        return {"127.0.0.1"};
    return loopbackLast(net::localIpv4Addresses());
}

} // namespace receiptnet::ui
