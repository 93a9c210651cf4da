// SPDX-License-Identifier: Apache-2.0
#include "sim/open_file_limit.h"

#include <sys/resource.h>

namespace receiptnet::sim {
namespace {

// Descriptors kept for everything but the listening sockets: the control
// socket, wake-ups, standard streams, and clients' connections with their
// job files.
constexpr rlim_t kReservedDescriptors = 256;

} // namespace

void raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::size_t printerCapacity()
{
    raiseOpenFileLimit();
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return static_cast<std::size_t>(-1);
    return limit.rlim_cur > kReservedDescriptors ? static_cast<std::size_t>(limit.rlim_cur - kReservedDescriptors) : 0;
}

} // namespace receiptnet::sim
