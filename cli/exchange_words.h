#pragma once

// The configuration exchange's steps in the command line's words.

#include "protocol/configuration_sequence.h"
#include "text/byte_string.h"

#include <string>

namespace receiptnet::cli {

/// The set a change datagram carries: Location, Administrator or TCP/IP.
std::string changeName(const ByteString& change);

/// What the exchange waits for, in words.
std::string awaitedInWords(const protocol::ConfigurationProgress& progress);

} // namespace receiptnet::cli
