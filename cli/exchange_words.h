// SPDX-License-Identifier: Apache-2.0
#pragma once

// The configuration exchange's steps in the command line's words.

#include "protocol/configuration_sequence.h"
#include "registry/exchange_state.h"

#include <string>

namespace receiptnet::cli {

/// A group of settings as the command line names it: Location, Administrator or TCP/IP.
std::string groupName(SettingGroup group);

/// What the exchange waits for, in words.
std::string awaitedInWords(const protocol::ConfigurationProgress& progress);

} // namespace receiptnet::cli
