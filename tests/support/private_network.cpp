#include "support/private_network.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace receiptnet::testing {

void requirePrivateNetwork()
{
    // Inside the namespace made by scripts/in-netns.sh the only interface is
    // our own loopback; anything else means we could reach a real network.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        const std::string name = entry.path().filename().string();
        if (name != "lo" && name.rfind("rn", 0) != 0) {
            std::fprintf(stderr, "refusing to run: interface %s is visible; run through scripts/in-netns.sh\n",
                         name.c_str());
            std::exit(2);
        }
    }
}

} // namespace receiptnet::testing
