// SPDX-License-Identifier: Apache-2.0
#pragma once

// Whether a search has run its course: the chain of queries ends with the
// administrator, so a record holding one has been filled in full.

#include "registry/printer_registry.h"

#include <cstddef>

namespace receiptnet::testing {

/// True when the registry holds at least count records and the first count
/// of them are complete.
inline bool recordsComplete(const PrinterRegistry& registry, std::size_t count)
{
    if (registry.size() < count)
        return false;
    for (std::size_t row = 0; row < count; ++row)
        if (registry.at(row).Administrator.empty())
            return false;
    return true;
}

} // namespace receiptnet::testing
