// SPDX-License-Identifier: Apache-2.0
#include "sim/private_network.h"

#include <net/if.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace receiptnet::sim {

void requirePrivateNetwork()
{
    // Inside the namespace made by scripts/in-netns.sh the only interface is
    // our own loopback; anything else means we could reach a real network.
    // (if_nameindex asks the kernel about our own namespace; /sys may show
    // the host's.)
    struct if_nameindex* interfaces = if_nameindex();
    bool isolated = interfaces != nullptr;
    for (struct if_nameindex* i = interfaces; i && i->if_index != 0; ++i) {
        const std::string name = i->if_name;
        if (name != "lo" && name.rfind("rn", 0) != 0) {
            std::fprintf(stderr, "refusing to run: interface %s is visible; run through scripts/in-netns.sh\n",
                         name.c_str());
            isolated = false;
        }
    }
    if_freenameindex(interfaces);
    if (!isolated)
        std::exit(2);
}

} // namespace receiptnet::sim
