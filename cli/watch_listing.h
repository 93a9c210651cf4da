// SPDX-License-Identifier: Apache-2.0
#pragma once

// The lines a watch prints, one per change.

#include "discovery/watch_diff.h"

#include <string>

namespace receiptnet::cli {

/// One line: "added" and the printer's listing line, "changed" with the
/// field's old and new value, or "silent" with the printer last heard.
std::string watchEventText(const discovery::WatchEvent& event);

/// One JSON object on one line, for scripts that read a line at a time.
std::string watchEventJson(const discovery::WatchEvent& event);

} // namespace receiptnet::cli
