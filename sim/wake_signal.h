// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "sim/file_descriptor.h"

#include <sys/eventfd.h>

#include <cstdint>

namespace receiptnet::sim {

/// Wakes a thread sleeping in poll(): its descriptor turns readable on notify().
class WakeSignal {
public:
    /// Throws std::system_error when no descriptor is left.
    WakeSignal() : fd_(orThrow(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")) {}

    /// The descriptor to poll for reading.
    int fd() const { return fd_.get(); }
    /// Makes the descriptor readable until drain().
    void notify() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(fd_.get(), &one, sizeof one);
    }
    /// Clears every notification so far.
    void drain() const
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(fd_.get(), &count, sizeof count);
    }

private:
    FileDescriptor fd_;
};

} // namespace receiptnet::sim
