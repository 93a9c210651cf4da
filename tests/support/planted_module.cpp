// SPDX-License-Identifier: Apache-2.0
// A picture module someone else laid where the command line must not look
// for one: loading it is all it takes to run its code, so it says so and ends
// the process at once.

#include <cstdio>

#include <unistd.h>

namespace {

[[gnu::constructor]] void announce()
{
    std::fputs("planted module loaded\n", stderr);
    std::fflush(stderr);
    ::_exit(99);
}

} // namespace
